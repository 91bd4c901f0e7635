// The preference store on disk: one JSON object mapping each key to a typed
// entry, {"int": n}, {"real": x} or {"text": "..."}.
//
// A write never edits the file in place. The whole state goes to a temporary
// file of a name no other writer uses ("<file>.tmp.<process>.<n>", created
// exclusively and never through a link), which is flushed to the disk and
// renamed over the file; the folder is then flushed so the rename itself
// survives a power cut. A reader therefore sees either the old or the new
// complete state, never a mix, even with two writers on one folder.
//
// Damage is handled per key: an entry that cannot be read drops that key only,
// the file as it was is kept aside once, and every good key stays. A file
// people edit (the settings) also takes plain values, and a slip in its JSON
// costs only the lines that do not read.
#include "platform/store/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/data_file.h"
#include "platform/store/safe_file.h"

namespace sv {

namespace {

using nlohmann::json;
using namespace safefile;

// What a write's error number means to the player ("Progress cannot be saved: the disk is full").
PrefsStore::Unsaved unsavedKind(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return PrefsStore::Unsaved::DiskFull;
        case EROFS:
            return PrefsStore::Unsaved::ReadOnly;
        case EACCES:
        case EPERM:
            return PrefsStore::Unsaved::NoAccess;
        default:
            return PrefsStore::Unsaved::CannotWrite;
    }
}

// The first retry a second after a failure, then twice as far each time, at most this far apart.
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = 8;

// A progress file is a few kilobytes; anything far larger is not ours.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
// Non-finite reals have no JSON number; they are stored as these words.
json realToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return static_cast<double>(v);  // exact; the double's shortest text reads back to the same float
}

bool realFromJson(const json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

bool entryFromJson(const json& j, PrefsStore::Value& out) {
    if (!j.is_object() || j.size() != 1) return false;
    auto it = j.begin();
    const std::string& type = it.key();
    const json& v = it.value();
    if (type == "int") {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            out = static_cast<int32_t>(u);
            return true;
        }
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

json entryToJson(const PrefsStore::Value& v) {
    json e = json::object();
    if (auto i = std::get_if<int32_t>(&v))
        e["int"] = *i;
    else if (auto f = std::get_if<float>(&v))
        e["real"] = realToJson(*f);
    else
        e["text"] = std::get<std::string>(v);
    return e;
}

// A value as a person writes it: a whole number (an integer), another number
// (a real) or a text; true and false read as 1 and 0. The typed form is read too.
bool plainEntryFromJson(const json& j, PrefsStore::Value& out) {
    if (j.is_object()) return entryFromJson(j, out);
    if (j.is_boolean()) {
        out = int32_t(j.get<bool>() ? 1 : 0);
        return true;
    }
    if (j.is_number_integer() || j.is_number_unsigned()) return entryFromJson(json{{"int", j}}, out);
    if (j.is_number_float()) return entryFromJson(json{{"real", j}}, out);
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    return false;
}

// The line (from 1) of a byte position (from 1) in a text.
size_t lineOf(const std::string& text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n')) + 1;
}

// What can still be read from a file that is not valid JSON as a whole: every
// line holding whole "key": value entries (the way the store writes them, and
// the way people edit them). Returns the number of the first line that cannot be read.
size_t salvageLines(const std::string& text, std::map<std::string, PrefsStore::Value>& out,
                    bool (*entry)(const json&, PrefsStore::Value&)) {
    out.clear();
    size_t badLine = 0, lineNo = 0, start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // The object's own braces and a trailing comma are not part of an entry.
        auto trim = [](std::string& l) {
            while (!l.empty() && std::isspace(static_cast<unsigned char>(l.back()))) l.pop_back();
            size_t i = 0;
            while (i < l.size() && std::isspace(static_cast<unsigned char>(l[i]))) ++i;
            l.erase(0, i);
        };
        trim(line);
        if (!line.empty() && line.front() == '{') line.erase(0, 1);
        trim(line);
        if (!line.empty() && line.back() == '}' && line.find(':') == std::string::npos) line.pop_back();
        if (!line.empty() && line.back() == ',') line.pop_back();
        trim(line);
        if (line.empty() || line == "}") continue;
        json doc = json::parse("{" + line + "}", nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded() || !doc.is_object()) {
            if (badLine == 0) badLine = lineNo;
            continue;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            PrefsStore::Value v;
            if (entry(it.value(), v)) out[it.key()] = std::move(v);
        }
    }
    return badLine;
}

// Reads a parsed file's entries; an entry that cannot be read drops its key only.
// False (with `why`) when the text is not a JSON object at all.
bool parseState(const std::string& text, std::map<std::string, PrefsStore::Value>& out,
                std::vector<std::string>& dropped, std::string& why,
                bool (*entry)(const json&, PrefsStore::Value&) = entryFromJson) {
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
    dropped.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        PrefsStore::Value v;
        if (entry(it.value(), v))
            out.emplace(it.key(), std::move(v));
        else
            dropped.push_back(it.key());
    }
    return true;
}

