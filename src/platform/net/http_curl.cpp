// The HTTP client over libcurl's multi interface. Nothing here waits: a post
// only queues a transfer, and poll() lets curl do whatever it can without
// blocking (names are resolved on curl's own resolver thread), then hands out
// the results of the transfers that finished.
//
// libcurl is opened when the game first goes online (or a little after the
// start, on a thread of its own, see prepare), not when the program starts:
// with what it needs it is two dozen libraries to load and link.
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/task_pool.h"
#include "platform/net/http.h"
#include "platform/services/shared_library.h"

namespace sv {

namespace {

constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

// The libcurl functions the client calls: each a member of CurlApi named by the first part.
#define SV_CURL_FUNCTIONS(X)                         \
    X(global_init, curl_global_init)                 \
    X(easy_init, curl_easy_init)                     \
    X(easy_cleanup, curl_easy_cleanup)               \
    X(easy_escape, curl_easy_escape)                 \
    X(easy_getinfo, curl_easy_getinfo)               \
    X(easy_setopt, curl_easy_setopt)                 \
    X(easy_strerror, curl_easy_strerror)             \
    X(free, curl_free)                               \
    X(multi_init, curl_multi_init)                   \
    X(multi_cleanup, curl_multi_cleanup)             \
    X(multi_add_handle, curl_multi_add_handle)       \
    X(multi_remove_handle, curl_multi_remove_handle) \
    X(multi_perform, curl_multi_perform)             \
    X(multi_info_read, curl_multi_info_read)         \
    X(multi_strerror, curl_multi_strerror)           \
    X(slist_append, curl_slist_append)               \
    X(slist_free_all, curl_slist_free_all)           \
    X(url, curl_url)                                 \
    X(url_cleanup, curl_url_cleanup)                 \
    X(url_get, curl_url_get)                         \
    X(url_set, curl_url_set)

// The pointer types come from curl's own header through decltype, so calls through them are
// checked like direct calls. decltype does not evaluate its operand, so the program needs no link
// to libcurl.
struct CurlApi {
#define SV_CURL_MEMBER(member, function) decltype(&::function) member = nullptr;
    SV_CURL_FUNCTIONS(SV_CURL_MEMBER)
#undef SV_CURL_MEMBER
    bool ok = false;    // every function found and the library started
    std::string error;  // else why not
};

// libcurl, opened and started by the first caller (any thread; the others wait for it).
const CurlApi& curl() {
    // The outcome is kept as long as the process runs, a failure included: a library that could
    // not be opened is not tried again, and later requests fail with the same error.
    static SharedLibrary library("libcurl.so.4");
    static const CurlApi api = [] {
        CurlApi a;
        if (!library.open()) {
            a.error = library.error();
            return a;
        }
        bool all = true;
// The lookup stands to the left of `&& all`, so it runs for each function even after an earlier
// one was missing.
#define SV_CURL_FIND(member, function) \
    all = (a.member = reinterpret_cast<decltype(a.member)>(library.symbol(#function))) != nullptr && all;
        SV_CURL_FUNCTIONS(SV_CURL_FIND)
#undef SV_CURL_FIND
        a.ok = all && a.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!a.ok) a.error = library.error().empty() ? std::string("libcurl could not be started") : library.error();
        return a;
    }();
    return api;
}

// The usual reason phrases, for answers that carry none (HTTP/2 and later).
const char* standardReason(long status) {
    // A status not listed gives an empty phrase, and complete() then shows the number alone, as in
    // "HTTP 418".
    switch (status) {
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

// One transfer and all that curl points into while it runs: the posted text, the header list, the
// error buffer and the object itself. It must therefore stay at one address until release(). A
// null `easy` marks a request that is released and may be erased.
struct Request {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<HttpResult> result;
    std::string postData;
    std::string body;
    std::string reason;                                              // reason phrase of the last status line
    std::vector<std::pair<std::string, std::string>> answerHeaders;  // of the last answer, names in lower case
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

// Curl hands over the body in pieces. A piece that would pass the limit is refused whole: with
// 8,388,000 bytes held, 1,000 more would make 8,389,000, over 8,388,608. Returning less than n
// makes curl fail the transfer, and `tooLarge` lets complete() name the real cause.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    if (r->body.size() + n > kMaxBodyBytes) {
        r->tooLarge = true;
        return 0;  // aborts the transfer
    }
    r->body.append(data, n);
    return n;
}

// Curl calls this once for each header line, status lines included. It returns n even for lines it
// does not use, because any other count would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // A status line: "HTTP/1.1 500 Internal Server Error". Interim answers
    // (100 Continue) come first; the last one counts.
    if (line.substr(0, 5) == "HTTP/") {
        // Headers of an interim answer must not mix with those of the final one.
        r->reason.clear();
        r->answerHeaders.clear();
        // The reason follows the second space: "HTTP/1.1 404 Not Found" has spaces at 8 and 12,
        // which leaves "Not Found". With no second space the reason stays empty and complete()
        // falls back on standardReason().
        auto sp1 = line.find(' ');
        if (sp1 != std::string_view::npos) {
            auto sp2 = line.find(' ', sp1 + 1);
            if (sp2 != std::string_view::npos) {
                std::string_view rest = line.substr(sp2 + 1);
                while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n' || rest.back() == ' '))
                    rest.remove_suffix(1);
                r->reason.assign(rest);
            }
        }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so colons inside a value survive. A repeated header is kept
        // as another entry, and HttpResult::header gives the first. The blank line that ends the
        // headers has no colon and is passed over.
        std::string name(line.substr(0, colon));
        // The cast matters: tolower is undefined for negative values, which a plain char above 127
        // can be.
        for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        r->answerHeaders.emplace_back(std::move(name), std::string(value));
    }
    return n;
}

// Owns the transfers from postForm until they finish, are cancelled or lose their last holder. The
// ways out share one pattern: finish() fills the result the caller sees, release() frees the curl
// handles, and the request leaves requests_. Only a dropped request skips finish(), since nobody
// can read its result.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() = default;

    ~CurlHttpClient() override {
        // A caller may outlive the client and still poll its result, so each open request is ended
        // here. The easy handles must also leave the multi handle before that is cleaned up.
        for (auto& r : requests_) {
            finish(*r, "Request cancelled", 0, false);
            release(*r);
        }
        requests_.clear();
        if (multi_) curl().multi_cleanup(multi_);
        // Never left opening the library while the process ends.
        tasks_.waitAll();
    }

    std::shared_ptr<HttpResult> postForm(const std::string& url,
                                         const std::vector<std::pair<std::string, std::string>>& fields) override {
        // The caller gets a result in every case. On an early failure the request itself dies on
        // return and only the finished result lives on, never entering requests_.
        auto req = std::make_unique<Request>();
        req->result = std::make_shared<HttpResult>();
        if (std::string why = refusalOf(url); !why.empty()) {
            finish(*req, std::move(why), 0, false);
            return req->result;
        }
        const CurlApi& api = curl();
        if (!api.ok) {
            finish(*req, "Cannot start the request (" + api.error + ")", 0, false);
            return req->result;
        }
        // Made by the first request that gets this far and shared by the later ones.
        if (!multi_) multi_ = api.multi_init();
        req->easy = api.easy_init();
        if (!multi_ || !req->easy) {
            finish(*req, "Cannot start the request", 0, false);
            release(*req);
            return req->result;
        }
        CURL* e = req->easy;
        // Fields "name" = "A B" and "n" = "1" become "name=A%20B&n=1". Escaping both halves keeps
        // an '&' or '=' inside a value from being read as a separator.
        for (const auto& [name, value] : fields) {
            if (!req->postData.empty()) req->postData += '&';
            appendEscaped(e, name, req->postData);
            req->postData += '=';
            appendEscaped(e, value, req->postData);
        }
        // No "Expect: 100-continue" round trip before the body.
        req->headers = curl().slist_append(nullptr, "Expect:");

        curl().easy_setopt(e, CURLOPT_URL, url.c_str());
        curl().easy_setopt(e, CURLOPT_POST, 1L);
        curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->postData.size()));
        // Curl keeps this pointer and does not copy the text, unlike the URL. postData must not
        // change until the transfer is released.
        curl().easy_setopt(e, CURLOPT_POSTFIELDS, req->postData.c_str());
        curl().easy_setopt(e, CURLOPT_HTTPHEADER, req->headers);
        curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
        curl().easy_setopt(e, CURLOPT_WRITEDATA, req.get());
        curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
        curl().easy_setopt(e, CURLOPT_HEADERDATA, req.get());
        curl().easy_setopt(e, CURLOPT_ERRORBUFFER, req->errbuf);
        // Lets poll() get from a finished curl handle back to its Request.
        curl().easy_setopt(e, CURLOPT_PRIVATE, req.get());
        // The first limit covers the whole request, connecting included, so the equal connect
        // limit adds no time.
        curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs());
        curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs());
        // Both checks are needed: the first verifies the certificate's chain, the second that it
        // belongs to the host being asked.
        curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // refusalOf() has judged only the address given; following a redirect could lead to one it
        // would refuse.
        curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for its timeouts, which would affect the whole process and
        // its other threads.
        curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(e, CURLOPT_USERAGENT, "Stormvane/" SV_VERSION);
#if LIBCURL_VERSION_NUM >= 0x075500
        curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#endif

