#pragma once
// The persistent preference store: the player's progress.
//
// Every write goes to disk through a temporary file of its own that is flushed
// and renamed over the old one, so a crash at any moment leaves either the old
// or the new complete state. In the game the store writes behind: the changes of
// one frame are written together once, at the end of that frame (the end of a
// run changes several keys at once); `flush()` writes at once for a caller that
// must know its change is on the disk before it goes on.
//
// A change stays owed until it is on the disk. A write that fails (a full disk,
// a folder gone read-only) keeps the values in memory and marked, and is tried
// again, at most once a second and further apart while it keeps failing, on a
// helper (`setBackground`) so that a disk that hangs never holds the frame; the
// store names what is wrong (`unsavedReason`) until a write lands. At the end
// of a run `finish` waits a little for one last attempt. Only a regular file is
// ever read, without waiting on it. A file that cannot be read at all is set
// aside under a new name (never overwritten) and the game starts from defaults;
// a file with some bad entries keeps every good key and a copy of it as it was
// is kept aside. A value read as another type than it holds gives the default,
// logged once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sv {

class Log;

class PrefsStore {
public:
    // A stored value keeps its type: a read of another type gives the default.
    using Value = std::variant<int32_t, float, std::string>;

    // `file` empty: memory only (tests). `log` may be null.
    PrefsStore(std::string file, Log* log);

    // Reads the file; false when it was missing, damaged or had to be set aside.
    bool load();
    // A file people edit (the settings): plain values ("key": 5, "key": "text") are read
    // beside the typed form, a whole number reads as a real where one is wanted, and a
    // syntax error keeps the file as it is and every line that reads, naming the bad line;
    // the file is copied aside before the game first writes over it. Set before load().
    void setHandEdited(bool on) { handEdited_ = on; }

