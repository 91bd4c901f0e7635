#pragma once
// What keeps one run of the game safe from the outside world: the lock that
// lets only one copy of the game use a data folder (two copies would each
// write their own idea of the progress and the last writer would silently win),
// and the stop signals (SIGTERM, SIGINT, SIGHUP) turned into a clean end of
// the frame loop instead of an abrupt death or, as SDL does, an event a
// headless run never reads. A stop signal interrupts a blocking read (it is
// not restarted), and a reader gone from the other end of a pipe (SIGPIPE)
// only makes that write fail: the game goes on.
#include <csignal>
#include <streambuf>
#include <string>

namespace sv {

// An advisory lock on a data folder, held for the object's life. The lock
// lives on the open file "<folder>/stormvane.lock" and ends with the process,
// however it ends, so a killed game never leaves the folder locked.
class FolderLock {
public:
    enum class Result { Held, Busy, Unavailable, Refused };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Takes the lock: Held, Busy (another process holds it), Unavailable (the
    // lock file cannot be made in a read-only folder, which cannot hold any
    // progress either) or Refused (something other than a regular file we can
    // lock sits at its name: a folder, a link, a pipe; or the lock call fails).
    // `why` says why for the last two.
    Result acquire(const std::string& folder, std::string& why);

private:
    int fd_ = -1;
};

// A stream buffer over a descriptor (a script on stdin) whose reads end, as at
// the end of the input, once a stop signal has come: a writer that never
// sends another line cannot keep the game from stopping.
class StopAwareReader : public std::streambuf {
public:
    explicit StopAwareReader(int fd) : fd_(fd) {}

protected:
    // Waits for more input in short slices, looking for a stop signal between them.
    int_type underflow() override;

private:
    int fd_;
    char buf_[4096];
};

// Installs the SIGTERM, SIGINT and SIGHUP handlers and ignores SIGPIPE; call
// before the SDL back ends are made.
void installStopSignals();
// Back to the system's way for those signals: a run that holds nothing to save (a
// refused second copy showing its message) ends at once, the window it waits on too.
void defaultStopSignals();
// The stop signal received so far (0 when none).
int stopSignal();
// The signal's name for the log ("SIGTERM").
std::string signalName(int sig);

}  // namespace sv