        // Adding only queues the transfer; it moves on in the next poll().
        if (curl().multi_add_handle(multi_, e) != CURLM_OK) {
            finish(*req, "Cannot start the request", 0, false);
            release(*req);
            return req->result;
        }
        // Copied first, because `req` is empty after the move. Moving the unique_ptr leaves the
        // Request at its address, so the pointers given to curl stay valid.
        auto result = req->result;
        requests_.push_back(std::move(req));
        return result;
    }

    void poll() override {
        if (requests_.empty()) return;
        // Done before curl runs, so an abandoned request gets no further work.
        dropUnheld();
        if (requests_.empty()) return;
        int running = 0;
        // onHeader and onBody run inside this call.
        CURLMcode mc = curl().multi_perform(multi_, &running);
        if (mc != CURLM_OK) {
            // The whole multi handle is unusable: fail everything in flight.
            for (auto& r : requests_) {
                finish(*r, curl().multi_strerror(mc), 0, false);
                release(*r);
            }
            requests_.clear();
            return;
        }
        int queued = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Request* r = nullptr;
            curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
            if (!r) continue;
            // complete() still asks the easy handle for the status, and removing the handle ends
            // the life of `msg`, so release() has to come after both are used.
            complete(*r, msg->data.result);
            release(*r);
            requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                           [r](const std::unique_ptr<Request>& p) { return p.get() == r; }),
                            requests_.end());
        }
    }

    void cancel(const std::shared_ptr<HttpResult>& result) override {
        // A finished request has already left requests_, so cancelling it changes nothing and its
        // answer stays as it was.
        for (auto& r : requests_)
            if (r->result == result) {
                finish(*r, "Request cancelled", 0, false);
                release(*r);
            }
        requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                       [](const std::unique_ptr<Request>& p) { return !p->easy; }),
                        requests_.end());
    }

    int inFlight() const override { return static_cast<int>(requests_.size()); }

    void prepare() override {
        // Once; with no thread to be had, the first request opens the library itself.
        if (opening_) return;
        // Stays set, so later calls start no second task. A post made while the library is still
        // opening waits inside curl() for it.
        opening_ = true;
        tasks_.start(TaskPool::Priority::AsFrames, [](const TaskPool::Stop&) { curl(); });
    }

