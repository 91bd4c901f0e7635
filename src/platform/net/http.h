#pragma once
// The HTTP client: URL-encoded form posts answered without ever blocking the
// frame. Requests advance when the engine polls, once per frame.
//
// Every request has a time limit, goes only to an HTTPS address (certificates
// checked) or to plain HTTP on this machine's loopback, and is dropped as soon
// as nobody holds its result any more, so a screen that goes away takes its
// request with it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace sv {

// The outcome of one request, shared between the client and the caller, who
// polls `done` each frame instead of waiting on a callback.
struct HttpResult {
    bool done = false;  // the request has finished, one way or the other
    bool ok = false;    // transport succeeded and the status was 2xx (redirects are never followed)
    long status = 0;
    std::string text;                                          // response body, or the error text when !ok
    std::vector<std::pair<std::string, std::string>> headers;  // the answer's headers, names in lower case

    // A header's value by its lower-case name ("" when the answer has none).
    std::string header(const std::string& lowerName) const {
        for (const auto& [name, value] : headers)
            if (name == lowerName) return value;
        return {};
    }
    // Whether the answer carries this header at all.
    bool hasHeader(const std::string& lowerName) const {
        for (const auto& h : headers)
            if (h.first == lowerName) return true;
        return false;
    }
};

class HttpClient {
public:
    static constexpr long kDefaultTimeoutMs = 15000;  // a whole request, connection included

    virtual ~HttpClient() = default;
    // Posts the fields as application/x-www-form-urlencoded. An address the
    // client refuses (see refusalOf) comes back done and failed at once.
    virtual std::shared_ptr<HttpResult> postForm(const std::string& url,
                                                 const std::vector<std::pair<std::string, std::string>>& fields) = 0;
    // Advances requests in flight and drops those whose result nobody holds; called once per frame.
    virtual void poll() = 0;
    // Abandons a request: it ends as failed with "Request cancelled" and nothing more is sent.
    virtual void cancel(const std::shared_ptr<HttpResult>& result) = 0;
    // Requests not yet done.
    virtual int inFlight() const = 0;
    // Gets what going online needs ready off the frame loop (a screen that may
    // go online calls it as it opens), so the first request does not wait for it.
    virtual void prepare() {}
    // The time limit of requests posted from now on (tests shorten it).
    void setTimeoutMs(long ms) { timeoutMs_ = ms > 0 ? ms : kDefaultTimeoutMs; }
    long timeoutMs() const { return timeoutMs_; }

private:
    long timeoutMs_ = kDefaultTimeoutMs;
};

// Why the client will not send to this address ("" when it will): only
// https://, or http:// to a loopback host (localhost, 127.x.x.x, [::1]).
std::string refusalOf(const std::string& url);

// co_await waitForResult(r) in a routine: resumes in the first frame after the
// request is done (answered or failed), without ever blocking the frame.
inline waitUntil waitForResult(std::shared_ptr<HttpResult> r) {
    return waitUntil{[r = std::move(r)] { return r->done; }};
}

// The libcurl client (multi interface), so transfers advance without blocking the frame.
std::unique_ptr<HttpClient> makeCurlHttpClient();
// The platform's client: libcurl on the desktop, the browser's fetch in the browser build.
std::unique_ptr<HttpClient> makePlatformHttpClient();

}  // namespace sv
