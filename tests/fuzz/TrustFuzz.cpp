// The readers of keys and signatures, and the judgement of a manifest. Garbage never crashes
// them; what one reads, it reads in one text only; and no input made up here verifies under a
// key whose secret nobody kept (the seeds hold a real signature by another key).
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/trust/Base64.h"
#include "core/trust/KeyText.h"
#include "core/trust/ManifestTrust.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kTrustedKey =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE0O2ydqfza604cAH7uRNkrP2slMWOIeIngR6u476mDovw/DxIeUlmh0TPJO3bYoAKI84MfR04Joec2jQKgpFmJA==";

std::string Trimmed(std::string text) {
    while (!text.empty() && std::string(" \t\r\n").find(text.back()) != std::string::npos) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::string(" \t\r\n").find(text[start]) != std::string::npos) ++start;
    return text.substr(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace packwell;
    FuzzedDataProvider input(data, size);
    const std::string keyText = input.ConsumeRandomLengthString(512);
    const std::string signatureText = input.ConsumeRandomLengthString(256);
    const std::string manifest = input.ConsumeRemainingBytesAsString();

    if (const auto decoded = DecodeBase64(keyText))
        fuzz::Require(EncodeBase64(*decoded) == keyText, "base64 reads one text per value",
                      [&] { return fuzz::Shown(keyText); });
    if (const auto point = ParsePublicKey(keyText))
        fuzz::Require(PublicKeyText(*point) == Trimmed(keyText), "a public key reads from its one text",
                      [&] { return fuzz::Shown(keyText); });
    if (const auto pair = ParsePrivateKeyPem(keyText)) (void)PrivateKeyPem(*pair);
    const auto signature = ParseSignatureText(signatureText);
    if (signature)
        fuzz::Require(SignatureText(*signature) == Trimmed(signatureText) + "\n", "a signature reads from its one text",
                      [&] { return fuzz::Shown(signatureText); });

    // Under the trusted key, nothing made up verifies, however the pieces are read.
    static const TrustKeys trusted = TrustKeys::FromText(kTrustedKey);
    const TrustVerdict verdict = JudgeManifest(trusted, {.manifest = manifest,
                                                         .signature = signatureText,
                                                         .highestSerial = 0,
                                                         .now = std::chrono::sys_seconds{}});
    fuzz::Require(verdict.refusal != TrustRefusal::None && verdict.refusal <= TrustRefusal::SignatureWrong,
                  "a made-up manifest is refused at its signature",
                  [&] { return fuzz::Shown(manifest) + " signed " + fuzz::Shown(signatureText); });

    // A key the fuzzer gives verifies whatever it likes only if its signature is right; it must
    // simply never crash the system's code.
    if (const auto point = ParsePublicKey(keyText); point && signature) (void)platform::VerifyP256(*point, manifest, *signature);
    return 0;
}
