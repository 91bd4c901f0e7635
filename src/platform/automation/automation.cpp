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

json behaviourFields(Behaviour* b) {
    json out = json::object();
    std::vector<const FieldInfo*> fields;
    b->classInfo().allFields(fields);
    for (const FieldInfo* f : fields) Tuning::toJson(b, *f, out[f->name]);
    return out;
}

json widgetJson(Engine& e, GameObject& o) {
    const Widget& w = *o.widgetIf();
    json j = {{"name", o.name()}, {"kind", kindName(w.kind)}, {"active", o.activeInHierarchy()}};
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
    return std::get<std::string>(v);
}
}  // namespace

json dumpState(Engine& e, bool clearEvents) {
    json d;
    d["frame"] = e.frameCount();
    d["time"] = e.time();
    d["speed"] = e.timeScale();
    d["scene"] = e.sceneName();
    d["loading"] = e.isLoading();
    json config = json::object();
    if (const ClassInfo* c = ClassInfo::byName("Config")) {
        std::vector<const FieldInfo*> fields;
        c->allFields(fields);
        for (const FieldInfo* f : fields) Tuning::toJson(nullptr, *f, config[f->name]);
    }
    d["config"] = config;
    json prefs = json::object();
    for (const auto& [k, v] : e.prefs().all()) prefs[k] = prefValue(v);
    d["prefs"] = prefs;
    json settings = json::object();
    for (const auto& [k, v] : e.settings().all()) settings[k] = prefValue(v);
    d["settings"] = settings;
    json inst = json::object();
    for (const ClassInfo* c : ClassInfo::all())
        if (Behaviour* b = c->liveInstance()) inst[c->name()] = behaviourFields(b);
    d["instances"] = inst;
    const Input& in = e.input();
    const char* device = in.lastDevice == Device::Keyboard  ? "keyboard"
                         : in.lastDevice == Device::Gamepad ? "gamepad"
                                                            : "pointer";
    GameObject* focus = e.ui().keyFocus();
    d["input"] = {{"device", device},
                  {"pads", in.padCount},
                  {"stickX", in.stick.x},
                  {"stickY", in.stick.y},
                  {"focus", focus ? focus->name() : std::string()}};
    json objects = json::array(), ui = json::array();
    for (const auto& up : e.objects()) {
        GameObject& o = *up;
        if (o.isTemplate() || o.destroyed()) continue;
        if (o.widgetIf()) {
            ui.push_back(widgetJson(e, o));
            continue;
        }
        Vec3 p = o.position();
        Vec3 s = o.lossyScale();
        json j = {{"name", o.name()}, {"tag", o.tag()}, {"active", o.activeInHierarchy()},
                  {"x", p.x},         {"y", p.y},       {"z", p.z},
                  {"sx", s.x},        {"sy", s.y}};
        json beh = json::object();
        for (const auto& b : o.behaviours()) beh[b->classInfo().name()] = behaviourFields(b.get());
        j["behaviours"] = beh;
        if (const SpriteRenderer* sr = o.spriteIf()) j["sprite"] = e.assets().pathOf(sr->sprite);
        objects.push_back(std::move(j));
    }
    d["objects"] = objects;
    d["ui"] = ui;
    Events& ev = e.events();
    d["events"] = {{"sounds", ev.sounds}, {"links", ev.links},     {"log", e.log().recorded()},
                   {"scenes", ev.scenes}, {"service", ev.service}, {"ads", ev.ads},
                   {"http", ev.http}};
    if (clearEvents) {
        ev.clear();
        e.log().recorded().clear();
    }
    return d;
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::string startScene)
    : engine_(engine), out_(out), startScene_(std::move(startScene)) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::run(std::istream& in) {
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int rc = runLine(line, no);
        if (rc != 0) return rc;
        if (engine_.quitRequested()) break;
    }
    return failures_ > 0 ? 1 : 0;
}

void ScriptRunner::ensureScene() {
    if (sceneLoaded_) return;
    sceneLoaded_ = true;
    if (startScene_.empty()) {
        engine_.loadScene(0);
    } else {
        engine_.loadScene(startScene_);
    }
    engine_.applyPendingLoad();
    engine_.runFrame();
}

void ScriptRunner::frames(long n) {
    for (long i = 0; i < n && !engine_.quitRequested(); ++i) {
        // With a virtual pad the pad's events come through the video back end, as in a window.
        if (pad_) engine_.video().pollEvents(engine_, engine_.input());
        engine_.runFrame();
        for (Action a : tappedKeys_) engine_.input().setAction(a, false, Device::Keyboard);
        tappedKeys_.clear();
        if (pad_)
            for (const std::string& b : tappedButtons_) pad_->setButton(b, false);
        tappedButtons_.clear();
    }
}