private:
    // Requests whose result only the client still holds: nobody waits for
    // their answer, so the transfer stops here.
    void dropUnheld() {
        bool any = false;
        // A count of one means only the Request holds the result. A routine in waitForResult holds
        // a copy of its own, so its request goes on.
        for (auto& r : requests_)
            if (r->result.use_count() == 1) {
                release(*r);
                any = true;
            }
        if (!any) return;
        requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                       [](const std::unique_ptr<Request>& p) { return !p->easy; }),
                        requests_.end());
    }

    static void appendEscaped(CURL* e, const std::string& s, std::string& out) {
        if (s.empty()) return;
        // The length is passed because the text may hold zero bytes. A length of 0 would make curl
        // measure the text itself, hence the early return above. The returned text belongs to curl
        // and must go back through its own free.
        char* esc = curl().easy_escape(e, s.data(), static_cast<int>(s.size()));
        if (esc) {
            out += esc;
            curl().free(esc);
        }
    }

    static void finish(Request& r, std::string text, long status, bool ok) {
        // Touches only the shared result, not the handles. `done` is set last, after the fields it
        // announces.
        r.result->status = status;
        r.result->ok = ok;
        r.result->text = std::move(text);
        r.result->done = true;
    }

    static void complete(Request& r, CURLcode code) {
        // Stays 0 when the transfer failed before any answer came.
        long status = 0;
        curl().easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            // From the most exact cause to the least: our own size limit, which curl would report
            // only as a write error, then curl's detailed message, then its general text for the
            // code.
            std::string text = r.tooLarge    ? std::string("Response too large")
                               : r.errbuf[0] ? std::string(r.errbuf)
                                             : std::string(curl().easy_strerror(code));
            finish(r, std::move(text), status, false);
            return;
        }
        // Error answers and redirects keep their headers too; a failed transfer returns above
        // without them.
        r.result->headers = std::move(r.answerHeaders);
        // A redirect is never followed, so it stored nothing: a failure like an error status.
        if (status >= 300) {
            // A 503 without a phrase reads "HTTP 503 Service Unavailable". The body of such an
            // answer is not passed on.
            std::string reason = r.reason.empty() ? standardReason(status) : r.reason;
            std::string text = "HTTP " + std::to_string(status);
            if (!reason.empty()) text += " " + reason;
            finish(r, std::move(text), status, false);
            return;
        }
        finish(r, std::move(r.body), status, true);
    }

    void release(Request& r) {
        // The order counts: the handle leaves the multi handle, then is cleaned up, and only then
        // is the header list it used freed. Nulling both pointers makes a second call harmless.
        if (r.easy) {
            if (multi_) curl().multi_remove_handle(multi_, r.easy);
            curl().easy_cleanup(r.easy);
            r.easy = nullptr;
        }
        if (r.headers) {
            curl().slist_free_all(r.headers);
            r.headers = nullptr;
        }
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Request>> requests_;
    TaskPool tasks_;        // opens libcurl ahead of the first request (see prepare)
    bool opening_ = false;  // and was asked to
};

}  // namespace

