/*
 * Accepts HTTP connections on one poller thread and serves their requests on worker threads.
 * serve() runs the epoll loop: it buffers bytes per connection until assess finds a head, then
 * queues the connection for a worker, which wraps the socket in a GuardedStream and lets
 * cpp-httplib parse and route the request. The worker queues the connection back and wakes the
 * poller through an eventfd; the poller closes it or waits for the next request. While serving,
 * connections are opened, closed and counted on the poller's thread, and the two queues cross
 * threads under one mutex. bindTo must succeed before serve() can do anything.
 */
#include "server/http_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "server/server_log.h"

namespace backup {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `t` (0 when it is past), at most `cap`.
int msUntil(Clock::time_point t, int cap = 1 << 30) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    // Never negative, because poll takes a negative timeout as "wait forever". Fractions are
    // dropped, so 0.4 ms left also gives 0.
    if (left <= 0) return 0;
    return int(left < cap ? left : cap);
}

// The text of a socket address ("127.0.0.1", "::1").
std::string addressText(const sockaddr_storage& a) {
    char buf[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, buf, sizeof buf);
    else if (a.ss_family == AF_INET6) {
        const auto& a6 = reinterpret_cast<const sockaddr_in6&>(a);
        // An IPv4 client on a dual-stack socket shows up as a mapped IPv6 address. Printing its
        // last four bytes gives the same text as a plain IPv4 socket would, so per-address counts
        // and the proxy list match either way.
        if (IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr))
            ::inet_ntop(AF_INET, &a6.sin6_addr.s6_addr[12], buf, sizeof buf);
        else
            ::inet_ntop(AF_INET6, &a6.sin6_addr, buf, sizeof buf);
    }
    return buf;
}

int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return 0;
}

// One connection as cpp-httplib reads and writes it, with the deadlines and the
// head limits of the listener. Reads are buffered; the bytes of a request's
// head are counted as they are handed out, so the head's end (the empty line)
// is seen here and the body's deadline starts there.
class GuardedStream final : public httplib::Stream {
public:
    // `buffered`: bytes already read from the connection; `headDeadline`: when its head must be complete.
    GuardedStream(int fd, const ListenerOptions& o, const std::atomic<long long>& drainBy, std::string buffered,
                  Clock::time_point headDeadline)
        : fd_(fd), opts_(o), drainBy_(drainBy), in_(std::move(buffered)), deadline_(headDeadline) {}

    // Bytes read past the request (the start of the next one).
    std::string leftover() const { return in_.substr(pos_); }
    // Why the last read failed: "" none, else the limit that cut it off.
    const char* cutOff() const { return cutOff_; }
    // The status code of the answer written for the request (0: none yet).
    int status() const { return status_; }
    // Whether that answer said the connection ends.
    bool closing() const { return closing_; }

    // Buffered bytes count as readable: poll sees only the socket and would miss a request already
    // held in in_.
    bool is_readable() const override { return pos_ < in_.size() || waitFor(POLLIN); }
    bool is_writable() const override { return waitFor(POLLOUT); }

