#include "core/trust/KeyText.h"

#include <algorithm>
#include <cstring>

#include "core/trust/Base64.h"
#include "core/trust/Der.h"

namespace packwell {
namespace {

using namespace std::string_view_literals;
using namespace std::string_literals;

// DER of the SubjectPublicKeyInfo of a P-256 key up to its point: SEQUENCE { SEQUENCE { OID
// id-ecPublicKey, OID prime256v1 }, BIT STRING (no unused bits) }. DER has one encoding for a
// given key, so a key is this prefix and its 65-byte uncompressed point, and nothing else.
constexpr std::string_view kSpkiPrefix =
    "\x30\x59\x30\x13\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x08\x2a\x86\x48\xce\x3d\x03\x01\x07\x03\x42\x00"sv;
constexpr std::string_view kEcPublicKeyOid = "\x2a\x86\x48\xce\x3d\x02\x01"sv;
constexpr std::string_view kPrime256v1Oid = "\x2a\x86\x48\xce\x3d\x03\x01\x07"sv;
constexpr std::string_view kPemBegin = "-----BEGIN PRIVATE KEY-----";
constexpr std::string_view kPemEnd = "-----END PRIVATE KEY-----";

std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

template <std::size_t N>
std::array<std::uint8_t, N> Bytes(std::string_view from) {
    std::array<std::uint8_t, N> out{};
    std::memcpy(out.data(), from.data(), N);
    return out;
}

std::string_view View(const auto& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The AlgorithmIdentifier of an EC key on P-256.
bool IsP256Algorithm(std::string_view content) {
    DerReader algorithm(content);
    return algorithm.Take(der::kOid) == kEcPublicKeyOid && algorithm.Take(der::kOid) == kPrime256v1Oid &&
           algorithm.AtEnd();
}

// RFC 5915's ECPrivateKey: version 1, the secret, the curve (optional), the point.
std::optional<platform::P256KeyPair> ParseEcPrivateKey(std::string_view content) {
    DerReader key(content);
    const auto version = key.Take(der::kInteger);
    const auto secret = key.Take(der::kOctetString);
    if (version != "\x01"sv || !secret || secret->empty() || secret->size() > 32) return std::nullopt;
    if (const auto curve = key.Take(der::kContext0)) {
        DerReader inner(*curve);
        if (inner.Take(der::kOid) != kPrime256v1Oid || !inner.AtEnd()) return std::nullopt;
    }
    const auto publicPart = key.Take(der::kContext1);
    if (!publicPart || !key.AtEnd()) return std::nullopt;
    DerReader inner(*publicPart);
    const auto bits = inner.Take(der::kBitString);
    if (!bits || !inner.AtEnd() || bits->size() != 66 || (*bits)[0] != 0 || (*bits)[1] != 0x04) return std::nullopt;

    platform::P256KeyPair pair;
    std::memcpy(pair.secret.data() + 32 - secret->size(), secret->data(), secret->size());
    pair.point = Bytes<65>(bits->substr(1));
    return pair;
}

}  // namespace

std::optional<platform::P256Point> ParsePublicKey(std::string_view text) {
    const auto der = DecodeBase64(Trimmed(text));
    if (!der || der->size() != kSpkiPrefix.size() + 65 || !der->starts_with(kSpkiPrefix) || (*der)[kSpkiPrefix.size()] != 0x04)
        return std::nullopt;
    return Bytes<65>(std::string_view(*der).substr(kSpkiPrefix.size()));
}

std::string PublicKeyText(const platform::P256Point& point) {
    return EncodeBase64(std::string(kSpkiPrefix) + std::string(View(point)));
}

std::optional<platform::P256KeyPair> ParsePrivateKeyPem(std::string_view pem) {
    pem = Trimmed(pem);
    if (!pem.starts_with(kPemBegin) || !pem.ends_with(kPemEnd)) return std::nullopt;
    pem = pem.substr(kPemBegin.size(), pem.size() - kPemBegin.size() - kPemEnd.size());
    std::string base64;
    for (const char c : pem)
        if (c != '\r' && c != '\n') base64 += c;
    const auto bytes = DecodeBase64(base64);
    if (!bytes) return std::nullopt;

    DerReader outer(*bytes);
    const auto info = outer.Take(der::kSequence);
    if (!info || !outer.AtEnd()) return std::nullopt;
    DerReader fields(*info);
    const auto version = fields.Take(der::kInteger);
    const auto algorithm = fields.Take(der::kSequence);
    const auto key = fields.Take(der::kOctetString);
    fields.Take(der::kContext0);  // attributes, of no use here
    if (version != "\x00"sv || !algorithm || !IsP256Algorithm(*algorithm) || !key || !fields.AtEnd()) return std::nullopt;
    DerReader wrapped(*key);
    const auto ecKey = wrapped.Take(der::kSequence);
    if (!ecKey || !wrapped.AtEnd()) return std::nullopt;
    return ParseEcPrivateKey(*ecKey);
}

std::string PrivateKeyPem(const platform::P256KeyPair& key) {
    // OpenSSL's own layout for a P-256 key: the curve named once, in the algorithm.
    std::string der = "\x30\x81\x87\x02\x01\x00\x30\x13\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x08\x2a\x86\x48\xce\x3d"
                      "\x03\x01\x07\x04\x6d\x30\x6b\x02\x01\x01\x04\x20"s;
    der += View(key.secret);
    der += "\xa1\x44\x03\x42\x00"sv;
    der += View(key.point);
    const std::string base64 = EncodeBase64(der);
    std::string pem(kPemBegin);
    pem += '\n';
    for (std::size_t i = 0; i < base64.size(); i += 64) pem += base64.substr(i, 64) + '\n';
    pem += kPemEnd;
    pem += '\n';
    std::fill(der.begin(), der.end(), '\0');
    return pem;
}

std::optional<platform::P256Signature> ParseSignatureText(std::string_view text) {
    const auto bytes = DecodeBase64(Trimmed(text));
    if (!bytes || bytes->size() != 64) return std::nullopt;
    return Bytes<64>(*bytes);
}

std::string SignatureText(const platform::P256Signature& signature) { return EncodeBase64(View(signature)) + "\n"; }

}  // namespace packwell
