/*
 * Writes values given as text or JSON into the fields of live behaviours, found by class and field
 * name. loadFile and addOverride check the name and store the value unconverted in entries_;
 * whether it suits the field's type comes out in apply, which logs a failure and goes on. apply
 * sorts the entries, then sends file values through setFromJson and overrides through setFromText.
 * Both setters leave the field unchanged when they return false. Entries pile up over calls and
 * are not used up by apply, so it can run again for the next scene.
 */
#include "platform/tuning.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/object.h"

namespace sv {

using nlohmann::json;

namespace {
// No text means no pieces, which is how an empty list is written. An empty piece between two
// commas is kept, but a comma at the very end adds nothing: "4,5," gives "4" and "5".
std::vector<std::string> splitComma(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::string cur;
    std::istringstream in(text);
    while (std::getline(in, cur, ',')) out.push_back(cur);
    return out;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // b is used only when a was found; a text without any other character than blanks and tabs
    // becomes empty.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// `out` is written only on success. setFromText relies on this, since it passes the field itself
// as `out`.
bool parseInt(const std::string& t, int& out) {
    std::string s = trim(t);
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12x" is refused, and from_chars reports a number too
    // large for int as an error. It takes no leading plus either: "+5" fails.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

bool parseFloat(const std::string& t, float& out) {
    std::string s = trim(t);
    // Needed because strtof uses up nothing of an empty text, and the end test below would then
    // match and let it pass as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // Anything left after the number refuses the text: "1.5m" stops at the "m".
    if (end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

// Splits "Class.field" at its last dot.
bool splitName(const std::string& name, std::string& cls, std::string& field) {
    size_t dot = name.rfind('.');
    // Refuses a name without a dot and one with nothing before or after it. The last dot counts,
    // so "A.B.c" is field "c" of class "A.B".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
    cls = name.substr(0, dot);
    field = name.substr(dot + 1);
    return true;
}
}  // namespace

// Parses by the field's kind and writes straight into it. Vectors and lists are built in a local
// first, so one bad element leaves the old value whole.
bool Tuning::setFromText(Behaviour* b, const FieldInfo& f, const std::string& text, std::string& error) {
    void* p = f.address(b);
    auto bad = [&](const char* what) {
        error = "'" + text + "' is not " + what + " for " + f.name;
        return false;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            // Only these four spellings are taken, and they are not trimmed: "True" and " 1" are
            // refused.
            if (text == "true" || text == "1") *static_cast<bool*>(p) = true;
            else if (text == "false" || text == "0") *static_cast<bool*>(p) = false;
            else return bad("true or false");
            return true;
        case FieldKind::Int:
            if (!parseInt(text, *static_cast<int*>(p))) return bad("an integer");
            return true;
        case FieldKind::Float:
            if (!parseFloat(text, *static_cast<float*>(p))) return bad("a number");
            return true;
        case FieldKind::String: *static_cast<std::string*>(p) = text; return true;
        case FieldKind::Vec3: {
            auto parts = splitComma(text);
            float v[3] = {0, 0, 0};
            // The count is tested before the loop, which would otherwise write past the three
            // places of `v`.
            if (parts.size() < 2 || parts.size() > 3) return bad("a vector x,y[,z]");
            for (size_t i = 0; i < parts.size(); ++i)
                if (!parseFloat(parts[i], v[i])) return bad("a vector x,y[,z]");
            auto& out = *static_cast<Vec3*>(p);
            out.x = v[0];
            out.y = v[1];
            // z is written only if it was given: "1,2" over (5, 6, 7) gives (1, 2, 7).
            if (parts.size() == 3) out.z = v[2];
            return true;
        }
        case FieldKind::IntList: {
            std::vector<int> out;
            // An empty text runs the loop zero times and so empties the list.
            for (auto& s : splitComma(text)) {
                int v;
                if (!parseInt(s, v)) return bad("a list of integers");
                out.push_back(v);
            }
            *static_cast<std::vector<int>*>(p) = std::move(out);
            return true;
        }
        case FieldKind::FloatList: {
            std::vector<float> out;
            for (auto& s : splitComma(text)) {
                float v;
                if (!parseFloat(s, v)) return bad("a list of numbers");
                out.push_back(v);
            }
            *static_cast<std::vector<float>*>(p) = std::move(out);
            return true;
        }
        // Pieces are stored as typed, without trimming: "a, b" gives "a" and " b".
        case FieldKind::StringList: *static_cast<std::vector<std::string>*>(p) = splitComma(text); return true;
        case FieldKind::Object:
        case FieldKind::ObjectList: error = f.name + " refers to scene objects and cannot be set from text"; return false;
    }
    return false;
}

// Relies on the JSON library's get, which throws when the value has the wrong type. The throw
// comes before the assignment, so the field keeps its value, and the catch turns it into an error
// that starts with the field's name.
bool Tuning::setFromJson(Behaviour* b, const FieldInfo& f, const json& v, std::string& error) {
    void* p = f.address(b);
    try {
        switch (f.kind) {
            case FieldKind::Bool: *static_cast<bool*>(p) = v.get<bool>(); return true;
            case FieldKind::Int: *static_cast<int*>(p) = v.get<int>(); return true;
            case FieldKind::Float: *static_cast<float*>(p) = v.get<float>(); return true;
            case FieldKind::String: *static_cast<std::string*>(p) = v.get<std::string>(); return true;
            case FieldKind::Vec3: {
                auto a = v.get<std::vector<float>>();
                // A value that is not a list throws here. A wrong count is thrown by hand on the
                // next line so that both failures leave through the same catch.
                if (a.size() < 2 || a.size() > 3) throw std::runtime_error("vector needs 2 or 3 numbers");
                auto& out = *static_cast<Vec3*>(p);
                out.x = a[0];
                out.y = a[1];
                if (a.size() == 3) out.z = a[2];
                return true;
            }
            case FieldKind::IntList: *static_cast<std::vector<int>*>(p) = v.get<std::vector<int>>(); return true;
            case FieldKind::FloatList: *static_cast<std::vector<float>*>(p) = v.get<std::vector<float>>(); return true;
            case FieldKind::StringList:
                *static_cast<std::vector<std::string>*>(p) = v.get<std::vector<std::string>>();
                return true;
            // Leaves the switch for the refusal after the try block; references to objects have no
            // form in the data.
            case FieldKind::Object:
            case FieldKind::ObjectList: break;
        }
    } catch (const std::exception& ex) {
        error = f.name + ": " + ex.what();
        return false;
    }
    error = f.name + " refers to scene objects and cannot be set from data";
    return false;
}

// Reads a field as JSON for any kind, including the object references that the setters refuse;
// what it gives for those cannot be fed back.
void Tuning::toJson(Behaviour* b, const FieldInfo& f, json& out) {
    void* p = f.address(b);
    // One lambda returns either a string or null, so its return type has to be named. Null stands
    // for a reference with no object.
    auto objName = [](const ObjectRef& r) -> json {
        if (GameObject* o = r.get()) return o->name();
        return nullptr;
    };
    switch (f.kind) {
        case FieldKind::Bool: out = *static_cast<bool*>(p); break;
        case FieldKind::Int: out = *static_cast<int*>(p); break;
        case FieldKind::Float: out = *static_cast<float*>(p); break;
        case FieldKind::String: out = *static_cast<std::string*>(p); break;
        case FieldKind::Vec3: {
            auto& v = *static_cast<Vec3*>(p);
            // z is always written, so giving this array to setFromJson restores all three
            // components.
            out = json::array({v.x, v.y, v.z});
            break;
        }
        case FieldKind::IntList: out = *static_cast<std::vector<int>*>(p); break;
        case FieldKind::FloatList: out = *static_cast<std::vector<float>*>(p); break;
        case FieldKind::StringList: out = *static_cast<std::vector<std::string>*>(p); break;
        case FieldKind::Object: out = objName(*static_cast<ObjectRef*>(p)); break;
        case FieldKind::ObjectList: {
            out = json::array();
            for (auto& r : *static_cast<std::vector<ObjectRef>*>(p)) out.push_back(objName(r));
            break;
        }
    }
}

bool Tuning::loadFile(const std::string& path, Log& log) {
    std::ifstream in(path);
    if (!in) {
        log.error("Tuning file " + path + " cannot be read");
        return false;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test catches.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.error("Tuning file " + path + " is not a JSON object; its values are ignored");
        return false;
    }
    // Turns false for each unknown name, yet the remaining entries are still added, so a false
    // result does not mean that nothing was loaded.
    bool ok = true;
    auto addAll = [&](const std::string& scene, const json& obj) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            Entry e;
            e.scene = scene;
            e.fromFile = true;
            // Kept as text whatever its type; a value that does not suit the field is found only
            // when apply calls setFromJson.
            e.json = it.value().dump();
            const ClassInfo* c = nullptr;
            // Each test needs the one before it: the name is split first, then the class is looked
            // up, then its field.
            if (!splitName(it.key(), e.className, e.field) || !(c = ClassInfo::byName(e.className)) ||
                !c->findField(e.field)) {
                log.error("Tuning file " + path + ": no field " + it.key());
                ok = false;
                continue;
            }
            entries_.push_back(std::move(e));
        }
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Each section's key becomes the scene name that apply compares with its own. If "scenes"
        // is not an object, it is treated as a field name and reported.
        if (it.key() == "scenes" && it.value().is_object()) {
            for (auto s = it.value().begin(); s != it.value().end(); ++s)
                if (s.value().is_object()) addAll(s.key(), s.value());
        } else if (it.key().rfind("_", 0) == 0) {
            continue;  // comments
        } else {
            // A one-pair object lets a top-level value share addAll with the scene sections; the
            // empty scene name means every scene.
            json one = json::object();
            one[it.key()] = it.value();
            addAll("", one);
        }
    }
    return ok;
}

bool Tuning::addOverride(const std::string& classDotField, const std::string& text, std::string& error) {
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
    // Refused here so that the caller gets the reason at once. For other kinds the text is not
    // parsed yet, and a bad one shows up as a log line from apply.
    if (f->kind == FieldKind::Object || f->kind == FieldKind::ObjectList) {
        error = classDotField + " refers to scene objects and cannot be tuned";
        return false;
    }
    e.text = text;
    // An override for the same field is added beside the earlier one, and apply writes it later,
    // so the last one given wins.
    entries_.push_back(std::move(e));
    return true;
}

void Tuning::apply(const std::string& scene, const std::vector<GameObject*>& objects, Log& log) const {
    // File values first (every-scene ones, then this scene's), each group from
    // base classes to derived ones, so a subclass's value wins over its base's;
    // then the overrides in the order they were given.
    auto depth = [](const Entry& e) {
        // The length of the base chain, the class included: 1 without a base, 2 for its direct
        // subclass, 0 for an unknown name.
        int d = 0;
        for (const ClassInfo* c = ClassInfo::byName(e.className); c; c = c->base()) ++d;
        return d;
    };
    // 0 is a file value for every scene, 1 one for a named scene, 2 an override; higher ranks are
    // written later and so win.
    auto rank = [&](const Entry& e) { return e.fromFile ? (e.scene.empty() ? 0 : 1) : 2; };
    std::vector<const Entry*> order;
    order.reserve(entries_.size());
    for (const Entry& e : entries_) order.push_back(&e);
    // Stability keeps overrides in the order given, since the comparison calls any two of them
    // equal. Depth orders file values only within one rank.
    std::stable_sort(order.begin(), order.end(), [&](const Entry* a, const Entry* b) {
        if (rank(*a) != rank(*b)) return rank(*a) < rank(*b);
        if (rank(*a) == 2) return false;
        return depth(*a) < depth(*b);
    });
    std::string error;
    for (const Entry* ep : order) {
        const Entry& e = *ep;
        // Entries for other scenes are skipped, not removed, and wait for their own scene.
        if (!e.scene.empty() && e.scene != scene) continue;
        const ClassInfo* c = ClassInfo::byName(e.className);
        const FieldInfo* f = c ? c->findField(e.field) : nullptr;
        if (!f) continue;
        // Parsed once per entry, outside the object loop. An override has no JSON text to parse
        // and gets a null value that is not used.
        json value = e.fromFile ? json::parse(e.json) : json();
        auto set = [&](Behaviour* b) {
            bool ok = e.fromFile ? setFromJson(b, *f, value, error) : setFromText(b, *f, e.text, error);
            if (!ok) log.error("Tuning " + e.className + "." + e.field + ": " + error);
        };
        // A global field is set once, with a null behaviour, whatever `objects` holds.
        if (f->global) {
            set(nullptr);
            continue;
        }
        // Each object may carry several behaviours that match; all are set, derived classes
        // included, and a failure is logged once for each.
        for (GameObject* o : objects)
            for (const auto& b : o->behaviours())
                if (b->classInfo().isA(e.className)) set(b.get());
    }
}

}  // namespace sv
