// The folder the picker hands back: the shell's path for the chosen item, whole however long it
// is, and nothing for a place that is no folder on disk.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <filesystem>
#include <string>

#include "platform/Utf8Path.h"
#include "platform/win32/WideText.h"
#include "tests/support/TempDir.h"
#include "ui/win32/FolderPicker.h"

namespace {

using packwell::win32::FileSystemFolder;

// An item of the shell naming a folder deeper than the shell can parse a path to (MAX_PATH): the
// dialog hands such an item back when the player browses down to it.
class DeepItem final : public IShellItem {
public:
    explicit DeepItem(std::wstring path) : path_(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown || iid == IID_IShellItem ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }  // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN form, LPWSTR* name) override {
        if (form != SIGDN_FILESYSPATH) return E_INVALIDARG;
        const std::size_t bytes = (path_.size() + 1) * sizeof(wchar_t);
        *name = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        std::wmemcpy(*name, path_.c_str(), path_.size() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

private:
    std::wstring path_;
};

TEST(FolderPicker, TheChosenFolderIsItsWholePathOrNothing) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        std::string deep = "C:\\Игры";
        while (deep.size() < 600) deep += "\\Майнкрафт сборка";
        DeepItem item(platform::Widen(deep));
        EXPECT_EQ(FileSystemFolder(&item), deep);

        // The shell's own items: a folder on disk, and the computer, which is none.
        const packwell::test::TempDir tmp;
        const std::filesystem::path folder = tmp.root() / L"Папка игры";
        std::filesystem::create_directories(folder);
        IShellItem* onDisk = nullptr;
        ASSERT_TRUE(SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&onDisk))));
        const auto chosen = FileSystemFolder(onDisk);
        onDisk->Release();
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(std::filesystem::equivalent(packwell::PathFromUtf8(*chosen), folder)) << *chosen;

        PIDLIST_ABSOLUTE computerList = nullptr;
        ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerList)));
        IShellItem* computer = nullptr;
        ASSERT_TRUE(SUCCEEDED(SHCreateItemFromIDList(computerList, IID_PPV_ARGS(&computer))));
        CoTaskMemFree(computerList);
        EXPECT_EQ(FileSystemFolder(computer), std::nullopt);
        computer->Release();
    }
    CoUninitialize();
}

}  // namespace
