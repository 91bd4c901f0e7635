#include "platform/store/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sv::safefile {

namespace {
// Tries at a fresh temporary name before a write gives up.
constexpr int kTempNameTries = 100;
}  // namespace

std::string errnoText(int err) { return std::strerror(err); }

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flushes a folder so that renames inside it are on the disk; 0 or the error number.
int syncFolderOrError(const std::string& folder, std::string& why) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        why = "cannot open folder " + folder + ": " + errnoText(err);
        return err;
    }
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (err == 0 || err == EINVAL) return 0;  // some file systems cannot sync folders
    why = "cannot flush folder " + folder + ": " + errnoText(err);
    return err;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The temporary files of every writer of `path` begin with this.
std::string tempPrefix(const std::string& path) { return path + ".tmp."; }

// Creates a temporary file no one else has: O_EXCL refuses a name that exists
// (another copy's file, a folder, a planted link), O_NOFOLLOW never writes through a link.
int createTemp(const std::string& path, std::string& tmp, std::string& why, int& err) {
    static std::atomic<unsigned> sequence{0};
    const std::string prefix = tempPrefix(path) + std::to_string(::getpid()) + ".";
    err = 0;
    for (int i = 0; i < kTempNameTries; ++i) {
        tmp = prefix + std::to_string(sequence.fetch_add(1));
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        err = errno;
        if (err != EEXIST) break;
    }
    why = "cannot create " + tmp + ": " + errnoText(err);
    return -1;
}

// Writes, flushes and closes `fd`; on failure removes `tmp`, says why and gives the error number.
int finishTemp(int fd, const std::string& tmp, const std::string& data, std::string& why) {
    const char* failed = nullptr;
    if (!writeAll(fd, data))
        failed = "cannot write ";
    else if (::fsync(fd) != 0)
        failed = "cannot flush ";
    int err = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "cannot close ";
        err = errno;
    }
    if (!failed) return 0;
    why = failed + tmp + ": " + errnoText(err);
    ::unlink(tmp.c_str());
    return err ? err : EIO;
}

// Replaces `path` with `data`: temporary file, flush, rename, flush the folder; 0 or the error number.
int replaceFileOrError(const std::string& path, const std::string& data, std::string& why) {
    std::string tmp;
    int err = 0;
    int fd = createTemp(path, tmp, why, err);
    if (fd < 0) return err ? err : EIO;
    if (int e = finishTemp(fd, tmp, data, why)) return e;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        why = "cannot rename " + tmp + " to " + path + ": " + errnoText(err);
        ::unlink(tmp.c_str());
        return err;
    }
    return syncFolderOrError(folderOf(path), why);
}

// The same two, true when they succeeded.
bool syncFolder(const std::string& folder, std::string& why) { return syncFolderOrError(folder, why) == 0; }
bool replaceFile(const std::string& path, const std::string& data, std::string& why) {
    return replaceFileOrError(path, data, why) == 0;
}

// Writes `data` to a new file at `path`, never replacing or following anything there.
bool writeNewFile(const std::string& path, const std::string& data, int& err) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    std::string why;
    err = finishTemp(fd, path, data, why);
    return err == 0;
}

// Removes the temporary files that writers no longer running left behind
// (killed mid-write). A running process's file is never touched.
void removeStaleTemps(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = baseName(tempPrefix(path));
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* rest = name.c_str() + prefix.size();
        char* end = nullptr;
        long pid = std::strtol(rest, &end, 10);
        if (pid <= 0 || end == rest || *end != '.') continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
        const std::string full = folder + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(full.c_str());
    }
    ::closedir(d);
}

// Renames without ever replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to, int& err) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
#endif
    // The file system cannot refuse to replace: check first.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

}  // namespace sv::safefile
