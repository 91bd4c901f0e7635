// The HTTP client of the browser build, over the browser's fetch. A post hands
// the request to the page and returns; the answer comes back through
// sv_fetch_done between two frames, so nothing ever waits. The time limit is an
// AbortController's, and the page never follows a redirect or sends cookies.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http.h"

namespace sv {

namespace {

constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

class FetchHttpClient;

// One request in flight. The page holds its address until it answers (it always
// does, an aborted fetch too), so it outlives a cancel or the client itself and
// only the answer frees it.
struct Pending {
    std::shared_ptr<HttpResult> result;  // empty once nobody waits for the answer
    FetchHttpClient* client;             // null once the client has let go of it
};

// The page's side: starts the fetch and calls _sv_fetch_done when it ends. The body is
// JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, svFetchStart, (Pending * id, const char* url, const char* body, int timeoutMs), {
    const ctl = new AbortController();
    Module.svFetches = Module.svFetches || new Map();
    Module.svFetches.set(id, ctl);
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; ctl.abort(); }, timeoutMs);
    const done = (status, reason, text, error, headers) => {
        clearTimeout(timer);
        Module.svFetches.delete(id);
        Module.ccall('sv_fetch_done', null, ['number', 'number', 'string', 'string', 'string', 'string'],
                     [id, status, reason, text, error, headers]);
    };
    // The answer's headers the page may read, as "name: value" lines.
    const headersOf = (r) => {
        let out = '';
        r.headers.forEach((value, name) => { out += name.toLowerCase() + ': ' + value + '\n'; });
        return out;
    };
    fetch(UTF8ToString(url), {method: 'POST', body: UTF8ToString(body), signal: ctl.signal, redirect: 'error',
                              credentials: 'omit', cache: 'no-store',
                              headers: {'Content-Type': 'application/x-www-form-urlencoded'}})
        .then(r => r.text().then(t => done(r.status, r.statusText, t, "", headersOf(r))))
        .catch(e => done(0, "", "", timedOut ? 'Timed out' : ctl.signal.aborted ? 'Request cancelled'
                                                : 'Cannot reach the server (' + (e && e.message || e) + ')', ""));
});
// clang-format on

EM_JS(void, svFetchAbort, (Pending * id), {
    const ctl = Module.svFetches && Module.svFetches.get(id);
    if (ctl) ctl.abort();
});