// One entry a line, so the file stays readable by a person.
std::string serialise(const std::map<std::string, PrefsStore::Value>& values) {
    std::string s = "{";
    bool first = true;
    for (const auto& [key, v] : values) {
        s += first ? "\n  " : ",\n  ";
        first = false;
        s += json(key).dump();
        s += ": ";
        s += entryToJson(v).dump();
    }
    s += first ? "}\n" : "\n}\n";
    return s;
}

// JSON texts are UTF-8; invalid sequences become U+FFFD so memory and disk agree.
std::string validUtf8(const std::string& s) {
    try {
        (void)json(s).dump();
        return s;
    } catch (const json::type_error&) {
        return json::parse(json(s).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
    }
}

bool sameValue(const PrefsStore::Value& a, const PrefsStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Tries fresh set-aside names ("<file>.corrupt-<time>[-n]") until `keep` takes one.
template <class Keep>
std::string keepUnderNewName(const std::string& file, int& err, Keep keep) {
    const std::string base = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 10000; ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        if (keep(candidate)) return candidate;
        if (err != EEXIST) break;
    }
    return {};
}

// Writes a copy of `text` under a fresh set-aside name; the name, or "" with `err` saying why.
std::string copyAside(const std::string& file, const std::string& text, int& err) {
    return keepUnderNewName(file, err, [&](const std::string& name) { return writeNewFile(name, text, err); });
}

const char* typeName(const PrefsStore::Value& v) {
    if (std::holds_alternative<int32_t>(v)) return "an integer";
    if (std::holds_alternative<float>(v)) return "a real";
    return "a text";
}

std::string quotedList(const std::vector<std::string>& keys) {
    std::string s;
    for (const auto& k : keys) {
        if (!s.empty()) s += ", ";
        s += json(k).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return s;
}

}  // namespace

PrefsStore::PrefsStore(std::string file, Log* log) : file_(std::move(file)), log_(log) {}

void PrefsStore::error(const std::string& line) const {
    if (log_) log_->error(line);
}

bool PrefsStore::load() {
    setAside_.clear();
    loadedText_.clear();
    typeWarned_.clear();
    writesBlocked_ = false;
    if (file_.empty()) return true;  // memory only: nothing to read
    removeStaleTemps(file_);

    std::string text, why;
    FileRead r = readRegularFile(file_, kMaxFileBytes, text, why);
    if (r == FileRead::Missing) {
        values_.clear();
        return false;
    }
    std::map<std::string, Value> loaded;
    std::vector<std::string> dropped;
    if (r == FileRead::Ok && parseState(text, loaded, dropped, why, handEdited_ ? plainEntryFromJson : entryFromJson)) {
        values_ = std::move(loaded);
        if (dropped.empty()) {
            loadedText_ = std::move(text);
            return true;
        }
        keepDamagedCopy(text, dropped);
        return false;
    }
    if (r == FileRead::Ok && handEdited_ && !text.empty()) {
        keepMistypedFile(text);
        return false;
    }
    setAsideWholeFile(why);
    return false;
}

void PrefsStore::keepMistypedFile(const std::string& text) {
    // A person's slip (a comma, a quote): the file stays as it is and every line
    // that reads is used; the file is copied aside only before the game writes it.
    size_t line = 0;
    try {
        json whole = json::parse(text);
        (void)whole;
    } catch (const json::parse_error& e) {
        line = lineOf(text, e.byte);
    }
    const size_t salvagedFrom = salvageLines(text, values_, plainEntryFromJson);
    if (line == 0) line = salvagedFrom;
    loadedText_ = text;
    keepBeforeWrite_ = true;
    error("Settings file " + file_ + " is not valid JSON at line " + std::to_string(line) + "; the " +
          std::to_string(values_.size()) + " entries that read are used and the file is left as it is");
}

void PrefsStore::keepDamagedCopy(const std::string& text, const std::vector<std::string>& dropped) {
    int err = 0;
    setAside_ = copyAside(file_, text, err);
    const std::string what = "Progress file " + file_ + " has unreadable entries for " + quotedList(dropped) +
                             "; those keys read as their defaults, the other " + std::to_string(values_.size()) +
                             " keys are kept";
    if (setAside_.empty()) {
        // The damaged entries stay on disk until a copy can be kept: nothing is written over them.
        writesBlocked_ = true;
        error(what + "; the file could not be copied aside (" + errnoText(err) +
              "), progress will not be saved over it");
        return;
    }
    error(what + "; the file as it was is kept as " + setAside_);
    save();  // the good keys alone, so the damage is not read again
}

void PrefsStore::setAsideWholeFile(const std::string& why) {
    // Keep the unreadable file for inspection under a name nobody uses yet.
    values_.clear();
    int err = 0;
    setAside_ =
        keepUnderNewName(file_, err, [&](const std::string& name) { return renameNoReplace(file_, name, err); });
    if (!setAside_.empty()) {
        std::string ignored;
        syncFolder(folderOf(file_), ignored);
        error("Progress file " + file_ + " is unreadable (" + why + "); kept aside as " + setAside_ +
              "; starting from defaults");
    } else {
        writesBlocked_ = true;
        error("Progress file " + file_ + " is unreadable (" + why + ") and could not be set aside (" + errnoText(err) +
              "); starting from defaults, progress will not be saved over it");
    }
}

template <class T>
const T* PrefsStore::typed(const std::string& key, const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (auto p = std::get_if<T>(&it->second)) return p;
    if (typeWarned_.insert(key).second)
        error("Progress key " + quotedList({key}) + " holds " + typeName(it->second) + ", not " + wanted +
              "; read as the default");
    return nullptr;
}

int32_t PrefsStore::getInt(const std::string& key, int32_t def) const {
    auto p = typed<int32_t>(key, "an integer");
    return p ? *p : def;
}

float PrefsStore::getFloat(const std::string& key, float def) const {
    // A whole number where a real is read (a hand-written "delay": 2) is that real.
    if (auto it = values_.find(key); it != values_.end())
        if (auto i = std::get_if<int32_t>(&it->second); i && handEdited_) return float(*i);
    auto p = typed<float>(key, "a real");
    return p ? *p : def;
}

std::string PrefsStore::getString(const std::string& key, const std::string& def) const {
    auto p = typed<std::string>(key, "a text");
    return p ? *p : def;
}

bool PrefsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::setInt(const std::string& key, int32_t v) { set(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { set(key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { set(key, validUtf8(v)); }

void PrefsStore::deleteKey(const std::string& key) {
    if (values_.erase(key) == 0 && lastWriteOk_) return;
    changed();
}

void PrefsStore::deleteAll() {
    values_.clear();
    changed();
}

void PrefsStore::setWriteBehind(bool on) {
    writeBehind_ = on;
    if (!on) flush();
}

bool PrefsStore::flush() {
    collect();
    if (!dirty_) return lastWriteOk_;
    if (lastWriteOk_ && !attempt_) return save();
    retry();
    return !dirty_ && lastWriteOk_;
}

void PrefsStore::changed() {
    dirty_ = true;
    ++generation_;
    if (!writeBehind_) flush();
}

void PrefsStore::set(const std::string& rawKey, Value v) {
    const std::string key = validUtf8(rawKey);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Writing the value already on the disk changes nothing.
        if (sameValue(it->second, v) && lastWriteOk_) return;
        if (it->second.index() != v.index()) keepOriginalBeforeRetype(key);
        it->second = std::move(v);
    } else {
        values_.emplace(key, std::move(v));
    }
    changed();
}

void PrefsStore::setInts(const std::vector<std::pair<std::string, int32_t>>& values) {
    bool any = !lastWriteOk_;
    for (const auto& [rawKey, v] : values) {
        const std::string key = validUtf8(rawKey);
        auto it = values_.find(key);
        if (it != values_.end() && sameValue(it->second, Value(v))) continue;
        if (it != values_.end() && !std::holds_alternative<int32_t>(it->second)) keepOriginalBeforeRetype(key);
        values_[key] = v;
        any = true;
    }
    if (any) changed();
}

void PrefsStore::keepOriginalBeforeRetype(const std::string& key) {
    // A key of another type in the loaded file is about to be replaced: the file
    // as it was loaded is kept aside first, so the old value is never lost.
    if (loadedText_.empty() || !setAside_.empty()) return;
    int err = 0;
    setAside_ = copyAside(file_, loadedText_, err);
    if (setAside_.empty())
        error("Progress key " + quotedList({key}) + " changes type; the file as loaded could not be kept aside (" +
              errnoText(err) + ")");
    else if (log_)
        log_->info("Progress key " + quotedList({key}) + " changes type; the file as loaded is kept as " + setAside_);
    loadedText_.clear();
}

// A retry under way: what it writes is its own copy, so the store may change (or
// go) meanwhile; `done` tells the frame's thread that the rest can be read.
struct PrefsStore::Attempt {
    std::string data;
    uint64_t generation = 0;
    int err = 0;
    std::string why;
    std::atomic<bool> done{false};
};

namespace {
// One whole-file write (temporary file, flush, rename), unless `fault` fails it first; 0 or the error number.
int writeWith(const PrefsStore::WriteFault& fault, const std::string& file, const std::string& data, std::string& why) {
    try {
        if (int err = fault ? fault() : 0) {
            why = "cannot write " + file + ": " + errnoText(err);
            return err;
        }
        return replaceFileOrError(file, data, why);
    } catch (const std::exception& e) {
        why = e.what();
        return EIO;
    }
}
}  // namespace

bool PrefsStore::save() {
    if (file_.empty()) {
        dirty_ = false;
        lastWriteOk_ = true;
        unsaved_ = Unsaved::No;
        return true;
    }
    if (keepBeforeWrite_) {
        // The first write over a mistyped file: the file as the person left it goes aside first.
        keepBeforeWrite_ = false;
        int err = 0;
        setAside_ = copyAside(file_, loadedText_, err);
        if (setAside_.empty()) {
            writesBlocked_ = true;
            error("Settings file " + file_ + " could not be copied aside (" + errnoText(err) +
                  "); it is not written over");
        } else if (log_) {
            log_->info("Settings file " + file_ + " as it was is kept as " + setAside_);
        }
        loadedText_.clear();
    }
    if (writesBlocked_) {
        // Nothing is written over a damaged file that could not be kept aside.
        dirty_ = false;
        lastWriteOk_ = false;
        unsaved_ = Unsaved::Damaged;
        return false;
    }
    std::string why;
    ++writes_;
    lastAttempt_ = std::chrono::steady_clock::now();
    int err = EIO;
    try {
        err = writeWith(writeFault_, file_, serialise(values_), why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    booked(err == 0, err, why, generation_);
    return err == 0;
}

void PrefsStore::booked(bool ok, int err, const std::string& why, uint64_t generation) {
    const auto now = std::chrono::steady_clock::now();
    if (!ok) {
        // The values stay in memory and owed; only the first of a run of failures is logged.
        if (lastWriteOk_) {
            error("Cannot save progress to " + file_ + ": " + why + "; trying again");
            backoff_ = kFirstRetrySeconds;
        }
        lastWriteOk_ = false;
        dirty_ = true;
        unsaved_ = unsavedKind(err);
        retryAt_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(backoff_));
        backoff_ = std::min(backoff_ * 2, kLongestRetrySeconds);
        return;
    }
    if (!lastWriteOk_ && log_) log_->info("Progress saved to " + file_ + " again");
    lastWriteOk_ = true;
    unsaved_ = Unsaved::No;
    if (generation == generation_) dirty_ = false;  // else newer changes are still owed
    if (afterWrite_) afterWrite_();
}

void PrefsStore::retry() {
    if (attempt_ || !dirty_ || file_.empty() || writesBlocked_) return;
    if (std::chrono::steady_clock::now() < retryAt_) return;
    auto a = std::make_shared<Attempt>();
    a->generation = generation_;
    try {
        a->data = serialise(values_);
    } catch (const std::exception& e) {
        booked(false, EIO, e.what(), generation_);
        return;
    }
    ++writes_;
    attempt_ = a;
    lastAttempt_ = std::chrono::steady_clock::now();
    // The job holds its own copies: the file's name, the write step, the text and the result's slot.
    auto job = [a, file = file_, fault = writeFault_] {
        a->err = writeWith(fault, file, a->data, a->why);
        a->done.store(true, std::memory_order_release);
    };
    if (background_)
        background_(std::move(job));
    else
        job();
    collect();
}

void PrefsStore::collect() {
    if (!attempt_ || !attempt_->done.load(std::memory_order_acquire)) return;
    const std::shared_ptr<Attempt> a = std::move(attempt_);
    attempt_.reset();
    booked(a->err == 0, a->err, a->why, a->generation);
}

bool PrefsStore::finish(double seconds) {
    using clock = std::chrono::steady_clock;
    const auto limit = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    auto waitForAttempt = [&](clock::time_point until) {
        while (attempt_ && !attempt_->done.load(std::memory_order_acquire) && clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        collect();
    };
    const auto until = clock::now() + limit;  // the whole wait, last attempt included
    collect();
    if (!dirty_) return lastWriteOk_;
    if (lastWriteOk_ && !attempt_) return save();
    waitForAttempt(until);
    if (!dirty_ || attempt_ || writesBlocked_ || file_.empty()) return !dirty_ && lastWriteOk_;
    // One last attempt, still no sooner than a second after the one before.
    const auto earliest = lastAttempt_ + std::chrono::seconds(1);
    if (earliest > until) return false;
    while (clock::now() < earliest) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    retryAt_ = clock::now();
    retry();
    waitForAttempt(until);
    return !dirty_ && lastWriteOk_;
}

bool moveFileSafely(const std::string& from, const std::string& to, std::string& why) {
    int err = 0;
    if (renameNoReplace(from, to, err)) return syncFolder(folderOf(to), why);
    if (err != EXDEV) {
        why = "cannot move " + from + " to " + to + ": " + errnoText(err);
        return false;
    }
    std::string text;
    if (readRegularFile(from, 16u << 20, text, why) != FileRead::Ok) {
        if (why.empty()) why = from + " is gone";
        return false;
    }
    if (!replaceFile(to, text, why)) return false;
    if (::unlink(from.c_str()) != 0) {
        why = "cannot remove " + from + " after copying it: " + errnoText(errno);
        return false;
    }
    return true;
}

bool writeFileSafely(const std::string& path, const std::string& text, std::string& why) {
    return replaceFile(path, text, why);
}

}  // namespace sv
