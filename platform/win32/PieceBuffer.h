#pragma once
// A stream buffer with no put area of its own: every write, a single character included, reaches
// xsputn, where the buffers that derive from it hold and hand on the text in their own way.
#include <streambuf>

namespace platform {

class PieceBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) final {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }
};

}  // namespace platform
