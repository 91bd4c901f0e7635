/*
 * Plays a text script against the engine, one command a line, and reports the engine's state as a
 * JSON document. ScriptRunner::run() hands each line to runLine(), which finds the command word in
 * a table, loads the start scene first if the row asks for it, and calls the row's handler.
 * Handlers write into the input, the stores and the widgets between frames; frames run when a
 * command such as `frames` or `scene` asks for them. A check takes a new dump, follows a path
 * through it and compares the value found. A failed check is counted and the script goes on, while
 * a malformed line stops it.
 */
#include "platform/automation/automation.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/strict_number.h"
#include "platform/net/http.h"
#include "platform/store/tuning.h"
#include "platform/ui/ui.h"
#include "platform/ui/virtual_pad.h"

namespace sv {

using nlohmann::json;

namespace {
const char* kindName(WidgetKind k) {
    switch (k) {
        case WidgetKind::Panel:
            return "panel";
        case WidgetKind::Label:
            return "label";
        case WidgetKind::Button:
            return "button";
        case WidgetKind::Image:
            return "image";
        case WidgetKind::Toggle:
            return "toggle";
        case WidgetKind::InputField:
            return "input";
        case WidgetKind::ScrollView:
            return "scroll";
        case WidgetKind::EventTrigger:
            return "trigger";
    }
    return "?";
}

// Indexing `out` by a field's name creates the entry as null before Tuning::toJson gets to fill
// it, so the key is present in the dump either way.
json behaviourFields(Behaviour* b) {
    json out = json::object();
    std::vector<const FieldInfo*> fields;
    b->classInfo().allFields(fields);
    for (const FieldInfo* f : fields) Tuning::toJson(b, *f, out[f->name]);
    return out;
}

// The object must have a widget, as it is dereferenced unchecked; dumpState tests for one first.
// Keys that do not apply are left out, so a check on "ticked" of a label fails as missing instead
// of reading false.
json widgetJson(Engine& e, GameObject& o) {
    const Widget& w = *o.widgetIf();
    json j = {{"name", o.name()}, {"kind", kindName(w.kind)}, {"active", o.activeInHierarchy()}};
    // Labels, buttons and input fields report their text even when it is empty, so a script can
    // check that one was blanked. Other kinds report it only when they have some.
    if (w.kind == WidgetKind::Label || w.kind == WidgetKind::Button || w.kind == WidgetKind::InputField ||
        !w.text.empty())
        j["text"] = w.text;
    if (w.kind == WidgetKind::Button || w.kind == WidgetKind::Toggle || w.kind == WidgetKind::InputField ||
        w.kind == WidgetKind::ScrollView)
        j["interactable"] = w.interactable;
    if (!w.operation.empty()) j["operation"] = w.operation;
    if (!w.arg.empty()) j["arg"] = w.arg;
    if (w.kind == WidgetKind::Toggle) j["ticked"] = w.ticked;
    if (w.kind == WidgetKind::ScrollView) j["value"] = w.value;
    if (w.sprite >= 0) j["sprite"] = e.assets().pathOf(w.sprite);
    // An image reports its scale even at 1, so a check can count on the key being there; other
    // widgets report it only when it differs from 1.
    if (w.kind == WidgetKind::Image)
        j["scaleX"] = o.transform().localScale.x;
    else if (o.transform().localScale.x != 1)
        j["scaleX"] = o.transform().localScale.x;  // a pulsing button
    if (!w.downOperation.empty() || !w.upOperation.empty()) j["trigger"] = w.triggerEnabled;
    return j;
}

json prefValue(const PrefsStore::Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    // The last case takes it for granted that a string is held: std::get throws if the store's
    // variant holds a further type that is not handled above.
    return std::get<std::string>(v);
}
}  // namespace

// With clearEvents false the state is only read, which lets several checks in a row see the same
// events. With true the recorded events and log lines are emptied after they are copied.
json dumpState(Engine& e, bool clearEvents) {
    json d;
    d["frame"] = e.frameCount();
    d["time"] = e.time();
    d["speed"] = e.timeScale();
    d["scene"] = e.sceneName();
    d["loading"] = e.isLoading();
    json config = json::object();
    // Config is read without an instance, unlike the behaviours further down. If no such class is
    // registered, "config" stays an empty object.
    if (const ClassInfo* c = ClassInfo::byName("Config")) {
        std::vector<const FieldInfo*> fields;
        c->allFields(fields);
        for (const FieldInfo* f : fields) Tuning::toJson(nullptr, *f, config[f->name]);
    }
    d["config"] = config;
    json prefs = json::object();
    // A key that contains a slash can still be addressed in a check by writing the slash as ~1
    // (see resolvePath).
    for (const auto& [k, v] : e.prefs().all()) prefs[k] = prefValue(v);
    d["prefs"] = prefs;
    json settings = json::object();
    for (const auto& [k, v] : e.settings().all()) settings[k] = prefValue(v);
    d["settings"] = settings;
    json inst = json::object();
    // A class appears here only while it has a live instance, so a path below "/instances" goes
    // missing once that instance is gone.
    for (const ClassInfo* c : ClassInfo::all())
        if (Behaviour* b = c->liveInstance()) inst[c->name()] = behaviourFields(b);
    d["instances"] = inst;
    const Input& in = e.input();
    // Whatever is neither keyboard nor gamepad is reported as the pointer.
    const char* device = in.lastDevice == Device::Keyboard  ? "keyboard"
                         : in.lastDevice == Device::Gamepad ? "gamepad"
                                                            : "pointer";
    GameObject* focus = e.ui().keyFocus();
    d["input"] = {{"device", device},
                  {"pads", in.padCount},
                  {"stickX", in.stick.x},
                  {"stickY", in.stick.y},
                  {"focus", focus ? focus->name() : std::string()}};
    // `ui` is a list and keeps widgets that share a name apart, but `rects` is keyed by name: of
    // two visible widgets with the same name, the later one's rectangle stays. A hidden widget has
    // no rectangle at all.
    json objects = json::array(), ui = json::array(), rects = json::object();
    for (const auto& up : e.objects()) {
        GameObject& o = *up;
        // A destroyed object can still be in the engine's list, so it has to be skipped here along
        // with the templates.
        if (o.isTemplate() || o.destroyed()) continue;
        if (o.widgetIf()) {
            ui.push_back(widgetJson(e, o));
            if (e.ui().visible(o)) {
                Rect r = e.ui().rectOf(o);
                rects[o.name()] = {r.x, r.y, r.w, r.h};
            }
            // A widget is listed under "ui" only; a path such as "/objects/@NAME" will not find
            // it.
            continue;
        }
        Vec3 p = o.position();
        Vec3 s = o.lossyScale();
        json j = {{"name", o.name()}, {"tag", o.tag()}, {"active", o.activeInHierarchy()},
                  {"x", p.x},         {"y", p.y},       {"z", p.z},
                  {"sx", s.x},        {"sy", s.y}};
        // Keyed by class name, so two behaviours of one class on the same object share an entry
        // and the later one shows.
        json beh = json::object();
        for (const auto& b : o.behaviours()) beh[b->classInfo().name()] = behaviourFields(b.get());
        j["behaviours"] = beh;
        if (const SpriteRenderer* sr = o.spriteIf()) j["sprite"] = e.assets().pathOf(sr->sprite);
        objects.push_back(std::move(j));
    }
    d["objects"] = objects;
    d["ui"] = ui;
    const Insets safe = e.ui().safeArea();
    d["canvas"] = {{"rects", rects},  // each shown widget: x, y, w, h in canvas pixels, origin bottom left
                   {"width", e.ui().canvasWidth()},
                   {"height", e.ui().canvasHeight()},
                   {"safe", {{"left", safe.left}, {"top", safe.top}, {"right", safe.right}, {"bottom", safe.bottom}}}};
    Events& ev = e.events();
    d["events"] = {{"sounds", ev.sounds}, {"links", ev.links},     {"log", e.log().recorded()},
                   {"scenes", ev.scenes}, {"service", ev.service}, {"ads", ev.ads},
                   {"http", ev.http}};
    // The lists were copied into `d` above, so they can be emptied now; the next dump then holds
    // only what happened since this one.
    if (clearEvents) {
        ev.clear();
        e.log().recorded().clear();
    }
    return d;
}

// Loads nothing yet: the scene waits for the first command that needs it, which leaves room for
// preference lines before it. The output stream is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::string startScene)
    : engine_(engine), out_(out), startScene_(std::move(startScene)) {}

// Defined in this file because deleting the virtual pad needs its complete type, which is included
// here.
ScriptRunner::~ScriptRunner() = default;

// Returns the code of the first line that did not return 0, even if checks had failed before it.
// Otherwise it returns 1 when a check failed or lines were left over after a quit, and 0 when the
// script went through.
int ScriptRunner::run(std::istream& in) {
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the numbers in messages match those of the
        // script as an editor shows it.
        ++no;
        // Scripts saved with Windows line ends leave a carriage return, which would otherwise
        // become part of the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int rc = runLine(line, no);
        if (rc != 0) return rc;
        if (engine_.quitRequested()) break;
    }
    // The game quit on its own with lines still to run: their checks never ran, so the script failed.
    // (A stop signal ends the run with its own code; its input is not read any further.)
    if (engine_.quitRequested() && !stopSignal()) {
        const int quitAt = no;
        while (std::getline(in, line)) {
            ++no;
            const size_t a = line.find_first_not_of(" \t\r");
            // Blank lines and comments left after the quit are no loss; only a real command among
            // them fails the script. The carriage return is in the set because it has not been
            // stripped yet at this point.
            if (a == std::string::npos || line[a] == '#') continue;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out_ << "script line " << no << " did not run: the game quit at line " << quitAt << ": " << line
                 << std::endl;
            return 1;
        }
    }
    return failures_ > 0 ? 1 : 0;
}

