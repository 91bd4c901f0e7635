// The "Tutorial" scene: the run of "Main" (every part of it) in tutorial mode,
// plus the script, its texts and its two panels.
//
// Three parts of its own, placed around the run's parts by their order:
// - first of all the script's object, so the manager wakes (and turns
//   tutorial mode on) before the match core clones the fighter and before the
//   pad starts;
// - the instruction, the praise and the two panels, just before the pad, so the
//   pad's buttons, the pause panel and the result panel are drawn over them;
// - last, the tutorial pad: the run's own buttons for fighter 0 (so the player
//   learns the pad of a real run), each with a pulse and an input hook, and the
//   other fighters' groups hidden, since the pad leaves them alone here.
#include <string>
#include <vector>

#include "core/config.h"
#include "core/scene_kit.h"
#include "core/scene_slots.h"
#include "core/scenes.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_text_effect.h"
#include "weapons/game_pad_event_handler.h"

namespace {

using sv::GameObject;

const sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
const sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
const sv::Color kInk{0.16f, 0.09f, 0.3f, 1};
const sv::Color kPlate{0.06f, 0.04f, 0.14f, 0.78f};

bool isPhone(const sv::Engine& e) {
    return e.platform() == sv::Platform::Android || e.platform() == sv::Platform::IPhone;
}

// The instructions of steps 0 to 9, in the words of the platform: a finger taps, a mouse clicks.
std::vector<std::string> instructions(const sv::Engine& e) {
    const std::string way = isPhone(e) ? ".phone" : ".mouse";
    std::vector<std::string> lines;
    for (int i = 0; i < 7; ++i) lines.push_back(Config::tr("tutorial." + std::to_string(i) + way));
    for (int i = 7; i < 10; ++i) lines.push_back(Config::tr("tutorial." + std::to_string(i)));
    return lines;
}

// Praise n for step n.
std::vector<std::string> praise() {
    std::vector<std::string> lines;
    for (int i = 0; i < 9; ++i) lines.push_back(Config::tr("tutorial.praise." + std::to_string(i)));
    return lines;
}

GameObject& label(sv::Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
                  int size, sv::Color color, const std::string& text = {}) {
    GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Label, x, y, w, h, sv::HAnchor::Center, parent);
    sv::Widget& wd = o.widget();
    wd.fontSize = size;
    wd.textColor = color;
    wd.text = text;
    return o;
}

// A text on a dark plate (TutorialManager::fitTexts places and sizes both); the plate is
// the text's child, shown and hidden with it.
GameObject& plated(sv::Engine& e, const std::string& name, int size, sv::Color color) {
    GameObject& plate = label(e, name + ".plate", nullptr, 0, 0, 100, 40, size, color);
    plate.widget().fill = true;
    plate.widget().color = kPlate;
    // The plate is made first so it draws beneath the text.
    GameObject& text = label(e, name, nullptr, 0, 516, 100, 40, size, color);
    plate.setParent(&text);
    return text;
}

// A modal dialog in the middle of the canvas: a solid body under the panel
// picture, a gold title, a line of text and one golden button.
GameObject& dialog(sv::Engine& e, const std::string& name, const std::string& title, const std::string& body,
                   const std::string& caption, const std::string& op) {
    // Below the instruction, clear of the pad's corner and its level plate.
    constexpr float kW = 520, kH = 330;
    GameObject& back = label(e, name + ".body", nullptr, 0, 0, kW - 34, kH - 34, 28, kWhite);
    back.widget().fill = true;
    back.widget().color = {0.07f, 0.06f, 0.14f, 1};
    GameObject& panel = scenekit::widget(e, name, sv::WidgetKind::Panel, 0, 296, kW, kH);
    back.setParent(&panel);
    panel.widget().sprite = e.assets().spriteId("ui/panel");
    panel.widget().fill = panel.widget().sprite < 0;
    panel.widget().color = {0.12f, 0.1f, 0.22f, 0.95f};
    label(e, name + ".title", &panel, 0, 108, 460, 56, 44, kGold, title);
    label(e, name + ".text", &panel, 0, 18, 440, 110, 27, kWhite, body);
    GameObject& b =
        scenekit::widget(e, name + ".button", sv::WidgetKind::Button, 0, -104, 260, 84, sv::HAnchor::Center, &panel);
    b.widget().sprite = e.assets().spriteId("ui/button");
    b.widget().operation = op;
    b.widget().text = caption;
    b.widget().textColor = kInk;
    b.widget().fontSize = 34;
    return panel;
}

