/*
 * Binds skill, transform and summon keys to the on-screen pad buttons. start() scans the scene
 * once, gives each bound button a role and an entry in entries_, then creates a hidden hint for
 * it. Each frame update() turns key presses into clicks on whichever buttons are visible, then
 * brings the hints in line. Presses and hints both take their skill order from shownSkills(), so
 * the key written on a button is the key that clicks it.
 */
#include "weapons/pad_shortcuts.h"

#include <algorithm>
#include <cstring>

#include "core/scene_kit.h"
#include "platform/ui/ui.h"

const sv::ClassInfo& PadShortcuts::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("PadShortcuts", &sv::Behaviour::describe());
    return info;
}
SV_BEHAVIOUR(PadShortcuts)

namespace {

// The pad operations a skill button may be bound to (the summon is the pad's own button).
constexpr const char* kSkillOps[] = {"ClickKiBlast",     "ClickBrolyKiBlast", "ClickContinuousKamehameha",
                                     "ClickKamehameha",  "ClickFinalFlash",   "ClickGogetaKameha",
                                     "ClickGohanKameha", "ClickDragonGolden", "ClickMonkeyRecall",
                                     "ClickTrunkSword",  "ClickCyberSword",   "ClickContinuousSword",
                                     "ClickBigKi",       "ClickCyberBigKi",   "ClickContinuousBigKi"};
constexpr const char* kTransformOp = "ClickTransform";
constexpr const char* kSummonOp = "ClickDragonGhostRecall";

// The operation's name without its class ("GamePadEventHandler.ClickKiBlast" -> "ClickKiBlast").
std::string_view bareOp(const std::string& op) {
    size_t dot = op.rfind('.');
    // The view points into op, so op must outlive it. A name without a dot is returned whole.
    return dot == std::string::npos ? std::string_view(op) : std::string_view(op).substr(dot + 1);
}

// 0 skill, 1 transform, 2 summon, 3 pause, -1 none of the pad's buttons.
int roleOf(const sv::Widget& w) {
    if (w.kind != sv::WidgetKind::Button) return -1;
    std::string_view op = bareOp(w.operation);
    if (op == kTransformOp) return 1;
    if (op == kSummonOp) return 2;
    if (op == "ClickPause") return 3;
    // Comparing a string_view with a C string compares the text, not the pointers.
    for (const char* s : kSkillOps)
        if (op == s) return 0;
    return -1;
}

// The position here is the position among the shown skills: Skill1 presses the left-most button,
// whichever skill that is.
constexpr sv::Action kSkillActions[4] = {sv::Action::Skill1, sv::Action::Skill2, sv::Action::Skill3,
                                         sv::Action::Skill4};
}  // namespace

void PadShortcuts::start() {
    entries_.clear();
    for (const auto& up : engine().objects()) {
        sv::GameObject& o = *up;
        const sv::Widget* w = o.widgetIf();
        // Templates and objects already destroyed are not buttons a player can press.
        if (!w || o.isTemplate() || o.destroyed()) continue;
        int role = roleOf(*w);
        if (role < 0) continue;
        entries_.push_back({sv::ObjectRef(&o), sv::ObjectRef(), role});
        // These buttons have keys of their own; the menu focus stays on panels.
        o.widget().focusable = false;
    }
    // Hints are made in a second pass so that no object is created while the loop above walks
    // engine().objects().
    for (Entry& e : entries_)
        if (sv::GameObject* b = e.button.get()) e.hint = sv::ObjectRef(&makeHint(*b));
    hintsBuilt_ = true;
    // shown_ takes at most one pointer per entry, so refilling it each frame needs no new
    // allocation.
    shown_.reserve(entries_.size());
    refreshHints();
}

sv::GameObject& PadShortcuts::makeHint(sv::GameObject& button) {
    const sv::Widget& bw = *button.widgetIf();
    // The offset scales with the button: a 100 by 100 button gets its hint at (-34, -34).
    sv::GameObject& h = scenekit::widget(engine(), button.name() + ".hint", sv::WidgetKind::Label, -bw.w * 0.34f,
                                         -bw.h * 0.34f, 40, 28, sv::HAnchor::Center, &button);
    sv::Widget& w = h.widget();
    w.fill = true;
    w.color = {0.08f, 0.06f, 0.16f, 0.85f};
    w.textColor = {1, 0.93f, 0.55f, 1};
    w.fontSize = 18;
    // Stays hidden until refreshHints() finds a key text to show on it.
    h.setActive(false);
    return h;
}

