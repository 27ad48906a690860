/*
 * Wraps a lent libcurl easy handle and its multi handle for one request. The constructor resets
 * the easy handle and applies the request's address, limits and trust settings. Run drives the
 * transfer to its end while offering a stop check, and the destructor gives the handles back. The
 * free functions read status, length and headers off an easy handle, and choose which schemes
 * redirects may reach.
 */
#include "net/FutureDownloads/curl/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "net/FutureDownloads/curl/CurlShare.h"

namespace FutureDownloads::detail {

namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    // call_once makes only the first caller run the global setup, whichever thread constructs
    // first.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl reads up to this much per write call; the curl tool uses the same size.
constexpr long kBufferSize = 100 * 1024;

}  // namespace

CurlTransfer::CurlTransfer(const TransferRequest& request) {
    GlobalInitOnce();
    handles_ = LendHandles();
    // Without a lent set, easy_ stays null, which Run reports as out of memory.
    if (!handles_) return;
    easy_ = handles_->easy;
    curl_easy_reset(easy_);  // keeps the set's open connections and TLS sessions

    if (CURLSH* share = ProcessShare()) curl_easy_setopt(easy_, CURLOPT_SHARE, share);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, as it asks of programs that use it from
    // several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // A transfer that starts on https may only be redirected to https. One that starts on plain
    // http may go to either.
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(request.url));
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connect.count()));
    // libcurl ends the transfer once it moves fewer than `floor` bytes a second for `stall`
    // seconds.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.floor));
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall.count()));
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kBufferSize);
    if (!request.userAgent.empty()) curl_easy_setopt(easy_, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (!request.caFile.empty()) {
        curl_easy_setopt(easy_, CURLOPT_CAINFO, request.caFile.c_str());
        // Clearing the folder setting makes the given file the only source of trusted roots.
        curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
    }
}

CurlTransfer::~CurlTransfer() { GiveBackHandles(std::move(handles_)); }

CURLcode CurlTransfer::Run(const std::function<bool()>& stop) {
    if (!easy_) return CURLE_OUT_OF_MEMORY;
    CURLM* multi = handles_->multi;
    if (curl_multi_add_handle(multi, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            // Every queued message is drained, and only the one for this handle ends the loop.
            // Because messages are read before the stop check, a transfer that just finished is
            // reported as done, not aborted.
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) {
                result = msg->data.result;
                finished = true;
            }
        }
        if (finished) break;
        if (running == 0) {  // ended without a word: never seen, but must not spin
            result = CURLE_FAILED_INIT;
            break;
        }
        if (stop && stop()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Sleeps until there is socket activity or 100 ms pass, so the loop neither spins nor
        // misses a cancel for long.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // The handle leaves the multi handle whatever the outcome, so the set can be lent again.
    curl_multi_remove_handle(multi, easy_);
    return result;
}

std::string CurlTransfer::ErrorText(CURLcode code) const {
    // libcurl's buffer holds the specific message when it filled one. Otherwise the generic text
    // for the code is used.
    return errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
}

const char* RedirectProtocols(std::string_view url) {
    constexpr std::string_view kHttps = "https:";
    const bool secure = url.size() >= kHttps.size() &&
                        std::equal(kHttps.begin(), kHttps.end(), url.begin(), [](char a, char b) {
                            return a == std::tolower(static_cast<unsigned char>(b));
                        });
    return secure ? "https" : "http,https";
}

long ResponseStatus(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

curl_off_t AnnouncedLength(CURL* easy) {
    curl_off_t length = -1;
    // libcurl reports -1 when no length is known, and a failed query also gives -1.
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
    return length;
}

std::string HeaderText(CURL* easy, const char* name) {
    curl_header* header = nullptr;
    // Request -1 asks for the last response, the one after any redirects, and index 0 for its
    // first header of that name. The result is empty when the header is absent.
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) return {};
    return header->value;
}

}  // namespace FutureDownloads::detail
