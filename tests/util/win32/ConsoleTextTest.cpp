// Windows' own limits on text and paths: UTF-8 written to a console arrives as whole wide
// characters, redirected it arrives in the code page asked for with "\r\n" line ends, and a long
// path takes the extended form every file call accepts.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/FileCallPath.h"
#include "platform/FolderEntries.h"
#include "platform/win32/HandleWriteBuffer.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/WideConsoleBuffer.h"
#include "tests/support/TempDir.h"

namespace {

// A character cut between two writes waits for its rest; a line goes out at its end, and what is
// left of an unfinished character at the end shows as U+FFFD rather than vanishing.
TEST(WideConsoleBuffer, HandsOnWholeCharactersOnly) {
    std::wstring shown;
    int writes = 0;
    {
        platform::WideConsoleBuffer buffer([&](std::wstring_view text) {
            shown += text;
            ++writes;
        });
        std::ostream out(&buffer);
        const std::string check = "Проверка ✓ 𝄞\n";
        for (std::size_t cut = 0; cut < check.size(); cut += 3) out << check.substr(cut, 3) << std::flush;
        EXPECT_EQ(shown, L"Проверка ✓ \U0001D11E\n");
        out << "\r50 %" << std::flush << "\xD0";  // a lead byte without its rest
        EXPECT_EQ(shown, L"Проверка ✓ \U0001D11E\n\r50 %");
        EXPECT_GT(writes, 1);
    }
    EXPECT_EQ(shown, L"Проверка ✓ \U0001D11E\n\r50 %\uFFFD");
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A redirected stream in UTF-8 takes the program's bytes unchanged but for the line ends, which
// are "\r\n" as the C runtime's text mode wrote them; each flush is written at once.
TEST(HandleWriteBuffer, WritesTheBytesAsTheyAreAtEachFlush) {
    const packwell::test::TempDir tmp;
    const std::filesystem::path file = tmp.root() / "out.txt";
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto written = [&] { return FileText(file); };
    {
        platform::HandleWriteBuffer buffer(h, CP_UTF8);
        std::ostream out(&buffer);
        out << "* Отсутствует: мод.jar\n" << std::flush;
        EXPECT_EQ(written(), "* Отсутствует: мод.jar\r\n");
        out << std::string(5000, 'x');  // more than it holds: goes out unflushed
        EXPECT_EQ(written().size(), 38u + 5000u);
        out << "конец";
    }
    EXPECT_TRUE(written().ends_with("xконец"));
    CloseHandle(h);
}

// In a console's code page every character arrives whole however the writes cut it: flushed a byte
// at a time, or cut where the held text reaches its limit; one the code page lacks becomes "?",
// and an unfinished one at the end as well.
TEST(HandleWriteBuffer, WritesWholeCharactersInTheCodePage) {
    const packwell::test::TempDir tmp;
    const struct {
        UINT codePage;
        std::string expected;  // of "Мод ё ✓\n"
    } cases[] = {
        {866, "\x8C\xAE\xA4 \xF1 ?\r\n"},
        {1251, "\xCC\xEE\xE4 \xB8 ?\r\n"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = tmp.root() / ("out" + std::to_string(c.codePage) + ".txt");
        const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        {
            platform::HandleWriteBuffer buffer(h, c.codePage);
            std::ostream out(&buffer);
            for (const char byte : std::string("Мод ё ✓\n")) out << byte << std::flush;
            EXPECT_EQ(FileText(file), c.expected) << c.codePage;
            out << std::string(4095, 'x') << "\xD0";  // the held text's limit falls inside "Ж"
            EXPECT_EQ(FileText(file).size(), c.expected.size() + 4095) << c.codePage;
            out << "\x96" << "\xD0";  // "Ж" whole, then a lead byte that never gets its rest
        }
        const std::string tail = c.codePage == 866 ? "\x86?" : "\xC6?";
        EXPECT_EQ(FileText(file), c.expected + std::string(4095, 'x') + tail) << c.codePage;
        CloseHandle(h);
    }
}

// Only a console takes the drawn progress line; the C runtime's isatty also says yes for NUL.
TEST(ErrorIsTerminal, NulAFileAndAPipeAreNoTerminal) {
    const packwell::test::TempDir tmp;
    const HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE file = CreateFileW((tmp.root() / "err.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    for (const HANDLE h : {nul, file, writeEnd}) {
        SetStdHandle(STD_ERROR_HANDLE, h);
        EXPECT_FALSE(platform::ErrorIsTerminal()) << GetFileType(h);
    }
    SetStdHandle(STD_ERROR_HANDLE, saved);
    for (const HANDLE h : {nul, file, readEnd, writeEnd}) CloseHandle(h);
}

TEST(LongPath, LongPathsTakeTheExtendedFormAndShortOnesStayAsTheyAre) {
    const std::wstring deep = L"\\" + std::wstring(250, L'd');
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring here = current;
    if (!here.ends_with(L'\\')) here += L'\\';
    const struct {
        std::wstring given;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Games\\mods\\a.jar", L"C:\\Games\\mods\\a.jar"},        // short: as it is
        {L"relative\\a.jar", L"relative\\a.jar"},
        {L"C:\\Games" + deep + L"\\a.jar", L"\\\\?\\C:\\Games" + deep + L"\\a.jar"},
        {L"C:/Games" + deep + L"/./x/../a.jar", L"\\\\?\\C:\\Games" + deep + L"\\a.jar"},  // resolved first
        {L"\\\\server\\share" + deep + L"\\a.jar", L"\\\\?\\UNC\\server\\share" + deep + L"\\a.jar"},
        {L"\\\\?\\C:\\Games" + deep, L"\\\\?\\C:\\Games" + deep},  // extended already
        {L"\\\\.\\pipe\\x" + deep, L"\\\\.\\pipe\\x" + deep},     // a device: never touched
        {L"games" + deep + L"\\a.jar", L"\\\\?\\" + here + L"games" + deep + L"\\a.jar"},  // made absolute
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::LongPath(std::filesystem::path(c.given)), c.expected) << std::filesystem::path(c.given).string();
        EXPECT_EQ(platform::FileCallPath(std::filesystem::path(c.given)).native(), c.expected);  // what the core calls
    }
}

// Beyond MAX_PATH a file is made, found, read and removed through the extended form.
TEST(LongPath, AFileBeyondTheLimitIsReachedThroughTheExtendedForm) {
    const packwell::test::TempDir tmp;  // a folder of its own: a process number of an earlier run may come again
    std::wstring folder = tmp.root().native();
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(60, L'x');
        ASSERT_TRUE(CreateDirectoryW(platform::LongPath(folder).c_str(), nullptr)) << GetLastError();
    }
    const std::wstring file = folder + L"\\Мод.jar";
    HANDLE h = CreateFileW(platform::LongPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_NE(GetFileAttributesW(platform::LongPath(file).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(platform::LongPath(file).c_str()));
}

// The core's own file calls go through the standard library, which must pass the extended form on
// untouched: a game folder beyond MAX_PATH is made, filled, renamed in, listed and emptied.
TEST(LongPath, TheStandardLibrarysFileCallsTakeTheExtendedForm) {
    namespace fs = std::filesystem;
    const packwell::test::TempDir tmp;  // a folder of its own: a process number of an earlier run may come again
    fs::path mods = tmp.root();
    while (mods.native().size() < 300) mods /= std::wstring(60, L'm');
    const fs::path folder = platform::FileCallPath(mods);
    ASSERT_TRUE(folder.native().starts_with(L"\\\\?\\"));
    ASSERT_TRUE(fs::create_directories(folder));
    const fs::path part = platform::FileCallPath(mods / L"Мод.jar.part");
    std::ofstream(part, std::ios::binary) << "jar";
    EXPECT_TRUE(fs::is_regular_file(part));
    EXPECT_EQ(fs::file_size(part), 3u);
    const fs::path jar = platform::FileCallPath(mods / L"Мод.jar");
    fs::rename(part, jar);
    EXPECT_EQ(platform::FolderEntries(mods), std::vector<fs::path>{jar});  // the library's own lister fails here
    std::string text;
    std::ifstream(jar, std::ios::binary) >> text;
    EXPECT_EQ(text, "jar");
    EXPECT_TRUE(fs::remove(jar));
    EXPECT_FALSE(fs::exists(jar));
}

}  // namespace
