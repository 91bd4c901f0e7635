#pragma once
// The HTTP client: URL-encoded form posts answered without ever blocking the
// frame. Requests advance when the engine polls, once per frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"

namespace sv {

// The outcome of one request, shared between the client and the caller, who
// polls `done` each frame instead of waiting on a callback.
struct HttpResult {
    bool done = false;      // the request has finished, one way or the other
    bool ok = false;        // transport succeeded and the status was below 400
    long status = 0;
    std::string text;       // response body, or the error text when !ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Posts the fields as application/x-www-form-urlencoded.
    virtual std::shared_ptr<HttpResult> postForm(const std::string& url,
                                                 const std::vector<std::pair<std::string, std::string>>& fields) = 0;
    // Advances requests in flight; called once per frame.
    virtual void poll() = 0;
    // Requests not yet done.
    virtual int inFlight() const = 0;
};

// co_await waitForResult(r) in a routine: resumes in the first frame after the
// request is done (answered or failed), without ever blocking the frame.
inline waitUntil waitForResult(std::shared_ptr<HttpResult> r) {
    return waitUntil{[r = std::move(r)] { return r->done; }};
}

// The libcurl client (multi interface), so transfers advance without blocking the frame.
std::unique_ptr<HttpClient> makeCurlHttpClient();

}  // namespace sv
