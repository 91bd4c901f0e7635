// The debug log. Each line is flushed as it is written, so the log file holds
// everything up to a crash. It is appended to from start to start, so a file
// grown past kKeepBytes is set aside as NAME.old (the one before it dropped)
// when it is opened: the data folder (in a browser, copied with the progress
// after every write) never holds more than two of them.
//
// Only a regular file is a log file: a named pipe, a folder, a device or a
// link at its name is refused with one line (never waited on, never written
// through), and the lines go on to stderr alone. A stderr whose reader went
// away (a closed pipe) is dropped quietly; the file goes on.
#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/store/data_file.h"

namespace sv {

namespace {
constexpr std::uintmax_t kKeepBytes = 256 * 1024;

// The local time to the millisecond, "2027-01-04 13:55:02.123 ", into `out` (at least 32 bytes); its length.
size_t timeStamp(char* out, size_t size) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    size_t n = std::strftime(out, size, "%Y-%m-%d %H:%M:%S", &local);
    const int more = std::snprintf(out + n, size - n, ".%03d ", int(now.tv_nsec / 1000000));
    return more > 0 ? n + size_t(more) : n;
}
}  // namespace

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::openFile(const std::string& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    struct stat st {};
    const bool there = ::lstat(path.c_str(), &st) == 0;
    if (there && !S_ISREG(st.st_mode)) {
        error("Log file " + path + " is " + kindOfFile(st.st_mode) + ", not a file; the log goes to stderr only");
        return;
    }
    if (there && static_cast<std::uintmax_t>(st.st_size) > kKeepBytes)
        std::rename(path.c_str(), (path + ".old").c_str());  // when it cannot be, the log simply goes on
    // Append, never through a link, never waiting on a pipe put there after the check.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error("Cannot open log file " + path + ": " + std::strerror(errno));
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error("Log file " + path + " is " + kindOfFile(st.st_mode) + ", not a file; the log goes to stderr only");
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        error("Cannot open log file " + path + ": " + std::strerror(errno));
    }
}

void Log::info(std::string_view line) { write({}, line); }

void Log::error(std::string_view line) { write("ERROR: ", line); }

void Log::write(std::string_view prefix, std::string_view line) {
    auto put = [&](std::FILE* f, bool stamped) {
        if (stamped) {
            char stamp[48];
            std::fwrite(stamp, 1, timeStamp(stamp, sizeof stamp), f);
        }
        if (!prefix.empty()) std::fwrite(prefix.data(), 1, prefix.size(), f);
        if (!line.empty()) std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fflush(f);
    };
    if (!quiet_ && !stderrGone_) {
        put(stderr, false);
        // Its reader went away (EPIPE): the log file keeps every line, stderr is left alone.
        if (std::ferror(stderr)) stderrGone_ = true;
    }
    if (file_) put(file_, true);  // the file's lines say when
    if (recording_) {
        std::string& kept = recorded_.emplace_back();
        kept.reserve(prefix.size() + line.size());
        kept.append(prefix).append(line);
    }
}

}  // namespace sv