    // The value under `key`, or `def` when it is missing or of another type.
    int32_t getInt(const std::string& key, int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    bool hasKey(const std::string& key) const;

    // Store a value and write the file (nothing is written when the value is already stored).
    // Texts that are not valid UTF-8 are repaired first.
    void setInt(const std::string& key, int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    // Stores several integers with one write of the file, so they land together or not at all.
    void setInts(const std::vector<std::pair<std::string, int32_t>>& values);
    // Remove one key, or every key, and write the file.
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writing behind: changes only mark the store until `flush()` (the engine flushes once a frame).
    void setWriteBehind(bool on);
    // Writes the pending changes now, if any; false when they did not reach the disk. After a
    // failed write, a flush only starts the next attempt when it is due (and on the helper, when
    // there is one) and takes in the result of one that ended.
    bool flush();
    // The end of a run: waits up to about `seconds` for an attempt under way and makes one last
    // one; true when everything is on the disk.
    bool finish(double seconds);
    // Whether changes are waiting to reach the disk.
    bool pending() const { return dirty_; }
    // Why the values are not on the disk (No while they are).
    enum class Unsaved { No, DiskFull, ReadOnly, NoAccess, CannotWrite, Damaged };
    Unsaved unsaved() const { return unsaved_; }
    // Runs a job on a helper thread (the engine's); unset: a retry runs inside flush().
    using Background = std::function<void(std::function<void()>)>;
    void setBackground(Background run) { background_ = std::move(run); }
    // A fault in the write step (tests): 0 lets the write go ahead, else it fails with that error number.
    // It may be called on the helper.
    using WriteFault = std::function<int()>;
    void setWriteFault(WriteFault f) { writeFault_ = std::move(f); }
    // Whole-file writes attempted so far (tests and benchmarks count them).
    uint64_t writeCount() const { return writes_; }
    // From now on changes stay in memory: the file keeps what it held (a demo run).
    // Pending changes are written first, so nothing the player did is lost.
    void keepInMemory() {
        flush();
        file_.clear();
        dirty_ = false;
        unsaved_ = Unsaved::No;
    }
    // Back to the file after keepInMemory(): what changed in memory is dropped and the file read again.
    void returnToFile(const std::string& file) {
        file_ = file;
        dirty_ = false;
        unsaved_ = Unsaved::No;
        values_.clear();
        load();
    }

    // Every stored value (for the dump); the file behind the store ("" when memory only).
    const std::map<std::string, Value>& all() const { return values_; }
    const std::string& file() const { return file_; }
    // Whether the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Called after each write that reached the file (the browser then copies it to its own storage).
    void setAfterWrite(std::function<void()> f) { afterWrite_ = std::move(f); }
    // Where a damaged file (or the file before a key changed type) was kept aside ("" if none).
    const std::string& setAsideFile() const { return setAside_; }

private:
    // Stores a value and saves, unless the same value is already safely on disk.
    void set(const std::string& key, Value v);
    // Writes at once, or marks the store for the next flush when writing behind.
    void changed();
    // Writes the whole store through the temporary file; false when it did not reach the disk.
    bool save();
    // After a failed write: starts the next attempt when it is due and none is under way.
    void retry();
    // Takes in the result of an attempt that ended (nothing while it runs).
    void collect();
    // Books a write's outcome: the values of `generation` landed, or the error `err` with `why`.
    void booked(bool ok, int err, const std::string& why, uint64_t generation);
    // A retry under way on the helper; it owns a copy of what it writes.
    struct Attempt;
    // Logs an error line when there is a log.
    void error(const std::string& line) const;
    // Keeps a copy of a file with bad entries aside, then saves the good keys.
    void keepDamagedCopy(const std::string& text, const std::vector<std::string>& dropped);
    // A hand-edited file that is not valid JSON: reads what it can, keeps the file, names the line.
    void keepMistypedFile(const std::string& text);
    // Moves a file that cannot be read at all aside; blocks writes when that fails.
    void setAsideWholeFile(const std::string& why);
    // Keeps the file as loaded aside once before a key of it takes another type.
    void keepOriginalBeforeRetype(const std::string& key);
    // The value under `key` when it has type T; another type is logged once per key.
    template <class T>
    const T* typed(const std::string& key, const char* wanted) const;
    std::string file_;
    Log* log_;
    std::map<std::string, Value> values_;
    bool lastWriteOk_ = true;
    std::string setAside_;
    std::string loadedText_;                    // the file as loaded, until a key changes type
    mutable std::set<std::string> typeWarned_;  // keys already logged as read with another type
    // A corrupt file that could not be moved aside is never written over:
    // values then live in memory only until the next successful load.
    bool writesBlocked_ = false;
    bool writeBehind_ = false;
    bool dirty_ = false;
    bool handEdited_ = false;       // read leniently (see setHandEdited)
    bool keepBeforeWrite_ = false;  // a mistyped file is on disk: copy it aside before writing over it
    uint64_t writes_ = 0;
    std::function<void()> afterWrite_;
    Unsaved unsaved_ = Unsaved::No;
    uint64_t generation_ = 0;                          // counts changes, so a retry knows whether it wrote the latest
    std::chrono::steady_clock::time_point retryAt_{};  // no retry before this
    std::chrono::steady_clock::time_point lastAttempt_{};  // when the last retry started
    double backoff_ = 1;                                   // seconds to the next attempt after this one fails
    std::shared_ptr<Attempt> attempt_;                     // under way on the helper, or null
    Background background_;
    WriteFault writeFault_;
};

// Moves the file `from` to `to` (not there yet): a rename, or across file
// systems a copy written as the stores write (temporary file, flush, rename)
// and then the original removed. False, with why, when it could not be moved.
bool moveFileSafely(const std::string& from, const std::string& to, std::string& why);

// Replaces the file at `path` with `text` as the stores write (temporary file, flush, rename, flush the folder).
bool writeFileSafely(const std::string& path, const std::string& text, std::string& why);

}  // namespace sv
