/*
 * Reads a file into memory under a size limit and parses JSON under a depth limit, giving a reason
 * for each refusal. The type and size checks use the descriptor that is already open, so they
 * describe the same file that is then read, even if the path is replaced meanwhile. Nesting is
 * measured on the raw text before the parser builds a value from it.
 */
#include "platform/store/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace sv {

namespace {
// Closes a descriptor when the read is done, whichever way it ends.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

std::string kindOfFile(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
    // O_NONBLOCK: opening a named pipe with no writer must not hang the game.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    // Missing leaves why untouched, so a caller that reports it needs words of its own.
    if (f.fd < 0) {
        // ENOTDIR: a part of the path is a plain file, so there is no file here either.
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        why = std::string("cannot open: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        why = std::string("cannot stat: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return FileRead::Refused;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "file too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
        return FileRead::Refused;
    }
    // The size from fstat only reserves memory; the loop reads to the end of the file. A refusal
    // inside it leaves partial text in out, which is complete only on Ok.
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            // A signal came before any byte was read, so trying again loses nothing.
            if (errno == EINTR) continue;
            why = std::string("cannot read: ") + std::strerror(errno);
            return FileRead::Refused;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {  // grew while being read
            why = "file too large (more than " + std::to_string(maxBytes) + " bytes)";
            return FileRead::Refused;
        }
    }
    return FileRead::Ok;
}

// One pass without recursion, so deep input costs no stack. For {"a":[1,"[["]} the result is 2, as
// the quoted brackets do not count.
int jsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inText = false, escaped = false;
    for (char c : text) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers stop at zero; otherwise "]][[" would count as 0 levels instead of 2.
            --depth;
        }
    }
    return deepest;
}

bool parseJsonText(const std::string& text, int maxDepth, nlohmann::json& out, std::string& why) {
    // Checked before parsing: the values are walked recursively later (copied, compared, printed).
    if (int d = jsonNestingDepth(text); d > maxDepth) {
        why = "nested " + std::to_string(d) + " levels deep (at most " + std::to_string(maxDepth) + ")";
        return false;
    }
    // With exceptions off, a syntax error comes back as a discarded value, tested next.
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        why = text.empty() ? "empty file" : "not valid JSON";
        return false;
    }
    return true;
}

}  // namespace sv
