/*
 * The POSIX side of the host-program helpers. A program is found by the first listed path that is
 * executable. Paths are passed through unchanged. A process is started with posix_spawn and
 * stopped with SIGTERM followed by a blocking wait.
 */
#include "tests/support/HostProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// Passed to posix_spawn so that the child inherits the test's environment.
extern char** environ;

namespace packwell::test {

std::string HostProgram(std::initializer_list<const char*> unixPaths) {
    for (const char* p : unixPaths)
        if (::access(p, X_OK) == 0) return p;
    return {};
}

std::string HostPath(const std::filesystem::path& path) { return path.string(); }

long long StartHostProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings in all, which must outlive the spawn call.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

bool HostProgramEnded(long long pid) {
    int status = 0;
    // A true result reaps the child with that same call.
    return ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG) == pid;
}

// The port and pid file are not needed here: the pid is signalled directly and then waited on
// until it ends.
void StopHostProgram(long long pid, int, const std::filesystem::path&) {
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid), &status, 0);
}

}  // namespace packwell::test