    // Hands out buffered bytes first and goes to the socket only when they are used up. Returns 0
    // when the peer closed, -1 on an error, a passed deadline or a head limit; cutOff_ tells the
    // last two from a plain error.
    ssize_t read(char* ptr, size_t size) override {
        while (pos_ == in_.size()) {
            if (!waitFor(POLLIN)) {
                cutOff_ = inHead_ ? "the head's deadline" : "the body's deadline";
                return -1;
            }
            char buf[4096];
            // The socket itself is blocking, so MSG_DONTWAIT is what keeps a false wake-up from
            // poll from holding the worker past the deadline; the loop then waits again with the
            // time that is left.
            ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) return n;
            // Replaces the used-up buffer instead of growing it, so a long body takes no more than
            // 4096 bytes here at a time.
            in_.assign(buf, size_t(n));
            pos_ = 0;
        }
        size_t n = std::min(size, in_.size() - pos_);
        if (inHead_) n = countHead(n);
        if (n == 0) return -1;
        std::memcpy(ptr, in_.data() + pos_, n);
        pos_ += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        // In "HTTP/1.1 200 OK" the code is the three characters at offset 9, hence the minimum of
        // 12. An interim 1xx answer is passed over so that the final one is recorded, and once
        // status_ is set, later writes are not looked at, even if a body happens to start with
        // "HTTP/1.".
        if (status_ == 0 && size >= 12 && std::memcmp(ptr, "HTTP/1.", 7) == 0) {
            int s = std::atoi(std::string(ptr + 9, 3).c_str());
            if (s >= 200) {
                status_ = s;
                // An answer that ends the connection (a refusal before the body was read, say) ends it here too.
                std::string_view head(ptr, size);
                closing_ = head.find("\r\nConnection: close\r\n") != std::string_view::npos;
            }
        }
        size_t off = 0;
        while (off < size) {
            if (!waitFor(POLLOUT)) return -1;
            // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
            // would by default end the whole process. A send may take only part of the data, so
            // the loop goes on from off.
            ssize_t n = ::send(fd_, ptr + off, size - off, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            off += size_t(n);
        }
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            ip = addressText(a);
            port = portOf(a);
        }
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            ip = addressText(a);
            port = portOf(a);
        }
    }
    socket_t socket() const override { return fd_; }

private:
    // How many of the next `n` buffered bytes may be handed out as head; 0 past a limit.
    size_t countHead(size_t n) {
        // Walks the bytes one by one to find where lines end. For "GET / HTTP/1.1\r\nHost:
        // a\r\n\r\n" the first line has length 14 and the second 7; the third has length 0 with
        // headLines_ at 2, which ends the head.
        for (size_t i = 0; i < n; ++i) {
            char c = in_[pos_ + i];
            if (++headBytes_ > opts_.maxHeadBytes) {
                cutOff_ = "the head's size limit";
                return i;
            }
            if (c != '\n') {
                // A carriage return does not count towards the length, so a line ended by "\r\n"
                // and one ended by a bare "\n" are both seen as empty.
                if (c != '\r') ++lineLength_;
                continue;
            }
            if (lineLength_ == 0 && headLines_ > 0) {  // the empty line: the body follows
                inHead_ = false;
                deadline_ = Clock::now() + opts_.bodyDeadline;
                // Stops right after the empty line, so no body byte goes out in the same read and
                // is counted as head.
                return i + 1;
            }
            lineLength_ = 0;
            if (++headLines_ > opts_.maxHeaderLines) {
                cutOff_ = "the header count limit";
                return i;
            }
        }
        return n;
    }

    // Waits until the socket can be read or written, or the deadline (or the drain's) passes.
    bool waitFor(short events) const {
        Clock::time_point until = deadline_;
        long long drain = drainBy_.load();
        if (drain != 0) until = std::min(until, Clock::time_point(Clock::duration(drain)));
        // A write gets at least 200 ms even when the deadline has passed; otherwise a request cut
        // off for a late body could not be sent its error answer.
        if (events == POLLOUT) until = std::max(until, Clock::now() + std::chrono::milliseconds(200));
        for (;;) {
            pollfd p{fd_, events, 0};
            // The time left is worked out anew on each pass, so interrupting signals do not
            // lengthen the wait.
            int r = ::poll(&p, 1, msUntil(until));
            if (r > 0) return true;
            if (r == 0 || errno != EINTR) return false;
        }
    }

    int fd_;
    const ListenerOptions& opts_;
    const std::atomic<long long>& drainBy_;
    std::string in_;  // bytes read and not handed out from pos_ on
    size_t pos_ = 0;
    bool inHead_ = true;
    size_t headBytes_ = 0;
    int headLines_ = 0;
    // Characters in the current line so far, kept across reads because a line may be handed out in
    // pieces.
    size_t lineLength_ = 0;
    Clock::time_point deadline_;
    // Points at string literals only, so nothing has to be freed and it may be read after the
    // request.
    const char* cutOff_ = "";
    int status_ = 0;
    bool closing_ = false;
};

