/*
 * Keeps the table from actions to key and pad button names, reads and writes it as JSON, and
 * shapes raw stick axes. A new object starts from the built-in rows; loading fills a scratch copy
 * section by section and swaps it in only when the whole text is good, so a bad file changes
 * nothing. The lists are indexed by the action's number, and a revision counter rises with each
 * change so that readers can tell when to look names up again.
 */
#include "platform/ui/bindings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/data_file.h"

namespace sv {

namespace {

// Indexed by int(Action), so the order must follow the enum. These strings are also the member
// names in the JSON: after a rename, readSection rejects files that use the old word.
constexpr const char* kNames[int(Action::Count)] = {"up",     "down",    "left",   "right",     "skill1",
                                                    "skill2", "skill3",  "skill4", "transform", "summon",
                                                    "back",   "confirm", "cancel", "pause"};

struct Default {
    Action action;
    std::vector<std::string> keys, buttons;
};

// Arrows and WASD fly, the number row fires, Q and E sit by the left hand's
// fingers; on a pad the face buttons fire and the shoulders transform and summon.
const std::vector<Default>& defaults() {
    // Rows may stand in any order, because the constructor places them by their action. Within a
    // row the order counts: hint() shows the first name.
    static const std::vector<Default> table = {
        {Action::Up, {"Up", "W"}, {"dpup"}},
        {Action::Down, {"Down", "S"}, {"dpdown"}},
        {Action::Left, {"Left", "A"}, {"dpleft"}},
        {Action::Right, {"Right", "D"}, {"dpright"}},
        {Action::Skill1, {"1"}, {"a"}},
        {Action::Skill2, {"2"}, {"b"}},
        {Action::Skill3, {"3"}, {"x"}},
        {Action::Skill4, {"4"}, {"y"}},
        {Action::Transform, {"Q"}, {"leftshoulder"}},
        {Action::Summon, {"E"}, {"rightshoulder"}},
        {Action::Back, {"Escape"}, {}},
        {Action::Confirm, {"Return", "Keypad Enter", "Space"}, {"a"}},
        {Action::Cancel, {}, {"b"}},
        {Action::Pause, {"P"}, {"start"}},
    };
    return table;
}

std::string keyHint(const std::string& key) {
    if (key == "Escape") return "Esc";
    if (key == "Return") return "Enter";
    if (key == "Space") return "Space";
    return key;
}

std::string buttonHint(const std::string& b) {
    static const std::pair<const char*, const char*> names[] = {{"a", "A"},
                                                                {"b", "B"},
                                                                {"x", "X"},
                                                                {"y", "Y"},
                                                                {"leftshoulder", "LB"},
                                                                {"rightshoulder", "RB"},
                                                                {"lefttrigger", "LT"},
                                                                {"righttrigger", "RT"},
                                                                {"start", "Start"},
                                                                {"back", "Back"},
                                                                {"guide", "Home"},
                                                                {"leftstick", "L3"},
                                                                {"rightstick", "R3"},
                                                                {"dpup", "Up"},
                                                                {"dpdown", "Down"},
                                                                {"dpleft", "Left"},
                                                                {"dpright", "Right"}};
    for (const auto& [from, to] : names)
        if (b == from) return to;
    return b;
}

// A list of names, or a single name, as strings; false for anything else.
bool namesOf(const nlohmann::json& v, std::vector<std::string>& out) {
    out.clear();
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
        return true;
    }
    if (!v.is_array()) return false;
    // An empty array passes and gives an empty list, which is how a file unbinds an action. One
    // bad element rejects the whole value.
    for (const auto& e : v) {
        if (!e.is_string() || e.get<std::string>().empty()) return false;
        out.push_back(e.get<std::string>());
    }
    return true;
}

// Reads one section ("keys" or "pad") into `table`; an error text when it cannot.
std::string readSection(const nlohmann::json& doc, const char* section,
                        std::array<std::vector<std::string>, size_t(Action::Count)>& table) {
    // A missing section is no error and leaves the table as it was. The test must come before the
    // lookup, since operator[] on a const document needs the key to exist.
    if (!doc.contains(section)) return {};
    const auto& sec = doc[section];
    if (!sec.is_object()) return std::string("\"") + section + "\" is not an object";
    std::vector<std::string> names;
    // A listed action has its whole list replaced: "up": ["I"] drops both Up and W, while unlisted
    // actions keep what they had. An error can leave earlier entries already written, so the
    // caller passes a table it can throw away.
    for (const auto& [action, value] : sec.items()) {
        int index = -1;
        for (int i = 0; i < int(Action::Count); ++i)
            if (action == kNames[i]) index = i;
        if (index < 0) return std::string("unknown action \"") + action + "\" in \"" + section + "\"";
        if (!namesOf(value, names)) return std::string("\"") + section + "." + action + "\" is not a list of names";
        table[size_t(index)] = names;
    }
    return {};
}

}  // namespace

