/*
 * Lists a folder's entries, without "." and "..", as paths under the LongPath form of the folder;
 * a folder that cannot be searched gives an empty list.
 */
#include "platform/FolderEntries.h"

#include <windows.h>

#include <string_view>

#include "platform/win32/LongPath.h"

namespace platform {

std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    const std::filesystem::path base = LongPath(folder);
    std::wstring pattern = base.native();
    // A separator is added only when missing, so a root such as "C:\" searches "C:\*", not
    // "C:\\*".
    if (!pattern.ends_with(L'\\') && !pattern.ends_with(L'/')) pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back(base / std::wstring(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

}  // namespace platform