std::string ScriptRunner::keyOrPad(const std::string& cmd, const std::string& rest) {
    std::istringstream args(rest);
    auto fail = [](const std::string& why) { return why; };
    if (cmd == "pad") {
        std::string what, name;
        args >> what;
        if (what == "attach") {
            if (!pad_) pad_ = std::make_unique<VirtualPad>();
            if (!pad_->attach()) return fail(pad_->error());
            return {};
        }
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
        if (!pad_->setButton(name, what != "up")) return fail("no pad button " + name);
        if (what == "press") tappedButtons_.push_back(name);
        return {};
    }
    int index = -1;
    for (int i = 0; i < int(Action::Count); ++i)
        if (rest == Bindings::name(Action(i))) index = i;
    if (index < 0) return fail("unknown key");
    Action a = Action(index);
    engine_.input().setAction(a, cmd != "key-up", Device::Keyboard);
    if (cmd == "key") tappedKeys_.push_back(a);
    return {};
}

const nlohmann::json* resolvePath(const nlohmann::json& doc, const std::string& path);

namespace {
// A whole finite number token (no hex, no "nan" or "inf", nothing after it).
bool numberOf(const std::string& s, double& out) { return parseFiniteNumber(s, -HUGE_VAL, HUGE_VAL, out); }

// Script limits: a run of more than these is a typing mistake, not a test.
constexpr int64_t kMaxScriptFrames = 100'000'000;
constexpr double kMaxScriptSeconds = 1'000'000;
// Pointer positions are viewport fractions; a little outside the screen is allowed.
constexpr double kMaxPointer = 100;

// Two whole finite coordinates of at most kMaxPointer from the line's words.
bool pointOf(std::istringstream& args, float& x, float& y) {
    std::string a, b;
    double dx = 0, dy = 0;
    if (!(args >> a >> b) || !parseFiniteNumber(a, -kMaxPointer, kMaxPointer, dx) ||
        !parseFiniteNumber(b, -kMaxPointer, kMaxPointer, dy))
        return false;
    x = float(dx);
    y = float(dy);
    return true;
}

bool compare(const json& have, const std::string& op, const json& want) {
    if (op == "~=") {
        if (have.is_string() && want.is_string())
            return have.get<std::string>().find(want.get<std::string>()) != std::string::npos;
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
        const double eps = 1e-4 * std::max(1.0, std::abs(b));
        if (op == "==") return std::abs(a - b) <= eps;
        if (op == "!=") return std::abs(a - b) > eps;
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
    if (path.empty()) return &doc;
    if (path[0] != '/') return nullptr;
    const json* cur = &doc;
    size_t i = 1;
    while (true) {
        size_t j = path.find('/', i);
        std::string seg = path.substr(i, j == std::string::npos ? std::string::npos : j - i);
        for (size_t k; (k = seg.find("~1")) != std::string::npos;) seg.replace(k, 2, 1, '/');
        for (size_t k; (k = seg.find("~0")) != std::string::npos;) seg.replace(k, 2, 1, '~');
        if (cur->is_object()) {
            auto it = cur->find(seg);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            const json* next = nullptr;
            if (!seg.empty() && seg[0] == '@') {
                for (const auto& el : *cur)
                    if (el.is_object() && el.contains("name") && el["name"] == seg.substr(1)) {
                        next = &el;
                        break;
                    }
            } else {
                char* end = nullptr;
                unsigned long idx = std::strtoul(seg.c_str(), &end, 10);
                if (!seg.empty() && *end == 0 && idx < cur->size()) next = &(*cur)[idx];
            }
            if (!next) return nullptr;
            cur = next;
        } else {
            return nullptr;
        }
        if (j == std::string::npos) return cur;
        i = j + 1;
    }
}

GameObject* ScriptRunner::findTarget(const std::string& target, const std::string& arg) {
    GameObject* fallback = nullptr;
    for (const auto& up : engine_.objects()) {
        GameObject& o = *up;
        const Widget* w = o.widgetIf();
        if (!w || o.isTemplate() || o.destroyed()) continue;
        const std::string& op = w->operation;
        bool bound = op == target ||
                     (op.size() > target.size() && op.compare(op.size() - target.size(), target.size(), target) == 0 &&
                      op[op.size() - target.size() - 1] == '.');
        if (!bound || (!arg.empty() && w->arg != arg)) continue;
        if (o.activeInHierarchy() && w->interactable) return &o;
        if (!fallback || (o.activeInHierarchy() && !fallback->activeInHierarchy())) fallback = &o;
    }
    if (fallback) return fallback;
    return engine_.findAny(target);
}

int ScriptRunner::runLine(const std::string& raw, int no) {
    std::string line = raw;
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos || line[a] == '#') return 0;
    line = line.substr(a);
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, rest.find_first_not_of(' '));
    auto fail = [&](const std::string& why) {
        out_ << "script line " << no << ": " << why << ": " << raw << std::endl;
        return 2;
    };
    std::istringstream args(rest);
    if (cmd == "pref" || cmd == "setting") {
        PrefsStore& store = cmd == "pref" ? engine_.prefs() : engine_.settings();
        std::string key, type, value;
        args >> key >> type;
        std::getline(args, value);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (key.empty()) return fail(cmd + " needs KEY int|real|text VALUE");
        int64_t i = 0;
        double d = 0;
        if (type == "int") {
            if (!parseWholeInt(value, INT32_MIN, INT32_MAX, i)) return fail("int needs a whole number of 32 bits");
            store.setInt(key, int32_t(i));
        } else if (type == "real") {
            if (!parseFiniteNumber(value, -FLT_MAX, FLT_MAX, d)) return fail("real needs a finite number");
            store.setFloat(key, float(d));
        } else if (type == "text") {
            store.setString(key, value);
        } else {
            return fail(cmd + " type must be int, real or text");
        }
        return 0;
    }
    if (cmd == "pref-delete") {
        if (rest.empty()) return fail("pref-delete needs KEY");
        engine_.prefs().deleteKey(rest);
        return 0;
    }
    if (cmd == "tune") {
        std::string name, value;
        args >> name;
        std::getline(args, value);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        std::string error;
        if (!engine_.tuning().addOverride(name, value, error)) return fail(error);
        return 0;
    }
    if (cmd == "echo") {
        out_ << rest << std::endl;
        return 0;
    }
    if (cmd == "scene") {
        if (rest.empty()) return fail("scene needs NAME");
        sceneLoaded_ = true;
        if (!engine_.loadScene(rest)) return fail("no scene " + rest);
        engine_.applyPendingLoad();
        engine_.runFrame();
        return 0;
    }
    ensureScene();
    if (cmd == "frames") {
        int64_t n = 0;
        if (!parseWholeInt(rest, 0, kMaxScriptFrames, n))
            return fail("frames needs a whole number from 0 to " + std::to_string(kMaxScriptFrames));
        frames(long(n));
        return 0;
    }
    if (cmd == "seconds") {
        double v = 0;
        if (!parseFiniteNumber(rest, 0, kMaxScriptSeconds, v)) return fail("seconds needs a number from 0 to 1000000");
        frames(long(std::ceil(v * 60.0 - 1e-6)));
        return 0;
    }
    if (cmd == "http-wait") {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (engine_.http().inFlight() > 0 && std::chrono::steady_clock::now() < until);
        frames(1);  // the routine that waited resumes in the frame after the answer
        return 0;
    }
    Input& input = engine_.input();
    Camera& cam = engine_.camera();
    if (cmd == "touch") {
        float x, y;
        if (!pointOf(args, x, y)) return fail("touch needs X Y");
        Vec2 p{x * float(cam.pixelWidth), y * float(cam.pixelHeight)};
        input.lastDevice = Device::Pointer;
        if (input.touches.empty())
            input.touches.push_back({0, p, Touch::Phase::Began});
        else {
            input.touches[0].position = p;
            input.touches[0].phase = Touch::Phase::Moved;
        }
        return 0;
    }
    if (cmd == "release") {
        for (Touch& t : input.touches) t.phase = Touch::Phase::Ended;
        return 0;
    }
    if (cmd == "mouse") {
        float x, y;
        std::string what;
        if (!pointOf(args, x, y) || !(args >> what)) return fail("mouse needs X Y down|move|up");
        input.mousePosition = {x * float(cam.pixelWidth), y * float(cam.pixelHeight)};
        if (what == "down") {
            input.lastDevice = Device::Pointer;
            input.mouseDown[0] = true;
            input.mouseHeld[0] = true;
        } else if (what == "up") {
            input.mouseUp[0] = true;
            input.mouseHeld[0] = false;
        } else if (what != "move") {
            return fail("mouse needs down, move or up");
        }
        return 0;
    }
    if (cmd == "key" && rest == "enter") {
        input.keyDown[int(Key::Enter)] = true;
        return 0;
    }
    if (cmd == "key" || cmd == "key-hold" || cmd == "key-up" || cmd == "pad") {
        std::string problem = keyOrPad(cmd, rest);
        return problem.empty() ? 0 : fail(problem);
    }
    if (cmd == "focus") {
        if (rest != "lost") return fail("focus needs 'lost'");
        input.focusLost = true;
        return 0;
    }
    if (cmd == "click" || cmd == "toggle" || cmd == "type" || cmd == "scroll") {
        std::string target, arg;
        args >> target;
        std::getline(args, arg);
        if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
        if (target.empty()) return fail(cmd + " needs TARGET");
        GameObject* obj = findTarget(target, cmd == "click" ? arg : std::string());
        if (!obj) return fail("nothing in the scene is named or bound to " + target);
        if (cmd == "click" || cmd == "toggle")
            engine_.ui().click(*obj);
        else if (cmd == "type")
            engine_.ui().type(*obj, arg);
        else {
            double v;
            if (!numberOf(arg, v)) return fail("scroll needs a position");
            engine_.ui().scrollTo(*obj, float(v));
        }
        return 0;
    }
    if (cmd == "call") {
        std::string name, arg;
        args >> name;
        std::getline(args, arg);
        if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) return fail("call needs Class.op");
        Behaviour* b = engine_.findBehaviour(name.substr(0, dot));
        if (!b) return fail("no live " + name.substr(0, dot));
        const OpInfo* op = b->classInfo().findOp(name.substr(dot + 1));
        int64_t ignored = 0;
        if (op && op->intArg && !arg.empty() && !parseWholeInt(arg, INT32_MIN, INT32_MAX, ignored))
            return fail(name + " needs a whole number");
        if (!b->runOperation(name.substr(dot + 1), arg)) return fail("no operation " + name);
        return 0;
    }
    if (cmd == "dump") {
        out_ << dumpState(engine_, true).dump() << std::endl;
        return 0;
    }
    if (cmd == "screenshot") {
        if (rest.empty()) return fail("screenshot needs FILE");
        engine_.render();
        if (!engine_.video().screenshot(engine_, rest)) out_ << "screenshot not written: " << rest << std::endl;
        return 0;
    }
    if (cmd == "expect-count") {
        std::string name, op, value;
        args >> name >> op >> value;
        double want;
        if (name.empty() || op.empty() || !numberOf(value, want)) return fail("expect-count needs NAME OP N");
        long n = 0;
        for (const auto& up : engine_.objects())
            if (!up->isTemplate() && !up->destroyed() && up->activeInHierarchy() && up->name() == name) ++n;
        if (!compare(json(n), op, json(want))) {
            out_ << "FAIL line " << no << ": " << n << " active objects named " << name << ", expected " << op << " "
                 << value << std::endl;
            ++failures_;
        }
        return 0;
    }
    if (cmd == "expect") {
        // PATH may hold spaces (object names); it ends at the first operator word.
        std::string path, op, value;
        {
            std::vector<std::string> words;
            for (std::string w; args >> w;) words.push_back(w);
            size_t k = 1;
            static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
            for (; k < words.size(); ++k)
                if (std::find(std::begin(ops), std::end(ops), words[k]) != std::end(ops)) break;
            if (words.empty() || k >= words.size()) return fail("expect needs PATH OP VALUE");
            for (size_t i = 0; i < k; ++i) path += (i ? " " : "") + words[i];
            op = words[k];
            size_t at = rest.find(" " + op + " ");
            value = at == std::string::npos ? std::string() : rest.substr(at + op.size() + 2);
        }
        json d = dumpState(engine_, false);
        json want = json::parse(value, nullptr, false);
        if (want.is_discarded()) want = value;
        const json* found = resolvePath(d, path);
        if (!found) {
            out_ << "FAIL line " << no << ": " << path << " is missing" << std::endl;
            ++failures_;
            return 0;
        }
        const json& have = *found;
        if (!compare(have, op, want)) {
            out_ << "FAIL line " << no << ": " << path << " is " << have.dump() << ", expected " << op << " " << value
                 << std::endl;
            ++failures_;
        }
        return 0;
    }
    return fail("unknown command");
}

}  // namespace sv
