#pragma once
// Whether the window's events mean the player left the game (a run then
// pauses and the sound stops), and whether the window can be seen at all
// (a hidden or minimised one is not drawn).
//
// A window that opens is not a window that was hidden: with no window manager
// (or with some), SDL reports SHOWN, HIDDEN, SHOWN while the window appears.
// So a hide before the window first had focus counts only once it has lasted
// `kOpeningMs` without being shown again (a browser tab hidden before it was
// ever focused still counts, a moment later); after the first focus, a hide,
// a minimise or a loss of focus counts at once. Plain logic on the frame's
// thread, fed with the window's events and the time.
#include <cstdint>

namespace sv {

class FocusWatch {
public:
    enum class Event { Shown, Hidden, Minimized, Restored, Exposed, FocusGained, FocusLost };
    // How long a hide before the first focus must last to count.
    static constexpr uint64_t kOpeningMs = 500;

    // One window event at `nowMs`; true when it means the player left (pause, sound off).
    bool event(Event e, uint64_t nowMs);
    // Whether an early hide has now lasted long enough to count (asked once per poll); true once when it has.
    bool lapsed(uint64_t nowMs);
    // Whether the player is back (sound on again): a focus gained, a restore or a show.
    static bool back(Event e) { return e == Event::FocusGained || e == Event::Restored || e == Event::Shown; }
    // Whether the window can be seen (neither hidden nor minimised).
    bool visible() const { return visible_; }

private:
    bool hadFocus_ = false;
    bool visible_ = true;
    bool pendingHide_ = false;  // a hide before the first focus, not yet counted
    uint64_t hiddenAt_ = 0;
};

}  // namespace sv
