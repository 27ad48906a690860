#include "core/trust/TrustedFetch.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <system_error>

#include "core/manifest/Manifest.h"
#include "core/manifest/ManifestFetch.h"
#include "core/trust/AcceptedSerial.h"
#include "platform/AsideThreads.h"
#include "platform/FileCallPath.h"
#include "platform/PlainFile.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

void Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(platform::FileCallPath(path), ec);
}

// The file a fetch just made, read once. A failed read is a failed fetch: nothing unread is judged.
FutureDownloads::DownloadResult ReadFetched(const fs::path& path, std::size_t limit, std::string& bytes) {
    auto file = platform::ReadPlainFile(path, limit);
    if (file.result == platform::PlainFileRead::Read) {
        bytes = std::move(file.text);
        return {};
    }
    return {.error = FutureDownloads::DownloadError::WriteFailed, .detail = "the fetched file could not be read back"};
}

// The signature, fetched beside the manifest so that the second request adds no wait of its
// own. Whatever ends first, the fetch is stopped and waited for before its flag goes.
class SignatureFetch {
public:
    explicit SignatureFetch(const std::string& baseUrl)
        : pending_([url = baseUrl + "/" + kSignatureFile, stop = &stop_] {
              return FutureDownloads::FetchText(url, kMaxSignatureBytes, stop);
          }) {}
    ~SignatureFetch() { stop_ = true; }
    SignatureFetch(const SignatureFetch&) = delete;
    SignatureFetch& operator=(const SignatureFetch&) = delete;

    // The signature's text; none when the server has none (404), a failed fetch otherwise.
    FutureDownloads::DownloadResult Take(const std::atomic<bool>* cancel, std::optional<std::string>& text) {
        while (!pending_.ReadyWithin(std::chrono::milliseconds(50)))
            if (cancel && cancel->load()) stop_ = true;
        auto fetched = pending_.Get();
        if (fetched.result) text = std::move(fetched.text);
        else if (fetched.result.error == FutureDownloads::DownloadError::HttpStatus && fetched.result.httpStatus == 404)
            return {};
        return fetched.result;
    }

private:
    std::atomic<bool> stop_{false};  // first: it outlives the fetch that watches it
    platform::AsideJob<FutureDownloads::FetchedText> pending_;
};

// The manifest and, when judged, its signature from one base address.
FetchedManifest FetchFrom(const std::string& baseUrl, const ManifestFetchRequest& request) {
    FetchedManifest out;
    const bool judged = request.keys && request.keys->required;
    std::optional<SignatureFetch> signatureFetch;
    if (judged) signatureFetch.emplace(baseUrl);
    out.fetched = FetchManifest(baseUrl, request.manifestPath, request.cancel, request.wait);
    if (out.fetched) out.fetched = ReadFetched(request.manifestPath, kMaxManifestBytes, out.bytes);
    if (!out.fetched) return out;
    if (!judged) {
        out.ini = IniData::Parse(out.bytes);
        return out;
    }

    std::optional<std::string> signature;
    out.fetched = signatureFetch->Take(request.cancel, signature);
    if (!out.fetched) {
        Remove(request.manifestPath);
        return out;
    }
    TrustVerdict verdict;
    {
        // The signature is checked beside the parse: both only read the bytes.
        platform::AsideJob<TrustRefusal> signatureCheck(
            [&] { return JudgeSignature(*request.keys, out.bytes, signature); });
        out.ini = IniData::Parse(out.bytes);
        verdict.refusal = signatureCheck.Get();
    }
    const fs::path appDataDir = request.manifestPath.parent_path();
    const auto now = request.now ? request.now() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const platform::Sha256Digest digest = ManifestDigest(out.bytes);
    if (verdict) {
        const AcceptedManifest kept = LoadAccepted(appDataDir);
        verdict = JudgeSignedFields(out.ini, digest, kept.serial, kept.digest, now);
    }
    out.refusal = verdict.refusal;
    if (!verdict) {
        // Nothing may read it later as if it had been accepted.
        Remove(request.manifestPath);
        return out;
    }
    RaiseAcceptedSerial(appDataDir, *verdict.fields.serial, digest, ReadManifest(out.ini).mirrors);
    out.programs = verdict.fields.programs;
    return out;
}

// Down, not refusing: no answer, or a 5xx. Only then may a mirror stand in.
bool ServerDown(const FutureDownloads::DownloadResult& fetched) {
    using FutureDownloads::DownloadError;
    return fetched.error == DownloadError::Transport || fetched.error == DownloadError::Truncated ||
           (fetched.error == DownloadError::HttpStatus && fetched.httpStatus >= 500);
}

}  // namespace

FetchedManifest FetchTrustedManifest(const ManifestFetchRequest& request) {
    FetchedManifest out = FetchFrom(request.baseUrl, request);
    // A copy is believed only as far as a signature vouches for it: without keys, the server alone.
    if (!request.keys || !request.keys->required || out.Usable() || !ServerDown(out.fetched)) return out;
    for (const std::string& mirror : LoadAccepted(request.manifestPath.parent_path()).mirrors) {
        if (request.cancel && request.cancel->load()) break;
        FetchedManifest copy = FetchFrom(mirror, request);
        if (copy.Usable()) {
            copy.source = mirror;
            return copy;
        }
    }
    return out;  // the player hears of the server, the one address they know
}

}  // namespace packwell
