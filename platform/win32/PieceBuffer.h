#pragma once
// A stream buffer with no put area of its own: every write, a single character included, reaches
// xsputn, where the buffers that derive from it hold and hand on the text in their own way.
#include <cstddef>
#include <streambuf>
#include <string_view>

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

// Where the last UTF-8 character starts when its bytes are not all there yet; text.size()
// otherwise. A buffer that converts the text hands on only what is before it and keeps the rest
// for the next write, so no character is cut in two.
inline std::size_t WholeCharactersEnd(std::string_view text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(text[size - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace platform
