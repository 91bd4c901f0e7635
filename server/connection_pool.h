#pragma once
// A fixed set of database connections lent to the request threads one at a
// time. Connections are made up front, so a request never waits for a
// connection to be set up, only for one to be free.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace backup {

template <class Conn>
class ConnectionPool {
public:
    // Takes the connections; `close` ends each one when the pool goes.
    ConnectionPool(std::vector<Conn*> conns, std::function<void(Conn*)> close)
        : free_(conns), all_(std::move(conns)), close_(std::move(close)) {}
    ~ConnectionPool() {
        for (Conn* c : all_) close_(c);
    }
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // A borrowed connection, handed back when it goes out of scope.
    class Lease {
    public:
        Lease(ConnectionPool& p, Conn* c) : pool_(p), conn_(c) {}
        ~Lease() { pool_.giveBack(conn_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Conn* get() const { return conn_; }

    private:
        ConnectionPool& pool_;
        Conn* conn_;
    };

    // Waits for a free connection.
    Lease borrow() {
        std::unique_lock<std::mutex> lock(mutex_);
        freed_.wait(lock, [this] { return !free_.empty(); });
        Conn* c = free_.back();
        free_.pop_back();
        return Lease(*this, c);
    }

    // Waits for a free connection until `deadline`; null when none came free in time.
    template <class TimePoint>
    std::unique_ptr<Lease> borrowUntil(TimePoint deadline) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!freed_.wait_until(lock, deadline, [this] { return !free_.empty(); })) return nullptr;
        Conn* c = free_.back();
        free_.pop_back();
        return std::make_unique<Lease>(*this, c);
    }

private:
    void giveBack(Conn* c) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(c);
        }
        freed_.notify_one();
    }
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Conn*> free_;
    std::vector<Conn*> all_;
    std::function<void(Conn*)> close_;
};

}  // namespace backup
