/*
 * Drives the paged help screen and its ways out. Buttons, page picks and swipes all end in
 * showPage(), which limits the page number and refreshes the caption and arrows but does not move
 * the row. The movement comes from update(), which lets the finger lead while the row is pressed,
 * picks a page on release and otherwise glides towards the current page's place.
 */
#include "screens/help_event_handler.h"

#include <algorithm>
#include <cmath>

#include "core/config.h"

// Class-wide, so the value outlasts any single visit to the screen; "title" holds until something
// else is written.
std::string HelpEventHandler::fromScene = "title";

const sv::ClassInfo& HelpEventHandler::describe() {
    using H = HelpEventHandler;
    static const sv::ClassInfo info = sv::ClassInfo("HelpEventHandler", &sv::Behaviour::describe())
                                          .global("fromScene", &H::fromScene)
                                          .field("touchSound", &H::touchSound)
                                          .field("isSound", &H::isSound)
                                          .field("pageScroll", &H::pageScroll)
                                          .field("pageTxt", &H::pageTxt)
                                          .field("prevBtn", &H::prevBtn)
                                          .field("nextBtn", &H::nextBtn)
                                          .field("pageCount", &H::pageCount)
                                          .field("page", &H::page)
                                          .op("initSound", &H::initSound)
                                          .op("ClickBack", &H::ClickBack)
                                          .op("ClickPlay", &H::ClickPlay)
                                          .op("ClickToTitle", &H::ClickToTitle)
                                          .op("ClickTutorial", &H::ClickTutorial)
                                          .op("ClickNextPage", &H::ClickNextPage)
                                          .op("ClickPrevPage", &H::ClickPrevPage)
                                          .op("ClickPage", &H::ClickPage);
    return info;
}
SV_BEHAVIOUR(HelpEventHandler)

void HelpEventHandler::start() {
    initSound();
    // Going through showPage() brings a starting page set from outside into range and fills in the
    // caption and arrows before the first swipe.
    showPage(page);
}

sv::Widget* HelpEventHandler::row() const {
    sv::GameObject* o = pageScroll.get();
    return o ? o->widgetIf() : nullptr;
}

void HelpEventHandler::update() {
    if (engine().input().backPressed() && !engine().isLoading()) ClickBack();
    sv::Widget* w = row();
    if (!w) return;
    if (w->pressed) {
        // Taken only on the first pressed frame, so that the whole swipe is measured from where it
        // began. Returning below keeps the glide from pulling against the finger.
        if (!wasDragged_) dragFrom_ = w->value;
        wasDragged_ = true;
        return;
    }
    if (wasDragged_) {
        // A swipe of a fifth of a page, or a flick, turns the page that way.
        wasDragged_ = false;
        const float step = pagePos(1);
        // Movement in pages. If one page step is 0.25, going from 0.50 to 0.56 gives 0.24, enough
        // to turn forward. A step of 0 would divide by zero, so it counts as no movement and
        // leaves only the flick speed to decide.
        const float moved = step > 0 ? (w->value - dragFrom_) / step : 0;
        int to = page;
        // Tested first, so a drag of more than a fifth forward wins even over a quick flick back
        // at the end.
        if (moved > 0.2f || w->velocity < -600)
            to = page + 1;
        else if (moved < -0.2f || w->velocity > 600)
            to = page - 1;
        w->velocity = 0;
        showPage(std::clamp(to, 0, pageCount - 1));
    }
    // Glides to the page's place on real time.
    const float target = pagePos(page);
    // Covers a share of the remaining distance: at 60 frames a second that is 12/60, or a fifth
    // per frame. The cap at 1 stops a long frame from overshooting the page.
    const float k = std::min(1.0f, engine().unscaledDeltaTime() * 12.0f);
    w->value += (target - w->value) * k;
    // The glide only ever covers part of what is left, so this last small gap is closed in one
    // step.
    if (std::fabs(target - w->value) < 0.0005f) w->value = target;
}

void HelpEventHandler::showPage(int i) {
    // The inner max keeps the upper bound from falling below 0 when there are no pages, as
    // std::clamp requires. With 5 pages, asking for page 5 gives 4, shown as "5 / 5" with the next
    // arrow off.
    page = std::clamp(i, 0, std::max(0, pageCount - 1));
    if (sv::GameObject* t = pageTxt.get())
        t->widget().text = std::to_string(page + 1) + " / " + std::to_string(pageCount);
    if (sv::GameObject* p = prevBtn.get()) p->widget().interactable = page > 0;
    if (sv::GameObject* n = nextBtn.get()) n->widget().interactable = page + 1 < pageCount;
}

void HelpEventHandler::initSound() { isSound = Config::isSettingOn(Config::getSoundSetting("sound_on")); }

void HelpEventHandler::playTouch() {
    if (!isSound) return;
    if (sv::GameObject* o = touchSound.get())
        if (sv::AudioSource* a = o->audioIf()) a->play();
}

void HelpEventHandler::ClickBack() {
    playTouch();
    engine().loadSceneWithScreen("Stage");
}

void HelpEventHandler::ClickPlay() { engine().loadSceneWithScreen("Main"); }

void HelpEventHandler::ClickToTitle() { engine().loadSceneWithScreen("Title"); }

void HelpEventHandler::ClickTutorial() {
    playTouch();
    engine().loadSceneWithScreen("Tutorial");
}

void HelpEventHandler::ClickNextPage() {
    playTouch();
    // No range test is needed at either end, because showPage() holds the number within the pages.
    showPage(page + 1);
}

void HelpEventHandler::ClickPrevPage() {
    playTouch();
    showPage(page - 1);
}

// The index counts from 0, while the caption counts from 1.
void HelpEventHandler::ClickPage(int i) {
    playTouch();
    showPage(i);
}