// The result refers to shown_, which the next call clears and refills, so don't hold on to it
// across calls.
const std::vector<sv::GameObject*>& PadShortcuts::shownSkills() {
    shown_.clear();
    const sv::UiSystem& ui = engine().ui();
    for (const Entry& e : entries_) {
        sv::GameObject* b = e.button.get();
        if (e.role == 0 && b && ui.visible(*b)) shown_.push_back(b);
    }
    std::sort(shown_.begin(), shown_.end(), [&](sv::GameObject* a, sv::GameObject* b) {
        sv::Rect ra = ui.rectOf(*a), rb = ui.rectOf(*b);
        // Centres are compared, not left edges. A button at x 100 with width 80 and one at x 120
        // with width 40 both centre on 140, so y decides their order.
        float ax = ra.x + ra.w / 2, bx = rb.x + rb.w / 2;
        if (std::abs(ax - bx) > 1) return ax < bx;
        return ra.y < rb.y;
    });
    return shown_;
}

sv::GameObject* PadShortcuts::shownOf(int role) const {
    for (const Entry& e : entries_) {
        sv::GameObject* b = e.button.get();
        if (e.role == role && b && engine().ui().visible(*b)) return b;
    }
    return nullptr;
}

// A null button gives false, which lets callers pass the result of shownOf() straight in.
bool PadShortcuts::press(sv::GameObject* button) { return button && engine().ui().click(*button); }

bool PadShortcuts::pressSkill(int index) {
    // The list is rebuilt for each press, so a button hidden by an earlier press in the same frame
    // no longer counts.
    const auto& shown = shownSkills();
    return index >= 0 && index < int(shown.size()) && press(shown[size_t(index)]);
}

bool PadShortcuts::pressTransform() { return press(shownOf(1)); }
bool PadShortcuts::pressSummon() { return press(shownOf(2)); }

void PadShortcuts::update() {
    const sv::Input& in = engine().input();
    bool any = in.pressed(sv::Action::Transform) || in.pressed(sv::Action::Summon);
    for (sv::Action a : kSkillActions) any = any || in.pressed(a);
    // While a panel with buttons is up (pause, result) the pad's keys are the
    // panel's: the gamepad's A presses the focused button there, not a skill.
    if (any && !engine().ui().tookKeys() && !engine().ui().anyFocusable()) {
        for (int i = 0; i < 4; ++i)
            if (in.pressed(kSkillActions[i])) pressSkill(i);
        if (in.pressed(sv::Action::Transform)) pressTransform();
        if (in.pressed(sv::Action::Summon)) pressSummon();
    }
    // Runs after the presses so the hints reflect buttons they showed or hid.
    refreshHints();
}

void PadShortcuts::refreshHints() {
    const sv::Device device = engine().input().lastDevice;
    // Texts are looked up on a device change, not every frame. hintDevice_ begins as Pointer, for
    // which hints stay hidden, so the first switch to another device fills the table.
    if (device != hintDevice_ || !hintsBuilt_) {
        hintDevice_ = device;
        for (int a = 0; a < int(sv::Action::Count); ++a)
            hintText_[size_t(a)] = engine().bindings().hint(sv::Action(a), device);
    }
    const bool show = device != sv::Device::Pointer;
    const auto& skills = shownSkills();
    for (const Entry& e : entries_) {
        sv::GameObject* h = e.hint.get();
        sv::GameObject* b = e.button.get();
        if (!h || !b) continue;
        // Stays null for a skill that is hidden or beyond the fourth shown, and its hint is then
        // switched off.
        const std::string* text = nullptr;
        if (e.role == 1)
            text = &hintText_[int(sv::Action::Transform)];
        else if (e.role == 2)
            text = &hintText_[int(sv::Action::Summon)];
        else if (e.role == 3)
            text = &hintText_[int(sv::Action::Pause)];
        else
            for (size_t i = 0; i < skills.size() && i < 4; ++i)
                if (skills[i] == b) text = &hintText_[int(kSkillActions[i])];
        bool on = show && text && !text->empty();
        // The width follows the text length: one character gives 27, two give 38.
        if (on && h->widget().text != *text) {
            h->widget().text = *text;
            h->widget().w = 16 + 11 * float(text->size());
        }
        if (h->activeSelf() != on) h->setActive(on);
    }
}
