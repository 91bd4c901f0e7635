#pragma once
// What keeps one run of the game safe from the outside world: the lock that
// lets only one copy of the game use a data folder (two copies would each
// write their own idea of the progress and the last writer would silently win),
// and the stop signals (SIGTERM, SIGINT) turned into a clean end of the frame
// loop instead of an abrupt death or, as SDL does, an event a headless run
// never reads.
#include <csignal>
#include <string>

namespace sv {

// An advisory lock on a data folder, held for the object's life. The lock
// lives on the open file "<folder>/stormvane.lock" and ends with the process,
// however it ends, so a killed game never leaves the folder locked.
class FolderLock {
public:
    enum class Result { Held, Busy, Unavailable };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Takes the lock: Held, Busy (another process holds it) or Unavailable
    // (the lock file cannot be made, e.g. a read-only folder; `why` says why).
    Result acquire(const std::string& folder, std::string& why);

private:
    int fd_ = -1;
};

// Installs the SIGTERM and SIGINT handlers; call before the SDL back ends are made.
void installStopSignals();
// The stop signal received so far (0 when none).
int stopSignal();
// The signal's name for the log ("SIGTERM").
std::string signalName(int sig);

}  // namespace sv
