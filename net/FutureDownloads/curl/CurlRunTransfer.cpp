/*
 * Runs one GET through libcurl and turns its outcome into a TransferResult. A Bridge is handed to
 * libcurl as write data. On the first block it opens the sink with the final response's headers,
 * then passes each block on, recording refusal, cancellation and bytes delivered. RunTransfer sets
 * up the callback and any range request and drives the transfer with an idle-and-cancel check. It
 * then maps the bridge's flags and libcurl's code to one end, checking the bridge's own stops
 * first.
 */
#include <string>

#include "net/FutureDownloads/HttpTransfer.h"
#include "net/FutureDownloads/curl/CurlTransfer.h"

namespace FutureDownloads::detail {
namespace {

bool Cancelled(const TransferRequest& request) {
    return request.cancel && request.cancel->load(std::memory_order_relaxed);
}

// Hands libcurl's blocks to the sink, opening it with the final response's headers.
struct Bridge {
    CURL* easy;
    const TransferRequest& request;
    TransferSink& sink;
    bool begun = false;
    bool refused = false;
    bool cancelled = false;
    long status = 0;
    std::int64_t announced = -1;
    std::int64_t delivered = 0;

    // This runs on the first block, or after a success with no body. The flag keeps the sink from
    // being opened twice. Status and length are read at this point, so they describe the response
    // actually delivered.
    bool Begin() {
        if (begun) return true;
        begun = true;
        status = ResponseStatus(easy);
        announced = AnnouncedLength(easy);
        refused = !sink.Begin({.status = status,
                               .announced = announced,
                               .etag = HeaderText(easy, "ETag"),
                               .lastModified = HeaderText(easy, "Last-Modified"),
                               .contentRange = HeaderText(easy, "Content-Range"),
                               .contentEncoding = HeaderText(easy, "Content-Encoding")});
        return !refused;
    }

    // libcurl's write callback: returning less than `size` ends the transfer.
    static std::size_t Write(char* data, std::size_t, std::size_t size, void* self) {
        return static_cast<Bridge*>(self)->Take(data, size);
    }

    std::size_t Take(const char* data, std::size_t size) {
        // Returning 0 makes libcurl fail the transfer with a write error. The flags set here let
        // RunTransfer report it as cancelled or refused instead.
        if (Cancelled(request)) {
            cancelled = true;
            return 0;
        }
        if (!Begin()) return 0;
        if (!sink.Take(data, size)) {
            refused = true;
            return 0;
        }
        delivered += static_cast<std::int64_t>(size);
        return size;
    }
};

// The handshake or the certificate: the player's line to the server works, its security does not.
bool IsTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

TransferResult Ended(TransferEnd end, const Bridge& bridge, std::string detail = {}) {
    // A response that never began, such as an error status stopped by FAILONERROR, still has its
    // status read from the handle. Retry-After is read either way.
    return {end, bridge.begun ? bridge.status : ResponseStatus(bridge.easy), bridge.announced, std::move(detail),
            HeaderText(bridge.easy, "Retry-After")};
}

// Extra request headers, freed with the transfer.
struct CurlHeaderList {
    curl_slist* list = nullptr;
    ~CurlHeaderList() { curl_slist_free_all(list); }
    void Add(const std::string& line) {
        // When libcurl cannot grow the list it returns null and the old list stays, so only this
        // line is dropped.
        if (curl_slist* longer = curl_slist_append(list, line.c_str())) list = longer;
    }
};

}  // namespace

TransferResult RunTransfer(const TransferRequest& request, TransferSink& sink) {
    CurlTransfer transfer(request);
    CURL* easy = transfer.easy();
    // No handles were lent, so nothing ran and no response exists.
    if (!easy) return {TransferEnd::Transport, 0, -1, "out of memory"};
    Bridge bridge{easy, request, sink};
    // An HTTP status of 400 or more then ends the transfer as CURLE_HTTP_RETURNED_ERROR, without
    // the error body being delivered.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Bridge::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bridge);
    // For from 1000 this is "1000-", which asks for byte 1000 through the end. The header list
    // below must stay alive until Run returns.
    const std::string range = std::to_string(request.from) + "-";
    CurlHeaderList headers;
    if (request.from > 0) {
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
        headers.Add("If-Range: " + request.ifRange);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
    }
    // Run calls this between waits of up to 100 ms. The idle work runs, and a set cancel flag
    // stops the transfer.
    const CURLcode code = transfer.Run([&] {
        if (request.idle) request.idle();
        return Cancelled(request);
    });

    // These are checked first because a refused or cancelled write reaches libcurl only as a write
    // error. Otherwise it would count as a transport failure.
    if (bridge.refused) return Ended(TransferEnd::Refused, bridge);
    if (bridge.cancelled || code == CURLE_ABORTED_BY_CALLBACK) return Ended(TransferEnd::Cancelled, bridge, "cancelled");
    if (code == CURLE_HTTP_RETURNED_ERROR) return Ended(TransferEnd::HttpStatus, bridge);
    if (code == CURLE_PARTIAL_FILE) return Ended(TransferEnd::Truncated, bridge, transfer.ErrorText(code));
    if (IsTlsFailure(code)) return Ended(TransferEnd::Secure, bridge, transfer.ErrorText(code));
    if (code != CURLE_OK) return Ended(TransferEnd::Transport, bridge, transfer.ErrorText(code));
    if (!bridge.Begin()) return Ended(TransferEnd::Refused, bridge);  // an empty body has no block
    // With 10000 bytes announced and 5000 delivered, the result is Truncated with "5000 of 10000
    // bytes arrived". An unknown length of -1 skips this check.
    if (bridge.announced >= 0 && bridge.delivered < bridge.announced)
        return Ended(TransferEnd::Truncated, bridge,
                     std::to_string(bridge.delivered) + " of " + std::to_string(bridge.announced) + " bytes arrived");
    return Ended(TransferEnd::Complete, bridge);
}

}  // namespace FutureDownloads::detail
