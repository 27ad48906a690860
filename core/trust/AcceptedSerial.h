#pragma once
// The highest manifest serial this client has accepted, kept beside the manifest so that a
// server handing out an older signed manifest (a rollback) is refused, also after a restart.
#include <cstdint>
#include <filesystem>

namespace packwell {

inline constexpr const char* kAcceptedSerialFile = "Trust.ini";

// 0 when none was kept (or the file is not one this program wrote).
std::int64_t LoadAcceptedSerial(const std::filesystem::path& appDataDir);
// Keeps `serial` when it is higher than the one kept; replaces the file atomically. False when it
// could not be written: the manifest stays accepted, only the next rollback check knows less.
bool RaiseAcceptedSerial(const std::filesystem::path& appDataDir, std::int64_t serial);

}  // namespace packwell
