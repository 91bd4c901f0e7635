#pragma once
// A misbehaving web server on a free loopback port, for the client's failure
// paths: it answers every request with fixed bytes, or reads the request and
// never answers, or drips its answer a byte at a time. One thread serves the
// connections in turn; silent connections stay open until the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback.h"

class FaultServer {
public:
    enum class Mode { Answer, Silent, Drip };

    // `raw` is the whole answer (status line, headers, body) for Answer and Drip.
    explicit FaultServer(Mode mode, std::string raw = {}) : mode_(mode), raw_(std::move(raw)) {
        fd_ = listenLoopback(port_, 16);
        thread_ = std::thread([this] { run(); });
    }
    ~FaultServer() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Requests read so far (whole head and body).
    int requests() const { return requests_; }
    // The last request's body.
    std::string lastBody() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastBody_;
    }

    // An answer with this status line and body, with the backup server's mark unless `marked` is false.
    static std::string answer(const std::string& status, const std::string& body,
                              const std::string& type = "text/plain", bool marked = true) {
        return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + (marked ? "\r\nX-Stormvane-Backup: 1" : "") +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void run() {
        while (!stop_) {
            int c = acceptWithin(fd_, 20);
            if (c < 0) continue;
            if (!readRequest(c)) {
                ::close(c);
                continue;
            }
            if (mode_ == Mode::Silent) {
                held_.push_back(c);
                continue;
            }
            if (mode_ == Mode::Answer) {
                sendAll(c, raw_);
            } else {
                for (size_t i = 0; i < raw_.size() && !stop_; ++i) {
                    if (::send(c, &raw_[i], 1, MSG_NOSIGNAL) != 1) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
            ::close(c);
        }
    }

    void sendAll(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size() && !stop_) {
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) break;
            off += size_t(n);
        }
    }

    // Reads one request: the head, then as much body as its Content-Length says.
    bool readRequest(int c) {
        std::string in;
        char buf[4096];
        size_t head;
        auto readMore = [&]() {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return false;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, size_t(n));
            return true;
        };
        while ((head = in.find("\r\n\r\n")) == std::string::npos)
            if (!readMore()) return false;
        size_t want = 0;
        std::string lower = in.substr(0, head);
        for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (auto at = lower.find("content-length:"); at != std::string::npos) want = std::stoul(lower.substr(at + 15));
        while (in.size() < head + 4 + want)
            if (!readMore()) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lastBody_ = in.substr(head + 4);
        }
        ++requests_;
        return true;
    }

    Mode mode_;
    std::string raw_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string lastBody_;
    std::vector<int> held_;
    std::thread thread_;
};