// Socket options of the listening socket: addresses reused after a restart,
// but never a port shared with a second server.
void listenSocketOptions(socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

HttpListener::HttpListener(ListenerOptions opts, ServerLog* log) : opts_(std::move(opts)), log_(log) {
    set_socket_options(listenSocketOptions);
    // Whole seconds, rounded down: 5000 ms gives 5, 1500 ms gives 1. The real idle wait is the
    // deadline set in takeBack, which keeps the milliseconds.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(opts_.keepAlive).count());
    set_keep_alive_max_count(1000000);  // the Keep-Alive header's "max": the listener sets no count
    // Non-blocking, so reading the counter cannot stall the poller. Should this or the epoll
    // descriptor fail to open, it stays negative and serve() returns at once.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
}

// serve() must have returned by now: nothing here waits for the poller or joins a worker. The
// descriptors closed here are those left when serve() never ran or has already emptied conns_.
HttpListener::~HttpListener() {
    stopServing();
    for (auto& [fd, c] : conns_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
}

int HttpListener::bindTo(const std::string& host, int port, std::string* why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res); rc != 0) {
        if (why) *why = std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
        return -1;
    }
    std::string reason = "no address";
    // Takes the first resolved address that can be both bound and listened on. When none can, the
    // reason of the last failure is the one reported.
    for (addrinfo* a = res; a; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            reason = std::strerror(errno);
            continue;
        }
        listenSocketOptions(fd);
        if (a->ai_family == AF_INET6) {
            // Lets an IPv6 wildcard address take IPv4 clients as well; addressText turns their
            // mapped addresses back into IPv4 text.
            int no = 0;
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
        }
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kBacklog) != 0) {
            reason = std::strerror(errno);
            ::close(fd);
            continue;
        }
        sockaddr_storage bound{};
        socklen_t len = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
        ::freeaddrinfo(res);
        listenFd_ = fd;
        // Read back from the socket, since for port 0 the system picks the number.
        return portOf(bound);
    }
    ::freeaddrinfo(res);
    if (why) *why = reason;
    return -1;
}

int HttpListener::openConnections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

bool HttpListener::trusted(const std::string& addr) const {
    // Compares text exactly, so the entries must be spelled as addressText prints addresses.
    for (const std::string& p : opts_.trustedProxies)
        if (p == addr) return true;
    return false;
}

std::string HttpListener::clientAddress(const std::string& peer, const std::string& forwardedFor) const {
    if (!trusted(peer) || forwardedFor.empty()) return peer;
    // The proxy appends the address it saw; earlier entries came from the client and prove nothing.
    std::string rest = forwardedFor;
    // Walks from the right, the end nearest to this server. With "a, b, p" where p is a listed
    // proxy, p is skipped and b returned; a is never looked at. Empty entries are skipped, and
    // when every entry is a listed proxy the peer itself is the answer.
    while (!rest.empty()) {
        auto comma = rest.rfind(',');
        std::string last = comma == std::string::npos ? rest : rest.substr(comma + 1);
        rest = comma == std::string::npos ? std::string() : rest.substr(0, comma);
        size_t b = last.find_first_not_of(' '), e = last.find_last_not_of(' ');
        if (b == std::string::npos) continue;
        last = last.substr(b, e - b + 1);
        if (!trusted(last)) return last;
    }
    return peer;
}

