#include "ui/win32/FolderPicker.h"

#include <objbase.h>
#include <shlobj.h>

#include <filesystem>

#include "platform/Utf8Path.h"

namespace packwell::win32 {

namespace {

// The item of the folder, or of the nearest folder above it that the shell can name: beyond
// MAX_PATH the shell names none, and the dialog then opens as close as it can.
IShellItem* StartItem(const std::string& startFolder) {
    if (startFolder.empty()) return nullptr;
    std::filesystem::path folder = PathFromUtf8(startFolder);
    for (;;) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&item)))) return item;
        if (!folder.has_relative_path() || folder.parent_path() == folder) return nullptr;
        folder = folder.parent_path();
    }
}

}  // namespace

std::optional<std::string> FileSystemFolder(IShellItem* item) {
    PWSTR path = nullptr;
    if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
    std::optional<std::string> folder = Utf8FromPath(std::filesystem::path(path));
    CoTaskMemFree(path);
    return folder;
}

std::optional<std::string> PickFolder(HWND owner, const std::string& startFolder) {
    // The dialog needs COM on this thread; a thread that has it already keeps it.
    const HRESULT com = OleInitialize(nullptr);
    std::optional<std::string> chosen;
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        DWORD options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
        dialog->SetTitle(L"Выберите папку с игрой");
        if (IShellItem* start = StartItem(startFolder)) {
            dialog->SetFolder(start);
            start->Release();
        }
        IShellItem* picked = nullptr;
        if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&picked))) {
            chosen = FileSystemFolder(picked);
            picked->Release();
        }
        dialog->Release();
    }
    if (SUCCEEDED(com)) OleUninitialize();
    return chosen;
}

}  // namespace packwell::win32
