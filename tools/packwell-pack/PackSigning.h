#pragma once
// The admin's side of a signed pack: a key of their own, and the manifest signed with it so that
// clients built with its public key act on nothing else.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/trust/SignedFields.h"
#include "platform/EcdsaP256.h"

namespace packwell::pack {

inline constexpr int kDefaultValidDays = 30;

// Makes a new key in `keyFile` (owner-only, never over an existing file) and gives its public key
// as one line, for PACKWELL_TRUSTED_KEYS. Throws PackError.
std::string GenerateKeyFile(const std::filesystem::path& keyFile);

// Reads a PEM PKCS#8 P-256 key. Throws PackError.
platform::P256KeyPair LoadSigningKey(const std::filesystem::path& keyFile);

struct SignedManifest {
    std::string manifest;   // the text with serial, expires and the program digests set
    std::string signature;  // the text of Update.sig
    std::int64_t serial = 0;
    std::chrono::sys_seconds expires;
    std::size_t programs = 0;  // programs of the directory whose digest it names
};

// `manifest` with "serial" one above its own (1 when it has none), "expires" `validDays` after
// `now`, and the digest of every program `dir` holds; then signed. Throws PackError.
SignedManifest SignManifest(std::string_view manifest, const std::filesystem::path& dir, const platform::P256KeyPair& key,
                            int validDays, std::chrono::sys_seconds now);

// Writes both files under temporary names first; only when both are whole do they take their
// places, the manifest first. Throws PackError, leaving the published pair as it was.
void PublishSigned(const std::filesystem::path& dir, const SignedManifest& signedManifest);

// `packwell-pack sign`: DIR/Update signed in place.
SignedManifest SignPack(const std::filesystem::path& dir, const std::filesystem::path& keyFile, int validDays);

}  // namespace packwell::pack