void HttpListener::stopServing() {
    // Only the first call counts, so calling again does not push the drain deadline back. A call
    // before serve() also holds: the loop then closes the listening socket on its first pass and
    // ends.
    if (stopping_.exchange(true)) return;
    drainBy_ = (Clock::now() + opts_.drainDeadline).time_since_epoch().count();
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void HttpListener::serve() {
    if (listenFd_ < 0 || epollFd_ < 0 || wakeFd_ < 0) return;
    ::fcntl(listenFd_, F_SETFL, ::fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listenFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
    ev.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
    // At least one worker runs, even if the options ask for none; otherwise queued requests would
    // never be served.
    for (int i = 0; i < (opts_.threads < 1 ? 1 : opts_.threads); ++i) workers_.emplace_back([this] { work(); });
    serving_ = true;
    bool listening = true;
    epoll_event events[64];
    for (;;) {
        if (stopping_ && listening) {
            ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
            ::close(listenFd_);
            // From here on no event can match the listening socket, and the destructor will not
            // close the number a second time.
            listenFd_ = -1;
            listening = false;
            serving_ = false;
        }
        if (stopping_ && (conns_.empty() || Clock::now().time_since_epoch().count() > drainBy_ + 1000000000LL)) break;
        int n = ::epoll_wait(epollFd_, events, 64, 50);  // deadlines are swept at least every 50 ms
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listenFd_) {
                accept();
            } else if (fd == wakeFd_) {
                // One read clears the counter however many wake-ups were added, which is enough
                // because takeBack empties the whole list.
                uint64_t count = 0;
                [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
                takeBack();
            } else if (auto it = conns_.find(fd); it != conns_.end() && !it->second->withWorker) {
                onReadable(*it->second);  // (an event of a closed connection whose number was reused is harmless)
            }
        }
        sweep();
    }
    serving_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a worker between checking its condition and falling asleep
        // cannot miss it. Workers empty the queue before they leave, so requests already queued
        // are still answered.
        workersStop_ = true;
    }
    ready_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
    // Picks up what the workers handed back after the loop's last look; as the listener is
    // stopping, all of it is closed.
    takeBack();
    while (!conns_.empty()) closeConn(*conns_.begin()->second);
}

void HttpListener::accept() {
    for (;;) {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
        // The listening socket is non-blocking, so the loop takes every waiting connection and
        // ends here when there are no more.
        if (fd < 0) return;
        std::string peer = addressText(a);
        const char* refusal = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (open_ >= opts_.maxConnections) refusal = "the server has too many connections";
        }
        auto known = perAddress_.find(peer);
        // With a limit of 16, the seventeenth connection from one address is refused. Listed
        // proxies are exempt because many clients share their address, but they still count
        // towards the total.
        if (!refusal && !trusted(peer) && known != perAddress_.end() && known->second >= opts_.maxPerAddress)
            refusal = "too many connections from this address";
        if (refusal) {
            refuse(fd, "503 Service Unavailable", std::string("Busy: ") + refusal + "; try again later\n");
            if (log_) log_->warn(std::string("connection from ") + peer + " refused: " + refusal);
            continue;
        }
        ++perAddress_[peer];
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++open_;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // an answer is one small write
        auto c = std::make_unique<Conn>();
        c->fd = fd;
        c->peer = peer;
        c->idle = false;  // a new connection's first request is waited for no longer than a head takes
        c->deadline = Clock::now() + opts_.headDeadline;
        conns_[fd] = std::move(c);
        epoll_event ev{};
        // EPOLLONESHOT switches the socket off after one event until rearm. While a worker reads
        // from the connection, the poller is therefore not woken for the same bytes.
        ev.events = EPOLLIN | EPOLLONESHOT;
        ev.data.fd = fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    }
}

