#pragma once
// A stream buffer that writes its bytes straight to a file handle (a file, a pipe, NUL), each line
// ending "\r\n" as the C runtime's text mode wrote it before. The C runtime takes a character
// device such as NUL for a console and, under Wine, spends about 2 ms on every write to it: a run
// of a thousand files sent to NUL took seconds longer than one sent to a file. Written here, a
// line costs one WriteFile.
//
// The program's text is UTF-8. In any other code page (the console's, for "type out.txt" and
// "| more" to read it) it goes out character by character: one cut between two writes waits for
// its rest.
#include <windows.h>

#include <string>

#include "platform/win32/PieceBuffer.h"

namespace platform {

class HandleWriteBuffer : public PieceBuffer {
public:
    // codePage CP_UTF8 writes the bytes as they are.
    HandleWriteBuffer(HANDLE handle, UINT codePage) : handle_(handle), codePage_(codePage) {}
    ~HandleWriteBuffer() override { Send(true); }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes what is held, but for an unfinished character unless `all`; false when the handle
    // refused it (the bytes are dropped, as a closed pipe drops them).
    bool Send(bool all);

    HANDLE handle_;
    UINT codePage_;
    std::string pending_;
};

}  // namespace platform
