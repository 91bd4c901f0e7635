#include "platform/ui/save_notice.h"

#include "platform/core/engine.h"
#include "platform/ui/overlay.h"

namespace sv {

namespace {
// Where the line sits on the 1280x720 canvas: centred, under the run's top band.
constexpr float kY = 604, kWidth = 1180;
constexpr int kFontSize = 26;

// One label of the notice (a child's place is from its parent's centre).
GameObject& noticeLabel(Engine& e, GameObject* parent, const char* name, float x, float y, Color color,
                        const std::string& text) {
    return overlay::label(e, parent, name, x, y, kWidth, kFontSize, color, text);
}
}  // namespace

std::string SaveNotice::english(PrefsStore::Unsaved why) {
    const char* reason = "the disk cannot be written";
    switch (why) {
        case PrefsStore::Unsaved::DiskFull:
            reason = "the disk is full";
            break;
        case PrefsStore::Unsaved::ReadOnly:
            reason = "the disk is read-only";
            break;
        case PrefsStore::Unsaved::NoAccess:
            reason = "the data folder cannot be written";
            break;
        case PrefsStore::Unsaved::Damaged:
            reason = "the progress file is damaged and could not be set aside";
            break;
        case PrefsStore::Unsaved::No:
        case PrefsStore::Unsaved::CannotWrite:
            break;
    }
    return std::string("Progress cannot be saved: ") + reason;
}

void SaveNotice::refresh(Engine& e) {
    const PrefsStore::Unsaved why = e.prefs().unsaved();
    // Steady: nothing to do (no text is made while the progress is on the disk).
    if (why == shown_ && (why == PrefsStore::Unsaved::No || line_)) return;
    if (GameObject* s = shadow_.get()) e.destroy(*s);
    shadow_ = line_ = ObjectRef();
    shown_ = why;
    if (why == PrefsStore::Unsaved::No) return;
    const std::string line = wording_ ? wording_(why) : english(why);
    // A dark outline (four copies around the line) keeps it readable over any picture;
    // the line is made last, so it is drawn over them.
    const Color dark{0.05f, 0.03f, 0.12f, 1};
    GameObject& shadow = noticeLabel(e, nullptr, "SaveNotice", 2, kY - 2, dark, line);
    for (const Vec2 d : {Vec2{-4, 0}, Vec2{0, 4}, Vec2{-4, 4}})
        noticeLabel(e, &shadow, "SaveNotice.outline", d.x, d.y, dark, line);
    GameObject& text = noticeLabel(e, &shadow, "SaveNotice.line", -2, 2, {1.0f, 0.86f, 0.35f, 1}, line);
    shadow_ = &shadow;
    line_ = &text;
}

std::string SaveNotice::text() const {
    GameObject* line = line_.get();
    return line ? line->widget().text : std::string();
}

}  // namespace sv