void HttpListener::refuse(int fd, const char* status, const std::string& why) {
    std::string answer = std::string("HTTP/1.1 ") + status +
                         "\r\nConnection: close\r\nContent-Type: text/plain\r\nX-Stormvane-Backup: 1\r\n"
                         "Content-Length: " +
                         std::to_string(why.size()) + "\r\n\r\n" + why;
    // Sent once without waiting, so a client that does not read cannot hold up the poller; the
    // answer may be lost then.
    [[maybe_unused]] ssize_t n = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

HttpListener::Head HttpListener::assess(const Conn& c) const {
    const std::string& in = c.in;
    size_t end = in.find("\r\n\r\n");
    size_t headLen = end == std::string::npos ? in.size() : end + 4;
    int lines = 0;
    for (size_t i = 0; i < headLen; ++i) lines += in[i] == '\n';
    // One more newline than maxHeaderLines is allowed, for the empty line that ends the head: 64
    // lines give 65 newlines. An unfinished head is measured too, so it is refused as soon as it
    // grows too large.
    if (headLen > opts_.maxHeadBytes || lines > opts_.maxHeaderLines + 1) return Head::TooLarge;
    if (end == std::string::npos) return Head::Incomplete;
    // A small body is read here too, so a worker never waits on a slow one; a large one is the worker's to refuse.
    size_t want = 0;
    for (size_t at = in.find("\r\n"); at < end; at = in.find("\r\n", at + 2)) {
        static const char kName[] = "content-length:";
        // Fewer than the 15 characters of the name are left before the head's end, so no later
        // line can match either.
        if (at + 2 + sizeof kName - 1 > end) break;
        if (strncasecmp(in.c_str() + at + 2, kName, sizeof kName - 1) == 0) {
            want = size_t(std::strtoull(in.c_str() + at + 2 + sizeof kName - 1, nullptr, 10));
            break;
        }
    }
    if (want > 4096) want = 0;
    // A head of 200 bytes with a length of 50 is ready at 250 buffered bytes. Bytes beyond that
    // are the next request and do no harm here.
    return in.size() - headLen >= want ? Head::Ready : Head::Incomplete;
}

void HttpListener::onReadable(Conn& c) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            // Only an idle connection gets a new deadline. One in the middle of a head keeps its
            // own, so sending a byte now and then wins no extra time.
            if (c.idle) {
                c.idle = false;
                c.deadline = Clock::now() + opts_.headDeadline;  // from the request's first byte
            }
            c.in.append(buf, size_t(n));
            // Stopping here cannot leave a request stuck: without a head's end this much is too
            // large, and with one the 8192 spare bytes exceed the largest body waited for.
            if (c.in.size() > opts_.maxHeadBytes + 8192) break;
            // A short read means the socket is empty for now; bytes that come later raise a new
            // event after rearm.
            if (size_t(n) < sizeof buf) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        closeConn(c);  // the client closed (or the connection broke)
        return;
    }
    switch (assess(c)) {
        case Head::Ready:
            hand(c);
            return;
        case Head::TooLarge:
            if (log_) log_->debug("connection from " + c.peer + " cut off by the head's limits");
            {
                // The descriptor and the address are copied first because closeConn destroys c.
                // With c.fd at -1 it leaves the socket open, so refuse can still answer on it.
                int fd = c.fd;
                std::string peer = c.peer;
                c.fd = -1;
                closeConn(c);  // counts it out; the socket is closed by refuse
                refuse(fd, "431 Request Header Fields Too Large", "The request's head is too large\n");
                if (log_) log_->access(peer, "-", 431, 0);
            }
            return;
        case Head::Incomplete:
            rearm(c);
            return;
    }
}

void HttpListener::hand(Conn& c) {
    // Set before the connection is queued. From then on the worker uses its buffer, and sweep and
    // the event loop leave it alone until takeBack clears the flag.
    c.withWorker = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(&c);
    }
    ready_.notify_one();
}

void HttpListener::rearm(Conn& c) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    // Bytes that arrived while the socket was switched off are reported at once, as the event is
    // level-triggered.
    ev.data.fd = c.fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
}

