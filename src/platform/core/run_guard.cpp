#include "platform/core/run_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/data_file.h"

namespace sv {

namespace {
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void onStopSignal(int sig) { receivedSignal = sig; }

// The signals that ask the game to stop (a kill, Ctrl+C, the terminal closing).
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
}  // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::acquire(const std::string& folder, std::string& why) {
    const std::string path = folder + "/stormvane.lock";
    // Never through a link and never waiting on whatever else sits at that name.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        const int err = errno;
        fd = ::open(path.c_str(), O_RDONLY | kFlags);  // a lock file already there locks read-only too
        if (fd < 0 && (errno == ENOENT || errno == EROFS || errno == EACCES)) {
            why = "cannot open " + path + ": " + std::strerror(err);
            return Result::Unavailable;
        }
    }
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            why = path + " is " + kindOfFile(st.st_mode) + ", not a lock file";
        else
            why = "cannot open " + path + ": " + std::strerror(err);
        return Result::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = path + " is " + kindOfFile(st.st_mode) + ", not a lock file";
        return Result::Refused;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        why = "cannot lock " + path + ": " + std::strerror(err);
        return Result::Refused;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Held;
}

StopAwareReader::int_type StopAwareReader::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (receivedSignal) return traits_type::eof();
        // A signal that comes just before poll() is seen at the next slice at the latest.
        struct pollfd p {
            fd_, POLLIN, 0
        };
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return traits_type::eof();
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd_, buf_, sizeof buf_);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return traits_type::eof();
        setg(buf_, buf_, buf_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

void installStopSignals() {
    // No SA_RESTART: a read blocked on a pipe or a terminal returns (EINTR) so the run can end.
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : kStopSignals) ::sigaction(sig, &sa, nullptr);
    // A closed pipe (the log's reader gone) makes a write fail with EPIPE instead of ending the game.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

void defaultStopSignals() {
    for (int sig : kStopSignals) ::signal(sig, SIG_DFL);
}

int stopSignal() { return receivedSignal; }

std::string signalName(int sig) {
    if (sig == SIGTERM) return "SIGTERM";
    if (sig == SIGINT) return "SIGINT";
    if (sig == SIGHUP) return "SIGHUP";
    return "signal " + std::to_string(sig);
}

}  // namespace sv
