#include "core/trust/TrustedFetch.h"

#include <system_error>

#include "core/manifest/ManifestFetch.h"
#include "core/trust/AcceptedSerial.h"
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

// The signature's text; none when the server has none (404), a failed fetch otherwise. Read into
// memory: it is judged at once and never read again.
FutureDownloads::DownloadResult FetchSignature(const ManifestFetchRequest& request, std::optional<std::string>& text) {
    auto fetched = FutureDownloads::FetchText(request.baseUrl + "/" + kSignatureFile, kMaxSignatureBytes, request.cancel);
    if (fetched.result) text = std::move(fetched.text);
    else if (fetched.result.error == FutureDownloads::DownloadError::HttpStatus && fetched.result.httpStatus == 404) return {};
    return fetched.result;
}

}  // namespace

FetchedManifest FetchTrustedManifest(const ManifestFetchRequest& request) {
    FetchedManifest out;
    out.fetched = FetchManifest(request.baseUrl, request.manifestPath, request.cancel);
    if (out.fetched) out.fetched = ReadFetched(request.manifestPath, kMaxManifestBytes, out.bytes);
    if (!out.fetched) return out;
    out.ini = IniData::Parse(out.bytes);
    if (!request.keys || !request.keys->required) return out;

    std::optional<std::string> signature;
    out.fetched = FetchSignature(request, signature);
    if (!out.fetched) {
        Remove(request.manifestPath);
        return out;
    }
    const fs::path appDataDir = request.manifestPath.parent_path();
    const auto now = request.now ? request.now() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const TrustVerdict verdict = JudgeManifest(*request.keys, {.manifest = out.bytes,
                                                               .parsed = &out.ini,
                                                               .signature = signature,
                                                               .highestSerial = LoadAcceptedSerial(appDataDir),
                                                               .now = now});
    out.refusal = verdict.refusal;
    if (!verdict) {
        // Nothing may read it later as if it had been accepted.
        Remove(request.manifestPath);
        return out;
    }
    RaiseAcceptedSerial(appDataDir, *verdict.fields.serial);
    out.programs = verdict.fields.programs;
    return out;
}

}  // namespace packwell
