#pragma once
// ECDSA over P-256 with SHA-256, by the system's own library (OpenSSL's libcrypto, or CNG on
// Windows). Keys and signatures travel as raw numbers, the form CNG takes: the formats around
// them (base64, DER) are read once, in the core, the same way on both systems.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

using P256Point = std::array<std::uint8_t, 65>;      // 0x04 || X || Y
using P256Scalar = std::array<std::uint8_t, 32>;     // the private number d, big-endian
using P256Signature = std::array<std::uint8_t, 64>;  // r || s, each big-endian

struct P256KeyPair {
    P256Scalar secret{};
    P256Point point{};
};

// Whether `signature` was made over `message` with the key whose public point is `point`. A point
// off the curve, r or s of zero or beyond the group order never verify, checked here before the
// system's library sees them, so both systems judge alike. s and n - s both verify: packs signed
// before signing kept to the low s carry either, and nothing is keyed on a signature's text (a
// manifest is known by its bytes and serial), so the second text gives an attacker nothing.
bool VerifyP256(const P256Point& point, std::string_view message, const P256Signature& signature);

// A new key from the system's random source. Throws std::runtime_error when the system cannot.
P256KeyPair GenerateP256();

// Whether r and s are in 1..n-1, n the group order.
bool InRangeP256(const P256Signature& signature);
// Whether r is in 1..n-1 and s in 1..n/2: the one text of each signature that signing writes.
bool IsCanonicalP256(const P256Signature& signature);

// The same signature with s replaced by n - s when s is above n/2 (and below n).
P256Signature WithLowS(const P256Signature& signature);

// Signs `message` (hashed with SHA-256); s is always the low one, so each new signature has one text. Throws std::runtime_error for a
// key the system refuses (a secret that does not belong to its point included).
P256Signature SignP256(const P256KeyPair& key, std::string_view message);

}  // namespace platform
