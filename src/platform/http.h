#pragma once
// The HTTP client: URL-encoded form posts answered without ever blocking the
// frame. Requests advance when the engine polls, once per frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sv {

struct HttpResult {
    bool done = false;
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
    virtual int inFlight() const = 0;
};

// libcurl (multi interface) client.
std::unique_ptr<HttpClient> makeCurlHttpClient();

}  // namespace sv
