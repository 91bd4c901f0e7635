// The libcurl client against a small local server: form fields arrive intact
// and in order, an error status and a refused connection come back as failures
// with a readable text, and poll() never has to wait.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "fault_server.h"
#include "loopback.h"
#include "platform/net/http.h"

namespace {

// Sent by serve() as the status line and body, so a handler that sets nothing answers 200 OK with
// an empty body.
struct Answer {
    int code = 200;
    std::string reason = "OK";
    std::string body;
};

struct Received {
    // Method, target with any query, and version, without the line ending, as in "POST /backup
    // HTTP/1.1".
    std::string requestLine;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1, enough to answer
// the client's form posts.
class TinyServer {
public:
    using Handler = std::function<Answer(const Received&)>;

    // The thread starts last, in the constructor body: by then the members are initialised and fd_
    // and port_ are set, so run() never sees a half-built server.
    explicit TinyServer(Handler h) : handler_(std::move(h)) {
        fd_ = listenLoopback(port_, 8);
        thread_ = std::thread([this] { run(); });
    }
    ~TinyServer() {
        stop_ = true;
        // The join comes before the close because run() still uses fd_ until it sees stop_;
        // closing first could leave it accepting on a dead or reused descriptor.
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

    // A port on which nothing listens.
    static int closedPort() { return freeLoopbackPort(); }

private:
    void run() {
        while (!stop_) {
            int c = acceptWithin(fd_, 20);
            // A negative result brings the loop back to stop_, so an idle server can still be
            // ended.
            if (c < 0) continue;
            serve(c);
            ::close(c);
        }
    }

    void serve(int c) {
        std::string in;
        char buf[4096];
        size_t headEnd;
        // The head may arrive in pieces, so the blank line is searched for again after each read.
        // The last read may also bring the start of the body.
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            // A connection that ends or fails before the head is complete gets no answer and never
            // reaches the handler.
            if (n <= 0) return;
            in.append(buf, static_cast<size_t>(n));
        }
        Received r;
        size_t lineEnd = in.find("\r\n");
        r.requestLine = in.substr(0, lineEnd);
        // Starts past the request line. The last header's line ending is the first half of the
        // blank line, so pos then becomes headEnd + 2 and the loop stops; find() therefore always
        // has a line ending to return here.
        for (size_t pos = lineEnd + 2; pos < headEnd;) {
            size_t e = in.find("\r\n", pos);
            std::string line = in.substr(pos, e - pos);
            pos = e + 2;
            size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Drops the spaces after the colon, so "Content-Length: 12" is stored as "12"; a value
            // that is empty or only spaces becomes an empty string.
            size_t v = line.find_first_not_of(' ', colon + 1);
            r.headers[name] = v == std::string::npos ? "" : line.substr(v);
        }
        size_t want = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        // Skips the four bytes of the blank line and keeps whatever part of the body came along
        // with the head; the loop below reads only the rest.
        r.body = in.substr(headEnd + 4);
        while (r.body.size() < want) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            r.body.append(buf, static_cast<size_t>(n));
        }
        // Runs on the server's thread, and only once the whole announced body is in, so a handler
        // never sees a cut-off form.
        Answer a = handler_(r);
        std::string out = "HTTP/1.1 " + std::to_string(a.code) + " " + a.reason +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(a.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + a.body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destroying thread sets it while the server's thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Undoes form encoding in a single pass without looking at its own output again: "1%2B1%2520"
// becomes "1+1%20", not "1+1 ". A percent sign with fewer than two characters after it is kept as
// it stands.
std::string formDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+')
            out += ' ';
        else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Together with the loop's own step this moves past all three characters of the
            // escape.
            i += 2;
        } else
            out += s[i];
    }
    return out;
}

// The fields of a form body, in the order they were sent.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    // An empty body gives no fields at all. The bound includes body.size() so that a trailing '&'
    // still yields one last field with an empty name and value.
    while (pos <= body.size() && !body.empty()) {
        size_t amp = body.find('&', pos);
        std::string part = body.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        // Splitting comes before decoding, so a '&' or '=' that was sent encoded stays part of its
        // name or value. Without any '=' the whole part is the name and the value is empty.
        size_t eq = part.find('=');
        out.emplace_back(formDecode(part.substr(0, eq)),
                         eq == std::string::npos ? "" : formDecode(part.substr(eq + 1)));
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return out;
}

// The first field of that name wins; a missing one reads the same as an empty one.
std::string field(const Received& r, const std::string& name) {
    for (const auto& [k, v] : formFields(r.body))
        if (k == name) return v;
    return {};
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(server.port(), 0);
        client = sv::makeCurlHttpClient();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }

    // Polls the way the frame loop does, with short sleeps between frames.
    // With `alone`, no other request may still be in flight afterwards.
    void waitFor(const sv::HttpResult& r, bool alone = true) {
        // A limit of the test's own, so that a request which never completes fails the test
        // instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!r.done && std::chrono::steady_clock::now() < deadline) {
            client->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(r.done) << "request never finished";
        if (alone) {
            EXPECT_EQ(client->inFlight(), 0);
        }
    }

    // Returns a copy taken under the lock, since the server's thread writes this member.
    Received lastRequest() {
        std::lock_guard<std::mutex> lock(mutex);
        return last;
    }

    // The server answers "/status" with the code, reason and body the form asks for.
    std::mutex mutex;
    // Declared before the server, as the mutex is: members are destroyed in reverse order, so the
    // server's thread is joined before the data its handler uses goes away.
    Received last;
    TinyServer server{[this](const Received& r) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            last = r;
        }
        // Matches only the start of the line, so "/status?act=restore" is answered the same way.
        if (r.requestLine.rfind("POST /status", 0) == 0)
            return Answer{std::stoi(field(r, "code")), field(r, "reason"), field(r, "body")};
        return Answer{200, "OK", "stored"};
    }};
    std::unique_ptr<sv::HttpClient> client;
};

TEST_F(HttpClientTest, FormFieldsArriveIntactAndInOrder) {
    // Each entry would be damaged by a different encoding slip: separators inside a name and a
    // value, outer spaces, a literal plus and percent sign, multi-byte text and an empty value.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"id", "4816"},
        {"a&b=c", "x=1&y=2"},
        {"with space", " lead and trail "},
        {"plus", "1+1%20"},
        {"utf8", "Zo\xc3\xab \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac"},
        {"empty", ""},
    };
    auto r = client->postForm(url("/backup"), fields);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->done);  // posting only queues the request
    EXPECT_EQ(client->inFlight(), 1);
    waitFor(*r);
    EXPECT_TRUE(r->ok) << r->text;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->text, "stored");
    Received got = lastRequest();
    EXPECT_EQ(got.requestLine, "POST /backup HTTP/1.1");
    EXPECT_EQ(got.headers["content-type"], "application/x-www-form-urlencoded");
    // Comparing the whole lists also catches a wrong order and a lost or extra field.
    EXPECT_EQ(formFields(got.body), fields) << got.body;
}

TEST_F(HttpClientTest, StatusesAndBodies) {
    const struct {
        int code;
        std::string reason, body;
        bool ok;
        std::string text;
    } cases[] = {
        {200, "OK", "", true, ""},
        {200, "OK", "disabled", true, "disabled"},
        {302, "Found", "moved", false, "HTTP 302 Found"},  // never followed, so nothing was stored
        {404, "Not Found", "nothing here", false, "HTTP 404 Not Found"},
        {500, "Internal Server Error", "boom", false, "HTTP 500 Internal Server Error"},
        {503, "Busy Right Now", "", false, "HTTP 503 Busy Right Now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto r = client->postForm(url("/status?act=restore"),
                                  {{"code", std::to_string(c.code)}, {"reason", c.reason}, {"body", c.body}});
        waitFor(*r);
        EXPECT_EQ(r->ok, c.ok);
        EXPECT_EQ(r->status, c.code);
        // A success hands back the body, while a failure hands back the status line and leaves the
        // body out: 404 gives "HTTP 404 Not Found", not "nothing here".
        EXPECT_EQ(r->text, c.text);
    }
    EXPECT_EQ(lastRequest().requestLine, "POST /status?act=restore HTTP/1.1");
}

