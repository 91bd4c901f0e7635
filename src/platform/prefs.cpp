// The preference store on disk: one JSON object mapping each key to a typed
// entry, {"int": n}, {"real": x} or {"text": "..."}.
//
// A write never edits the file in place. The whole state goes to "<file>.tmp",
// which is flushed to the disk and renamed over the file; the folder is then
// flushed so the rename itself survives a power cut. A reader therefore sees
// either the old or the new complete state, never a mix.
#include "platform/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace sv {

namespace {

using nlohmann::json;

// A progress file is a few kilobytes; anything far larger is not ours.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

// Callers build this message before they call close or unlink, since either call may set errno to
// something else.
std::string errnoText(int err) { return std::strerror(err); }

// Finds the folder that holds the file, for syncFolder. "/a/b.json" gives "/a", "/b.json" gives
// "/", and a bare "b.json" gives ".", the current folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Flushes a folder so that renames inside it are on the disk.
bool syncFolder(const std::string& folder, std::string& why) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open folder " + folder + ": " + errnoText(errno);
        return false;
    }
    // EINVAL counts as success: the rename has already been done, and a file system without folder
    // flushing can do no better.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    if (!ok) why = "cannot flush folder " + folder + ": " + errnoText(errno);
    ::close(fd);
    return ok;
}

// Writes the whole string or fails with errno set for the caller's message. One write call may
// take only part of the data, so the pointer and the remaining count move on by what was accepted,
// and a call interrupted by a signal is repeated. Empty data succeeds without a call.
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

