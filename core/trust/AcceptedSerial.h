#pragma once
// The highest manifest serial this client has accepted, kept beside the manifest so that a
// server handing out an older signed manifest (a rollback) is refused, also after a restart;
// and the mirrors that manifest listed, where the next one may be fetched when the server is down.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sha256.h"

namespace packwell {

inline constexpr const char* kAcceptedSerialFile = "Trust.ini";

struct AcceptedManifest {
    std::int64_t serial = 0;           // 0 when none was kept (or the file is not one this program wrote)
    std::vector<std::string> mirrors;  // as the manifest listed them
    // Of the bytes accepted at `serial`: at that serial no other bytes pass. None when a version
    // that kept no digest wrote the file.
    std::optional<platform::Sha256Digest> digest;
};

AcceptedManifest LoadAccepted(const std::filesystem::path& appDataDir);
inline std::int64_t LoadAcceptedSerial(const std::filesystem::path& appDataDir) { return LoadAccepted(appDataDir).serial; }
// Keeps `serial`, the `digest` of its bytes and its `mirrors` when the serial is higher than the
// one kept (or the same, kept without a digest); replaces the file atomically. False when it
// could not be written: the manifest stays accepted, only the next rollback check knows less.
bool RaiseAcceptedSerial(const std::filesystem::path& appDataDir, std::int64_t serial,
                         const platform::Sha256Digest& digest, const std::vector<std::string>& mirrors = {});

}  // namespace packwell
