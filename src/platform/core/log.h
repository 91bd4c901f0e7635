#pragma once
// The debug log: plain lines on stderr and in a log file (a regular file only).
// Errors are marked "ERROR: ". While automation records events, every line is
// also kept for the next state dump.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class Log {
public:
    Log() = default;
    // Closes the log file.
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    // Opens (appends to) the log file, a long one set aside first; stderr is always written.
    void openFile(const std::string& path);
    // Quiet: nothing on stderr (the file is still written).
    void setQuiet(bool q) { quiet_ = q; }
    // Writes a line, flushed at once; error() marks it "ERROR: ".
    void info(std::string_view line);
    void error(std::string_view line);
    // Lines kept for the dump when recording is on.
    void setRecording(bool on) { recording_ = on; }
    std::vector<std::string>& recorded() { return recorded_; }

private:
    // Writes prefix + line to stderr, the file and the recording.
    void write(std::string_view prefix, std::string_view line);
    std::FILE* file_ = nullptr;
    bool quiet_ = false;
    bool stderrGone_ = false;  // a write to stderr failed (a closed pipe): it is not written again
    bool recording_ = false;
    std::vector<std::string> recorded_;
};

}  // namespace sv
