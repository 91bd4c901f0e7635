#pragma once
// The stage select: the player picks the next stage from a scrolling row of
// stage buttons (locked past the highest stage reached) and a fighter from a
// panel of one page per fighter, sees the stage's boss and the chosen fighter,
// and starts the run (the tutorial for a player who never finished one), opens
// the market or goes home. Choices are stored at once; the row's scroll
// position is stored only when the stage changes, so it comes back as the
// player left it after a run. The fighter figure follows a new choice half a
// second after the panel closes, never while it is open.
#include <string>
#include <vector>

#include "platform/core/engine.h"

class StageSelectButton;
class PlayerSelectionBox;

class StageCanvasHandler : public sv::BehaviourOf<StageCanvasHandler> {
public:
    static sv::Handle<StageCanvasHandler> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef stageScrollRect;               // the row of stage buttons
    sv::ObjectRef currentBoss;                   // the boss display now shown (a clone)
    sv::ObjectRef bossHolder;                    // parent of the boss display
    std::vector<sv::ObjectRef> bossTemplates;    // element i: the boss display of stage index i
    sv::ObjectRef currentPlayer;                 // the fighter figure now shown (a clone)
    sv::ObjectRef playerHolder;                  // parent of the fighter figure
    std::vector<sv::ObjectRef> playerTemplates;  // element i: the figure of fighter i
    sv::ObjectRef playerAvatar;                  // avatar image of the chosen fighter
    std::vector<sv::ObjectRef> playerBoxs;       // element i: the panel page of fighter i
    bool isNeedUpdatePlayerUI = false;           // a fighter was chosen while the panel was open
    sv::ObjectRef playerSelectPanel;             // the fighter panel
    sv::ObjectRef prevBoxBtn, nextBoxBtn;        // the panel's page arrows
    sv::ObjectRef boxPageTxt;                    // "2 / 6" under the page
    sv::ObjectRef stageTxt;                      // caption over the boss: the stage and its boss
    std::vector<std::string> stageNames;         // element i: the caption of stage index i
    sv::ObjectRef lockedTxt;                     // under the row: how a locked stage opens
    static constexpr float kLockedHintSeconds = 2.5f;

    // Claims the instance (a second stage screen destroys itself).
    void awake() override;
    // Game speed 1, the row where it was left, the fighter shown, the boss half a second later.
    void start() override;
    // The back key goes home unless a scene is already loading.
    void update() override;

    void updateBossUI();                                       // shows the stored stage's boss
    void updatePlayerUI(bool isInitUpdate);                    // shows the chosen fighter and its page
    void delayUpdatePlayerUI();                                // the same half a second from now
    void activatePlayerBox(int iIndex);                        // shows one page of the panel
    void setCurrentPlayerBoxIndex(int boxIndex);               // notes the page shown
    void setCurrentStageSelectButton(StageSelectButton* btn);  // moves the highlight
    void scrollSavePos();                                      // stores the row's position
    void scrollRestorePos();                                   // puts the row where it was stored
    void updatePlayerBoxUIAll();                               // every page re-reads its buttons
    void showPlayerSelectPanel();
    void hidePlayerSelectPanel();
    void playTouch();  // the button sound
    void playMatch();  // the shift sound of a new choice
    // A locked stage was tapped: how stages open, under the row for a moment.
    void showLockedHint();
    void hideLockedHint();  // scheduled "hideLockedHint"

    void ClickPlay();   // the run, or the tutorial while no run has ended
    void ClickHome();   // the title
    void ClickStore();  // the market on the page shown
    void ClickShowPlayerSelect();
    void ClickHidePlayerSelect();             // closes the panel; a new choice shows half a second later
    void ClickActivatePlayerBox(int iIndex);  // turns the panel to a page
    void ClickHelp();                         // the help pages (whose back comes here)

    // The page the panel shows, and the highlighted stage button (tests, dump).
    int currentPlayerBoxIndex() const { return _currentPlayerBoxIndex; }
    StageSelectButton* currentStageSelectButton() const { return _currentStageSelectButton.get(); }
    static const sv::ClassInfo& describe();

private:
    sv::Handle<StageSelectButton> _currentStageSelectButton;  // the highlighted stage button
    int _currentPlayerBoxIndex = 0;                           // the page the panel shows
    // Scheduled: the boss display after the screen opens, and the delayed figure refresh.
    void _firstUpdateBossUI();
    void _updatePlayerUI();
    // The stage row's scroll widget, or nullptr.
    sv::Widget* scrollWidget() const;
};
