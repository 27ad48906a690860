/*
 * Verifies and makes ECDSA signatures on the P-256 curve with SHA-256 through OpenSSL's
 * parameter-based key calls, converting between the program's fixed raw forms (a public point, a
 * 32-byte secret, a 64-byte r then s) and the library's objects. MakeKey builds a key from the raw
 * numbers and ToDer turns r and s into the DER the library checks; VerifyP256 and SignP256 both go
 * through these, and SignP256 ends by verifying its own result. Library objects sit in unique_ptrs
 * with their matching free calls, so an early return or throw releases them.
 */
#include "platform/EcdsaP256.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Lets a unique_ptr call a C free function fixed at compile time; Number uses BN_clear_free so
// secret numbers are wiped before their memory goes.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Number = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_clear_free>>;
using Signature = std::unique_ptr<ECDSA_SIG, Freer<ECDSA_SIG, ECDSA_SIG_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Freer<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Freer<OSSL_PARAM, OSSL_PARAM_free>>;

// The library's name for the P-256 curve, used both to build keys from numbers and to generate new
// ones.
char kGroup[] = "prime256v1";

// The key from its raw numbers; the library refuses a point that is not on the curve.
Key MakeKey(const P256Point& point, const P256Scalar* secret) {
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    // With no secret, d stays empty and only the group and point are pushed, giving a public-only
    // key for verifying.
    Number d(secret ? BN_bin2bn(secret->data(), static_cast<int>(secret->size()), nullptr) : nullptr);
    if (!builder || (secret && !d) ||
        !OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, kGroup, 0) ||
        !OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) ||
        (d && !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, d.get())))
        return nullptr;
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    // The secret decides the selection: a key pair for signing, the public key alone for
    // verifying.
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, secret ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return nullptr;
    return Key(key);
}

// r || s as the DER the library signs and verifies with.
std::vector<unsigned char> ToDer(const P256Signature& raw) {
    // On failure r and s are freed here, since ECDSA_SIG_set0 takes them only when it succeeds;
    // afterwards sig owns them.
    Signature sig(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(raw.data(), 32, nullptr);
    BIGNUM* s = BN_bin2bn(raw.data() + 32, 32, nullptr);
    if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return {};
    }
    // The first call with no output only measures the encoding; the second writes it into der.
    const int length = i2d_ECDSA_SIG(sig.get(), nullptr);
    if (length <= 0) return {};
    std::vector<unsigned char> der(static_cast<std::size_t>(length));
    unsigned char* out = der.data();
    i2d_ECDSA_SIG(sig.get(), &out);
    return der;
}

}  // namespace

bool VerifyP256(const P256Point& point, std::string_view message, const P256Signature& signature) {
    // A signature InRangeP256 turns down is refused before any key is built.
    if (!InRangeP256(signature)) return false;
    const Key key = MakeKey(point, nullptr);
    const std::vector<unsigned char> der = ToDer(signature);
    DigestContext context(EVP_MD_CTX_new());
    // Every failing step, an empty DER from ToDer included, reads as a bad signature, so callers
    // see only true or false.
    if (!key || der.empty() || !context ||
        EVP_DigestVerifyInit_ex(context.get(), nullptr, "SHA256", nullptr, nullptr, key.get(), nullptr) != 1)
        return false;
    // Only 1 means the signature matches; 0 and negative errors both give false.
    return EVP_DigestVerify(context.get(), der.data(), der.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

P256KeyPair GenerateP256() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", kGroup));
    if (!key) throw std::runtime_error("the system made no key");
    P256KeyPair pair;
    std::size_t pointLength = 0;
    BIGNUM* d = nullptr;
    // The point must fill pair.point exactly, or it is not in the fixed raw form the rest of the
    // program expects.
    const bool got = EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY, pair.point.data(),
                                                     pair.point.size(), &pointLength) == 1 &&
                     pointLength == pair.point.size() && EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &d) == 1;
    // Taken into Number at once, so the secret is wiped and freed on every path, the throw
    // included.
    const Number secret(d);
    // Left-padding to 32 bytes keeps the fixed width for a secret that begins with zero bytes.
    if (!got || BN_bn2binpad(secret.get(), pair.secret.data(), static_cast<int>(pair.secret.size())) != 32)
        throw std::runtime_error("the system's key could not be read");
    return pair;
}

P256Signature SignP256(const P256KeyPair& pair, std::string_view message) {
    const Key key = MakeKey(pair.point, &pair.secret);
    DigestContext context(EVP_MD_CTX_new());
    std::size_t length = 0;
    // The first EVP_DigestSign, with no buffer, reports the largest DER length; the second writes
    // the signature and sets length to its real size.
    if (!key || !context ||
        EVP_DigestSignInit_ex(context.get(), nullptr, "SHA256", nullptr, nullptr, key.get(), nullptr) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        throw std::runtime_error("the key was refused");
    std::vector<unsigned char> der(length);
    if (EVP_DigestSign(context.get(), der.data(), &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        throw std::runtime_error("the key was refused");
    const unsigned char* in = der.data();
    // The DER is parsed back into r and s, each left-padded into one 32-byte half of raw.
    Signature sig(d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(length)));
    P256Signature raw{};
    if (!sig || BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), raw.data(), 32) != 32 ||
        BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), raw.data() + 32, 32) != 32)
        throw std::runtime_error("the signature could not be read");
    raw = WithLowS(raw);  // the library draws either; new signatures keep to one text
    // A secret that is not the point's own signs for nobody: said now, not at every player's.
    if (!VerifyP256(pair.point, message, raw)) throw std::runtime_error("the secret does not belong to the public key");
    return raw;
}

}  // namespace platform
