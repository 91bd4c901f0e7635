#pragma once
// The controller of one run in the match scene. It clones the chosen fighter,
// measures the screen corners into Config, starts and ends the run and carries
// the hero's transformation level, so the level, the buttons that depend on it
// and the gauges' capacities change in one place. It also places the healing
// beans and releases the reward coin batches.
#include <string>
#include <vector>

#include "platform/engine.h"

class GameManager : public sv::BehaviourOf<GameManager> {
public:
    static sv::Handle<GameManager> instance;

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

    void awake() override;
    void start() override;
    void update() override;

    // --- Lifecycle ------------------------------------------------------------
    void initHero();
    void initGame();
    sv::Vec3 _getWorldVector3(float x, float y);
    void startGame();
    void restartGame();
    void endGame();
    sv::GameObject* getHeroObject() const { return hero.get(); }
    bool isInitGame() const { return _isInitGame; }

    // --- Transformation levels ----------------------------------------------------
    bool checkCanTransform() const;
    bool transformSuperSaiyanUp();
    void transformBack();
    void transformToNormal();
    void saveMe();
    void saveMeTransformBack();               // scheduled "saveMeTransformBack"
    bool isSavedMe() const { return !isActiveSavedMe || _isSavedMe; }
    int getCurrentSuperSaiyanLevel() const { return currentSuperSaiyanLevel; }
    void updateUILevel();
    // The level as the label writes it: "G" for 21, "G1" for 22, decimal otherwise.
    static void levelText(int level, std::string& out);

    // --- Healing beans -------------------------------------------------------------
    void initSenzuBean();
    void initOneSenzuBean(int beanIndex);
    void disableTutBean();

    // --- Reward coins -----------------------------------------------------------------
    void rewardCoin(int numOfCoin);
    void showTenAutoCoin();                   // scheduled "showTenAutoCoin"
    sv::GameObject* initCoinAuto(const sv::Vec3& pos);

    static const sv::ClassInfo& describe();

private:
    void transformUpOp() { transformSuperSaiyanUp(); }
    void setInteractable(const sv::ObjectRef& button, bool on);
    void fireTrigger(const std::string& trigger);
    std::string label_;    // reused text of the level label
    std::string trigger_;  // reused trigger name
};
