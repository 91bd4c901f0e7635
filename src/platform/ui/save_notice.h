#pragma once
// The lasting line over every screen while the player's progress cannot be
// written ("Progress cannot be saved: the disk is full"). The engine brings it
// in line with the progress store after each frame's writes: it is made over
// the scene as its last objects (so drawn over the scene's own widgets; a label
// takes no pointer), made again after a scene load, and goes the frame a write
// lands. Its words come from the game (`setWording`, in the player's language).
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/store/prefs.h"

namespace sv {

class Engine;

class SaveNotice {
public:
    // The whole line for a reason the progress is not on the disk.
    using Wording = std::function<std::string(PrefsStore::Unsaved)>;
    // The game's words; unset, the line is in English.
    void setWording(Wording w) { wording_ = std::move(w); }
    // Shows, changes or removes the notice to match the progress store (after the frame's writes).
    void refresh(Engine& e);
    // The line shown now ("" when none).
    std::string text() const;
    // The English line for a reason.
    static std::string english(PrefsStore::Unsaved why);

private:
    Wording wording_;
    ObjectRef shadow_, line_;  // the notice's two labels: a dark copy under the line itself
    PrefsStore::Unsaved shown_ = PrefsStore::Unsaved::No;
};

}  // namespace sv
