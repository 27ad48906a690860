/*
 * Creates and loads the admin's P-256 key, and turns manifest text into a signed pair.
 * SignManifest sets the next serial, an expiry and the digest of each program file the directory
 * holds, then signs that exact text, so any edit after signing breaks the signature. PublishSigned
 * writes both files under temporary names and only then moves them over the published ones, the
 * manifest first. SignPack is the stand-alone "sign" command; RefreshPack calls SignManifest and
 * PublishSigned with its freshly built text.
 */
#include "tools/packwell-pack/PackSigning.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "platform/Utf8Path.h"
#include "core/extras/ForgeInstall.h"
#include "core/extras/SetupsPlus.h"
#include "core/settings/IniEdit.h"
#include "core/settings/IniFile.h"
#include "core/trust/KeyText.h"
#include "core/trust/SignedFields.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "platform/AtomicFile.h"
#include "platform/FileCallPath.h"
#include "platform/OwnerOnlyFile.h"
#include "tools/packwell-pack/PackError.h"
#include "tools/packwell-pack/PackFiles.h"
#include "tools/packwell-pack/PackLayout.h"

namespace fs = std::filesystem;

namespace packwell::pack {
namespace {

// Errors are ignored: it only cleans up temporary files that may not exist.
void Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(platform::FileCallPath(path), ec);
}

}  // namespace

std::string GenerateKeyFile(const fs::path& keyFile) {
    const platform::P256KeyPair key = platform::GenerateP256();
    std::string pem = PrivateKeyPem(key);
    const auto written = platform::WriteOwnerOnlyFile(keyFile, pem);
    // The PEM text is overwritten before the result is checked, so the private key does not stay
    // in this string on any path, the failing ones included.
    pem.assign(pem.size(), '\0');
    if (written == platform::OwnerOnlyWrite::Exists)
        throw PackError(Utf8FromPath(keyFile) + " exists already; a key is never overwritten");
    if (written == platform::OwnerOnlyWrite::Failed) throw PackError("cannot write " + Utf8FromPath(keyFile));
    return PublicKeyText(key.point);
}

platform::P256KeyPair LoadSigningKey(const fs::path& keyFile) {
    const auto key = ParsePrivateKeyPem(ReadWhole(keyFile));
    if (!key) throw PackError(Utf8FromPath(keyFile) + " is not a P-256 private key (PEM PKCS#8, with its public key)");
    return *key;
}

SignedManifest SignManifest(std::string_view manifest, const fs::path& dir, const platform::P256KeyPair& key, int validDays,
                            std::chrono::sys_seconds now) {
    if (validDays < 1) throw PackError("--valid-days takes a whole number of days, 1 or more");
    SignedManifest out;
    const SignedFields before = ReadSignedFields(IniData::Parse(std::string(manifest)));
    // A manifest with serial 7 gets 8; one with none gets 1.
    out.serial = before.serial.value_or(0) + 1;
    // With validDays 30 the expiry is now plus 30 × 86400 seconds.
    out.expires = now + std::chrono::days{validDays};
    std::string text = ini::SetValue(manifest, "Update", kSerialKey, std::to_string(out.serial));
    text = ini::SetValue(text, "Update", kExpiresKey, UtcStampText(out.expires));
    for (const auto& [program, file] : SignedProgramFiles()) {
        const fs::path path = dir / file;
        std::error_code ec;
        // A program the directory does not hold is skipped, and it adds nothing to programs.
        if (!fs::is_regular_file(path, ec)) continue;
        const FutureDownloads::HashedFile hashed = FutureDownloads::HashSavedFile(path);
        if (!hashed.sha256) throw PackError("cannot read " + Utf8FromPath(path));
        text = ini::SetValue(text, "Update", DigestKey(program), platform::Sha256Hex(*hashed.sha256));
        ++out.programs;
    }
    try {
        // The signature covers the text with every field already set; out.manifest is this same
        // text.
        out.signature = SignatureText(platform::SignP256(key, text));
    } catch (const std::exception& e) {
        throw PackError(std::string("cannot sign: ") + e.what());
    }
    out.manifest = std::move(text);
    return out;
}

void PublishSigned(const fs::path& dir, const SignedManifest& signedManifest) {
    const fs::path manifestNew = dir / ".Update.new";
    const fs::path signatureNew = dir / ".Update.sig.new";
    try {
        platform::WriteFileAtomically(manifestNew, signedManifest.manifest);
        platform::WriteFileAtomically(signatureNew, signedManifest.signature);
    } catch (const std::system_error& e) {
        // Nothing has been moved yet, so removing both temporaries leaves the published files as
        // they were.
        Remove(manifestNew);
        Remove(signatureNew);
        throw PackError(e.what());
    }
    // A client between the two sees the new manifest with the old signature, refuses it once and
    // takes the pair at its next check; never a half-written file.
    if (!AllInOne::MoveFileReplacing(manifestNew, dir / kManifestFile, /*FailIfExists=*/false) ||
        !AllInOne::MoveFileReplacing(signatureNew, dir / kSignatureFile, /*FailIfExists=*/false)) {
        Remove(manifestNew);
        Remove(signatureNew);
        throw PackError("cannot put the signed manifest in place in " + Utf8FromPath(dir));
    }
}

SignedManifest SignPack(const fs::path& dir, const fs::path& keyFile, int validDays) {
    // The key is read before the manifest is looked for, so a bad KEYFILE is reported even for a
    // directory without a manifest.
    const platform::P256KeyPair key = LoadSigningKey(keyFile);
    const fs::path manifest = dir / kManifestFile;
    std::error_code ec;
    if (!fs::is_regular_file(manifest, ec)) throw PackError(Utf8FromPath(manifest) + " is missing; run refresh first");
    SignedManifest signedManifest =
        SignManifest(ReadWhole(manifest), dir, key, validDays,
                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    PublishSigned(dir, signedManifest);
    return signedManifest;
}

}  // namespace packwell::pack