std::string refusalOf(const std::string& url) {
    static const std::string kRule = "Refused: the address must start with https:// (or http:// on this computer)";
    const CurlApi& api = curl();
    if (!api.ok) return "Cannot start the request (" + api.error + ")";
    // Curl's own parser takes the address apart, so the check does not rest on a second reading of
    // the URL with rules of its own.
    CURLU* u = api.url();
    if (!u) return "Cannot start the request";
    std::string scheme, host;
    // If parsing fails, both parts stay empty and the address is reported as not a web address. No
    // default scheme is asked for, so an address must name its own.
    if (curl().url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl().url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) scheme = part;
        curl().free(part);
        // Reset so that, if the next call fails, the free below gets null and not the scheme's
        // text a second time.
        part = nullptr;
        if (curl().url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) host = part;
        curl().free(part);
    }
    curl().url_cleanup(u);
    if (scheme.empty() || host.empty()) return "Not a web address: " + url;
    // Scheme and host are compared in lower case, so "HTTPS" and "LocalHost" count as well.
    for (auto& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "https") return {};
    if (scheme != "http") return kRule;
    if (host == "localhost" || host == "[::1]") return {};
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127) return {};
    return kRule;
}

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

std::unique_ptr<HttpClient> makePlatformHttpClient() { return makeCurlHttpClient(); }

}  // namespace sv
