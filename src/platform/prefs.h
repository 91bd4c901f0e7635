#pragma once
// The persistent preference store: the player's progress.
//
// Every write goes to disk at once through a temporary file that is flushed and
// renamed over the old one, so a crash at any moment leaves either the old or
// the new complete state. A file that cannot be read is set aside under a new
// name (never overwritten) and the game starts from defaults.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sv {

class Log;

class PrefsStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    // `file` empty: memory only (tests). `log` may be null.
    PrefsStore(std::string file, Log* log);

    // Reads the file; false when it was missing or had to be set aside.
    bool load();

    int32_t getInt(const std::string& key, int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::map<std::string, Value>& all() const { return values_; }
    const std::string& file() const { return file_; }
    // Whether the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Where a corrupt file was set aside by the last load ("" if none).
    const std::string& setAsideFile() const { return setAside_; }

private:
    void set(const std::string& key, Value v);
    bool save();
    void error(const std::string& line) const;
    std::string file_;
    Log* log_;
    std::map<std::string, Value> values_;
    bool lastWriteOk_ = true;
    std::string setAside_;
    // A corrupt file that could not be moved aside is never written over:
    // values then live in memory only until the next successful load.
    bool writesBlocked_ = false;
};

}  // namespace sv
