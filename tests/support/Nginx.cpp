/*
 * Runs the host's nginx as a private file server for the lifetime of one object. The constructor
 * makes a folder of its own, picks a free loopback port and calls start(). start() writes
 * nginx.conf into that folder and launches nginx through StartHostServer; the constructor tries
 * this up to five times with a new port each time. restart() and the destructor both go through
 * stop(). The folder holds the configuration, pid file, logs and temporary paths, and is removed
 * when the object is destroyed or when the constructor gives up.
 */
#include "tests/support/Nginx.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/HostProgram.h"
#include "tests/support/TestSystem.h"

namespace fs = std::filesystem;

namespace packwell::test {
namespace {

// A file that cannot be opened gives an empty string, because the unopened stream yields no
// characters.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the first listed path that HostProgram accepts, or an empty string, which Available() and
// start() both test for.
std::string NginxProgram() {
    return HostProgram({"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx", "/usr/local/bin/nginx"});
}

}  // namespace

bool Nginx::Available() { return !NginxProgram().empty(); }

Nginx::Nginx(const fs::path& root, const NginxLimits& limits) : root_(fs::absolute(root)), limits_(limits) {
    dir_ = MakeTempFolder("packwell-nginx-");
    // Another program may take the chosen port before nginx binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt takes a new port, because a port another program has taken would fail
        // again.
        port_ = FreeLoopbackPort();
        if (start()) return;
    }
    // Gives the error log of the last attempt. The folder is removed here because a destructor
    // never runs for a constructor that throws.
    const std::string log = ReadAll(dir_ / "error.log");
    std::error_code ec;
    fs::remove_all(dir_, ec);
    throw std::runtime_error("nginx did not start: " + log);
}

Nginx::~Nginx() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string Nginx::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string Nginx::accessLog() const { return ReadAll(dir_ / "access.log"); }

// start() reuses port_, so any url() a test built earlier still points at the server.
void Nginx::restart() {
    stop();
    if (!start()) throw std::runtime_error("nginx did not come back: " + ReadAll(dir_ / "error.log"));
}

bool Nginx::start() {
    const std::string program = NginxProgram();
    if (program.empty()) throw std::runtime_error("nginx is not installed");
    const NginxLimits& limits = limits_;
    // nginx reads the system's own paths (under Wine: the Unix ones).
    const std::string d = HostPath(dir_);
    const fs::path conf = dir_ / "nginx.conf";
    {
        std::ofstream out(conf);
        out << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log warn;\n"
            << "events { worker_connections 256; }\n"
            << "http {\n"
            << "  log_format plain '$connection $request_method $uri $status $body_bytes_sent $msec $request_time';\n"
            << "  access_log " << d << "/access.log plain;\n  default_type application/octet-stream;\n"
            << "  sendfile on;\n  tcp_nopush on;\n  keepalive_requests 100000;\n"
            << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
            << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
            << "  scgi_temp_path " << d << "/scgi;\n"
            << (limits.connectionRate.empty() ? "" : "  limit_rate " + limits.connectionRate + ";\n")
            << (limits.connections > 0 ? "  limit_conn_zone $server_addr zone=all:1m;\n  limit_conn all " +
                                             std::to_string(limits.connections) + ";\n"
                                       : "")
            << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root \"" << HostPath(root_) << "\";\n"
            << (limits.outageFlag.empty() ? "" : "    if (-f \"" + HostPath(limits.outageFlag) + "\") { return 503; }\n")
            << "  }\n}\n";
    }
    // -e sends nginx's earliest errors to the folder's log, and -p makes the folder its prefix.
    // start() reports success only through pid_ being positive.
    pid_ = StartHostServer(program, {"-e", d + "/error.log", "-p", d + "/", "-c", HostPath(conf)}, port_,
                           dir_ / "nginx.pid");
    return pid_ > 0;
}

void Nginx::stop() {
    // A second call, or a call after a failed start, finds pid_ not positive and does nothing.
    if (pid_ <= 0) return;
    StopHostProgram(pid_, port_, dir_ / "nginx.pid");
    pid_ = -1;
}

}  // namespace packwell::test
