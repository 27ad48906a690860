/*
 * Deletes one file and sorts a failure into missing, held open, denied or other. A file refused
 * only for its read-only mark has the mark cleared for a second try, and put back should that try
 * fail; a directory is never removed.
 */
#include "platform/RemoveFile.h"

#include <windows.h>

#include "platform/win32/LongPath.h"

namespace platform {
namespace {

RemoveOutcome OutcomeOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return RemoveOutcome::Missing;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return RemoveOutcome::Held;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return RemoveOutcome::Denied;
        default: return RemoveOutcome::Failed;
    }
}

}  // namespace

RemoveOutcome RemoveFile(const std::filesystem::path& path) {
    const std::wstring name = LongPath(path);
    if (DeleteFileW(name.c_str())) return RemoveOutcome::Removed;
    const DWORD error = GetLastError();
    // The attributes, read after the failure, decide which case this is.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const bool known = attributes != INVALID_FILE_ATTRIBUTES;
    // A directory is Failed whatever the error was.
    if (known && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return RemoveOutcome::Failed;
    if (error != ERROR_ACCESS_DENIED || !known || !(attributes & FILE_ATTRIBUTE_READONLY)) return OutcomeOf(error);
    // DeleteFileW refuses a read-only file for that mark alone.
    if (!SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return OutcomeOf(GetLastError());
    if (DeleteFileW(name.c_str())) return RemoveOutcome::Removed;
    const DWORD second = GetLastError();
    // The second delete failed too: the read-only mark goes back.
    SetFileAttributesW(name.c_str(), attributes);
    return OutcomeOf(second);
}

}  // namespace platform
