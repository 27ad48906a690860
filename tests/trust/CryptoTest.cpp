#include <gtest/gtest.h>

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

// One table on both systems: what OpenSSL made verifies alike with libcrypto and with CNG.
TEST(Signature, TheSameVectorsVerifyAlikeOnEverySystem) {
    struct Case {
        const char* what;
        const char* signature;
        std::string message;
        bool verifies;
    };
    const std::string message = test::kVectorMessage;
    const Case cases[] = {
        {"OpenSSL's own signature", test::kVectorSignature, message, true},
        {"the same with s mirrored", test::kVectorHighS, message, true},
        {"one byte more in the message", test::kVectorSignature, message + " ", false},
        {"one changed byte in the message", test::kVectorSignature, "[Update]\r\nlastversion=1.2.6.3\r\nserial=8\r\n", false},
        {"s equal to the group order", test::kVectorSIsOrder, message, false},
        {"r of zero", test::kVectorRZero, message, false},
    };
    for (const Case& c : cases) {
        const auto signature = ParseSignatureText(c.signature);
        ASSERT_TRUE(signature) << c.what;
        EXPECT_EQ(platform::VerifyP256(VectorKey(), c.message, *signature), c.verifies) << c.what;
    }

    auto flipped = *ParseSignatureText(test::kVectorSignature);
    flipped[40] ^= 0x01;
    EXPECT_FALSE(platform::VerifyP256(VectorKey(), message, flipped));
    auto offCurve = VectorKey();
    offCurve[64] ^= 0x01;
    EXPECT_FALSE(platform::VerifyP256(offCurve, message, *ParseSignatureText(test::kVectorSignature)));
    EXPECT_FALSE(platform::VerifyP256(platform::GenerateP256().point, message, *ParseSignatureText(test::kVectorSignature)));
}

TEST(Signature, AKeyMadeHereSignsWhatItsPublicKeyVerifiesAndNothingElse) {
    const platform::P256KeyPair key = platform::GenerateP256();
    const auto signature = platform::SignP256(key, "manifest bytes");
    EXPECT_TRUE(platform::VerifyP256(key.point, "manifest bytes", signature));
    EXPECT_FALSE(platform::VerifyP256(key.point, "manifest bytes!", signature));
    EXPECT_NE(platform::SignP256(key, "manifest bytes"), signature) << "ECDSA draws a fresh nonce every time";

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