// Runs its work once. The `scene` command sets the same flag, so a script that opens its own scene
// first never gets the start scene loaded over it.
void ScriptRunner::ensureScene() {
    if (sceneLoaded_) return;
    sceneLoaded_ = true;
    if (startScene_.empty()) {
        // No name given means the scene with index 0.
        engine_.loadScene(0);
    } else {
        engine_.loadScene(startScene_);
    }
    // The load is carried out here instead of being left pending, and one frame is run on it, so
    // the command that follows meets a scene that has already been through a frame.
    engine_.applyPendingLoad();
    engine_.runFrame();
}

// Stops early once the game asks to quit. With n at 0 no frame runs, and tapped keys and buttons
// stay down until a later call.
void ScriptRunner::frames(long n) {
    for (long i = 0; i < n && !engine_.quitRequested(); ++i) {
        // With a virtual pad the pad's events come through the video back end, as in a window.
        if (pad_) engine_.video().pollEvents(engine_, engine_.input());
        engine_.runFrame();
        // A tapped key is let go right after the frame that saw it, so it counts as pressed for
        // exactly one frame. Keys set by key-hold are not in this list and stay down.
        for (Action a : tappedKeys_) engine_.input().setAction(a, false, Device::Keyboard);
        tappedKeys_.clear();
        if (pad_)
            for (const std::string& b : tappedButtons_) pad_->setButton(b, false);
        // The list is emptied with or without a pad. A button let go above reaches the game
        // through pollEvents at the start of the next frame.
        tappedButtons_.clear();
    }
}

