// Both programs' output sent to a file reads back in the console it was started from: in that
// console's code page ("type out.txt" in a Russian console reads 866), as UTF-8 in a console set to
// it ("chcp 65001") and with no console at all; the lines end "\r\n" in each.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The program's "--help", its standard output sent to a file.
std::string HelpSentToAFile(const fs::path& program, const fs::path& folder, DWORD creationFlags) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const fs::path file = folder / "out.txt";
    const HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return "cannot make " + file.string();
    std::wstring commandLine = L"program --help";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = out;
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, creationFlags,
                                        nullptr, nullptr, &startup, &info);
    CloseHandle(out);
    if (!started) return "cannot start " + program.string();
    WaitForSingleObject(info.hProcess, 60000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RedirectedOutput, TakesTheConsolesCodePageAndUtf8WithoutOne) {
    const packwell::test::TempDir tmp;
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    // The start of the line of "--help" that names the encoding: "Вывод в файл или канал".
    const std::string line866 = "\x82\xEB\xA2\xAE\xA4 \xA2 \xE4\xA0\xA9\xAB \xA8\xAB\xA8 \xAA\xA0\xAD\xA0\xAB";
    const std::string lineUtf8 = "Вывод в файл или канал";
    const struct {
        UINT console;
        DWORD flags;
        const std::string& expected;
    } cases[] = {
        {866, 0, line866},
        {CP_UTF8, 0, lineUtf8},
        {866, DETACHED_PROCESS, lineUtf8},  // started without the console
    };
    for (const fs::path program : {PACKWELL_SYNC_BINARY, PACKWELL_PACK_BINARY}) {
        for (const auto& c : cases) {
            ASSERT_TRUE(SetConsoleOutputCP(c.console));
            const std::string out = HelpSentToAFile(program, tmp.root(), c.flags);
            const auto at = out.find(c.expected);
            EXPECT_NE(at, std::string::npos) << program.filename().string() << " " << c.console << " " << c.flags
                                             << ": " << out;
            if (at != std::string::npos) EXPECT_NE(out.find("\r\n", at), std::string::npos);
            if (&c.expected == &line866) EXPECT_EQ(out.find(lineUtf8), std::string::npos);
        }
    }
    FreeConsole();
}

}  // namespace
