#pragma once
// The folder picker: the system's folder dialog, opened at a folder.
#include <windows.h>

#include <shobjidl.h>

#include <optional>
#include <string>

namespace packwell::win32 {

// The chosen folder (UTF-8); nothing after Cancel or for a place that is no folder on disk.
std::optional<std::string> PickFolder(HWND owner, const std::string& startFolder);

// The item's path on disk (UTF-8) however long it is; nothing for a place that has none (the
// computer, a library of the shell).
std::optional<std::string> FileSystemFolder(IShellItem* item);

}  // namespace packwell::win32