// Replaces `path` with `data`: temporary file, flush, rename, flush the folder.
bool replaceFile(const std::string& path, const std::string& data, std::string& why) {
    // The temporary file sits in the same folder as the target, because a rename is a single step
    // only within one file system.
    const std::string tmp = path + ".tmp";
    // O_TRUNC empties a temporary file left behind by an earlier run that stopped before its
    // rename.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + tmp + ": " + errnoText(errno);
        return false;
    }
    if (!writeAll(fd, data)) {
        why = "cannot write " + tmp + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // The data must be on the disk before the rename. In the other order a power cut could leave
    // the final name pointing at a file whose contents were never written.
    if (::fsync(fd) != 0) {
        why = "cannot flush " + tmp + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // A write error may be reported only at close, so it is checked before the old file is
    // replaced. The descriptor is not closed a second time after a failure, as Linux has released
    // it by then.
    if (::close(fd) != 0) {
        why = "cannot close " + tmp + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = "cannot rename " + tmp + " to " + path + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // When only this last step fails, the new file is already in place under its final name, yet
    // the caller is told the save failed and will write again on a later change.
    return syncFolder(folderOf(path), why);
}

// Missing and Unreadable lead load to different ends: a missing file is an ordinary first start,
// while an unreadable one is moved aside and logged.
enum class ReadResult { Ok, Missing, Unreadable };

// Reads the whole file into `out`. `why` is filled only for Unreadable, and `out` may then hold
// part of the file, so callers use it only after Ok.
ReadResult readFile(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a part of the path is a plain file, so there is no file here either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        why = "cannot open: " + errnoText(errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = "cannot stat: " + errnoText(errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    // Checked before any memory is reserved. A file of exactly 16777216 bytes still passes; one
    // byte more is refused.
    if (st.st_size > kMaxFileBytes) {
        why = "file too large (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "cannot read: " + errnoText(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The size is checked again while reading, because the file can grow after fstat reported
        // its length.
        if (out.size() > static_cast<size_t>(kMaxFileBytes)) {
            why = "file too large";
            ::close(fd);
            return ReadResult::Unreadable;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Non-finite reals have no JSON number; they are stored as these words.
json realToJson(float v) {
    // The three words are the ones realFromJson accepts. The sign and payload of a NaN are not
    // kept: it comes back as the plain quiet NaN.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return static_cast<double>(v);  // exact; the double's shortest text reads back to the same float
}

// The inverse of realToJson. A whole number such as 2 is accepted as a real too. Any other word or
// type returns false and leaves `out` as it was.
bool realFromJson(const json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// Accepts an object with exactly one member, whose name gives the type. An unknown type name, a
// value of the wrong JSON type or an integer outside 32 bits returns false, which makes parseState
// refuse the whole file.
bool entryFromJson(const json& j, PrefsStore::Value& out) {
    if (!j.is_object() || j.size() != 1) return false;
    auto it = j.begin();
    const std::string& type = it.key();
    const json& v = it.value();
    if (type == "int") {
        // The unsigned case comes first because is_number_integer is true for unsigned numbers as
        // well, and a huge one would turn negative when read as int64_t. 2147483647 is accepted
        // here and 2147483648 is refused.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            out = static_cast<int32_t>(u);
            return true;
        }
        // Negative numbers arrive here, down to -2147483648. A number written with a fraction,
        // such as 1.0, is neither kind of integer and is refused.
        if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
            out = static_cast<int32_t>(i);
            return true;
        }
        return false;
    }
    if (type == "real") {
        float f = 0;
        if (!realFromJson(v, f)) return false;
        out = f;
        return true;
    }
    if (type == "text") {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
    return false;
}

// The inverse of entryFromJson: the alternative held by the variant picks the member name, so the
// type survives a save and a load.
json entryToJson(const PrefsStore::Value& v) {
    json e = json::object();
    if (auto i = std::get_if<int32_t>(&v)) e["int"] = *i;
    else if (auto f = std::get_if<float>(&v)) e["real"] = realToJson(*f);
    else e["text"] = std::get<std::string>(v);
    return e;
}

// One bad entry rejects the whole state instead of dropping that key, so a damaged file is set
// aside complete. On failure `out` may hold the entries read so far; load therefore parses into a
// local map and moves it over only on success.
bool parseState(const std::string& text, std::map<std::string, PrefsStore::Value>& out, std::string& why) {
    // With exceptions off, a syntax error gives a discarded value, which is tested next.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = text.empty() ? "empty file" : "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    out.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        PrefsStore::Value v;
        if (!entryFromJson(it.value(), v)) {
            why = "bad entry for key \"" + it.key() + "\"";
            return false;
        }
        out.emplace(it.key(), std::move(v));
    }
    return true;
}

// One entry a line, so the file stays readable by a person.
std::string serialise(const std::map<std::string, PrefsStore::Value>& values) {
    // The separator goes in front of each entry, so no comma follows the last one. An empty map
    // gives "{}", and a single int entry a = 1 gives three lines with {"int":1} in the middle one.
    std::string s = "{";
    bool first = true;
    for (const auto& [key, v] : values) {
        s += first ? "\n  " : ",\n  ";
        first = false;
        // dump quotes and escapes the key. It throws on invalid UTF-8, which is why keys and texts
        // pass through validUtf8 before they are stored.
        s += json(key).dump();
        s += ": ";
        s += entryToJson(v).dump();
    }
    s += first ? "}\n" : "\n}\n";
    return s;
}

// JSON texts are UTF-8; invalid sequences become U+FFFD so memory and disk agree.
std::string validUtf8(const std::string& s) {
    // The strict dump serves only as a check: valid text is returned unchanged, and invalid text
    // makes it throw type_error. The text is then dumped with replacement and parsed back, which
    // gives the very string a later load would read.
    try {
        (void)json(s).dump();
        return s;
    } catch (const json::type_error&) {
        return json::parse(json(s).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
    }
}

// Floats are compared by their bits. With == a NaN would differ from itself and be written again
// on each set, and a change from 0.0 to -0.0 would be missed. Values of different types are never
// the same, so int 1 differs from real 1.
bool sameValue(const PrefsStore::Value& a, const PrefsStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Renames without ever replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to, int& err) {
    // The kernel checks and renames in one step. Only EINVAL and ENOSYS, which say the flag or the
    // call is not supported, lead to the fallback below; other errors go back to the caller in
    // `err`.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The file system cannot refuse to replace: check first.
    struct stat st {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as a name
    // in use.
    if (::lstat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

}  // namespace

PrefsStore::PrefsStore(std::string file, Log* log) : file_(std::move(file)), log_(log) {}

void PrefsStore::error(const std::string& line) const {
    if (log_) log_->error(line);
}

// Replaces everything in memory with the file's contents, or with nothing when there is no usable
// file. A missing file also returns false, but leaves setAside_ empty and writing allowed, so the
// next save creates it.
bool PrefsStore::load() {
    setAside_.clear();
    writesBlocked_ = false;
    if (file_.empty()) return true;  // memory only: nothing to read

    std::string text, why;
    ReadResult r = readFile(file_, text, why);
    if (r == ReadResult::Missing) {
        values_.clear();
        return false;
    }
    std::map<std::string, Value> loaded;
    if (r == ReadResult::Ok && parseState(text, loaded, why)) {
        values_ = std::move(loaded);
        return true;
    }

    // Keep the unreadable file for inspection under a name nobody uses yet.
    values_.clear();
    // The name ends in the time in seconds. If it is taken, "-1", "-2" and so on are added, up to
    // "-9999".
    const std::string base = file_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    int err = 0;
    for (int n = 0; n < 10000; ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(file_, candidate, err)) {
            setAside_ = candidate;
            break;
        }
        // Only a taken name is worth another try; any other error would meet the next candidate
        // too.
        if (err != EEXIST) break;
    }
    if (!setAside_.empty()) {
        std::string ignored;
        syncFolder(folderOf(file_), ignored);
        error("Progress file " + file_ + " is unreadable (" + why + "); kept aside as " + setAside_ +
              "; starting from defaults");
    } else {
        // Saving now would rename over the one copy of the unreadable file, so save refuses until
        // a later load clears this flag.
        writesBlocked_ = true;
        error("Progress file " + file_ + " is unreadable (" + why + ") and could not be set aside (" +
              errnoText(err) + "); starting from defaults, progress will not be saved over it");
    }
    return false;
}

// The getters do not convert between types: a key stored as a real reads here as `def`, even
// though hasKey reports it as present.
int32_t PrefsStore::getInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto p = std::get_if<int32_t>(&it->second);
    return p ? *p : def;
}

float PrefsStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto p = std::get_if<float>(&it->second);
    return p ? *p : def;
}

std::string PrefsStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto p = std::get_if<std::string>(&it->second);
    return p ? *p : def;
}

bool PrefsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::setInt(const std::string& key, int32_t v) { set(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { set(key, v); }
// The text is cleaned before it is stored, so sameValue compares it with what a load would return.
void PrefsStore::setString(const std::string& key, const std::string& v) { set(key, validUtf8(v)); }

void PrefsStore::deleteKey(const std::string& key) {
    // Removing an absent key needs no write, unless the last one failed; then the call serves as
    // another attempt to save.
    if (values_.erase(key) == 0 && lastWriteOk_) return;
    changed();
}

void PrefsStore::deleteAll() {
    values_.clear();
    changed();
}

// Turning write-behind on makes changes only mark the store dirty. Turning it off writes out what
// has gathered meanwhile.
void PrefsStore::setWriteBehind(bool on) {
    writeBehind_ = on;
    if (!on) flush();
}

bool PrefsStore::flush() {
    // With nothing pending, the result of the last write is returned. A failed save is not
    // repeated here, because save clears the dirty mark whatever its outcome.
    if (!dirty_) return lastWriteOk_;
    return save();
}

void PrefsStore::changed() {
    if (writeBehind_) dirty_ = true;
    else save();
}

// The common path of the three typed setters: cleans the key, stores the value and then saves or
// marks the store dirty through changed.
void PrefsStore::set(const std::string& rawKey, Value v) {
    const std::string key = validUtf8(rawKey);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Writing the value already on the disk changes nothing.
        if (sameValue(it->second, v) && lastWriteOk_) return;
        it->second = std::move(v);
    } else {
        values_.emplace(key, std::move(v));
    }
    changed();
}

// Stores a group of integers with at most one write: three changed pairs cause one save, where
// three setInt calls could cause three. If no value differs, nothing is written unless the last
// write failed.
void PrefsStore::setInts(const std::vector<std::pair<std::string, int32_t>>& values) {
    bool any = !lastWriteOk_;
    for (const auto& [rawKey, v] : values) {
        const std::string key = validUtf8(rawKey);
        auto it = values_.find(key);
        if (it != values_.end() && sameValue(it->second, Value(v))) continue;
        values_[key] = v;
        any = true;
    }
    if (any) changed();
}

// The one place that writes the file. Memory-only stores count as saved, while a blocked store
// reports failure without another log line, since load has already logged the reason.
bool PrefsStore::save() {
    dirty_ = false;
    if (file_.empty()) {
        lastWriteOk_ = true;
        return true;
    }
    if (writesBlocked_) {
        lastWriteOk_ = false;
        return false;
    }
    std::string why;
    bool ok = false;
    // Attempts are counted, including those that fail.
    ++writes_;
    try {
        ok = replaceFile(file_, serialise(values_), why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!ok) {
        // Only the first of a run of failures is logged; the values stay in memory.
        if (lastWriteOk_) error("Cannot save progress to " + file_ + ": " + why);
    } else if (!lastWriteOk_) {
        if (log_) log_->info("Progress saved to " + file_ + " again");
    }
    lastWriteOk_ = ok;
    return ok;
}

}  // namespace sv
