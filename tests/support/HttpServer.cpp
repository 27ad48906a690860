/*
 * Implements the test HttpServer on cpp-httplib. One catch-all GET handler logs each request under
 * the mutex, looks up the path's Route and answers according to its Kind, while each serve method
 * builds a Route and puts it into the map in place of any earlier one. Routes are held as shared
 * pointers to const, so a request in flight keeps the route it found even when a test replaces it;
 * the failure and arrival counters are themselves shared pointers, so they stay in step across
 * requests. The listening loop runs on its own thread, and the destructor's stopping_ flag lets
 * stalls, silences, trickles and paced files give up early so that stop() and the join return.
 */
#include "tests/support/HttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

namespace packwell::test {

struct HttpServer::Route {
    enum class Kind { Body, Chunks, CutOff, Stall, Silence, Together, Trickle, Redirect, File } kind = Kind::Body;
    int status = 200;
    std::string body;                 // Body, CutOff, Stall: what is sent
    std::size_t announced = 0;        // CutOff, Stall: the length claimed
    std::vector<std::string> pieces;  // Chunks
    std::string target;               // Redirect
    std::string etag;                 // CutOff, File
    std::vector<std::pair<std::string, std::string>> headers;  // Body: besides its length
    bool ranges = true;               // File
    std::chrono::milliseconds pace{};  // File; Trickle: between its bytes
    std::chrono::seconds lasting{};    // Trickle
    // failFirst: requests still to fail, and how.
    std::shared_ptr<std::atomic<int>> failures = std::make_shared<std::atomic<int>>(0);
    Failure failure = Failure::CutOff;
    // Together: how many requests answer at once, and how many have come.
    std::size_t together = 0;
    // Copied along with the route by failFirst, so both copies count the same arrivals.
    std::shared_ptr<std::atomic<std::size_t>> arrived = std::make_shared<std::atomic<std::size_t>>(0);
};

namespace {

// A Range of the form "bytes=N-": N, or -1.
long long RangeFrom(const std::string& range) {
    // "bytes=100-" gives substr(6, 3) = "100", so 100; "bytes=0-99" does not end in '-' and gives
    // -1; "bytes=-" leaves an empty number, stoll throws, and the result is -1.
    if (!range.starts_with("bytes=") || !range.ends_with("-")) return -1;
    try {
        return std::stoll(range.substr(6, range.size() - 7));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

HttpServer::HttpServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            // The request is logged before the route lookup, so requests to unserved paths count
            // too.
            log_.push_back({req.method, req.path, req.get_header_value("User-Agent"), req.get_header_value("Range"),
                            req.get_header_value("If-Range"), req.get_header_value("Via")});
        }
        // find copies the shared pointer under the lock, so the rest of the handler runs without
        // holding the mutex.
        const std::shared_ptr<const Route> route = find(req.path);
        if (!route) {
            res.status = 404;
            res.set_content("not served by this test", "text/plain");
            return;
        }
        // The library would answer a Range on its own, If-Range unheeded; only serveFile does here.
        const_cast<httplib::Request&>(req).ranges.clear();
        // See the failures field for how the count runs down.
        if (route->failures->fetch_sub(1) > 0) {
            fail(*route, res);
            return;
        }
        if (route->kind == Route::Kind::Together) {
            // Held until the others have come too (a minute at most), then all answered as one.
            ++*route->arrived;
            // Each held request polls the shared arrival count; stopping_ releases them all at
            // shutdown, and requests that come after the count has been reached pass straight
            // through.
            for (int i = 0; i < 6000 && !stopping_ && *route->arrived < route->together; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (route->kind == Route::Kind::Silence) {
            // Not even a status line, for at most a minute.
            for (int i = 0; i < 6000 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The status is set only after the wait ends.
            res.status = 503;
            return;
        }
        res.status = route->status;
        // Set for any kind whose route carries an ETag; the serve methods give one only to CutOff
        // and File.
        if (!route->etag.empty()) res.set_header("ETag", route->etag);
        switch (route->kind) {
            case Route::Kind::Body:
                for (const auto& [name, value] : route->headers) res.set_header(name, value);
                res.set_content(route->body, "application/octet-stream");
                break;
            case Route::Kind::Chunks:
                res.set_chunked_content_provider(
                    "application/octet-stream", [route](std::size_t offset, httplib::DataSink& sink) {
                        // `offset` counts what was sent: it says which piece comes next.
                        std::size_t sent = 0;
                        for (const std::string& piece : route->pieces) {
                            // With the pieces {"part one, ", "part two"}: offset 0 sends the first
                            // piece, offset 10 sends the second after 30 ms, and offset 18 runs
                            // past both and ends the chunked body.
                            if (offset == sent && !piece.empty()) {
                                if (sent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                return sink.write(piece.data(), piece.size());
                            }
                            sent += piece.size();
                        }
                        sink.done();
                        return true;
                    });
                break;
            case Route::Kind::CutOff:
                // The announced length goes into Content-Length, but only the shorter body is
                // written.
                res.set_content_provider(route->announced, "application/octet-stream",
                                         [route](std::size_t, std::size_t, httplib::DataSink& sink) {
                                             sink.write(route->body.data(), route->body.size());
                                             return false;  // closes the connection short of the length
                                         });
                break;
            case Route::Kind::Stall:
                res.set_content_provider(route->announced, "application/octet-stream",
                                         [route, this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             // The first call sends the head; the next call, or
                                             // the first one when the head is empty, waits up to
                                             // 30 seconds before closing short of the announced
                                             // length.
                                             if (offset == 0 && !route->body.empty())
                                                 return sink.write(route->body.data(), route->body.size());
                                             for (int i = 0; i < 3000 && !stopping_; ++i)
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                             return false;
                                         });
                break;
            case Route::Kind::Silence:
                break;
            case Route::Kind::Together:
                res.set_content(route->body, "application/octet-stream");
                break;
            case Route::Kind::Trickle:
                res.set_content_provider(
                    route->announced, "application/octet-stream",
                    [route, this, end = std::chrono::steady_clock::now() + route->lasting](
                        std::size_t, std::size_t, httplib::DataSink& sink) {
                        if (stopping_ || std::chrono::steady_clock::now() >= end) return false;
                        std::this_thread::sleep_for(route->pace);
                        // One byte per call: 1000 announced bytes at 10 ms would take 10 seconds,
                        // unless lasting ends the response first.
                        return sink.write("t", 1);
                    });
                break;
            case Route::Kind::Redirect:
                // The route's status becomes the redirect's status.
                res.set_redirect(route->target, route->status);
                break;
            case Route::Kind::File:
                serveRange(*route, req, res);
                break;
        }
    };
    server_->Get(".*", handler);
    // One request per connection: an idle kept-alive connection would hold up stop() for
    // the keep-alive time-out.
    server_->set_keep_alive_max_count(1);
    // A port of 0 or less means no port could be bound.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a server not yet running, so the destructor would hang.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpServer::~HttpServer() {
    // stopping_ is set before stop() so that handlers sleeping in a stall, silence, trickle or
    // paced file see it, return, and let the join finish.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void HttpServer::serveRange(const Route& route, const httplib::Request& req, httplib::Response& res) const {
    const long long from = RangeFrom(req.get_header_value("Range"));
    const std::string ifRange = req.get_header_value("If-Range");
    // The range is honoured only when the route allows ranges, the Range reads "bytes=N-", and
    // If-Range is absent or names the route's ETag; otherwise the whole body goes out with the
    // route's status.
    const bool partial = route.ranges && from >= 0 && (ifRange.empty() || ifRange == route.etag);
    if (partial && static_cast<std::size_t>(from) >= route.body.size()) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(route.body.size()));
        return;
    }
    const std::size_t start = partial ? static_cast<std::size_t>(from) : 0;
    if (partial) {
        res.status = 206;
        // With a 10-byte body, "bytes=4-" gives 206, "bytes 4-9/10" and the last 6 bytes.
        res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" +
                                            std::to_string(route.body.size() - 1) + "/" +
                                            std::to_string(route.body.size()));
    }
    if (route.pace == std::chrono::milliseconds(0)) {
        res.set_content(route.body.substr(start), "application/octet-stream");
        return;
    }
    // Each call waits one pace and then writes up to 64 KiB from the offset: a 150 KiB remainder
    // goes out as 64, 64 and 22 KiB, a pace apart.
    res.set_content_provider(route.body.size() - start, "application/octet-stream",
                             [this, body = route.body.substr(start), pace = route.pace](
                                 std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (stopping_) return false;
                                 std::this_thread::sleep_for(pace);
                                 const std::size_t n = std::min<std::size_t>(64 * 1024, body.size() - offset);
                                 return sink.write(body.data() + offset, n);
                             });
}

void HttpServer::fail(const Route& route, httplib::Response& res) const {
    // At least 2, so the announced length stays above what is sent even for a 0- or 1-byte body; a
    // 10-byte body announces 10 and sends 5.
    const std::size_t length = std::max<std::size_t>(route.body.size(), 2);
    switch (route.failure) {
        case Failure::CutOff:
            // The ETag goes out with the cut-off body, so a client can resume with If-Range naming
            // it.
            if (!route.etag.empty()) res.set_header("ETag", route.etag);
            res.set_content_provider(length, "application/octet-stream",
                                     [half = route.body.substr(0, length / 2)](std::size_t, std::size_t,
                                                                               httplib::DataSink& sink) {
                                         sink.write(half.data(), half.size());
                                         return false;
                                     });
            break;
        case Failure::Stall:
            res.set_content_provider(length, "application/octet-stream",
                                     [this](std::size_t, std::size_t, httplib::DataSink&) {
                                         // The headers go out, then nothing for up to 30 seconds
                                         // or until the server stops.
                                         for (int i = 0; i < 3000 && !stopping_; ++i)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         return false;
                                     });
            break;
        case Failure::Unavailable:
            res.status = 503;
            res.set_content("busy", "text/plain");
            break;
        case Failure::TooMany:
            res.status = 429;
            res.set_header("Retry-After", "1");
            res.set_content("slow down", "text/plain");
            break;
    }
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::shared_ptr<const HttpServer::Route> HttpServer::find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = routes_.find(path);
    // A null result makes the handler answer 404.
    return it == routes_.end() ? nullptr : it->second;
}

void HttpServer::add(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier route for the path; requests already running keep the one they found.
    routes_[path] = std::make_shared<const Route>(std::move(route));
}

void HttpServer::serve(const std::string& path, std::string body, int status) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    add(path, std::move(r));
}

void HttpServer::serveAnswer(const std::string& path, int status,
                             std::vector<std::pair<std::string, std::string>> headers, std::string body) {
    Route r;
    r.status = status;
    r.headers = std::move(headers);
    r.body = std::move(body);
    add(path, std::move(r));
}

void HttpServer::serveChunks(const std::string& path, std::vector<std::string> pieces) {
    Route r;
    r.kind = Route::Kind::Chunks;
    r.pieces = std::move(pieces);
    add(path, std::move(r));
}

void HttpServer::serveCutOff(const std::string& path, std::size_t announced, std::string body, std::string etag) {
    Route r;
    r.kind = Route::Kind::CutOff;
    r.body = std::move(body);
    r.announced = announced;
    r.etag = std::move(etag);
    add(path, std::move(r));
}

void HttpServer::serveFile(const std::string& path, std::string body, std::string etag, bool ranges,
                           std::chrono::milliseconds pace) {
    Route r;
    r.kind = Route::Kind::File;
    r.body = std::move(body);
    r.etag = std::move(etag);
    r.ranges = ranges;
    r.pace = pace;
    add(path, std::move(r));
}

void HttpServer::failFirst(const std::string& path, int count, Failure how) {
    std::lock_guard lock(mutex_);
    // routes_.at throws std::out_of_range when the path is not served yet. The route is copied and
    // given a new counter, so requests already running keep the old one.
    auto route = std::make_shared<Route>(*routes_.at(path));
    route->failures = std::make_shared<std::atomic<int>>(count);
    route->failure = how;
    routes_[path] = std::move(route);
}

void HttpServer::serveStall(const std::string& path, std::size_t announced, std::string head) {
    Route r;
    r.kind = Route::Kind::Stall;
    r.body = std::move(head);
    r.announced = announced;
    add(path, std::move(r));
}

void HttpServer::serveTogether(const std::string& path, std::size_t count, std::string body) {
    Route r;
    r.kind = Route::Kind::Together;
    r.together = count;
    r.body = std::move(body);
    add(path, std::move(r));
}

void HttpServer::serveSilence(const std::string& path) {
    Route r;
    r.kind = Route::Kind::Silence;
    add(path, std::move(r));
}

void HttpServer::serveTrickle(const std::string& path, std::size_t announced, std::chrono::milliseconds every,
                              std::chrono::seconds lasting) {
    Route r;
    r.kind = Route::Kind::Trickle;
    r.announced = announced;
    r.pace = every;
    r.lasting = lasting;
    add(path, std::move(r));
}

void HttpServer::serveRedirect(const std::string& path, const std::string& target, int status) {
    Route r;
    r.kind = Route::Kind::Redirect;
    r.status = status;
    r.target = target;
    add(path, std::move(r));
}

std::vector<HttpServer::Request> HttpServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so a test can read it while the handler keeps
    // appending.
    return log_;
}

std::size_t HttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

}  // namespace packwell::test
