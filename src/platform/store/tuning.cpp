/*
 * Takes values for named behaviour fields, checks them, keeps them as a list of entries and writes
 * them into live behaviours whenever apply runs. Values come from a JSON file through loadFile or
 * as text through addOverride; both look up the class and field at once and pass the value through
 * checkValue, so only values that fit reach entries_. Text is turned into JSON first, which lets
 * one set of type and limit rules serve both sources. apply sorts the entries, parses each back
 * and hands it to setFromJson, which checks again before writing. It leaves the entries in place,
 * so it can run for one scene after another.
 */
#include "platform/store/tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/strict_number.h"
#include "platform/store/data_file.h"

namespace sv {

using nlohmann::json;

namespace {
// A tuning file is a few kilobytes; nesting beyond a scene section and a list is not ours.
constexpr size_t kMaxTuningBytes = 4 * 1024 * 1024;
constexpr int kMaxTuningDepth = 16;
// Counted in bytes, not characters; it holds for a string value and for each element of a string
// list.
constexpr size_t kMaxText = 4096;

// An empty text gives no pieces rather than one empty piece, so it can stand for an empty list.
// "a,,b" gives three pieces with an empty one in the middle, while a trailing comma adds none:
// "1,2," gives two.
std::vector<std::string> splitComma(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::string cur;
    std::istringstream in(text);
    while (std::getline(in, cur, ',')) out.push_back(cur);
    return out;
}

std::string trim(const std::string& s) {
    // For " 4 " both a and b are 1, so one character is kept. A text of nothing but blanks and
    // tabs has no such position and must be caught before the lengths are worked out.
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Splits "Class.field" at its last dot.
bool splitName(const std::string& name, std::string& cls, std::string& field) {
    size_t dot = name.rfind('.');
    // Both sides must be non-empty: "speed", ".speed" and "Enemy." are refused, with cls and field
    // left as they were. "A.B.c" gives "A.B" and "c".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
    cls = name.substr(0, dot);
    field = name.substr(dot + 1);
    return true;
}

// A bound as a person writes it: 3, 0.25, 1e+09.
std::string bound(double v) {
    char buf[32];
    // Whole values below ten million are printed in full because %g keeps only six significant
    // digits: 2500000 would come out as 2.5e+06.
    if (v == std::floor(v) && std::abs(v) < 1e7)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string rangeText(const FieldLimits& l) { return bound(l.lo) + ".." + bound(l.hi); }

// Whether `v` is a number of the field's range (whole when `whole`).
bool numberFits(const json& v, const FieldLimits& l, bool whole, std::string& why) {
    if (!v.is_number()) {
        why = "needs a number, not " + std::string(v.type_name());
        return false;
    }
    double d = v.get<double>();
    // Wholeness is judged by value, not by how JSON stores the number, so 3.0 passes for a whole
    // field and 2.5 does not.
    if (whole && d != std::floor(d)) {
        why = v.dump() + " is not a whole number";
        return false;
    }
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // refused too. Both ends belong to the range.
    if (!(d >= l.lo && d <= l.hi)) {
        why = v.dump() + " is outside " + rangeText(l);
        return false;
    }
    return true;
}

bool countFits(const json& v, size_t lo, size_t hi, std::string& why) {
    if (!v.is_array()) {
        why = "needs a list, not " + std::string(v.type_name());
        return false;
    }
    if (v.size() < lo || v.size() > hi) {
        // Equal bounds are shown as one number ("has 2 elements, not 3"), others as a span ("has 5
        // elements, not 2..3").
        why = "has " + std::to_string(v.size()) + " elements, not " +
              (lo == hi ? std::to_string(lo) : std::to_string(lo) + ".." + std::to_string(hi));
        return false;
    }
    return true;
}

bool textFits(const json& v, std::string& why) {
    if (!v.is_string()) {
        why = "needs a text, not " + std::string(v.type_name());
        return false;
    }
    if (v.get_ref<const std::string&>().size() > kMaxText) {
        why = "text longer than " + std::to_string(kMaxText) + " bytes";
        return false;
    }
    return true;
}

// One element of a comma list as a JSON number (false when it is not one).
bool textNumber(const std::string& t, bool whole, json& out) {
    const std::string s = trim(t);
    if (whole) {
        int64_t i = 0;
        // The full 64-bit range is allowed here so that the field's own limits decide: 3000000000
        // still becomes a number, and checkValue can then refuse it with the range in the message.
        if (!parseWholeInt(s, INT64_MIN, INT64_MAX, i)) return false;
        out = i;
        return true;
    }
    double d = 0;
    if (!parseFiniteNumber(s, -HUGE_VAL, HUGE_VAL, d)) return false;
    out = d;
    return true;
}
}  // namespace

// Looks only at the field's description and never at a behaviour, so loadFile and addOverride can
// refuse a value with no scene at hand. `why` is written only on refusal.
bool Tuning::checkValue(const FieldInfo& f, const json& v, std::string& why) {
    const FieldLimits& l = f.limits;
    switch (f.kind) {
        case FieldKind::Bool:
            if (v.is_boolean()) return true;
            why = "needs true or false";
            return false;
        case FieldKind::Int:
            return numberFits(v, l, true, why);
        case FieldKind::Float:
            return numberFits(v, l, false, why);
        case FieldKind::String:
            // Two limits apply: kMaxText inside textFits, then the field's maxCount, which counts
            // bytes for a string but elements for a list. textFits must come first, since get_ref
            // needs the value to be a string.
            if (!textFits(v, why)) return false;
            if (v.get_ref<const std::string&>().size() <= l.maxCount) return true;
            why = "text longer than " + std::to_string(l.maxCount) + " bytes";
            return false;
        case FieldKind::Vec3:
            // Two numbers are enough, as setFromJson then leaves z alone. Every component is held
            // to the same lo..hi.
            if (!countFits(v, 2, 3, why)) return false;
            for (const json& x : v)
                if (!numberFits(x, l, false, why)) return false;
            return true;
        case FieldKind::IntList:
        case FieldKind::FloatList:
            if (!countFits(v, l.minCount, l.maxCount, why)) return false;
            for (const json& x : v)
                if (!numberFits(x, l, f.kind == FieldKind::IntList, why)) return false;
            return true;
        case FieldKind::StringList:
            // lo and hi play no part for texts: the field limits how many there are, kMaxText how
            // long each may be.
            if (!countFits(v, l.minCount, l.maxCount, why)) return false;
            for (const json& x : v)
                if (!textFits(x, why)) return false;
            return true;
        case FieldKind::Object:
        case FieldKind::ObjectList:
            break;
    }
    why = "refers to scene objects and cannot be set from data";
    return false;
}

// Converts by kind, then lets checkValue judge limits and counts. On false `out` may hold a
// refused or half-built value, so callers must not use it.
bool Tuning::textToJson(const FieldInfo& f, const std::string& text, json& out, std::string& why) {
    auto bad = [&](const char* what) {
        why = "'" + text + "' is not " + what;
        return false;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            // Compared as typed, without trimming: " true" is refused, although blanks around a
            // number are accepted.
            if (text == "true" || text == "1")
                out = true;
            else if (text == "false" || text == "0")
                out = false;
            else
                return bad("true or false");
            break;
        case FieldKind::Int:
            if (!textNumber(text, true, out)) return bad("a whole number");
            break;
        case FieldKind::Float:
            if (!textNumber(text, false, out)) return bad("a finite number");
            break;
        case FieldKind::String:
            out = text;
            break;
        case FieldKind::Vec3:
        case FieldKind::IntList:
        case FieldKind::FloatList: {
            out = json::array();
            // A vector takes the same path as a list of fractions: "1,2" becomes an array of two
            // numbers, and checkValue decides whether two is an allowed count.
            const bool whole = f.kind == FieldKind::IntList;
            for (const auto& part : splitComma(text)) {
                json x;
                if (!textNumber(part, whole, x)) return bad(whole ? "a list of whole numbers" : "a list of numbers");
                out.push_back(x);
            }
            break;
        }
        case FieldKind::StringList:
            // Pieces keep their blanks: "a, b" gives "a" and " b". An empty text gives an empty
            // list, which passes only if the field's minCount is 0.
            out = splitComma(text);
            break;
        case FieldKind::Object:
        case FieldKind::ObjectList:
            why = "refers to scene objects and cannot be tuned";
            return false;
    }
    return checkValue(f, out, why);
}

bool Tuning::setFromJson(Behaviour* b, const FieldInfo& f, const json& v, std::string& error) {
    // Checking before any write means a refused value leaves the field untouched, and the get
    // calls below meet only the JSON types they expect.
    if (!checkValue(f, v, error)) {
        error = f.name + ": " + error;
        return false;
    }
    // `b` is null when apply sets a global field, so nothing here may use it except through
    // address.
    void* p = f.address(b);
    switch (f.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(p) = v.get<bool>();
            break;
        case FieldKind::Int:
            *static_cast<int*>(p) = static_cast<int>(v.get<double>());
            break;
        case FieldKind::Float:
            *static_cast<float*>(p) = v.get<float>();
            break;
        case FieldKind::String:
            *static_cast<std::string*>(p) = v.get<std::string>();
            break;
        case FieldKind::Vec3: {
            auto& out = *static_cast<Vec3*>(p);
            out.x = v[0].get<float>();
            out.y = v[1].get<float>();
            // With two numbers z keeps its value: [1, 2] written over (5, 6, 7) gives (1, 2, 7).
            if (v.size() == 3) out.z = v[2].get<float>();
            break;
        }
        case FieldKind::IntList: {
            auto& out = *static_cast<std::vector<int>*>(p);
            // The new list replaces the old one instead of extending it. Elements are read as
            // double, the form numberFits judged, so 3.0 is stored as 3.
            out.clear();
            for (const json& x : v) out.push_back(static_cast<int>(x.get<double>()));
            break;
        }
        case FieldKind::FloatList:
            *static_cast<std::vector<float>*>(p) = v.get<std::vector<float>>();
            break;
        case FieldKind::StringList:
            *static_cast<std::vector<std::string>*>(p) = v.get<std::vector<std::string>>();
            break;
        case FieldKind::Object:
        case FieldKind::ObjectList:
            return false;  // refused by checkValue
    }
    return true;
}

bool Tuning::setFromText(Behaviour* b, const FieldInfo& f, const std::string& text, std::string& error) {
    json v;
    // Only conversion errors get the field's name here; setFromJson puts it before its own, so the
    // name appears once either way.
    if (!textToJson(f, text, v, error)) {
        error = f.name + ": " + error;
        return false;
    }
    return setFromJson(b, f, v, error);
}

void Tuning::toJson(Behaviour* b, const FieldInfo& f, json& out) {
    void* p = f.address(b);
    // The return type is spelled out because the two returns differ, a string and a null. A
    // reference with no object behind it is written as null.
    auto objName = [](const ObjectRef& r) -> json {
        if (GameObject* o = r.get()) return o->name();
        return nullptr;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            out = *static_cast<bool*>(p);
            break;
        case FieldKind::Int:
            out = *static_cast<int*>(p);
            break;
        case FieldKind::Float:
            // JSON numbers are doubles, so the float is widened: 0.1f is written as
            // 0.10000000149011612.
            out = *static_cast<float*>(p);
            break;
        case FieldKind::String:
            out = *static_cast<std::string*>(p);
            break;
        case FieldKind::Vec3: {
            auto& v = *static_cast<Vec3*>(p);
            out = json::array({v.x, v.y, v.z});
            break;
        }
        case FieldKind::IntList:
            out = *static_cast<std::vector<int>*>(p);
            break;
        case FieldKind::FloatList:
            out = *static_cast<std::vector<float>*>(p);
            break;
        case FieldKind::StringList:
            out = *static_cast<std::vector<std::string>*>(p);
            break;
        case FieldKind::Object:
            out = objName(*static_cast<ObjectRef*>(p));
            break;
        case FieldKind::ObjectList: {
            out = json::array();
            for (auto& r : *static_cast<std::vector<ObjectRef>*>(p)) out.push_back(objName(r));
            break;
        }
    }
}

bool Tuning::loadFile(const std::string& path, Log& log) {
    std::string text, why;
    json doc;
    FileRead r = readRegularFile(path, kMaxTuningBytes, text, why);
    if (r == FileRead::Missing) why = "missing";
    // The tests run left to right: parsing needs a good read and is_object needs a parsed
    // document, so the message tells of the first step that failed.
    if (r != FileRead::Ok || !parseJsonText(text, kMaxTuningDepth, doc, why) || !doc.is_object()) {
        if (why.empty()) why = "not a JSON object";
        log.error("Tuning file " + path + " is not read (" + why + "); its values are ignored");
        return false;
    }
    // False from here on means that at least one name or value was refused; the good ones are
    // still added.
    bool ok = true;
    auto addAll = [&](const std::string& scene, const json& obj) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            Entry e;
            e.scene = scene;
            e.fromFile = true;
            const ClassInfo* c = nullptr;
            const FieldInfo* f = nullptr;
            // The order matters: splitName fills className before byName reads it, and findField
            // is reached only with a class that was found.
            if (!splitName(it.key(), e.className, e.field) || !(c = ClassInfo::byName(e.className)) ||
                !(f = c->findField(e.field))) {
                log.error("Tuning file " + path + ": no field " + it.key());
                ok = false;
                continue;
            }
            std::string bad;
            if (!checkValue(*f, it.value(), bad)) {
                // The field keeps the value it has; the range is named so the file can be mended.
                log.error("Tuning file " + path + ": " + it.key() + " " + bad + "; the value is not used");
                ok = false;
                continue;
            }
            // The value is kept as text and parsed again in apply; `f` is not kept, so apply looks
            // the field up anew.
            e.json = it.value().dump();
            entries_.push_back(std::move(e));
        }
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // A "scenes" that is not an object ends in the last branch, where a name without a dot is
        // reported as an unknown field.
        if (it.key() == "scenes" && it.value().is_object()) {
            for (auto s = it.value().begin(); s != it.value().end(); ++s)
                if (s.value().is_object()) addAll(s.key(), s.value());
        } else if (it.key().rfind("_", 0) == 0) {
            // This holds for top-level names only; inside a scene section such a name goes through
            // addAll like any other.
            continue;  // comments
        } else {
            // Wrapping the single pair in an object lets addAll give it the same checks; the empty
            // scene name makes it count everywhere.
            json one = json::object();
            one[it.key()] = it.value();
            addAll("", one);
        }
    }
    return ok;
}

bool Tuning::addOverride(const std::string& classDotField, const std::string& text, std::string& error) {
    // scene stays empty and fromFile false, which puts the entry in apply's last group and lets it
    // count in every scene.
    Entry e;
    if (!splitName(classDotField, e.className, e.field)) {
        error = "'" + classDotField + "' is not Class.field";
        return false;
    }
    const ClassInfo* c = ClassInfo::byName(e.className);
    if (!c) {
        error = "no class " + e.className;
        return false;
    }
    const FieldInfo* f = c->findField(e.field);
    if (!f) {
        error = e.className + " has no field " + e.field;
        return false;
    }
    json value;
    // Converting now tells the caller of a bad text at once, with entries_ unchanged.
    if (!textToJson(*f, text, value, error)) {
        error = classDotField + ": " + error;
        return false;
    }
    e.json = value.dump();
    // Repeats are not merged: of two overrides for one field both stay, and the later is written
    // last.
    entries_.push_back(std::move(e));
    return true;
}

void Tuning::apply(const std::string& scene, const std::vector<GameObject*>& objects, Log& log) const {
    // File values first (every-scene ones, then this scene's), each group from
    // base classes to derived ones, so a subclass's value wins over its base's;
    // then the overrides in the order they were given.
    auto depth = [](const Entry& e) {
        // Counts the class and its bases: a class without a base gives 1, its direct subclass 2.
        int d = 0;
        for (const ClassInfo* c = ClassInfo::byName(e.className); c; c = c->base()) ++d;
        return d;
    };
    // Rank outweighs depth. If Boss derives from Enemy, a scene's Enemy.speed is written after an
    // every-scene Boss.speed, and a Boss ends with the scene's value.
    auto rank = [&](const Entry& e) { return e.fromFile ? (e.scene.empty() ? 0 : 1) : 2; };
    std::vector<const Entry*> order;
    order.reserve(entries_.size());
    // The pointers stay good because entries_ does not change during this call.
    for (const Entry& e : entries_) order.push_back(&e);
    // Must be stable: overrides compare as equal to each other, as do file entries of equal rank
    // and depth, and both have to keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(), [&](const Entry* a, const Entry* b) {
        if (rank(*a) != rank(*b)) return rank(*a) < rank(*b);
        if (rank(*a) == 2) return false;
        return depth(*a) < depth(*b);
    });
    std::string error;
    for (const Entry* ep : order) {
        const Entry& e = *ep;
        if (!e.scene.empty() && e.scene != scene) continue;
        const ClassInfo* c = ClassInfo::byName(e.className);
        const FieldInfo* f = c ? c->findField(e.field) : nullptr;
        if (!f) continue;
        const json value = json::parse(e.json);
        auto set = [&](Behaviour* b) {
            if (!setFromJson(b, *f, value, error)) log.error("Tuning " + e.className + "." + e.field + ": " + error);
        };
        // A global field does not belong to one behaviour, so it is written once, even when
        // `objects` is empty.
        if (f->global) {
            set(nullptr);
            continue;
        }
        // isA also accepts classes derived from the named one, which is why base entries have to
        // be written before derived ones.
        for (GameObject* o : objects)
            for (const auto& b : o->behaviours())
                if (b->classInfo().isA(e.className)) set(b.get());
    }
}

}  // namespace sv