// Returns an empty string on success and otherwise the reason, which the command handler turns
// into the failing exit code. Pad commands go to the virtual device, key commands straight into
// the input state.
std::string ScriptRunner::keyOrPad(const std::string& cmd, const std::string& rest) {
    std::istringstream args(rest);
    auto fail = [](const std::string& why) { return why; };
    if (cmd == "pad") {
        std::string what, name;
        args >> what;
        if (what == "attach") {
            // The pad object is made on the first attach and kept after a detach, so a later
            // attach plugs the same one in again.
            if (!pad_) pad_ = std::make_unique<VirtualPad>();
            if (!pad_->attach()) return fail(pad_->error());
            return {};
        }
        // Everything below needs a plugged-in pad, so this test stands before the other
        // subcommands and after attach.
        if (!pad_ || !pad_->attached()) return fail("no pad attached");
        if (what == "detach") {
            pad_->detach();
            return {};
        }
        if (what == "stick") {
            float x, y;
            if (!(args >> x >> y)) return fail("stick needs X Y");
            pad_->setStick(x, y);
            return {};
        }
        args >> name;
        if (what != "press" && what != "hold" && what != "up")
            return fail("pad needs attach, detach, press, hold, up or stick");
        // "press" and "hold" both push the button down here; the name is checked by setButton,
        // which refuses one it does not know.
        if (!pad_->setButton(name, what != "up")) return fail("no pad button " + name);
        // Only a press is noted for release after the next frame; a hold lasts until "up".
        if (what == "press") tappedButtons_.push_back(name);
        return {};
    }
    // The name must match in full, and trailing spaces are part of `rest`, so they make a key
    // unknown.
    int index = -1;
    for (int i = 0; i < int(Action::Count); ++i)
        if (rest == Bindings::name(Action(i))) index = i;
    if (index < 0) return fail("unknown key");
    Action a = Action(index);
    // Both `key` and `key-hold` press; what sets them apart is the entry in tappedKeys_ below.
    engine_.input().setAction(a, cmd != "key-up", Device::Keyboard);
    // The key pressed is the action's first, as a player's would be (the controls screen reads its name).
    const auto& keys = engine_.bindings().keys(a);
    // An action with no key bound still fires, but leaves the last pressed key's name as it was.
    if (cmd != "key-up" && !keys.empty()) engine_.input().keyPressedName = keys.front();
    if (cmd == "key") tappedKeys_.push_back(a);
    return {};
}

const nlohmann::json* resolvePath(const nlohmann::json& doc, const std::string& path);

namespace {
// A whole finite number token (no hex, no "nan" or "inf", nothing after it).
bool numberOf(const std::string& s, double& out) { return parseFiniteNumber(s, -HUGE_VAL, HUGE_VAL, out); }

// Script limits: a run of more than these is a typing mistake, not a test.
constexpr int64_t kMaxScriptFrames = 100'000'000;
// The message of the `seconds` command spells this limit out as text, so change both together. At
// 60 frames a second it comes to 60,000,000 frames, still below the frame limit above.
constexpr double kMaxScriptSeconds = 1'000'000;
// Pointer positions are viewport fractions; a little outside the screen is allowed.
constexpr double kMaxPointer = 100;

// Two whole finite coordinates of at most kMaxPointer from the line's words.
bool pointOf(std::istringstream& args, float& x, float& y) {
    // Read as words first and parsed after, so "0.5abc" is refused; reading a float directly would
    // accept its 0.5 and leave the rest. On failure x and y are not written.
    std::string a, b;
    double dx = 0, dy = 0;
    if (!(args >> a >> b) || !parseFiniteNumber(a, -kMaxPointer, kMaxPointer, dx) ||
        !parseFiniteNumber(b, -kMaxPointer, kMaxPointer, dy))
        return false;
    x = float(dx);
    y = float(dy);
    return true;
}

// Numbers are compared with a tolerance, other values by JSON equality, so the boolean true does
// not equal 1. An ordering operator between values that are not both numbers is false.
bool compare(const json& have, const std::string& op, const json& want) {
    if (op == "~=") {
        if (have.is_string() && want.is_string())
            return have.get<std::string>().find(want.get<std::string>()) != std::string::npos;
        // On a list, "~=" holds if an element equals the wanted value or, for strings, contains
        // it: "coin" matches a list holding "sfx/coin.wav".
        if (have.is_array())
            for (const auto& x : have) {
                if (x == want) return true;
                if (x.is_string() && want.is_string() &&
                    x.get<std::string>().find(want.get<std::string>()) != std::string::npos)
                    return true;
            }
        return false;
    }
    if (have.is_number() && want.is_number()) {
        double a = have.get<double>(), b = want.get<double>();
        // The tolerance grows with the wanted value but never drops below 0.0001. For 2000 it is
        // 0.2, so 2000.15 passes as equal; for 0.5 it is 0.0001.
        const double eps = 1e-4 * std::max(1.0, std::abs(b));
        if (op == "==") return std::abs(a - b) <= eps;
        if (op == "!=") return std::abs(a - b) > eps;
        // Strict comparisons use no tolerance, so a value just under the wanted one satisfies both
        // "<" and "==": 0.99995 against 1, for example.
        if (op == "<") return a < b;
        if (op == "<=") return a <= b + eps;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b - eps;
        return false;
    }
    if (op == "==") return have == want;
    if (op == "!=") return have != want;
    return false;
}
}  // namespace

