#pragma once
// Starting and stopping a program of the Linux machine (nginx, tinyproxy) for the tests: a child
// process on Linux, the host's program started through Wine on Windows.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace packwell::test {

// The first of the programs (Unix paths) that is installed, as it is started here; empty when none is.
std::string HostProgram(std::initializer_list<const char*> unixPaths);
// A path as the host program reads it in its configuration and arguments.
std::string HostPath(const std::filesystem::path& path);
// Starts the program with the arguments and returns its process id; throws std::runtime_error.
long long StartHostProgram(const std::string& program, const std::vector<std::string>& args);
// Whether the program started as pid has ended already (false when that cannot be known).
bool HostProgramEnded(long long pid);
// Ends it and waits until it is gone (its port closed where its end cannot be awaited).
// pidFile is where the program wrote its own id.
void StopHostProgram(long long pid, int port, const std::filesystem::path& pidFile);

// Starts a program that serves `port` on 127.0.0.1 and writes `pidFile` once it has bound it,
// and waits for both: the port alone may answer for another test's server given the same free
// port meanwhile. -1 when the program ended first (most likely the port was taken) or did not
// come up within ten seconds (it is stopped then).
long long StartHostServer(const std::string& program, const std::vector<std::string>& args, int port,
                          const std::filesystem::path& pidFile);

}  // namespace packwell::test
