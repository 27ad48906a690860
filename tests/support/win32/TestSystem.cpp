/*
 * Windows versions of the test helpers: a freshly made temporary folder, environment variables
 * read and written through the wide-character API, and loopback TCP probes. Names and values
 * arrive and leave as UTF-8 and cross to UTF-16 through the path conversions. Both socket helpers
 * call StartWinsock before they make a socket, so Winsock is started once per process.
 */
#include "tests/support/TestSystem.h"

#include <winsock2.h>
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

namespace packwell::test {
namespace {

std::wstring Wide(const std::string& text) { return PathFromUtf8(text).wstring(); }

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

void StartWinsock() {
    // The lambda runs once per process, guarded by the static's initialisation. A failed start is
    // kept, so every later call throws as well and none tries again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("WSAStartup failed");
}

}  // namespace

fs::path MakeTempFolder(const std::string& prefix) {
    const fs::path base = fs::temp_directory_path();
    // Each name joins the process id, the tick count and the attempt number. CreateDirectoryW
    // fails on a folder that already exists, so a taken name moves on to the next attempt. After
    // 100 failures the helper throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            base / PathFromUtf8(prefix + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(GetTickCount64()) + "-" + std::to_string(attempt));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

std::optional<std::string> GetEnv(const std::string& name) {
    const std::wstring wideName = Wide(name);
    // With no buffer, the call returns the size needed, counting the terminating null. Zero is
    // taken as unset. The second call returns the length without the null, and that length cuts
    // the string.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> buffer(size);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
    return Utf8FromPath(fs::path(std::wstring(buffer.data(), length)));
}

void SetEnv(const std::string& name, const std::optional<std::string>& value) {
    // Both copies: the system's, which started programs inherit, and the C library's.
    const std::wstring wideName = Wide(name);
    // A missing value passes null to SetEnvironmentVariableW, which removes the variable from the
    // process environment. An empty value given to _wputenv_s removes it from the C runtime copy.
    const std::wstring wideValue = value ? Wide(*value) : std::wstring();
    SetEnvironmentVariableW(wideName.c_str(), value ? wideValue.c_str() : nullptr);
    _wputenv_s(wideName.c_str(), wideValue.c_str());
}

int FreeLoopbackPort() {
    StartWinsock();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket() failed");
    // Port zero lets the system pick any free port, and getsockname reads back the one it chose.
    // The socket is closed before the port is returned.
    sockaddr_in a = Loopback(0);
    int len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::closesocket(s);
    if (port == 0) throw std::runtime_error("no free port on 127.0.0.1");
    return port;
}

bool LoopbackPortAnswers(int port) {
    StartWinsock();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in a = Loopback(port);
    // A successful connect means something listens on the port. A refusal or any other error gives
    // false.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::closesocket(s);
    return ok;
}

}  // namespace packwell::test