// Walks a JSON pointer; a segment "@NAME" picks the array element whose
// "name" is NAME, so scripts can address objects and widgets by name.
const json* resolvePath(const json& doc, const std::string& path) {
    // An empty path means the whole document; any other path has to begin with a slash.
    if (path.empty()) return &doc;
    if (path[0] != '/') return nullptr;
    const json* cur = &doc;
    size_t i = 1;
    while (true) {
        size_t j = path.find('/', i);
        std::string seg = path.substr(i, j == std::string::npos ? std::string::npos : j - i);
        // The slash escape is decoded before the tilde escape. Taken the other way round, "~01"
        // would first turn into "~1" and then into a slash, instead of ending as the text "~1".
        for (size_t k; (k = seg.find("~1")) != std::string::npos;) seg.replace(k, 2, 1, '/');
        for (size_t k; (k = seg.find("~0")) != std::string::npos;) seg.replace(k, 2, 1, '~');
        if (cur->is_object()) {
            auto it = cur->find(seg);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            const json* next = nullptr;
            // The first element with the name wins, so of several clones with one name the others
            // can be reached only by index.
            if (!seg.empty() && seg[0] == '@') {
                for (const auto& el : *cur)
                    if (el.is_object() && el.contains("name") && el["name"] == seg.substr(1)) {
                        next = &el;
                        break;
                    }
            } else {
                char* end = nullptr;
                unsigned long idx = std::strtoul(seg.c_str(), &end, 10);
                // The whole segment has to be a number. The empty case is tested apart because
                // strtoul would read it as a valid 0, and "-1" wraps to a huge index that the size
                // test rejects.
                if (!seg.empty() && *end == 0 && idx < cur->size()) next = &(*cur)[idx];
            }
            if (!next) return nullptr;
            cur = next;
        } else {
            // The path goes on, but a number, string, boolean or null has nothing below it.
            return nullptr;
        }
        if (j == std::string::npos) return cur;
        i = j + 1;
    }
}

// Looks for a widget bound to the operation first and for an object of that name last. Among bound
// widgets, the first that is active and interactable is taken at once; one that cannot be used is
// only a fallback. The result may be null.
GameObject* ScriptRunner::findTarget(const std::string& target, const std::string& arg) {
    GameObject* fallback = nullptr;
    for (const auto& up : engine_.objects()) {
        GameObject& o = *up;
        const Widget* w = o.widgetIf();
        if (!w || o.isTemplate() || o.destroyed()) continue;
        const std::string& op = w->operation;
        // A target matches the full operation or the part after a dot. For "Shop.Buy", the target
        // "Buy" fits because the character before it is a dot; "Shop.ReBuy" ends in the same
        // letters but has an "e" there and is passed over.
        bool bound = op == target ||
                     (op.size() > target.size() && op.compare(op.size() - target.size(), target.size(), target) == 0 &&
                      op[op.size() - target.size() - 1] == '.');
        if (!bound || (!arg.empty() && w->arg != arg)) continue;
        if (o.activeInHierarchy() && w->interactable) return &o;
        // Keeps the first match, and gives it up only when it is inactive and an active one turns
        // up later.
        if (!fallback || (o.activeInHierarchy() && !fallback->activeInHierarchy())) fallback = &o;
    }
    if (fallback) return fallback;
    // The argument plays no part in this search by name, so a widget refused above for its
    // argument can still be found here.
    return engine_.findAny(target);
}

// One script line: its command word, the rest of the line and the rest as words.
struct ScriptLine {
    // Refers to the caller's string, so a ScriptLine must not outlive the runLine call that made
    // it.
    const std::string& raw;
    int no;
    std::string cmd;
    std::string rest;
    // Reads from `rest`, so the command word is already gone; what a handler extracts here is no
    // longer there for tail().
    std::istringstream args;
};

