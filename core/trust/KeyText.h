#pragma once
// The texts keys and signatures travel in:
//   a public key: the base64 of its DER SubjectPublicKeyInfo (one line, as
//     `openssl pkey -pubout -outform DER | base64 -w0` prints it);
//   a private key: a PEM PKCS#8 file ("-----BEGIN PRIVATE KEY-----");
//   a signature: one line, the base64 of the 64 bytes r || s.
// Only P-256 keys with their point uncompressed are read; anything else is no key.
#include <optional>
#include <string>
#include <string_view>

#include "platform/EcdsaP256.h"

namespace packwell {

std::optional<platform::P256Point> ParsePublicKey(std::string_view text);
std::string PublicKeyText(const platform::P256Point& point);

// OpenSSL's own PKCS#8 (with or without the curve repeated inside) and the form written here.
// A key without its public point is refused: the point cannot be had without the curve's
// arithmetic, which stays the system's.
std::optional<platform::P256KeyPair> ParsePrivateKeyPem(std::string_view pem);
std::string PrivateKeyPem(const platform::P256KeyPair& key);

// Surrounding whitespace (a final line break) is allowed; nothing else.
std::optional<platform::P256Signature> ParseSignatureText(std::string_view text);
std::string SignatureText(const platform::P256Signature& signature);  // ends with "\n"

}  // namespace packwell
