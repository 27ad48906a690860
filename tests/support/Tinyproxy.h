#pragma once
// A real HTTP proxy (tinyproxy) on 127.0.0.1 and a free port, for as long as the object lives:
// what a player behind a proxy has between the program and the server.
#include <filesystem>
#include <string>

namespace packwell::test {

class Tinyproxy {
public:
    // Whether tinyproxy is installed.
    static bool Available();

    // Starts it and waits until it answers; throws std::runtime_error (with its log) when it
    // does not come up.
    Tinyproxy();
    ~Tinyproxy();
    Tinyproxy(const Tinyproxy&) = delete;
    Tinyproxy& operator=(const Tinyproxy&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>", as proxy settings name it.
    std::string address() const;
    // What every request through it carries in its Via header.
    static constexpr const char* kViaName = "packwell-test-proxy";

private:
    std::filesystem::path dir_;
    int port_ = 0;
    long long pid_ = -1;
};

}  // namespace packwell::test
