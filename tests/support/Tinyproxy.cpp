/*
 * Runs the host's tinyproxy on a loopback port for the lifetime of one object. The constructor
 * makes a private folder. On each of up to five attempts it picks a port, rewrites the
 * configuration with that port and starts the proxy, stopping as soon as a positive pid comes
 * back. If no attempt succeeds, it reads the proxy's log, removes the folder and throws. The
 * destructor stops the process by pid, port and pid file, then removes the folder.
 */
#include "tests/support/Tinyproxy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/HostProgram.h"
#include "tests/support/TestSystem.h"

namespace fs = std::filesystem;

namespace packwell::test {
namespace {

// The listed paths are tried in order.
std::string Program() { return HostProgram({"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"}); }

}  // namespace

bool Tinyproxy::Available() { return !Program().empty(); }

Tinyproxy::Tinyproxy() {
    const std::string program = Program();
    if (program.empty()) throw std::runtime_error("tinyproxy is not installed");
    dir_ = MakeTempFolder("packwell-tinyproxy-");
    const std::string d = HostPath(dir_);
    // Another program may take the chosen port before tinyproxy binds it: try a few. Its
    // configuration is written with bare line feeds, which is all it reads.
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
        port_ = FreeLoopbackPort();
        const fs::path conf = dir_ / "tinyproxy.conf";
        // Listen and Allow confine the proxy to local clients. ViaProxyName puts kViaName in the
        // Via header, so a test can tell that a request passed through the proxy.
        std::ofstream(conf, std::ios::binary) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 32\nAllow 127.0.0.1\n"
                            << "LogFile \"" << d << "/tinyproxy.log\"\nLogLevel Info\n"
                            << "PidFile \"" << d << "/tinyproxy.pid\"\nViaProxyName \"" << kViaName << "\"\n";
        // -d keeps tinyproxy in the foreground, so the process started is the proxy itself.
        pid_ = StartHostServer(program, {"-d", "-c", HostPath(conf)}, port_, dir_ / "tinyproxy.pid");
    }
    if (pid_ > 0) return;
    std::ostringstream log;
    // The log lives in the folder, so it is read before the folder is removed.
    log << std::ifstream(dir_ / "tinyproxy.log").rdbuf();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    throw std::runtime_error("tinyproxy did not start: " + log.str());
}

Tinyproxy::~Tinyproxy() {
    StopHostProgram(pid_, port_, dir_ / "tinyproxy.pid");
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string Tinyproxy::address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace packwell::test
