#pragma once
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

// The combat pad and the pause panel of a run. Every skill button runs one
// Click… operation that pays the weapon's price from the power gauge and fires
// only when the gauge could pay. Which buttons a fighter gets is scene content:
// the code only shows one of six prepared groups. The same class carries the
// pause, the continue and the exits from a run (used by the result panel too);
// every exit sets the game speed back to 1 first because it survives scene loads.
class GamePadEventHandler : public sv::BehaviourOf<GamePadEventHandler> {
public:
    static sv::Handle<GamePadEventHandler> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef gamePausePanel;  // the modal pause panel
    std::vector<sv::ObjectRef> heroSkillButtons_0, heroSkillButtons_1, heroSkillButtons_2, heroSkillButtons_3,
        heroSkillButtons_4, heroSkillButtons_5;  // group 5: any other fighter
    sv::ObjectRef leftBtn;                       // the pad's left-most button; bounds the flight area
    sv::ObjectRef heroAvatar;                    // portrait image of the current fighter
    sv::ObjectRef missionTxt0, missionTxt1;      // mission captions of the pause panel

    // Claims the instance.
    void awake() override;
    // Hides the pause panel, shows the fighter's button group and portrait, and sets the game speed to 1.
    void start() override;

    // World position of the pad's left button (read once by the hero).
    sv::Vec3 getLeftButtonPos();
    // Shows the fighter's portrait in the look of this transformation level.
    void showPortrait(int level);

    // Skill buttons: each pays its weapon's price (some at a fixed discount) and fires when paid;
    // single shots add the fire sound and summons the summon sound. The beam refuses, paying
    // nothing, while one is under way; ClickTransform climbs one transformation level.
    void ClickKiBlast();
    void ClickBrolyKiBlast();
    void ClickContinuousKamehameha();
    void ClickKamehameha();
    void ClickFinalFlash();
    void ClickGogetaKameha();
    void ClickGohanKameha();
    void ClickDragonGhostRecall();
    void ClickDragonGolden();
    void ClickMonkeyRecall();
    void ClickTrunkSword();
    void ClickCyberSword();
    void ClickContinuousSword();
    void ClickBigKi();
    void ClickCyberBigKi();
    void ClickContinuousBigKi();
    void ClickTransform();
    // What a press of the skill bound to operation `op` ("ClickKiBlast") costs
    // in power points: -1 for an operation that is not a paid skill.
    int priceOf(std::string_view op) const;

    // Pause panel and run exits.
    // Pauses (game speed 0, panel shown, mission caption set); does nothing once the run has ended.
    void ClickPause();
    // Hides the panel and resumes at game speed 1.
    void ClickContinueGame();
    // Leave the run for the match again, the stage map, the title, the market or the help screen.
    void ClickRePlay();
    // The tutorial from its start (the result panel of a lost tutorial offers it).
    void ClickReplayTutorial();
    void ClickPlayGame();
    void ClickToTitle();
    void ClickToMarket();
    void ClickHelp();
    // Open the store page of this platform, or the sharing page.
    void ClickToRate();
    void ClickShareFacebook();
    // The continue offer's entry: deliberately does nothing.
    void showSaveMePanel();

    static const sv::ClassInfo& describe();

private:
    // Shows the current fighter's button group (group 5 for an unknown fighter) and hides the others.
    void setupCharacterSkillButtons();
    // Activate or deactivate every object of a group.
    void _showChilds(const std::vector<sv::ObjectRef>& targetObjects);
    void _hideChilds(const std::vector<sv::ObjectRef>& targetObjects);
    // Pays the price; on a refusal plays the grunt once more. True when paid.
    bool pay(int price);
    // Game speed back to 1, then loads `scene` behind the loading screen.
    void exitTo(const char* scene, bool touchSound);
};
