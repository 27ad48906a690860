#pragma once
// Whether a fetched manifest may be acted on: with keys built in, only when its signature
// verifies over the very bytes received, its serial has not gone down, and it has not expired.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/trust/SignedFields.h"
#include "core/trust/TrustKeys.h"

namespace packwell {

enum class TrustRefusal {
    None,
    NoSignature,        // no Update.sig came
    SignatureUnread,    // not one line of base64 giving 64 bytes
    SignatureWrong,     // no trusted key signed these bytes
    NoSerial,           // signed, but without a serial
    SerialRolledBack,   // older than one this client accepted already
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
    std::chrono::sys_seconds now;
};

// Whether one of the keys made `signature` over exactly these bytes.
bool SignedByAny(const TrustKeys& keys, std::string_view bytes, const platform::P256Signature& signature);

// Judges a manifest against keys that are required (TrustKeys::required): its signature, then
// its fields. The two halves serve a caller that does them apart (beside the parse).
TrustVerdict JudgeManifest(const TrustKeys& keys, const TrustInputs& inputs);
TrustRefusal JudgeSignature(const TrustKeys& keys, std::string_view manifest, std::optional<std::string_view> signature);
TrustVerdict JudgeSignedFields(const IniData& parsed, std::int64_t highestSerial, std::chrono::sys_seconds now);

// Why, in Russian, for the status log: one line, with what the player can do.
std::string RefusalText(TrustRefusal refusal);

}  // namespace packwell
