/*
 * Fetches a small body into memory through one RunTransfer. TextSink checks the response head and
 * then each block against the byte limit, and records why it refused. FetchText maps the
 * transfer's end to a DownloadResult. Only a Complete transfer returns the text; every other end
 * returns an empty text.
 */
#include "net/FutureDownloads/FutureDownloads.h"

#include "net/FutureDownloads/HttpTransfer.h"
#include "net/FutureDownloads/UserAgent.h"

namespace FutureDownloads {
namespace {

// Collects the body in memory, up to the limit.
class TextSink : public detail::TransferSink {
public:
    explicit TextSink(std::int64_t maxBytes) : maxBytes_(maxBytes) {}

    // Each check returns false through Refuse, which ends the transfer as Refused. Any content
    // encoding is refused because none was asked for.
    bool Begin(const detail::ResponseHead& head) override {
        status_ = head.status;
        if (head.status < 200 || head.status > 299) return Refuse(DownloadError::HttpStatus);
        if (!head.contentEncoding.empty()) return Refuse(DownloadError::BadAnswer);
        if (head.announced > maxBytes_) return Refuse(DownloadError::TooLarge);
        return true;
    }

    bool Take(const char* data, std::size_t size) override {
        // Checks the held bytes plus the new block before appending. With maxBytes 1000, 900 held
        // and a 200-byte block, 1100 exceeds the limit, so the block is refused and not kept.
        if (static_cast<std::int64_t>(text.size() + size) > maxBytes_) return Refuse(DownloadError::TooLarge);
        text.append(data, size);
        return true;
    }

    std::string text;
    DownloadError refused = DownloadError::None;

private:
    // Keeps the reason for FetchText, which reads it only when the transfer ended Refused.
    bool Refuse(DownloadError why) {
        refused = why;
        return false;
    }

    std::int64_t maxBytes_;
    long status_ = 0;
};

DownloadResult Failed(DownloadError error, long status, std::string detail) {
    DownloadResult result;
    result.error = error;
    result.httpStatus = status;
    result.detail = std::move(detail);
    return result;
}

}  // namespace

FetchedText FetchText(const std::string& Url, std::int64_t maxBytes, const std::atomic<bool>* cancel) {
    TextSink sink(maxBytes);
    const detail::TransferResult transfer =
        detail::RunTransfer({.url = Url, .userAgent = detail::UserAgent(), .cancel = cancel}, sink);
    const long status = transfer.status;
    switch (transfer.end) {
        case detail::TransferEnd::Complete: {
            // Success is built through Failed with None. Bytes are counted from the moved text,
            // not from the announced length.
            FetchedText fetched{Failed(DownloadError::None, status, {}), std::move(sink.text)};
            fetched.result.bytes = static_cast<std::int64_t>(fetched.text.size());
            return fetched;
        }
        case detail::TransferEnd::Refused:
            return {Failed(sink.refused, status, "refused with HTTP status " + std::to_string(status)), {}};
        case detail::TransferEnd::Cancelled:
            return {Failed(DownloadError::Cancelled, status, "cancelled"), {}};
        case detail::TransferEnd::HttpStatus:
            return {Failed(DownloadError::HttpStatus, status, "HTTP status " + std::to_string(status)), {}};
        case detail::TransferEnd::Truncated:
            return {Failed(DownloadError::Truncated, status, transfer.detail), {}};
        case detail::TransferEnd::Secure:
            return {Failed(DownloadError::Secure, status, transfer.detail), {}};
        // Breaks to the Transport return below, which also serves any end value the switch does
        // not name.
        case detail::TransferEnd::Transport:
            break;
    }
    return {Failed(DownloadError::Transport, status, transfer.detail), {}};
}

}  // namespace FutureDownloads
