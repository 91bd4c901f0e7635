#pragma once
// The backup server as the tests and the benchmarks run it: its real program
// started as a child process on a free loopback port (port 0: it prints the
// one it got), stopped with SIGTERM or killed with SIGKILL; and a throw-away
// PostgreSQL cluster made with initdb and pg_ctl in a temporary folder, run as
// an unprivileged user when the tests run as root (PostgreSQL refuses root).
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loopback.h"

namespace testsrv {

// Runs argv (as `uid` when it is not -1), its output to `log`; the exit status, or -1.
inline int run(const std::vector<std::string>& argv, const std::string& log, uid_t uid = uid_t(-1),
               gid_t gid = gid_t(-1)) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        if (uid != uid_t(-1)) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
            // PostgreSQL's programs look up their working folder, which root's may hide from this user.
            if (::chdir("/") != 0) ::_exit(126);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A port on 127.0.0.1 that nothing listened on a moment ago.
inline int freePort() { return freeLoopbackPort(); }

// Whether the suite must have PostgreSQL (in CI) rather than skip without it.
inline bool postgresRequired() {
    const char* ci = std::getenv("CI");
    const char* req = std::getenv("SV_REQUIRE_POSTGRES");
    return (ci && *ci && std::string(ci) != "0" && std::string(ci) != "false") || (req && std::string(req) == "1");
}

// The newest PostgreSQL's programs folder ("" when none is installed).
inline std::string postgresBin() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(e.path() / "bin" / "initdb")) found.push_back((e.path() / "bin").string());
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(std::filesystem::path(a).parent_path().filename().c_str()) <
               std::atoi(std::filesystem::path(b).parent_path().filename().c_str());
    });
    return found.empty() ? std::string() : found.back();
}

// A PostgreSQL cluster of its own, gone with the object.
class PostgresCluster {
public:
    PostgresCluster() {
        bin_ = postgresBin();
        if (bin_.empty()) {
            error_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
            return;
        }
        char tmpl[] = "/tmp/sv-postgres-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            error_ = "no temporary folder";
            return;
        }
        dir_ = tmpl;
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) pw = ::getpwnam("nobody");
            if (!pw) {
                error_ = "running as root and no unprivileged user to run PostgreSQL as";
                return;
            }
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
            if (::chown(dir_.c_str(), uid_, gid_) != 0) {
                error_ = "cannot hand the folder to the PostgreSQL user";
                return;
            }
        }
        port_ = freePort();
        std::string log = dir_ + "/postgres.log";
        if (run({bin_ + "/initdb", "-D", dir_ + "/data", "-A", "trust", "-U", "postgres", "-E", "UTF8", "--no-locale",
                 "--no-sync"},
                log, uid_, gid_) != 0) {
            error_ = "initdb failed (see " + log + ")";
            return;
        }
        std::string opts = "-p " + std::to_string(port_) + " -k " + dir_ +
                           " -c listen_addresses=127.0.0.1 -c max_connections=200 -c shared_buffers=32MB";
        if (run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log", "-w", "-t", "30", "-o", opts,
                 "start"},
                log, uid_, gid_) != 0) {
            error_ = "pg_ctl start failed (see " + log + ")";
            return;
        }
        started_ = true;
    }
    ~PostgresCluster() {
        if (started_)
            run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"}, dir_ + "/postgres.log", uid_,
                gid_);
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool ok() const { return started_; }
    const std::string& error() const { return error_; }
    // Stops (SIGSTOP) or resumes (SIGCONT) the whole cluster: the postmaster and every backend, as a hung host would.
    void freeze(bool frozen) {
        std::ifstream in(dir_ + "/data/postmaster.pid");
        pid_t master = 0;
        in >> master;
        if (master <= 0) return;
        std::vector<pid_t> all{master};
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
            std::ifstream stat(e.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            char state;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == master) all.push_back(std::atoi(e.path().filename().c_str()));
        }
        for (pid_t p : all) ::kill(p, frozen ? SIGSTOP : SIGCONT);
    }
    std::string conninfo() const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=postgres";
    }

private:
    std::string bin_, dir_, error_;
    uid_t uid_ = uid_t(-1);
    gid_t gid_ = gid_t(-1);
    int port_ = 0;
    bool started_ = false;
};

// The backup server program, running until stopped.
class ServerProcess {
public:
    // Starts the program with these options (a "--listen 127.0.0.1:0" and an
    // empty configuration file are added unless given) and waits until it
    // listens; ok() tells whether it does. Its output and errors are read alike.
#ifdef SV_BACKUP_SERVER_BINARY
    explicit ServerProcess(std::vector<std::string> options, const std::string& binary = SV_BACKUP_SERVER_BINARY) {
#else
    ServerProcess(std::vector<std::string> options, const std::string& binary) {
#endif
        if (std::find(options.begin(), options.end(), "--listen") == options.end()) {
            options.push_back("--listen");
            options.push_back("127.0.0.1:0");
        }
        // This machine's own configuration file plays no part in a test.
        if (std::find(options.begin(), options.end(), "--config") == options.end()) {
            options.push_back("--config");
            options.push_back("/dev/null");
        }
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            std::vector<char*> args{const_cast<char*>(binary.c_str())};
            for (auto& o : options) args.push_back(const_cast<char*>(o.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        const std::string mark = "listening on http://127.0.0.1:";
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until &&
               output_.find('\n', output_.find(mark)) == std::string::npos) {
            if (readSome(200) < 0) break;  // the program ended
        }
        if (auto at = output_.find(mark); at != std::string::npos)
            port_ = std::atoi(output_.c_str() + at + mark.size());
    }
    ~ServerProcess() {
        if (pid_ > 0) stop();
        if (out_ >= 0) ::close(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // What it printed so far.
    const std::string& output() {
        while (readSome(0) > 0) {
        }
        return output_;
    }

    // SIGTERM, then the exit status once it is gone (-1 when it died of a signal).
    int stop() { return end(SIGTERM); }
    // SIGKILL: gone at once, as in a crash or a power cut of the process.
    void kill() { end(SIGKILL); }

private:
    // 1: read something; 0: nothing yet; -1: the program closed its output.
    int readSome(int timeoutMs) {
        if (out_ < 0) return -1;
        pollfd p{out_, POLLIN, 0};
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready == 0) return 0;
        if (ready < 0) return -1;
        char buf[1024];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) return -1;
        output_.append(buf, size_t(n));
        return 1;
    }
    int end(int sig) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, sig);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (readSome(0) > 0) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    std::string output_;
};

}  // namespace testsrv
