/*
 * Gives the running program's file name as the agent string, worked out once on the first call.
 * When the path cannot be read, the string stays empty for the rest of the process.
 */
#include "net/FutureDownloads/UserAgent.h"

#include <exception>

#include "platform/Utf8Path.h"
#include "platform/Processes.h"

namespace FutureDownloads::detail {

const std::string& UserAgent() {
    static const std::string name = [] {
        try {
            return packwell::Utf8FromPath(platform::OwnExecutablePath().filename());
        } catch (const std::exception&) {
            return std::string();  // the request then names no agent
        }
    }();
    return name;
}

}  // namespace FutureDownloads::detail
