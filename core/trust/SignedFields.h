#pragma once
// What a signed manifest says beyond the mods, in its "Update" section: its serial, how long it
// holds, and the SHA-256 of every program the client may start or install.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/IniFile.h"
#include "platform/Sha256.h"

namespace packwell {

// Beside the manifest on the server: one line, the base64 of the signature over its bytes.
inline constexpr const char* kSignatureFile = "Update.sig";
inline constexpr const char* kSerialKey = "serial";
inline constexpr const char* kExpiresKey = "expires";

// The programs a manifest may name, each with its key in "Update" and its file on the server.
enum class SignedProgram { WindowsClient, LinuxClient, Setups, Forge };

struct ProgramDigests {
    std::optional<platform::Sha256Digest> windowsClient;  // "exesha256": /Update.exe
    std::optional<platform::Sha256Digest> linuxClient;    // "linuxsha256": /Update-linux
    std::optional<platform::Sha256Digest> setups;         // "setupssha256": /Settingss.exe
    std::optional<platform::Sha256Digest> forge;          // "forgesha256": the Forge installer

    const std::optional<platform::Sha256Digest>& Of(SignedProgram program) const;
    std::optional<platform::Sha256Digest>& Of(SignedProgram program);
    bool operator==(const ProgramDigests&) const = default;
};

const char* DigestKey(SignedProgram program);
// The client that runs on this system: its new copy must match this program's digest.
SignedProgram OwnClientProgram();

struct SignedFields {
    std::optional<std::int64_t> serial;  // a positive decimal integer, or none
    std::optional<std::chrono::sys_seconds> expires;
    ProgramDigests programs;
};

SignedFields ReadSignedFields(const IniData& ini);

// "YYYY-MM-DDTHH:MM:SSZ", UTC, exactly; none for anything else or a date that does not exist.
std::optional<std::chrono::sys_seconds> ParseUtcStamp(std::string_view text);
std::string UtcStampText(std::chrono::sys_seconds when);

}  // namespace packwell
