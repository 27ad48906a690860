/*
 * Makes P-256 ECDSA key pairs, signs and verifies through Windows CNG. Each call imports its key
 * into a fresh KeyHandle from one provider opened once for the process, hashes the message with
 * SHA-256 and gives CNG only the digest; the key handle is destroyed when the call returns. Points
 * are uncompressed, 0x04 then 32 bytes of X and 32 of Y; secrets are 32 bytes.
 */
#include "platform/EcdsaP256.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/Sha256.h"

namespace platform {
namespace {

// Owns one CNG key handle and destroys it when it leaves scope; copying is deleted so no two
// owners destroy the same handle.
class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle() {
        if (handle) BCryptDestroyKey(handle);
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    BCRYPT_KEY_HANDLE handle = nullptr;
};

// Opened on the first call and kept for the process; a failure stays as a null handle, never
// retried, which Import and GenerateP256 check before use.
BCRYPT_ALG_HANDLE Algorithm() {
    static const BCRYPT_ALG_HANDLE algorithm = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (BCryptOpenAlgorithmProvider(&handle, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0) < 0) return BCRYPT_ALG_HANDLE{};
        return handle;
    }();
    return algorithm;
}

// CNG's key blob: its header, X, Y and, for a private key, d.
bool Import(KeyHandle& key, const P256Point& point, const P256Scalar* secret) {
    // The leading 0x04 is dropped; CNG's blob takes X and Y without it.
    if (!Algorithm() || point[0] != 0x04) return false;
    // A public blob is header plus 64 bytes, a private one header plus 96 (X, Y, d).
    std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 64 + (secret ? 32 : 0));
    // The second field is the length of one coordinate in bytes, 32 for P-256.
    BCRYPT_ECCKEY_BLOB header{secret ? ULONG{BCRYPT_ECDSA_PRIVATE_P256_MAGIC} : ULONG{BCRYPT_ECDSA_PUBLIC_P256_MAGIC}, 32};
    std::memcpy(blob.data(), &header, sizeof header);
    std::memcpy(blob.data() + sizeof header, point.data() + 1, 64);
    if (secret) std::memcpy(blob.data() + sizeof header + 64, secret->data(), 32);
    // CNG calls return an NTSTATUS, negative on failure.
    return BCryptImportKeyPair(Algorithm(), nullptr, secret ? BCRYPT_ECCPRIVATE_BLOB : BCRYPT_ECCPUBLIC_BLOB, &key.handle,
                               blob.data(), static_cast<ULONG>(blob.size()), 0) >= 0;
}

Sha256Digest Hash(std::string_view message) {
    Sha256 hash;
    hash.Update(message.data(), message.size());
    return hash.Final();
}

}  // namespace

bool VerifyP256(const P256Point& point, std::string_view message, const P256Signature& signature) {
    // A signature that InRangeP256 rejects is false before any key is imported.
    if (!InRangeP256(signature)) return false;
    KeyHandle key;
    if (!Import(key, point, nullptr)) return false;
    Sha256Digest digest = Hash(message);
    // A copy, since BCryptVerifySignature takes a non-const pointer.
    P256Signature sig = signature;
    return BCryptVerifySignature(key.handle, nullptr, digest.data(), static_cast<ULONG>(digest.size()), sig.data(),
                                 static_cast<ULONG>(sig.size()), 0) >= 0;
}

P256KeyPair GenerateP256() {
    KeyHandle key;
    if (!Algorithm() || BCryptGenerateKeyPair(Algorithm(), &key.handle, 256, 0) < 0 ||
        BCryptFinalizeKeyPair(key.handle, 0) < 0)
        throw std::runtime_error("the system made no key");
    // Room for exactly X, Y and d after the header; a different exported length is refused below.
    std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 96);
    ULONG length = 0;
    if (BCryptExportKey(key.handle, nullptr, BCRYPT_ECCPRIVATE_BLOB, blob.data(), static_cast<ULONG>(blob.size()), &length,
                        0) < 0 ||
        length != blob.size())
        throw std::runtime_error("the system's key could not be read");
    P256KeyPair pair;
    pair.point[0] = 0x04;
    std::memcpy(pair.point.data() + 1, blob.data() + sizeof(BCRYPT_ECCKEY_BLOB), 64);
    std::memcpy(pair.secret.data(), blob.data() + sizeof(BCRYPT_ECCKEY_BLOB) + 64, 32);
    // The exported secret is wiped from the blob; pair still holds its own copy.
    SecureZeroMemory(blob.data(), blob.size());
    return pair;
}

P256Signature SignP256(const P256KeyPair& pair, std::string_view message) {
    KeyHandle key;
    // An import failure and a signing failure throw the same message.
    if (!Import(key, pair.point, &pair.secret)) throw std::runtime_error("the key was refused");
    Sha256Digest digest = Hash(message);
    P256Signature raw{};
    ULONG length = 0;
    if (BCryptSignHash(key.handle, nullptr, digest.data(), static_cast<ULONG>(digest.size()), raw.data(),
                       static_cast<ULONG>(raw.size()), &length, 0) < 0 ||
        length != raw.size())
        throw std::runtime_error("the key was refused");
    raw = WithLowS(raw);  // CNG draws either; new signatures keep to one text
    // A secret that is not the point's own signs for nobody: said now, not at every player's.
    if (!VerifyP256(pair.point, message, raw)) throw std::runtime_error("the secret does not belong to the public key");
    return raw;
}

}  // namespace platform
