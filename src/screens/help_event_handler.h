#pragma once
// The help screen: pages a new player learns the game from (flying, the skill
// pad, power and life, transforming, beans, bosses and stages), turned with the
// arrow buttons or by swiping the page row, which settles on the nearest page
// when the finger lifts. Back always leads to the stage select, wherever help
// was opened from; play starts a run, the tutorial button plays the tutorial
// again (its end still hands over to a run) and the title button goes home.
#include <string>

#include "platform/core/engine.h"

class HelpEventHandler : public sv::BehaviourOf<HelpEventHandler> {
public:
    static std::string fromScene;  // "title" until a run opens help ("main"); help itself does not read it

    sv::ObjectRef touchSound;        // button touch
    bool isSound = true;             // effects on (read from "sound_on" at start)
    sv::ObjectRef pageScroll;        // the row of pages (a scroll view)
    sv::ObjectRef pageTxt;           // "2 / 6" under the pages
    sv::ObjectRef prevBtn, nextBtn;  // the page arrows
    int pageCount = 1;               // pages in the row
    int page = 0;                    // the page shown (or being turned to)

    // Reads the sound setting.
    void start() override;
    // The back key (unless a scene is loading); the page row settles after a swipe.
    void update() override;

    void initSound();       // isSound from "sound_on"
    void ClickBack();       // touch sound, then the stage select
    void ClickPlay();       // a run
    void ClickToTitle();    // the title
    void ClickTutorial();   // the tutorial, to play it again at any time
    void ClickNextPage();   // turns one page on
    void ClickPrevPage();   // turns one page back
    void ClickPage(int i);  // turns to page i
    static const sv::ClassInfo& describe();

private:
    bool wasDragged_ = false;  // the row was held last frame
    float dragFrom_ = 0;       // the row's position when the hold began
    // The row's scroll widget, or nullptr.
    sv::Widget* row() const;
    // The position of page i on the row (0..1).
    float pagePos(int i) const { return pageCount > 1 ? float(i) / float(pageCount - 1) : 0.0f; }
    // Shows page i's caption and arrows.
    void showPage(int i);
    void playTouch();
};
