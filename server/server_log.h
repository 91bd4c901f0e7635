#pragma once
// The backup server's log: one line per event on standard output (errors and
// warnings on standard error), each with its UTC time and level. Lines below
// the chosen level are dropped. Error lines are rate-limited, so a failing
// disk answering every request with an error cannot flood the log: past the
// limit in one window they are counted and the count is written once the
// window is over. No line ever carries an access code or a stored value.
#include <chrono>
#include <mutex>
#include <string>

namespace backup {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

class ServerLog {
public:
    using Clock = std::chrono::steady_clock;
    // At most `errorsPerWindow` error lines per `window`.
    explicit ServerLog(LogLevel level = LogLevel::Info, int errorsPerWindow = 10,
                       Clock::duration window = std::chrono::seconds(10));

    void error(const std::string& text);
    void warn(const std::string& text);
    void info(const std::string& text);
    void debug(const std::string& text);
    // The access line of one request: its address, method, status and duration (never its target or body).
    void access(const std::string& addr, const std::string& method, int status, double ms);
    // Whether lines of this level are written.
    bool enabled(LogLevel l) const { return l <= level_; }
    // Error lines left out so far (for tests).
    long suppressed() const;

private:
    void write(LogLevel l, const std::string& text);
    LogLevel level_;
    int errorsPerWindow_;
    Clock::duration window_;
    mutable std::mutex mutex_;
    Clock::time_point windowStart_{};
    int errorsInWindow_ = 0;
    long suppressedInWindow_ = 0;
    long suppressedTotal_ = 0;
};

}  // namespace backup
