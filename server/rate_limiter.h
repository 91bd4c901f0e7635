#pragma once
// Counts events per client address in one-minute windows, so one address can
// neither flood the server nor try access codes one after another. The table
// forgets addresses whose window is over, so it stays as small as the number
// of addresses seen in the last minute.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backup {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // At most `perMinute` events per address and minute; 0 means no limit.
    explicit RateLimiter(int perMinute, Clock::duration window = std::chrono::minutes(1));
    // Counts one event; false when the address is over its limit (the event is then not counted).
    bool take(const std::string& addr, Clock::time_point now = Clock::now());
    // Whether the address has used up its limit, without counting anything.
    bool exhausted(const std::string& addr, Clock::time_point now = Clock::now());

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    // The address's window, started anew when the old one is over; drops stale windows now and then.
    Window& windowOf(const std::string& addr, Clock::time_point now);
    int limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    Clock::time_point lastSweep_{};
};

}  // namespace backup