Bindings::Bindings() {
    for (const Default& d : defaults()) {
        keys_[size_t(d.action)] = d.keys;
        buttons_[size_t(d.action)] = d.buttons;
    }
}

const char* Bindings::name(Action a) { return kNames[int(a)]; }

bool Bindings::loadFile(const std::string& file, Log& log) {
    // Read as every data file is: a regular file of sane size, never waited on.
    std::string text, why;
    if (readRegularFile(file, 1024 * 1024, text, why) != FileRead::Ok) {
        log.error("Bindings: cannot read " + file + (why.empty() ? "" : " (" + why + ")") +
                  "; using the built-in keys");
        return false;
    }
    return loadText(text, file, log);
}

bool Bindings::loadText(const std::string& text, const std::string& where, Log& log) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    std::string problem;
    Bindings next;  // the file's entries over the built-in table; only used when all of it is good
    if (doc.is_discarded() || !doc.is_object()) problem = "not a JSON object";
    if (problem.empty()) problem = readSection(doc, "keys", next.keys_);
    if (problem.empty()) problem = readSection(doc, "pad", next.buttons_);
    if (problem.empty() && doc.contains("stickDeadZone")) {
        const auto& dz = doc["stickDeadZone"];
        // The upper limit also keeps the divisor 1 - deadZone_ in shapeStick well away from zero.
        if (!dz.is_number() || dz.get<double>() < 0 || dz.get<double>() > 0.9)
            problem = "\"stickDeadZone\" must be a number from 0 to 0.9";
        else
            next.deadZone_ = dz.get<float>();
    }
    if (!problem.empty()) {
        log.error("Bindings: " + where + ": " + problem + "; using the built-in keys");
        return false;
    }
    // The scratch table has its own count from zero, so the assignment would wind the counter back
    // and a reader could miss the change. The old count plus one is put back after it.
    const uint64_t revision = revision_ + 1;
    *this = std::move(next);
    revision_ = revision;
    return true;
}

std::string Bindings::hint(Action a, Device d) const {
    if (d == Device::Keyboard) return keys(a).empty() ? std::string() : keyHint(keys(a).front());
    if (d == Device::Gamepad) return buttons(a).empty() ? std::string() : buttonHint(buttons(a).front());
    return {};
}

// Works on the stick's length rather than on each axis, which keeps the direction. With a dead
// zone of 0.25, (0.5, 0) gives 0.25 / 0.75 = 0.33; a corner reading of (1, 1) has length 1.41, is
// capped at 1 and comes out as (0.71, 0.71).
Vec2 Bindings::shapeStick(Vec2 raw) const {
    float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    if (len <= deadZone_ || len == 0) return {};
    float shaped = std::min(1.0f, (len - deadZone_) / (1.0f - deadZone_));
    return {raw.x / len * shaped, raw.y / len * shaped};
}

void Bindings::bindOnly(Action a, Device d, const std::string& name) {
    // Any device other than Gamepad changes the keys. Other actions that hold the same name keep
    // it.
    auto& list = d == Device::Gamepad ? buttons_[size_t(a)] : keys_[size_t(a)];
    list = {name};
    ++revision_;
}

std::string Bindings::toText() const {
    nlohmann::json j = {{"keys", nlohmann::json::object()}, {"pad", nlohmann::json::object()}};
    // Actions with empty lists are written too: left out, they would get their built-in names back
    // when loadText reads the text.
    for (int i = 0; i < int(Action::Count); ++i) {
        j["keys"][kNames[i]] = keys_[size_t(i)];
        j["pad"][kNames[i]] = buttons_[size_t(i)];
    }
    j["stickDeadZone"] = deadZone_;
    return j.dump(2) + "\n";
}

}  // namespace sv