void buildTutorialScript(scenes::BuildContext& context) {
    context.put(scenes::slots::tutorial, *context.engine.create("TutorialManager").add<TutorialManager>());
}

void buildTutorialTexts(scenes::BuildContext& context) {
    sv::Engine& e = context.engine;
    TutorialManager* tm = context.get(scenes::slots::tutorial);
    if (!tm) return;
    tm->instructionStrings = instructions(e);
    tm->coolTextStrings = praise();
    // The instruction, large on a dark plate below the gauges and the boss bar,
    // between the top and middle lanes; the praise in big gold letters in its place.
    tm->infoText = &plated(e, "TutorialManager.infoText", 36, kWhite);
    GameObject& cool = plated(e, "TutorialManager.coolText", 72, kGold);
    cool.setActive(false);
    tm->coolText = &cool;
    tm->fitTexts();

    const bool phone = isPhone(e);
    tm->powerSavedPanel =
        &dialog(e, "TutorialManager.powerSavedPanel", Config::tr("tutorial.power.title"),
                Config::tr("tutorial.power.text"), Config::tr("common.ok"), "TutorialManager.ClickOK");
    tm->fightPanel = &dialog(e, "TutorialManager.fightPanel", Config::tr("tutorial.fight.title"),
                             Config::tr(phone ? "tutorial.fight.phone" : "tutorial.fight.mouse"),
                             Config::tr("tutorial.fight.button"), "TutorialManager.ClickNext");
}

// Gives a pad button its pulse and its input hook: a press always runs the
// fight at full speed.
void makeTutorialButton(GameObject& b) {
    b.add<TutorialTextEffect>();
    b.widget().downOperation = "TutorialManager.continueScreen";
    b.widget().color.a = 0.9f;  // a lesson button is solid enough to read at a glance
}

void buildTutorialPad(scenes::BuildContext& context) {
    TutorialManager* tm = context.get(scenes::slots::tutorial);
    GamePadEventHandler* pad = context.get(scenes::slots::pad);
    GameManager* gm = context.get(scenes::slots::gameManager);
    if (!tm || !pad || !gm || pad->heroSkillButtons_0.size() < 3) return;
    // Only fighter 0's group and the shared transform and summon buttons take part.
    for (auto* group : {&pad->heroSkillButtons_1, &pad->heroSkillButtons_2, &pad->heroSkillButtons_3,
                        &pad->heroSkillButtons_4, &pad->heroSkillButtons_5})
        for (const auto& r : *group)
            if (GameObject* o = r.get()) o->setActive(false);
    tm->kiBlastButton = pad->heroSkillButtons_0[0];
    tm->multiKiButton = pad->heroSkillButtons_0[1];
    tm->kamehaButton = pad->heroSkillButtons_0[2];
    tm->transformButton = gm->transformBtn;
    tm->dragonRecallButton = gm->dragonRecallBtn;
    for (const sv::ObjectRef* r :
         {&tm->kiBlastButton, &tm->multiKiButton, &tm->kamehaButton, &tm->transformButton, &tm->dragonRecallButton})
        if (GameObject* b = r->get()) makeTutorialButton(*b);
    // The summon lesson comes right after the first transformation (level 1), so
    // here the button works from the start instead of from level 2.
    if (GameObject* s = gm->dragonRecallBtn.get()) s->widget().interactable = true;
}

}  // namespace

SV_SCENE_USES(Tutorial, Main)
SV_SCENE_PART_WITH(Tutorial, 5, buildTutorialScript, .provides = {scenes::slots::tutorial})
SV_SCENE_PART_WITH(Tutorial, 55, buildTutorialTexts, .needs = {scenes::slots::tutorial})
SV_SCENE_PART_WITH(Tutorial, 70, buildTutorialPad,
                   .needs = {scenes::slots::tutorial, scenes::slots::pad, scenes::slots::gameManager})
