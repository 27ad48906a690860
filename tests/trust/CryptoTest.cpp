#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/trust/Base64.h"
#include "core/trust/KeyText.h"
#include "platform/EcdsaP256.h"
#include "tests/trust/Vectors.h"

namespace packwell {
namespace {

using namespace std::string_literals;

platform::P256Point VectorKey() { return *ParsePublicKey(test::kVectorPublicKey); }

std::string Tlv(unsigned char tag, const std::string& content) {
    std::string out(1, static_cast<char>(tag));
    if (content.size() >= 128) out += '\x81';
    return out + static_cast<char>(content.size()) + content;
}

// A PKCS#8 text of the vector key, its inner parts as given.
std::string Pkcs8Pem(const std::string& curveInside, bool withPoint) {
    const auto pair = *ParsePrivateKeyPem(test::kVectorKeyPem);
    const std::string p256 = "\x2a\x86\x48\xce\x3d\x03\x01\x07";
    const std::string algorithm = Tlv(0x30, Tlv(0x06, "\x2a\x86\x48\xce\x3d\x02\x01") + Tlv(0x06, p256));
    std::string ec = Tlv(0x02, "\x01") + Tlv(0x04, std::string(pair.secret.begin(), pair.secret.end()));
    if (!curveInside.empty()) ec += Tlv(0xA0, Tlv(0x06, curveInside));
    if (withPoint) ec += Tlv(0xA1, Tlv(0x03, "\0"s + std::string(pair.point.begin(), pair.point.end())));
    const std::string der = Tlv(0x30, Tlv(0x02, "\0"s) + algorithm + Tlv(0x04, Tlv(0x30, ec)));
    return "-----BEGIN PRIVATE KEY-----\n" + EncodeBase64(der) + "\n-----END PRIVATE KEY-----\n";
}

// n, the group order, and n / 2 rounded down, written out here apart from the code under test.
const std::string kOrderHex = "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
const std::string kHalfOrderHex = "7fffffff800000007fffffffffffffffde737d56d38bcf4279dce5617e3192a8";

// The signature with r (at 0) or s (at 32) set to the number written in hex.
platform::P256Signature WithPart(platform::P256Signature signature, std::size_t at, const std::string& hex) {
    for (std::size_t i = 0; i < 32; ++i) signature[at + i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return signature;
}

platform::P256Signature Signature(const char* text) { return *ParseSignatureText(text); }

// One table on both systems: libcrypto and CNG take exactly the same signatures, r and s in 1..n-1.
// Both texts of a signature (s and n - s) verify: packs signed before signing kept to the low s
// must not lock their players out.
TEST(Signature, TheSameCasesVerifyAlikeOnEverySystem) {
    const auto low = Signature(test::kVectorLowS);
    const std::string zero(64, '0');
    const std::string one = zero.substr(1) + "1";
    auto flipped = low;
    flipped[40] ^= 0x01;
    auto offCurve = VectorKey();
    offCurve[64] ^= 0x01;
    struct Case {
        const char* what;
        platform::P256Signature signature;
        std::string message = test::kVectorMessage;
        platform::P256Point key = VectorKey();
        bool verifies = false;
    };
    const Case cases[] = {
        {"the low s", low, test::kVectorMessage, VectorKey(), true},
        {"the same signature with the high s, as OpenSSL made it", Signature(test::kVectorSignature), test::kVectorMessage,
         VectorKey(), true},
        {"one byte more in the message", low, std::string(test::kVectorMessage) + " "},
        {"one changed byte in the message", low, "[Update]\r\nlastversion=1.2.6.3\r\nserial=8\r\n"},
        {"a flipped bit in s", flipped},
        {"r of zero", Signature(test::kVectorRZero)},
        {"s of zero", WithPart(low, 32, zero)},
        {"r equal to the group order", WithPart(low, 0, kOrderHex)},
        {"s equal to the group order", Signature(test::kVectorSIsOrder)},
        {"r all ones", WithPart(low, 0, std::string(64, 'f'))},
        {"s all ones", WithPart(low, 32, std::string(64, 'f'))},
        {"s = n - 1 (in range, not this signature)", WithPart(low, 32, kOrderHex.substr(0, 63) + "0")},
        {"s of one", WithPart(low, 32, one)},
        {"a point off the curve", low, test::kVectorMessage, offCurve},
        {"another key", low, test::kVectorMessage, platform::GenerateP256().point},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::VerifyP256(c.key, c.message, c.signature), c.verifies) << c.what;
}

// The bounds themselves, to the last unit, and the turn of a high s into the low one.
TEST(Signature, OnlyRBelowTheOrderAndSUpToItsHalfAreCanonical) {
    const auto low = Signature(test::kVectorLowS);
    const std::string halfPlusOne = kHalfOrderHex.substr(0, 63) + "9";
    const std::string orderLessOne = kOrderHex.substr(0, 63) + "0";
    // What verifying asks of either text: both parts in 1..n-1.
    EXPECT_TRUE(platform::InRangeP256(WithPart(low, 32, orderLessOne)));
    EXPECT_FALSE(platform::InRangeP256(WithPart(low, 32, kOrderHex)));
    EXPECT_FALSE(platform::InRangeP256(WithPart(low, 0, std::string(64, '0'))));
    struct Case {
        const char* what;
        std::size_t at;
        std::string hex;
        bool canonical;
    };
    for (const Case& c : {Case{"s = n/2", 32, kHalfOrderHex, true}, Case{"s = n/2 + 1", 32, halfPlusOne, false},
                          Case{"s = n - 1", 32, orderLessOne, false}, Case{"r = n - 1", 0, orderLessOne, true},
                          Case{"r = n", 0, kOrderHex, false}, Case{"r = n/2 + 1", 0, halfPlusOne, true}})
        EXPECT_EQ(platform::IsCanonicalP256(WithPart(low, c.at, c.hex)), c.canonical) << c.what;

    EXPECT_EQ(platform::WithLowS(Signature(test::kVectorSignature)), low);
    EXPECT_EQ(platform::WithLowS(low), low);
    EXPECT_EQ(platform::WithLowS(WithPart(low, 32, orderLessOne)), WithPart(low, 32, std::string(63, '0') + "1"));
}

TEST(Signature, AKeyMadeHereSignsWhatItsPublicKeyVerifiesAndNothingElse) {
    const platform::P256KeyPair key = platform::GenerateP256();
    const auto signature = platform::SignP256(key, "manifest bytes");
    EXPECT_TRUE(platform::VerifyP256(key.point, "manifest bytes", signature));
    EXPECT_FALSE(platform::VerifyP256(key.point, "manifest bytes!", signature));
    EXPECT_NE(platform::SignP256(key, "manifest bytes"), signature) << "ECDSA draws a fresh nonce every time";

    // The system draws a high s half the time: every signature made here has the low one, the one
    // clients take (64 high-or-low draws all low by chance: one in 2^64).
    const auto halfOrder = WithPart({}, 32, kHalfOrderHex);
    for (int i = 0; i < 64; ++i) {
        const auto made = platform::SignP256(key, "manifest " + std::to_string(i));
        EXPECT_TRUE(std::lexicographical_compare(made.begin() + 32, made.end(), halfOrder.begin() + 32, halfOrder.end()) ||
                    std::equal(made.begin() + 32, made.end(), halfOrder.begin() + 32))
            << "signature " << i << " has a high s";
        EXPECT_TRUE(platform::VerifyP256(key.point, "manifest " + std::to_string(i), made)) << i;
    }

    // A secret paired with another key's point signs for nobody: refused at once.
    platform::P256KeyPair mixed = key;
    mixed.point = platform::GenerateP256().point;
    EXPECT_THROW(platform::SignP256(mixed, "manifest bytes"), std::runtime_error);
}

TEST(KeyText, OpenSslKeysReadAndWhatIsWrittenHereReadsBack) {
    const auto pair = ParsePrivateKeyPem(test::kVectorKeyPem);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->point, VectorKey()) << "the PEM's point is the one of the public key OpenSSL printed";
    EXPECT_EQ(PublicKeyText(VectorKey()), test::kVectorPublicKey);
    EXPECT_EQ(PrivateKeyPem(*pair), test::kVectorKeyPem) << "written in OpenSSL's own layout";
    // What it signs, OpenSSL's key verifies.
    EXPECT_TRUE(platform::VerifyP256(VectorKey(), "x", platform::SignP256(*pair, "x")));

    const platform::P256KeyPair fresh = platform::GenerateP256();
    EXPECT_EQ(ParsePrivateKeyPem(PrivateKeyPem(fresh))->secret, fresh.secret);
    EXPECT_EQ(ParsePublicKey(PublicKeyText(fresh.point)), fresh.point);
    EXPECT_EQ(ParsePublicKey(std::string(test::kVectorPublicKey) + "\n"), VectorKey()) << "a final line break";
}

TEST(KeyText, WhatIsNoKeyOrNoSignatureIsRefused) {
    const std::string key = test::kVectorPublicKey;
    const std::string pem = test::kVectorKeyPem;
    const std::string ed25519 = "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=";
    for (const std::string& text :
         {std::string(), key.substr(0, 120), key + "AAAA", ed25519, "N" + key.substr(1), key.substr(0, 60) + " " + key.substr(60),
          // the compressed form of a point: 33 bytes, another prefix
          std::string("MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgACQaCcGB5s5KxGW1DY/ow1y0r5cPOwpAY6Zk6CzXzD3M8=")})
        EXPECT_FALSE(ParsePublicKey(text)) << text;

    // The curve may be named again inside (older OpenSSL did); the point must be there.
    EXPECT_EQ(ParsePrivateKeyPem(Pkcs8Pem("\x2a\x86\x48\xce\x3d\x03\x01\x07", true))->point, VectorKey());
    EXPECT_FALSE(ParsePrivateKeyPem(Pkcs8Pem("", false))) << "no public point";
    EXPECT_FALSE(ParsePrivateKeyPem(Pkcs8Pem("\x2b\x81\x04\x00\x22", true))) << "P-384 named inside";
    EXPECT_FALSE(ParsePrivateKeyPem(pem.substr(0, pem.size() - 40) + "\n-----END PRIVATE KEY-----\n")) << "cut short";
    EXPECT_FALSE(ParsePrivateKeyPem("-----BEGIN EC PRIVATE KEY-----\nAAAA\n-----END EC PRIVATE KEY-----\n"));
    EXPECT_FALSE(ParsePrivateKeyPem(key));

    const std::string sig = test::kVectorSignature;
    for (const std::string& text : {std::string(), sig.substr(0, 84), sig + "AAAA", sig.substr(0, 40) + " " + sig.substr(40),
                                    std::string(64, '!'),
                                    // the same signature as OpenSSL's DER, not r || s
                                    std::string("MEUCIAzY5bisPhrZ/RPzqN+OytI53Mb1yHdZMscpcqJs19NlAiEA79AL9pTMHH37G3EkIgfwtiThSlKiYPhukgPTQBG/C00=")})
        EXPECT_FALSE(ParseSignatureText(text)) << text;
    EXPECT_TRUE(ParseSignatureText(sig + "\r\n"));
}

TEST(Base64, OnlyTheOneTextOfAValueReads) {
    EXPECT_EQ(EncodeBase64(""), "");
    EXPECT_EQ(EncodeBase64("f"), "Zg==");
    EXPECT_EQ(EncodeBase64("fo"), "Zm8=");
    EXPECT_EQ(EncodeBase64("foo"), "Zm9v");
    EXPECT_EQ(DecodeBase64("Zm9vYg=="), "foob");
    EXPECT_EQ(DecodeBase64("Zm9vYmE="), "fooba");
    EXPECT_EQ(DecodeBase64(""), "");
    for (const char* wrong : {"Zg=", "Zh==", "Zm9=", "Zm8", "Zg==Zg==", "Z===", "Zm=v", "Zm9v\n", "Zm-v", "Zm_v"})
        EXPECT_FALSE(DecodeBase64(wrong)) << wrong;
}

}  // namespace
}  // namespace packwell
