/*
 * Keeps one window per address: its first event starts it, later ones raise the count, and once
 * its time is over the next event starts from zero. take and exhausted lock the table; windowOf
 * relies on its caller holding that lock.
 */
#include "server/rate_limiter.h"

namespace backup {

RateLimiter::RateLimiter(int perMinute, Clock::duration window) : limit_(perMinute), window_(window) {}

RateLimiter::Window& RateLimiter::windowOf(const std::string& addr, Clock::time_point now) {
    // Sweeping at most once per window length keeps most calls from walking the whole table.
    if (now - lastSweep_ > window_) {
        std::erase_if(windows_, [&](const auto& kv) { return now - kv.second.start >= window_; });
        lastSweep_ = now;
    }
    Window& w = windows_[addr];
    if (w.count == 0 || now - w.start >= window_) w = {now, 0};
    return w;
}

bool RateLimiter::take(const std::string& addr, Clock::time_point now) {
    if (limit_ <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    Window& w = windowOf(addr, now);
    if (w.count >= limit_) return false;
    ++w.count;
    return true;
}

bool RateLimiter::exhausted(const std::string& addr, Clock::time_point now) {
    if (limit_ <= 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // Looks up with find, as windows_[addr] would add an entry for an address merely asked about.
    auto it = windows_.find(addr);
    if (it == windows_.end()) return false;
    return now - it->second.start < window_ && it->second.count >= limit_;
}

}  // namespace backup
