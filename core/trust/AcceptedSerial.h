#pragma once
// The highest manifest serial this client has accepted, kept beside the manifest so that a
// server handing out an older signed manifest (a rollback) is refused, also after a restart;
// and the mirrors that manifest listed, where the next one may be fetched when the server is down.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace packwell {

inline constexpr const char* kAcceptedSerialFile = "Trust.ini";

struct AcceptedManifest {
    std::int64_t serial = 0;           // 0 when none was kept (or the file is not one this program wrote)
    std::vector<std::string> mirrors;  // as the manifest listed them
};

AcceptedManifest LoadAccepted(const std::filesystem::path& appDataDir);
inline std::int64_t LoadAcceptedSerial(const std::filesystem::path& appDataDir) { return LoadAccepted(appDataDir).serial; }
// Keeps `serial` and its `mirrors` when the serial is higher than the one kept (or the same, with
// other mirrors kept); replaces the file atomically. False when it could not be written: the
// manifest stays accepted, only the next rollback check knows less.
bool RaiseAcceptedSerial(const std::filesystem::path& appDataDir, std::int64_t serial,
                         const std::vector<std::string>& mirrors = {});

}  // namespace packwell