TEST_F(HttpClientTest, NetworkFailuresComeBackAsReadableText) {
    // This address passes the client's own rules and fails only on connecting, unlike the ftp one,
    // which refusalOf() turns down. Callers must get the same kind of result either way.
    const std::string refused = "http://127.0.0.1:" + std::to_string(TinyServer::closedPort()) + "/";
    for (const std::string& u : {refused, std::string("not a url at all"), std::string("ftp://127.0.0.1/")}) {
        SCOPED_TRACE(u);
        auto r = client->postForm(u, {{"id", "1"}});
        waitFor(*r);
        EXPECT_FALSE(r->ok);
        EXPECT_FALSE(r->text.empty());
    }
}

TEST_F(HttpClientTest, SeveralRequestsInFlightAtOnce) {
    std::vector<std::shared_ptr<sv::HttpResult>> rs;
    for (int i = 0; i < 3; ++i)
        rs.push_back(
            client->postForm(url("/status"), {{"code", "200"}, {"reason", "OK"}, {"body", std::to_string(i)}}));
    // Nothing has been polled yet, so all three must still be counted.
    EXPECT_EQ(client->inFlight(), 3);
    for (int i = 0; i < 3; ++i) {
        waitFor(*rs[i], /*alone=*/false);  // the others may still be on their way
        // Each body carries its own number, so results swapped between transfers would show up
        // here.
        EXPECT_EQ(rs[i]->text, std::to_string(i));
    }
    EXPECT_EQ(client->inFlight(), 0);
}

// Plain http passes only for this machine, which includes the rest of 127.x.x.x and [::1]. The
// name "127.0.0.1.evil.example" merely begins like a loopback address, so comparing prefixes would
// not be enough.
TEST(HttpClientRules, OnlyHttpsOrLoopbackHttpIsSent) {
    const struct {
        const char* url;
        bool sent;
    } cases[] = {
        {"https://backup.example/", true},
        {"HTTPS://backup.example:8443/x?y=1", true},
        {"http://127.0.0.1:8787/", true},
        {"http://127.8.9.10/", true},
        {"http://localhost:8787/", true},
        {"http://[::1]:8787/", true},
        {"http://backup.example/", false},
        {"http://10.0.0.7:8787/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://[::ffff:10.0.0.1]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sv::refusalOf(c.url).empty(), c.sent) << c.url;
    auto client = sv::makeCurlHttpClient();
    auto r = client->postForm("http://backup.example/", {{"id", "4816"}});
    // Already done without a single poll(), so a caller has to expect a finished result straight
    // from postForm().
    EXPECT_TRUE(r->done) << "refused before anything is sent";
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(client->inFlight(), 0);
}

// Polls until the server has the request (or a second went by).
void pollUntilReceived(sv::HttpClient& c, const FaultServer& fs) {
    // Running out of time here reports no failure; the caller's next check has to show it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fs.requests() == 0 && std::chrono::steady_clock::now() < until) {
        c.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(HttpClientRules, TimeLimitsAndCancelling) {
    FaultServer fs(FaultServer::Mode::Silent);
    auto client = sv::makeCurlHttpClient();
    EXPECT_EQ(client->timeoutMs(), 15000);
    client->setTimeoutMs(300);
    auto start = std::chrono::steady_clock::now();
    auto timed = client->postForm(fs.url(), {{"id", "1"}});
    while (!timed->done) {
        client->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(timed->ok);
    // Leaves out the first letter so that either capitalisation matches.
    EXPECT_NE(timed->text.find("imed out"), std::string::npos) << timed->text;
    // Five seconds is far below the 15000 ms default, so passing shows that the 300 ms limit was
    // the one applied.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    client->setTimeoutMs(0);  // back to the default
    auto cancelled = client->postForm(fs.url(), {{"id", "2"}});
    client->cancel(cancelled);
    // Cancelling completes the result at once; no poll() is needed in between.
    EXPECT_TRUE(cancelled->done);
    EXPECT_EQ(cancelled->text, "Request cancelled");
    EXPECT_EQ(client->inFlight(), 0);

    auto dropped = client->postForm(fs.url(), {{"id", "3"}});
    pollUntilReceived(*client, fs);
    EXPECT_EQ(client->inFlight(), 1);
    // With the test's only reference gone there is no result left to inspect, so the in-flight
    // count after the next poll() is what shows the transfer ended.
    dropped.reset();
    client->poll();
    EXPECT_EQ(client->inFlight(), 0) << "nobody holds the result: the transfer ends";
}

}  // namespace