// The script commands, each a static function of the runner's (a friend, so they reach its state).
struct ScriptCommands {
    using Run = int (*)(ScriptRunner&, ScriptLine&);
    // One row of the command table: a name, whether it loads the start scene first, its
    // handler, and the help line the `help` command prints (the runner's documentation).
    struct Row {
        const char* name;
        bool needsScene;
        Run run;
        const char* usage;
        const char* help;
    };
    static const Row kRows[];

    // Prints what is wrong with the line, naming it; returns the exit code 2.
    static int fail(ScriptRunner& r, const ScriptLine& l, const std::string& why) {
        r.out_ << "script line " << l.no << ": " << why << ": " << l.raw << std::endl;
        return 2;
    }
    // The words after the first one, their leading spaces dropped.
    static std::string tail(std::istringstream& args) {
        std::string value;
        std::getline(args, value);
        // Removes the one space that separated the last word read. Further spaces belong to the
        // value, so a text may begin with them.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        return value;
    }

    // pref|setting KEY int|real|text VALUE
    static int pref(ScriptRunner& r, ScriptLine& l) {
        // One handler serves both stores, and the command word picks between them.
        PrefsStore& store = l.cmd == "pref" ? r.engine_.prefs() : r.engine_.settings();
        std::string key, type;
        l.args >> key >> type;
        const std::string value = tail(l.args);
        if (key.empty()) return fail(r, l, l.cmd + " needs KEY int|real|text VALUE");
        int64_t i = 0;
        double d = 0;
        if (type == "int") {
            // The range is checked before the narrowing cast below, so a number too large for 32
            // bits is reported and never stored wrapped.
            if (!parseWholeInt(value, INT32_MIN, INT32_MAX, i))
                return fail(r, l, "int needs a whole number of 32 bits");
            store.setInt(key, int32_t(i));
        } else if (type == "real") {
            // Bounded by FLT_MAX because the store holds floats: a larger double could not be
            // narrowed to one.
            if (!parseFiniteNumber(value, -FLT_MAX, FLT_MAX, d)) return fail(r, l, "real needs a finite number");
            store.setFloat(key, float(d));
        } else if (type == "text") {
            store.setString(key, value);
        } else {
            return fail(r, l, l.cmd + " type must be int, real or text");
        }
        return 0;
    }
    // pref-delete KEY
    static int prefDelete(ScriptRunner& r, ScriptLine& l) {
        if (l.rest.empty()) return fail(r, l, "pref-delete needs KEY");
        // The rest of the line is the key, inner spaces included. Deleting a key is not checked,
        // so a script may clear one that might not exist.
        r.engine_.prefs().deleteKey(l.rest);
        return 0;
    }
    // tune Class.field VALUE
    static int tune(ScriptRunner& r, ScriptLine& l) {
        std::string name;
        l.args >> name;
        const std::string value = tail(l.args);
        std::string error;
        // The override call judges the name and the value itself and fills in the reason when it
        // refuses.
        if (!r.engine_.tuning().addOverride(name, value, error)) return fail(r, l, error);
        return 0;
    }
    // echo TEXT
    static int echo(ScriptRunner& r, ScriptLine& l) {
        r.out_ << l.rest << std::endl;
        return 0;
    }
    // help: the command table.
    static int help(ScriptRunner& r, ScriptLine&) {
        printHelp(r.out_);
        return 0;
    }
    // scene NAME
    static int scene(ScriptRunner& r, ScriptLine& l) {
        if (l.rest.empty()) return fail(r, l, "scene needs NAME");
        // Marked before the load, so no later command brings in the start scene on top of this
        // one.
        r.sceneLoaded_ = true;
        if (!r.engine_.loadScene(l.rest)) return fail(r, l, "no scene " + l.rest);
        r.engine_.applyPendingLoad();
        r.engine_.runFrame();
        return 0;
    }
    // frames N
    static int frames(ScriptRunner& r, ScriptLine& l) {
        int64_t n = 0;
        // The upper limit also keeps the count within a 32-bit long, which the cast below relies
        // on.
        if (!parseWholeInt(l.rest, 0, kMaxScriptFrames, n))
            return fail(r, l, "frames needs a whole number from 0 to " + std::to_string(kMaxScriptFrames));
        r.frames(long(n));
        return 0;
    }
    // seconds S
    static int seconds(ScriptRunner& r, ScriptLine& l) {
        double v = 0;
        if (!parseFiniteNumber(l.rest, 0, kMaxScriptSeconds, v))
            return fail(r, l, "seconds needs a number from 0 to 1000000");
        // A second is 60 frames, and a part of a frame counts as a whole one: 0.51 s gives 30.6
        // and runs 31. The small amount taken off keeps a rounding error such as 66.0000000001
        // from becoming 67.
        r.frames(long(std::ceil(v * 60.0 - 1e-6)));
        return 0;
    }
    // http-wait
    static int httpWait(ScriptRunner& r, ScriptLine&) {
        // The limit is real time, not game time, because an answer arrives at the network's pace
        // however quickly the frames run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // At least one frame runs before the first test, which gives a request asked for by the
        // previous line the chance to start. Running out of time is not an error here; a following
        // check has to show it.
        do {
            r.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (r.engine_.http().inFlight() > 0 && std::chrono::steady_clock::now() < until);
        r.frames(1);  // the routine that waited resumes in the frame after the answer
        return 0;
    }
    // touch X Y
    static int touch(ScriptRunner& r, ScriptLine& l) {
        Input& input = r.engine_.input();
        Camera& cam = r.engine_.camera();
        float x, y;
        if (!pointOf(l.args, x, y)) return fail(r, l, "touch needs X Y");
        // Turns viewport fractions into pixels: 0.5 across a camera 1280 pixels wide is 640.
        Vec2 p{x * float(cam.pixelWidth), y * float(cam.pixelHeight)};
        input.lastDevice = Device::Pointer;
        // The first touch puts the finger down. While it is in the list, further touch commands
        // drag that same finger, so a swipe is several touch lines with frames between them.
        if (input.touches.empty())
            input.touches.push_back({0, p, Touch::Phase::Began});
        else {
            input.touches[0].position = p;
            input.touches[0].phase = Touch::Phase::Moved;
        }
        return 0;
    }
    // release
    static int release(ScriptRunner& r, ScriptLine&) {
        // The finger is marked as ended but not removed here. A touch on the very next line, with
        // no frame between, would therefore count as a move of this finger and not as a new one.
        for (Touch& t : r.engine_.input().touches) t.phase = Touch::Phase::Ended;
        return 0;
    }
    // mouse X Y down|move|up
    static int mouse(ScriptRunner& r, ScriptLine& l) {
        Input& input = r.engine_.input();
        Camera& cam = r.engine_.camera();
        float x, y;
        std::string what;
        if (!pointOf(l.args, x, y) || !(l.args >> what)) return fail(r, l, "mouse needs X Y down|move|up");
        // The pointer moves for each of the three words, so "down" and "up" also act at the point
        // given and need no move before them.
        input.mousePosition = {x * float(cam.pixelWidth), y * float(cam.pixelHeight)};
        if (what == "down") {
            input.lastDevice = Device::Pointer;
            // The press itself and the held state are separate flags: "down" sets both, while "up"
            // signals the release and ends the hold.
            input.mouseDown[0] = true;
            input.mouseHeld[0] = true;
        } else if (what == "up") {
            input.mouseUp[0] = true;
            input.mouseHeld[0] = false;
        } else if (what != "move") {
            return fail(r, l, "mouse needs down, move or up");
        }
        return 0;
    }
    // key enter | key ACTION | key-hold ACTION | key-up ACTION | pad ...
    static int keyOrPad(ScriptRunner& r, ScriptLine& l) {
        // Enter is set as a raw key and not as a bound action, so it has to be caught before the
        // action lookup, which would call it unknown. This holds for `key` alone, not for key-hold
        // or key-up.
        if (l.cmd == "key" && l.rest == "enter") {
            r.engine_.input().keyDown[int(Key::Enter)] = true;
            return 0;
        }
        std::string problem = r.keyOrPad(l.cmd, l.rest);
        return problem.empty() ? 0 : fail(r, l, problem);
    }
    // focus lost
    static int focus(ScriptRunner& r, ScriptLine& l) {
        if (l.rest != "lost") return fail(r, l, "focus needs 'lost'");
        r.engine_.input().focusLost = true;
        return 0;
    }
    // click TARGET [ARG] | toggle TARGET | type TARGET TEXT | scroll TARGET POS
    static int widget(ScriptRunner& r, ScriptLine& l) {
        // The target is a single word; what follows it is the argument, so an object whose name
        // has spaces cannot be given here.
        std::string target;
        l.args >> target;
        const std::string arg = tail(l.args);
        if (target.empty()) return fail(r, l, l.cmd + " needs TARGET");
        // Only a click uses the argument to choose between widgets bound to the same operation.
        // For `type` it is the text, for `scroll` the position.
        GameObject* obj = r.findTarget(target, l.cmd == "click" ? arg : std::string());
        if (!obj) return fail(r, l, "nothing in the scene is named or bound to " + target);
        if (l.cmd == "click" || l.cmd == "toggle")
            r.engine_.ui().click(*obj);
        else if (l.cmd == "type")
            r.engine_.ui().type(*obj, arg);
        else {
            double v;
            if (!numberOf(arg, v)) return fail(r, l, "scroll needs a position");
            r.engine_.ui().scrollTo(*obj, float(v));
        }
        return 0;
    }
    // call Class.op [ARG]
    static int call(ScriptRunner& r, ScriptLine& l) {
        std::string name;
        l.args >> name;
        const std::string arg = tail(l.args);
        // Splits at the last dot, so the class part may hold dots itself while the operation may
        // not.
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) return fail(r, l, "call needs Class.op");
        Behaviour* b = r.engine_.findBehaviour(name.substr(0, dot));
        if (!b) return fail(r, l, "no live " + name.substr(0, dot));
        const OpInfo* op = b->classInfo().findOp(name.substr(dot + 1));
        int64_t ignored = 0;
        // Checks the number before the operation runs, so a bad one stops the script. An empty
        // argument is let through, and an unknown operation falls to the test below.
        if (op && op->intArg && !arg.empty() && !parseWholeInt(arg, INT32_MIN, INT32_MAX, ignored))
            return fail(r, l, name + " needs a whole number");
        if (!b->runOperation(name.substr(dot + 1), arg)) return fail(r, l, "no operation " + name);
        return 0;
    }
    // dump
    static int dump(ScriptRunner& r, ScriptLine&) {
        // Written without indentation, so each dump fills exactly one output line and a reader can
        // split the output by lines.
        r.out_ << dumpState(r.engine_, true).dump() << std::endl;
        return 0;
    }
    // screenshot FILE
    static int screenshot(ScriptRunner& r, ScriptLine& l) {
        if (l.rest.empty()) return fail(r, l, "screenshot needs FILE");
        // Draws now, so the picture includes what commands changed since the last frame.
        r.engine_.render();
        // A picture that cannot be written is only mentioned in the output; the exit code stays as
        // it is.
        if (!r.engine_.video().screenshot(r.engine_, l.rest))
            r.out_ << "screenshot not written: " << l.rest << std::endl;
        return 0;
    }
    // expect-count NAME OP N
    static int expectCount(ScriptRunner& r, ScriptLine& l) {
        std::string name, op, value;
        l.args >> name >> op >> value;
        double want;
        if (name.empty() || op.empty() || !numberOf(value, want)) return fail(r, l, "expect-count needs NAME OP N");
        long n = 0;
        // Widgets are counted as well as other objects, but an object switched off, itself or
        // through a parent, is not.
        for (const auto& up : r.engine_.objects())
            if (!up->isTemplate() && !up->destroyed() && up->activeInHierarchy() && up->name() == name) ++n;
        if (!compare(json(n), op, json(want))) {
            r.out_ << "FAIL line " << l.no << ": " << n << " active objects named " << name << ", expected " << op
                   << " " << value << std::endl;
            // The handler still returns 0 after this, so the script goes on; run() turns the count
            // into exit code 1 at the end.
            ++r.failures_;
        }
        return 0;
    }
    // expect PATH OP VALUE
    static int expect(ScriptRunner& r, ScriptLine& l) {
        // PATH may hold spaces (object names); it ends at the first operator word.
        std::string path, op, value;
        {
            // For "/objects/@Hero (clone)/x > 3" the words are "/objects/@Hero", "(clone)/x", ">"
            // and "3". The operator is found at index 2, the two words before it are joined into
            // the path, and the value is 3.
            std::vector<std::string> words;
            for (std::string w; l.args >> w;) words.push_back(w);
            // Starts at the second word, since the path needs at least one.
            size_t k = 1;
            static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
            for (; k < words.size(); ++k)
                if (std::find(std::begin(ops), std::end(ops), words[k]) != std::end(ops)) break;
            if (words.empty() || k >= words.size()) return fail(r, l, "expect needs PATH OP VALUE");
            for (size_t i = 0; i < k; ++i) path += (i ? " " : "") + words[i];
            op = words[k];
            // The value is cut from the original text, not rebuilt from the words, so its inner
            // spaces survive. With nothing after the operator it is empty, and the check compares
            // with an empty string.
            size_t at = l.rest.find(" " + op + " ");
            value = at == std::string::npos ? std::string() : l.rest.substr(at + op.size() + 2);
        }
        // Each check builds the whole dump anew, so it sees the effect of the line just before it,
        // and leaves the events in place for the next check.
        json d = dumpState(r.engine_, false);
        // Parsed without exceptions: 3 becomes a number, true a boolean and "3" in quotes a
        // string. Text that is not JSON, such as a bare word, is taken as a plain string, so most
        // strings need no quotes.
        json want = json::parse(value, nullptr, false);
        if (want.is_discarded()) want = value;
        const json* found = resolvePath(d, path);
        // A missing path fails under every operator, "!=" included, so a mistyped path cannot pass
        // for a difference.
        if (!found) {
            r.out_ << "FAIL line " << l.no << ": " << path << " is missing" << std::endl;
            ++r.failures_;
            return 0;
        }
        const json& have = *found;
        if (!compare(have, op, want)) {
            r.out_ << "FAIL line " << l.no << ": " << path << " is " << have.dump() << ", expected " << op << " "
                   << value << std::endl;
            ++r.failures_;
        }
        return 0;
    }

