/*
 * Finds, closes and waits on the processes whose executable lies under a given folder, for the
 * self-update tests on Windows. ProcessesRunningFrom walks a Toolhelp process snapshot and keeps
 * each live process whose full image path starts with the folder, compared without regard to case
 * or slash kind; the public functions build on that list. EndProgramsRunningFrom asks those
 * programs' windows to close through repeated rounds handed to WaitFor, and terminates whatever is
 * still running from the folder when that wait returns false. RunProgramIn starts a program from
 * the folder, with the folder as working directory, and waits up to a minute for its exit code.
 */
#include "tests/selfupdate/ProgramFolder.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <set>

#include "platform/Utf8Path.h"
#include "tests/support/win32/ChildProcess.h"
#include "tests/support/win32/ScopedRegistryValue.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace packwell::test {
namespace {

// Windows names files without regard to letter case or the kind of slash.
std::wstring Comparable(std::wstring path) {
    // Each character is lowered with towlower and '/' becomes '\', so "C:/Game/App.EXE" becomes
    // "c:\game\app.exe".
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    return path;
}

// One process found under the folder: its id and its image path as the system reported it.
struct Running {
    DWORD pid;
    fs::path program;
};

std::vector<Running> ProcessesRunningFrom(const fs::path& folder) {
    std::vector<Running> found;
    // The trailing backslash keeps a sibling such as "C:\game2\x.exe" from matching the folder
    // "C:\game".
    const std::wstring prefix = Comparable(folder.native() + L"\\");
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // A failed snapshot yields an empty list, which callers read as nothing running.
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    // dwSize has to be set before Process32FirstW will fill the entry.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Processes that cannot be opened with limited query rights are skipped, so they never
        // count as running from the folder.
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        wchar_t image[MAX_PATH * 2];
        // size is in and out: it gives the buffer length in wide characters and receives the path
        // length; a longer path makes the query fail and the process is skipped.
        DWORD size = MAX_PATH * 2;
        DWORD code = 0;
        // An ended process whose handle someone still holds is no longer running from there.
        if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
            QueryFullProcessImageNameW(process, 0, image, &size) && Comparable(image).starts_with(prefix))
            found.push_back({entry.th32ProcessID, fs::path(image)});
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

std::set<DWORD> Pids(const std::vector<Running>& processes) {
    std::set<DWORD> pids;
    for (const Running& p : processes) pids.insert(p.pid);
    return pids;
}

}  // namespace

// Returns a new NullGraphicsDriver owned through a type-erased shared pointer.
std::shared_ptr<void> HiddenScreen() { return std::make_shared<NullGraphicsDriver>(); }

int RunProgramIn(const fs::path& folder, const std::string& name, const fs::path&) {
    // No arguments are passed; the folder is the working directory.
    const ChildProcess program(folder / PathFromUtf8(name), L"", folder);
    const std::optional<DWORD> code = program.waitForExit(60s);
    // -1 when the program gave no exit code within 60 seconds.
    return code ? static_cast<int>(*code) : -1;
}

std::vector<fs::path> ProgramsRunningFrom(const fs::path& folder) {
    std::vector<fs::path> programs;
    for (const Running& p : ProcessesRunningFrom(folder)) programs.push_back(p.program);
    return programs;
}

// A window program is asked by closing its windows, each once: one that has only just started
// shows its window later.
bool EndProgramsRunningFrom(const fs::path& folder) {
    // The EnumWindows callback cannot capture, so this state reaches it through the LPARAM.
    struct Asking {
        std::set<DWORD> pids;
        std::set<HWND> asked;
    } asking;
    const auto askOnce = [&] {
        // The ids are taken afresh each round, so a program that started late joins and one that
        // ended drops out.
        asking.pids = Pids(ProcessesRunningFrom(folder));
        EnumWindows(
            [](HWND window, LPARAM data) {
                auto& a = *reinterpret_cast<Asking*>(data);
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                // insert(...).second is true only the first time a window is seen, so each window
                // gets a single WM_CLOSE over all rounds.
                if (a.pids.contains(pid) && a.asked.insert(window).second) PostMessageW(window, WM_CLOSE, 0, 0);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&asking));
        // The ids were read before posting, so an empty set is seen at the earliest on the round
        // after the programs have gone.
        return asking.pids.empty();
    };
    if (WaitFor(askOnce)) return true;
    for (const Running& p : ProcessesRunningFrom(folder)) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.pid)) {
            TerminateProcess(process, 1);
            // Each forced process is awaited for up to 10 seconds; false tells the caller the
            // programs had to be terminated.
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
    return false;
}

bool ProgramWindowsAreUp(const fs::path&) {
    // Looks up a top-level window by class name alone; the folder plays no part.
    HWND window = FindWindowW(L"TVantorCompatibility", nullptr);
    return window && IsWindowVisible(window);
}

}  // namespace packwell::test
