/*
 * Sorts window events into those that mean the player left and those that do not; a hide before
 * the first focus is only noted with its time, and `lapsed`, polled afterwards, reports it once
 * unless a show or focus cancels it first.
 */
#include "platform/sdl/focus_watch.h"

namespace sv {

bool FocusWatch::event(Event e, uint64_t nowMs) {
    switch (e) {
        case Event::FocusGained:
            hadFocus_ = true;
            pendingHide_ = false;
            visible_ = true;
            return false;
        case Event::Shown:
        case Event::Restored:
        case Event::Exposed:
            visible_ = true;
            pendingHide_ = false;  // the window opening: shown again before anybody saw it hidden
            return false;
        case Event::Minimized:
            visible_ = false;
            return true;
        case Event::Hidden:
            visible_ = false;
            if (hadFocus_) return true;
            // A repeated hide keeps the first one's time: hides at 100 and 300 lapse at 600, not
            // 800.
            if (!pendingHide_) hiddenAt_ = nowMs;
            pendingHide_ = true;
            return false;
        case Event::FocusLost:
            return true;
    }
    return false;
}

bool FocusWatch::lapsed(uint64_t nowMs) {
    if (!pendingHide_ || nowMs - hiddenAt_ < kOpeningMs) return false;
    pendingHide_ = false;
    return true;
}

}  // namespace sv
