#pragma once
// What a program fetched from the server must be before it may run. With keys built in, only the
// bytes a signed manifest names by their SHA-256; without, whatever the server gives (as ever).
#include <optional>
#include <string>

#include "core/trust/SignedFields.h"
#include "core/trust/TrustKeys.h"
#include "platform/Sha256.h"

namespace packwell {

struct ProgramTrust {
    bool signedOnly = false;
    std::optional<platform::Sha256Digest> sha256;  // held to it whenever set

    // Signed only, and no digest to hold it to: it may not even be fetched.
    bool Refused() const { return signedOnly && !sha256; }
};

// `programs`: what the last accepted manifest gave (none before any, or when unsigned).
ProgramTrust TrustFor(const TrustKeys* keys, const std::optional<ProgramDigests>& programs, SignedProgram program);

// For the status log: a program the client would not run, and why.
std::string ProgramRefusedLine(const std::string& fileName, bool noDigest);

}  // namespace packwell
