/*
 * Starts a host server program and waits until it has both written its pid file and answers on its
 * loopback port, stopping it if that does not happen.
 */
#include "tests/support/HostProgram.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "tests/support/TestSystem.h"

namespace fs = std::filesystem;

namespace packwell::test {

long long StartHostServer(const std::string& program, const std::vector<std::string>& args, int port,
                          const fs::path& pidFile) {
    std::error_code ec;
    // A pid file left by an earlier run is removed first, so it cannot pass for this program's.
    fs::remove(pidFile, ec);
    const long long pid = StartHostProgram(program, args);
    // 1000 rounds of 10 ms give about ten seconds.
    for (int i = 0; i < 1000; ++i) {
        if (HostProgramEnded(pid)) return -1;
        if (fs::exists(pidFile, ec) && LoopbackPortAnswers(port)) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    StopHostProgram(pid, port, pidFile);
    return -1;
}

}  // namespace packwell::test
