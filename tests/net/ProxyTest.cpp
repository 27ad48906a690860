// A player behind a proxy: downloads take the system's proxy settings as every other program of
// theirs does, on Linux the usual variables, on Windows WinINet's own (the user's Internet settings).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "net/FutureDownloads/FutureDownloads.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tinyproxy.h"

#ifdef _WIN32
#include "net/FutureDownloads/wininet/InternetSession.h"
#include "tests/support/win32/ScopedRegistryValue.h"
#endif

namespace packwell::test {
namespace {

using ::testing::HasSubstr;

#ifdef _WIN32
// WinINet reads the user's settings when the process opens its session: they are set, the session
// opened, and they are put back at once, so no other program started meanwhile takes them.
class SystemProxy {
public:
    explicit SystemProxy(const std::string& address) {
        const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
        const DWORD on = 1;
        const std::wstring server(address.begin(), address.end());
        const ScopedRegistryValue enable(key, L"ProxyEnable", REG_DWORD, &on, sizeof on);
        const ScopedRegistryValue named(key, L"ProxyServer", REG_SZ, server.c_str(),
                                        static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
        FutureDownloads::detail::ProcessSession();
    }
};
#else
// The variables libcurl reads, as a player's shell sets them; put back as they were.
class SystemProxy {
public:
    explicit SystemProxy(const std::string& address) {
        for (const char* name : {"http_proxy", "no_proxy"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("http_proxy", ("http://" + address).c_str(), 1);
        ::unsetenv("no_proxy");
    }
    ~SystemProxy() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
#endif

TEST(Proxy, DownloadsGoThroughTheSystemsProxy) {
    ASSERT_TRUE(Tinyproxy::Available()) << "tinyproxy is missing (scripts/install-deps.sh installs it)";
    const Tinyproxy proxy;
    HttpServer server;
    server.serve("/m.jar", "mod bytes");
    TempDir tmp;
    const SystemProxy use(proxy.address());

    const FutureDownloads::DownloadResult r = FutureDownloads::Download(server.url("/m.jar"), tmp.root() / "m.jar");

    ASSERT_TRUE(r) << r.detail;
    EXPECT_EQ(readFile(tmp.root() / "m.jar"), "mod bytes");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_THAT(server.requests()[0].via, HasSubstr(Tinyproxy::kViaName));
#ifndef _WIN32
    // An address no_proxy names is reached directly.
    ::setenv("no_proxy", "127.0.0.1", 1);
    ASSERT_TRUE(FutureDownloads::Download(server.url("/m.jar"), tmp.root() / "n.jar"));
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].via, "");
#endif
}

}  // namespace
}  // namespace packwell::test
