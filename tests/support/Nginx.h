#pragma once
// A real nginx serving one folder on 127.0.0.1 and a free port, for as long as the object
// lives. Its configuration, pid file, logs and temporary folders stay in a folder of its own.
// Independent of GoogleTest so the benchmarks use it too.
#include <filesystem>
#include <string>

namespace packwell::test {

// What a server holds back: each connection's speed, how many connections it serves at once (the
// rest are answered 503 at once), and a file whose presence makes it answer 503 to everything
// (an outage, started and ended by creating and removing the file).
struct NginxLimits {
    std::string connectionRate;  // nginx's notation ("25m": 25 MB/s); empty: no limit
    int connections = 0;         // 0: no limit
    std::filesystem::path outageFlag = {};
};

class Nginx {
public:
    // Whether an nginx program is installed (tests skip without it).
    static bool Available();

    // Starts nginx serving `root` and waits until it answers; throws std::runtime_error
    // (with nginx's error log) when it does not come up. `connectionRate`, in nginx's own
    // notation ("25m": 25 MB/s), holds each connection to a line's speed; empty: no limit.
    explicit Nginx(const std::filesystem::path& root, const std::string& connectionRate = {})
        : Nginx(root, NginxLimits{connectionRate}) {}
    Nginx(const std::filesystem::path& root, const NginxLimits& limits);
    ~Nginx();
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    // One line per answered request: "<connection number> <method> <path> <status> <body bytes sent>
    // <seconds since 1970 at its end, to the millisecond> <seconds it took>".
    std::string accessLog() const;

    // Ends nginx, dropping every connection it has, and starts it again on the same port: a server
    // that went down. Throws std::runtime_error when it does not come back.
    void restart();

private:
    bool start();
    void stop();

    std::filesystem::path root_;
    NginxLimits limits_;
    std::filesystem::path dir_;
    int port_ = 0;
    long long pid_ = -1;
};

}  // namespace packwell::test
