#pragma once
// The controller of one run in the match scene. It clones the chosen fighter,
// measures the screen corners into Config, starts and ends the run and carries
// the hero's transformation level, so the level, the buttons that depend on it
// and the gauges' capacities change in one place. It also places the healing
// beans and releases the reward coin batches.
#include <string>
#include <vector>

#include "platform/core/engine.h"

class GameManager : public sv::BehaviourOf<GameManager> {
public:
    static sv::Handle<GameManager> instance;  // the one live instance (claimed on wake)

    std::vector<sv::ObjectRef> HeroTemplates;  // one fighter template per fighter index
    int heroIndex = 0;                         // fighter of this run
    sv::ObjectRef hero;                        // the fighter's clone
    sv::ObjectRef transformBtn;                // pad: transform button
    sv::ObjectRef dragonRecallBtn;             // pad: summon button (from level 2)
    sv::ObjectRef levelUItxt;                  // pad: "Level: n" label
    sv::ObjectRef gamePadPanel;                // the combat pad, shown when a run starts
    sv::ObjectRef zensuBean;                   // healing bean template
    sv::ObjectRef coinAutoTemplate;            // reward coin template
    bool isActiveSavedMe = false;              // a continue is offered when the hero would die
    int currentSuperSaiyanLevel = 0;           // 0 normal, 1.. transformed, -1 exhausted
    bool _isInitGame = false;                  // corners measured
    bool _isSavedMe = false;                   // the continue was used in this run
    int _lastSaiyanTransformLevel = 0;         // level held at the last throw-back
    sv::ObjectRef _tutBean;                    // the tutorial run's single bean

    // Claims the instance, binds Config to the engine, clones the fighter and measures the corners.
    void awake() override;
    // Reads the unlocked level cap, starts the run and places the beans.
    void start() override;
    // Pauses the run on the back key or when the app loses focus (not once the run has ended).
    void update() override;

    // --- Lifecycle ------------------------------------------------------------
    // Clones the template of the chosen fighter (fighter 0, with an error line, for an unknown index).
    void initHero();
    // Stores the camera's four corners in Config (once per scene).
    void initGame();
    // On a window whose shape changed (a resize, fullscreen on another screen): frames the
    // view for the new shape and measures its corners again, so the field stays whole.
    void fitView();
    // Viewport point (0..1) to a world point on the camera's near plane.
    sv::Vec3 _getWorldVector3(float x, float y);
    // Starts a run: restarts the state, hides the result panel, shows the pad, arms enemies and backdrop.
    void startGame();
    // Back to playing at level 0 with the fighter at its entry x (full gauges after a finished run).
    void restartGame();
    // Ends the run once: shows the result panel and counts the play.
    void endGame();
    // The fighter's clone; whether the corners have been measured.
    sv::GameObject* getHeroObject() const { return hero.get(); }
    bool isInitGame() const { return _isInitGame; }

    // --- Transformation levels ----------------------------------------------------
    // Whether the next level is open (not exhausted and below the unlocked cap).
    bool checkCanTransform() const;
    // Climbs one level with its burst, sound and full gauges; false when it could not.
    bool transformSuperSaiyanUp();
    // Drops out of transformation after a fatal hit: level -1 (exhausted) with full gauges.
    void transformBack();
    // Back to level 0 with full gauges.
    void transformToNormal();
    // The continue: full gauges, a short unlimited life, then climbs back to the level held before.
    void saveMe();
    void saveMeTransformBack();  // scheduled "saveMeTransformBack": one level per call
    // Whether no continue is left (none offered, or already used).
    bool isSavedMe() const { return !isActiveSavedMe || _isSavedMe; }
    int getCurrentSuperSaiyanLevel() const { return currentSuperSaiyanLevel; }
    // Rewrites the pad's "Level: n" label.
    void updateUILevel();
    // The level as the label writes it: "G" for 21, "G1" for 22, decimal otherwise.
    static void levelText(int level, std::string& out);

    // --- Healing beans -------------------------------------------------------------
    // Places three beans with staggered timings (one held bean in the tutorial).
    void initSenzuBean();
    // Tutorial: gives the held bean this mode and releases it almost at once.
    void initOneSenzuBean(int beanIndex);
    // Tutorial: removes the held bean.
    void disableTutBean();

    // --- Reward coins -----------------------------------------------------------------
    // Releases the reward as batches of ten coins, half a second apart.
    void rewardCoin(int numOfCoin);
    void showTenAutoCoin();  // scheduled "showTenAutoCoin": one batch, then delays the win
    // Clones one reward coin at `pos` (nullptr without a template).
    sv::GameObject* initCoinAuto(const sv::Vec3& pos);

    static const sv::ClassInfo& describe();

private:
    void transformUpOp() { transformSuperSaiyanUp(); }  // button form of the level climb
    // Enables or disables a pad button (a missing one is ignored).
    void setInteractable(const sv::ObjectRef& button, bool on);
    // Sends an animation trigger to the fighter's animator.
    void fireTrigger(const std::string& trigger);
    std::string label_;           // reused text of the level label
    int shownPortraitLevel_ = 0;  // the level whose look the pad's portrait shows
    std::string trigger_;         // reused trigger name
    float viewAspect_ = 0;        // the window shape the view was framed for
    // Stores the camera's four corners in Config.
    void measureView();
};
