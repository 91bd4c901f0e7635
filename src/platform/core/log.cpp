// The debug log. Each line is flushed as it is written, so the log file holds
// everything up to a crash. It is appended to from start to start, so a file
// grown past kKeepBytes is set aside as NAME.old (the one before it dropped)
// when it is opened: the data folder (in a browser, copied with the progress
// after every write) never holds more than two of them.
#include "platform/core/log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sv {

namespace {
constexpr std::uintmax_t kKeepBytes = 256 * 1024;
}

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::openFile(const std::string& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kKeepBytes)
        std::filesystem::rename(path, path + ".old", ec);  // when it cannot be, the log simply goes on
    file_ = std::fopen(path.c_str(), "ae");                // append, close on exec
    if (!file_) error("Cannot open log file " + path + ": " + std::strerror(errno));
}

void Log::info(std::string_view line) { write({}, line); }

void Log::error(std::string_view line) { write("ERROR: ", line); }

void Log::write(std::string_view prefix, std::string_view line) {
    auto put = [&](std::FILE* f) {
        if (!prefix.empty()) std::fwrite(prefix.data(), 1, prefix.size(), f);
        if (!line.empty()) std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fflush(f);
    };
    if (!quiet_) put(stderr);
    if (file_) put(file_);
    if (recording_) {
        std::string& kept = recorded_.emplace_back();
        kept.reserve(prefix.size() + line.size());
        kept.append(prefix).append(line);
    }
}

}  // namespace sv
