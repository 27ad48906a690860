#pragma once
// Whether a fetched manifest may be acted on: with keys built in, only when its signature
// verifies over the very bytes received, its serial has not gone down (nor, at the same serial,
// its bytes changed), and it has not expired.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/trust/SignedFields.h"
#include "core/trust/TrustKeys.h"
#include "platform/Sha256.h"

namespace packwell {

enum class TrustRefusal {
    None,
    NoSignature,        // no Update.sig came
    SignatureUnread,    // not one line of base64 giving 64 bytes
    SignatureWrong,     // no trusted key signed these bytes
    NoSerial,           // signed, but without a serial
    SerialRolledBack,   // older than one this client accepted already
    SerialReused,       // the serial of one accepted already, with other bytes
    NoExpiry,           // signed, but without a valid "expires"
    Expired,
};

struct TrustVerdict {
    TrustRefusal refusal = TrustRefusal::None;
    SignedFields fields;  // as the accepted manifest gives them
    explicit operator bool() const { return refusal == TrustRefusal::None; }
};

struct TrustInputs {
    std::string_view manifest;                 // the bytes as received
    const IniData* parsed = nullptr;           // the same bytes parsed, when the caller has them already
    std::optional<std::string_view> signature; // the text of Update.sig, none when it did not come
    std::int64_t highestSerial = 0;            // the highest this client accepted before
    std::optional<platform::Sha256Digest> acceptedDigest;  // of the bytes accepted at it, when known
    std::chrono::sys_seconds now;
};

// Whether one of the keys made `signature` over exactly these bytes.
bool SignedByAny(const TrustKeys& keys, std::string_view bytes, const platform::P256Signature& signature);

// Judges a manifest against keys that are required (TrustKeys::required): its signature, then
// its fields. The two halves serve a caller that does them apart (beside the parse).
TrustVerdict JudgeManifest(const TrustKeys& keys, const TrustInputs& inputs);
TrustRefusal JudgeSignature(const TrustKeys& keys, std::string_view manifest, std::optional<std::string_view> signature);
// `digest` is of the manifest's bytes, held at `highestSerial` to the `acceptedDigest`.
TrustVerdict JudgeSignedFields(const IniData& parsed, const platform::Sha256Digest& digest, std::int64_t highestSerial,
                               const std::optional<platform::Sha256Digest>& acceptedDigest, std::chrono::sys_seconds now);
// Of the manifest's bytes as received.
platform::Sha256Digest ManifestDigest(std::string_view bytes);

// Why, in Russian, for the status log: one line, with what the player can do.
std::string RefusalText(TrustRefusal refusal);

}  // namespace packwell
