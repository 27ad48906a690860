/*
 * Reads a small plain file whole and writes a new one, without going through links. ReadPlainFile
 * opens the name itself and reads only a disk file with one name, not a directory or reparse
 * point, of at most limit bytes; a missing name is Nothing, a refused file Refused.
 * WriteNewPlainFile deletes whatever the name holds, then creates the file afresh.
 */
#include "platform/PlainFile.h"

#include <windows.h>

#include <cstdint>

#include "platform/win32/LongPath.h"

namespace platform {

PlainFileText ReadPlainFile(const std::filesystem::path& path, std::size_t limit) {
    // The link itself, not what it names, is opened.
    const HANDLE h = CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PlainFileRead::Nothing : PlainFileRead::Failed, {}};
    }
    PlainFileText out{PlainFileRead::Read, {}};
    BY_HANDLE_FILE_INFORMATION info{};
    // Pipes and devices are not disk files and fail here.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) {
        out.result = PlainFileRead::Failed;
    } else if (const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
               (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
               info.nNumberOfLinks != 1 || size > limit) {
        out.result = PlainFileRead::Refused;
    } else {
        out.text.resize(static_cast<std::size_t>(size));
        DWORD got = 0;
        // A short read counts as a failure and drops the text read.
        if (size > 0 && (!ReadFile(h, out.text.data(), static_cast<DWORD>(size), &got, nullptr) || got != size))
            out = {PlainFileRead::Failed, {}};
    }
    CloseHandle(h);
    return out;
}

bool WriteNewPlainFile(const std::filesystem::path& path, std::string_view text) {
    const std::wstring name = LongPath(path);
    // DeleteFileW removes a link itself, never its target.
    if (!DeleteFileW(name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    // Should the name be taken again after the delete, CREATE_NEW fails rather than open it.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const bool ok = text.empty() || (WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size());
    // A failed close fails the write as well.
    return CloseHandle(h) && ok;
}

}  // namespace platform