    // Prints the table: each command's usage and what it does, then the exit codes.
    static void printHelp(std::ostream& out);
};

// The commands before `scene` need no scene, so a script may set preferences before its start
// scene loads; every other command loads the start scene first.
const ScriptCommands::Row ScriptCommands::kRows[] = {
    {"pref", false, &pref, "pref KEY int|real|text VALUE", "set a progress value (an outside edit of the store)"},
    {"setting", false, &pref, "setting KEY int|real|text VALUE", "set a player setting"},
    {"pref-delete", false, &prefDelete, "pref-delete KEY", "delete a progress value"},
    {"tune", false, &tune, "tune Class.field VALUE", "override a tuning value"},
    {"echo", false, &echo, "echo TEXT", "print TEXT"},
    {"help", false, &help, "help", "print this list"},
    {"scene", false, &scene, "scene NAME", "load NAME directly and run one frame"},
    {"frames", true, &frames, "frames N", "run N logic frames"},
    {"seconds", true, &seconds, "seconds S", "run S seconds of frames (whole frames, rounded up)"},
    {"http-wait", true, &httpWait, "http-wait",
     "run frames, a millisecond apart, until no web request is in\nflight (at most 20 s of real time)"},
    {"touch", true, &touch, "touch X Y", "one finger at viewport point (0..1, origin bottom left)"},
    {"release", true, &release, "release", "lift the finger"},
    {"mouse", true, &mouse, "mouse X Y down|move|up", "the mouse at viewport point X Y"},
    {"key", true, &keyOrPad, "key enter | key ACTION",
     "Enter, or a key bound to ACTION (up down left right skill1..skill4\ntransform summon back confirm cancel), "
     "pressed in the next frame,\nreleased after it (a second press of the same key needs a frame\nin between)"},
    {"key-hold", true, &keyOrPad, "key-hold ACTION", "hold the key down across frames"},
    {"key-up", true, &keyOrPad, "key-up ACTION", "let the held key go"},
    {"pad", true, &keyOrPad, "pad attach|detach | press|hold|up BUTTON | stick X Y",
     "plug in or unplug a virtual gamepad (SDL's virtual joystick); a game\ncontroller button (\"a\", \"start\", "
     "\"dpup\", ...) pressed for one frame,\nheld, or let go; the left stick (each -1..1, y up) until moved again"},
    {"focus", true, &focus, "focus lost", "the window loses focus (the app goes to the background)"},
    {"click", true, &widget, "click TARGET [ARG]",
     "press and release the button bound to operation TARGET (\"Class.Op\"\nor \"Op\", with ARG if given) or the "
     "object named TARGET"},
    {"toggle", true, &widget, "toggle TARGET", "press the toggle TARGET"},
    {"type", true, &widget, "type TARGET TEXT", "type TEXT into the input field TARGET"},
    {"scroll", true, &widget, "scroll TARGET POS", "scroll the scroll view TARGET to POS"},
    {"call", true, &call, "call Class.op [ARG]", "run an operation on the class's instance (or first live behaviour)"},
    {"dump", true, &dump, "dump", "print the state as JSON (and clear its events)"},
    {"screenshot", true, &screenshot, "screenshot FILE", "draw the frame and write it as a PNG"},
    {"expect", true, &expect, "expect PATH OP VALUE",
     "check a value of the dump: PATH is a JSON pointer (\"/config/gameStatus\");\na segment \"@NAME\" picks the "
     "element named NAME of a list\n(\"/objects/@Hero (clone)/x\"), with spaces allowed; OP one of\n== != < <= > "
     ">= ~= (contains); a failed check prints \"FAIL ...\" and the\nscript exits with 1"},
    {"expect-count", true, &expectCount, "expect-count NAME OP N",
     "the number of active objects named NAME (clones are \"Template (clone)\")\ncompared with N"},
};