void HttpListener::takeBack() {
    std::vector<std::pair<Conn*, bool>> back;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so the mutex is not held below, where closeConn and hand lock it again.
        back.swap(handedBack_);
    }
    for (auto [c, keep] : back) {
        c->withWorker = false;
        if (!keep || stopping_) {
            closeConn(*c);
            continue;
        }
        // Leftover bytes are the start of another request, so the shorter or longer wait is chosen
        // by them: the head's deadline if there are some, the keep-alive time if not.
        c->idle = c->in.empty();
        c->deadline = Clock::now() + (c->idle ? opts_.keepAlive : opts_.headDeadline);
        if (!c->idle && assess(*c) == Head::Ready)
            hand(*c);  // the next request came with the last one
        else
            rearm(*c);
    }
}

void HttpListener::sweep() {
    auto now = Clock::now();
    // Stopping: a head on its way gets a second more, no longer (requests already handed out get the drain deadline).
    long long drain = drainBy_.load();
    Clock::time_point headsBy = Clock::time_point::max();
    // Works back to the moment of stopping: with a drain of 4 s, drainBy_ is stop + 4 s, so heads
    // have until stop + 1 s.
    if (drain != 0) headsBy = Clock::time_point(Clock::duration(drain)) - opts_.drainDeadline + std::chrono::seconds(1);
    // Collected first, because closeConn erases from conns_ and would break the loop over it.
    std::vector<Conn*> over;
    for (auto& [fd, c] : conns_) {
        if (c->withWorker) continue;
        bool late = now >= c->deadline || now >= headsBy;
        if (late || (stopping_ && c->idle)) over.push_back(c.get());
    }
    for (Conn* c : over) {
        if (!c->idle && log_) log_->debug("connection from " + c->peer + " cut off by the head's deadline");
        closeConn(*c);
    }
}

void HttpListener::closeConn(Conn& c) {
    if (c.fd >= 0) {
        ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
        ::shutdown(c.fd, SHUT_RDWR);
        ::close(c.fd);
    }
    auto it = perAddress_.find(c.peer);
    // Dropping addresses at zero keeps the map no larger than the set of open connections.
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --open_;
    }
    // Searched by pointer, not by descriptor, because c.fd may have been set to -1 by then. The
    // erase frees c, so callers must not use it afterwards.
    for (auto i = conns_.begin(); i != conns_.end(); ++i)
        if (i->second.get() == &c) {
            conns_.erase(i);
            return;
        }
}

void HttpListener::work() {
    for (;;) {
        Conn* c = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [&] { return !queue_.empty() || workersStop_; });
            // Woken with an empty queue, so workersStop_ must be set.
            if (queue_.empty()) return;
            c = queue_.front();
            queue_.pop_front();
        }
        bool keep = serveRequest(*c);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // After this the poller may destroy the connection at any moment, so c is not touched
            // again. The wake-up comes after the entry is in the list, so the poller finds it.
            handedBack_.push_back({c, keep});
        }
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

bool HttpListener::serveRequest(Conn& c) {
    // The buffer moves into the stream with the deadline the poller set, so the head's time is not
    // started afresh by the hand-over.
    GuardedStream strm(c.fd, opts_, drainBy_, std::move(c.in), c.deadline);
    c.in.clear();
    auto start = Clock::now();
    bool close = stopping_, closed = false;
    // Logged as they stand when parsing fails before the callback below has run.
    std::string addr = c.peer, method = "-";
    bool ok = process_request(strm, close, closed, [&](httplib::Request& req) {
        req.remote_addr = clientAddress(c.peer, req.get_header_value("X-Forwarded-For"));
        addr = req.remote_addr;
        method = req.method;
        if (req.get_param_value("act") == "restore") method += " restore";
    });
    if (log_ && strm.status() != 0)
        log_->access(addr, method, strm.status(),
                     std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (*strm.cutOff() && log_) log_->debug("connection from " + c.peer + " cut off by " + strm.cutOff());
    // Returned to the connection before it is handed back, or a request sent right behind this one
    // would be lost.
    c.in = strm.leftover();
    return ok && !closed && !close && !strm.closing();
}

}  // namespace backup
