/*
 * Turns each event into one text line for the C streams, with a single mutex keeping the lines
 * whole and the error counters consistent. The level methods take that mutex and then call write,
 * which does no locking of its own and relies on its caller. Errors skip the level check and go
 * through a counting window instead. Access lines are passed on to info, so they get their level
 * check and lock there.
 */
#include "server/server_log.h"

#include <cstdio>
#include <ctime>

namespace backup {

namespace {

const char* name(LogLevel l) {
    switch (l) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    // Reached only for a value outside the four levels; the line then has an empty level.
    return "";
}

// The current UTC time to the millisecond: "2027-01-04T13:20:00.123Z".
std::string now() {
    auto t = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    // The remainder drops the whole seconds: 5123 ms since the epoch leaves 123.
    int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

}  // namespace

ServerLog::ServerLog(LogLevel level, int errorsPerWindow, Clock::duration window)
    : level_(level), errorsPerWindow_(errorsPerWindow), window_(window) {}

void ServerLog::write(LogLevel l, const std::string& text) {
    std::string line = now() + " " + name(l) + " " + text + "\n";
    std::FILE* to = l <= LogLevel::Warn ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), to);
    // Flushed per line, so a line does not sit in the stream's buffer when output goes to a pipe
    // or file.
    std::fflush(to);
}

void ServerLog::error(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto t = Clock::now();
    // With a limit of 10, 25 errors in one window give 10 lines and a count of 15. The first error
    // after the window writes that count, then itself; no timer does it.
    if (t - windowStart_ >= window_) {
        // Calls write directly, since the mutex is already held and cannot be locked twice by one
        // thread.
        if (suppressedInWindow_ > 0)
            write(LogLevel::Error,
                  std::to_string(suppressedInWindow_) + " more error lines left out in the last window");
        windowStart_ = t;
        errorsInWindow_ = 0;
        suppressedInWindow_ = 0;
    }
    if (errorsInWindow_ >= errorsPerWindow_) {
        ++suppressedInWindow_;
        ++suppressedTotal_;
        return;
    }
    ++errorsInWindow_;
    write(LogLevel::Error, text);
}

void ServerLog::warn(const std::string& text) {
    if (!enabled(LogLevel::Warn)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    write(LogLevel::Warn, text);
}

void ServerLog::info(const std::string& text) {
    if (!enabled(LogLevel::Info)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    write(LogLevel::Info, text);
}

void ServerLog::debug(const std::string& text) {
    if (!enabled(LogLevel::Debug)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    write(LogLevel::Debug, text);
}

void ServerLog::access(const std::string& addr, const std::string& method, int status, double ms) {
    if (!enabled(LogLevel::Info)) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, " %d %.1fms", status, ms);
    // The mutex must not be held here, because info locks it.
    info(addr + " " + method + buf);
}

long ServerLog::suppressed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return suppressedTotal_;
}

}  // namespace backup