void ScriptCommands::printHelp(std::ostream& out) {
    out << "Script commands (one a line; '#' starts a comment line):\n";
    for (const Row& row : kRows) {
        std::string usage = row.usage;
        out << "  " << usage;
        // Help texts begin at column 32: two spaces of indent and a usage padded to 30. "frames N"
        // has 8 characters and gets 22 spaces; a usage of 30 or more takes a line of its own.
        if (usage.size() < 30)
            out << std::string(30 - usage.size(), ' ');
        else
            out << "\n" << std::string(32, ' ');
        for (const char* c = row.help; *c; ++c) {
            out << *c;
            // Line breaks inside a help text are followed by the same indent, so the table's texts
            // need no padding of their own.
            if (*c == '\n') out << std::string(32, ' ');
        }
        out << "\n";
    }
    out << "Exit codes: 0 every line ran, 1 an expectation failed, 2 a malformed line or a name that does\n"
           "not exist (the message names the line). Failed expectations do not stop the script; each\n"
           "prints its FAIL line.\n";
}

void printScriptHelp(std::ostream& out) { ScriptCommands::printHelp(out); }

int ScriptRunner::runLine(const std::string& raw, int no) {
    size_t a = raw.find_first_not_of(" \t");
    // Returns before the table is searched, so blank lines and comments do not cause the start
    // scene to load.
    if (a == std::string::npos || raw[a] == '#') return 0;
    ScriptLine l{raw, no, {}, {}, {}};
    {
        std::istringstream in(raw.substr(a));
        in >> l.cmd;
        std::getline(in, l.rest);
    }
    // Drops every space before the arguments, so commands may be lined up in columns. If only
    // spaces follow the command, the search finds nothing and the erase empties the string.
    if (!l.rest.empty() && l.rest[0] == ' ') l.rest.erase(0, l.rest.find_first_not_of(' '));
    l.args.str(l.rest);
    for (const ScriptCommands::Row& row : ScriptCommands::kRows) {
        if (l.cmd != row.name) continue;
        // Has to come before the handler runs, since the handler works on the loaded scene's
        // objects at once.
        if (row.needsScene) ensureScene();
        return row.run(*this, l);
    }
    ensureScene();
    // An unknown word ends the script with code 2 instead of being skipped, so a mistyped check
    // cannot go unnoticed.
    return ScriptCommands::fail(*this, l, "unknown command");
}

}  // namespace sv
