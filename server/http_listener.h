#pragma once
// The backup server's connections: cpp-httplib parses each request and runs
// the routes, but the listening socket, the connections and their limits are
// ours, because a public server must stand up to slow and greedy clients.
// One poller thread (epoll) accepts connections and reads each request's head
// (and its small body); only a request that has fully arrived is handed to a
// worker thread, and a kept-alive connection goes back to the poller between
// requests. So slow clients and idle connections hold no thread, and more
// connections than threads never queue behind keep-alive. Besides:
// - a request's whole head must arrive within a deadline (5 s) from its first
//   byte, its body within another; heads are capped in lines and bytes, so a
//   client dripping header lines or sending a million of them is cut off with
//   bounded memory;
// - open connections are capped in all and per client address;
// - the socket is bound without SO_REUSEPORT: a second server on a taken port
//   fails to start instead of sharing it;
// - behind a proxy named trusted, the client's address is read from
//   X-Forwarded-For, so per-address limits stay per player;
// - stopping lets the requests in progress finish, within a deadline, even
//   with slow clients connected.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace backup {

class ServerLog;

struct ListenerOptions {
    int threads = 64;                               // connections served at once
    int maxConnections = 1024;                      // open connections in all
    int maxPerAddress = 16;                         // open connections from one address (not a trusted proxy)
    std::vector<std::string> trustedProxies;        // peers whose X-Forwarded-For names the client
    std::chrono::milliseconds headDeadline{5000};   // a request's line and headers, from its first byte
    std::chrono::milliseconds bodyDeadline{5000};   // its body, from the end of the head
    std::chrono::milliseconds keepAlive{5000};      // an idle kept-alive connection is closed after this
    std::chrono::milliseconds drainDeadline{4000};  // stopping: the longest requests in progress may take
    int maxHeaderLines = 64;                        // request line included
    size_t maxHeadBytes = 16 * 1024;
};

class HttpListener : public httplib::Server {
public:
    static constexpr int kBacklog = 1024;

    explicit HttpListener(ListenerOptions opts = {}, ServerLog* log = nullptr);
    ~HttpListener() override;
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds to host:port (port 0: any free port); the port, or -1 with the reason in `why`.
    int bindTo(const std::string& host, int port, std::string* why = nullptr);
    // Serves connections until stopServing(), then lets the requests in progress finish.
    void serve();
    // Stops accepting and closes idle connections; safe from any thread, before or during serve().
    void stopServing();
    // Whether serve() is accepting connections.
    bool serving() const { return serving_; }
    // Open connections right now.
    int openConnections() const;

    // The client's address for a request from `peer`: the peer itself, or for a
    // trusted proxy the last address in X-Forwarded-For that is not a trusted proxy.
    std::string clientAddress(const std::string& peer, const std::string& forwardedFor) const;

private:
    // One open connection. The poller owns it while it waits for a request's
    // head; a worker has it while it serves that request.
    struct Conn {
        int fd = -1;
        std::string peer;
        std::string in;                                  // bytes read and not yet parsed
        std::chrono::steady_clock::time_point deadline;  // of the head being read, or of the idle wait
        bool idle = true;                                // between requests
        bool withWorker = false;
    };
    enum class Head { Incomplete, Ready, TooLarge };

    // The poller: accepts, reads heads, hands ready requests out, closes what overstays.
    void accept();
    void onReadable(Conn& c);
    void takeBack();
    void sweep();
    // Whether the connection's buffered bytes hold a whole head (and its small body).
    Head assess(const Conn& c) const;
    void hand(Conn& c);
    void rearm(Conn& c);
    void closeConn(Conn& c);
    // Answers with a short error and closes, from the poller (no worker is spent on it).
    void refuse(int fd, const char* status, const std::string& why);

    // A worker: serves the requests it is handed.
    void work();
    // Serves one request; whether the connection stays open.
    bool serveRequest(Conn& c);
    bool trusted(const std::string& addr) const;

    ListenerOptions opts_;
    ServerLog* log_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;  // a worker handed a connection back, or the listener is stopping
    std::atomic<bool> serving_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<long long> drainBy_{0};  // steady-clock ticks: the end of the drain deadline (0: not draining)

    std::unordered_map<int, std::unique_ptr<Conn>> conns_;  // the poller's
    std::unordered_map<std::string, int> perAddress_;       // the poller's

    mutable std::mutex mutex_;  // what follows
    std::condition_variable ready_;
    std::deque<Conn*> queue_;                         // requests waiting for a worker
    std::vector<std::pair<Conn*, bool>> handedBack_;  // served: keep the connection?
    bool workersStop_ = false;
    int open_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace backup