// The scheme and host the browser reads in a URL ("https: example.org"), or null when it is none.
EM_JS(char*, svUrlParts, (const char* url), {
    try {
        const u = new URL(UTF8ToString(url));
        const s = u.protocol + ' ' + u.hostname;
        const n = lengthBytesUTF8(s) + 1;
        const p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

// Whether a host is in 127.0.0.0/8, written as four decimal parts.
bool loopbackV4(const std::string& host) {
    int parts = 0, value = -1, first = -1;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            if (value < 0 || value > 255) return false;
            if (parts++ == 0) first = value;
            value = -1;
        } else if (std::isdigit(static_cast<unsigned char>(host[i]))) {
            value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
            if (value > 255) return false;
        } else {
            return false;
        }
    }
    return parts == 4 && first == 127;
}

void finish(HttpResult& r, std::string text, long status, bool ok) {
    r.status = status;
    r.ok = ok;
    r.text = std::move(text);
    r.done = true;
}

// The engine's HTTP client in a page: the browser does the transfer, so the
// client only keeps the requests in flight and hands their answers out.
class FetchHttpClient final : public HttpClient {
public:
    ~FetchHttpClient() override {
        for (Pending* p : pending_) abandon(*p, "Request cancelled");
        prune();
    }

    std::shared_ptr<HttpResult> postForm(const std::string& url,
                                         const std::vector<std::pair<std::string, std::string>>& fields) override {
        auto result = std::make_shared<HttpResult>();
        if (std::string why = refusalOf(url); !why.empty()) {
            finish(*result, std::move(why), 0, false);
            return result;
        }
        body_.clear();
        for (const auto& [name, value] : fields) {
            if (!body_.empty()) body_ += '&';
            appendEscaped(name, body_);
            body_ += '=';
            appendEscaped(value, body_);
        }
        auto* p = new Pending{result, this};
        pending_.push_back(p);
        svFetchStart(p, url.c_str(), body_.c_str(), int(std::min<long>(timeoutMs(), 600000)));
        return result;
    }

    void poll() override {
        // Answers arrive between frames; here only the requests nobody waits for any more stop.
        for (Pending* p : pending_)
            if (p->result && p->result.use_count() == 1) abandon(*p, "Request cancelled");
        prune();
    }

    void cancel(const std::shared_ptr<HttpResult>& result) override {
        for (Pending* p : pending_)
            if (p->result == result) abandon(*p, "Request cancelled");
        prune();
    }

    int inFlight() const override {
        return int(
            std::count_if(pending_.begin(), pending_.end(), [](const Pending* p) { return p->result != nullptr; }));
    }

    // The page's answer to one request (see sv_fetch_done).
    static void answered(Pending* p, long status, const char* reason, const char* text, const char* error,
                         const char* headers) {
        if (p->result && !p->result->done) {
            HttpResult& r = *p->result;
            // "name: value" lines, as the page read them (names in lower case).
            for (const char* line = headers; *line;) {
                const char* end = std::strchr(line, '\n');
                std::string one(line, end ? size_t(end - line) : std::strlen(line));
                if (auto colon = one.find(": "); colon != std::string::npos)
                    r.headers.emplace_back(one.substr(0, colon), one.substr(colon + 2));
                if (!end) break;
                line = end + 1;
            }
            if (*error)
                finish(r, error, 0, false);
            else if (std::strlen(text) > kMaxBodyBytes)
                finish(r, "Response too large", status, false);
            else if (status >= 300)
                finish(r, "HTTP " + std::to_string(status) + (*reason ? std::string(" ") + reason : ""), status, false);
            else
                finish(r, text, status, true);
        }
        if (p->client) p->client->forget(p);
        delete p;
    }

private:
    // Fails the request now and tells the page to stop it; the page still answers, later.
    static void abandon(Pending& p, const char* why) {
        if (p.result && !p.result->done) finish(*p.result, why, 0, false);
        p.result.reset();
        svFetchAbort(&p);
    }
    // Lets go of the requests that are over; the page frees each one when it answers.
    void prune() {
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [](Pending* p) {
                                          if (p->result) return false;
                                          p->client = nullptr;
                                          return true;
                                      }),
                       pending_.end());
    }
    void forget(Pending* p) { pending_.erase(std::remove(pending_.begin(), pending_.end(), p), pending_.end()); }

    static void appendEscaped(const std::string& s, std::string& out) {
        static const char* hexDigits = "0123456789ABCDEF";
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
                out += char(c);
            else
                out += {'%', hexDigits[c >> 4], hexDigits[c & 15]};
        }
    }

    std::vector<Pending*> pending_;
    std::string body_;
};

}  // namespace

std::string refusalOf(const std::string& url) {
    static const std::string kRule = "Refused: the address must start with https:// (or http:// on this computer)";
    char* parts = svUrlParts(url.c_str());
    if (!parts) return "Not a web address: " + url;
    std::string text = parts;
    std::free(parts);
    for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t space = text.find(' ');
    const std::string scheme = text.substr(0, space), host = text.substr(space + 1);
    if (host.empty()) return "Not a web address: " + url;
    if (scheme == "https:") return {};
    if (scheme != "http:") return kRule;
    if (host == "localhost" || host == "[::1]" || loopbackV4(host)) return {};
    return kRule;
}

std::unique_ptr<HttpClient> makePlatformHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace sv

extern "C" EMSCRIPTEN_KEEPALIVE void sv_fetch_done(sv::Pending* p, long status, const char* reason, const char* text,
                                                   const char* error, const char* headers) {
    sv::FetchHttpClient::answered(p, status, reason, text, error, headers);
}
