#pragma once
// Which keys and gamepad buttons give each action. One table in the data
// folder (bindings.json), so a player or a port can change the keys without
// touching code; a file that cannot be used leaves the built-in table in
// place with one error line. Keys are named as SDL names them ("W", "Up",
// "Escape", "Return"); gamepad buttons by SDL's game controller names ("a",
// "dpup", "leftshoulder", "start").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/services.h"

namespace sv {

class Log;

class Bindings {
public:
    // The built-in table.
    Bindings();

    // Replaces the table with the file's; false (one error line, built-in table kept) when it cannot be used.
    bool loadFile(const std::string& file, Log& log);
    // The same from JSON text; `where` names it in the error line.
    bool loadText(const std::string& text, const std::string& where, Log& log);

    // The key names and the pad button names bound to an action.
    const std::vector<std::string>& keys(Action a) const { return keys_[size_t(a)]; }
    const std::vector<std::string>& buttons(Action a) const { return buttons_[size_t(a)]; }
    // Share of the stick's travel that counts as at rest (0..0.9).
    float deadZone() const { return deadZone_; }

    // A short hint for a button ("1", "Q", "Esc"; "A", "LB", "Start"); "" when nothing is bound.
    std::string hint(Action a, Device d) const;
    // The action's name in the file ("skill1", "back", ...).
    static const char* name(Action a);

    // Back to the built-in table.
    void reset() {
        const uint64_t revision = revision_ + 1;
        *this = Bindings();
        revision_ = revision;
    }
    // Makes `name` the action's one key (Device::Keyboard) or pad button (Device::Gamepad).
    void bindOnly(Action a, Device d, const std::string& name);
    // The whole table as bindings.json text (what loadText reads).
    std::string toText() const;
    // Counts the changes, so a reader of the names knows to look them up again.
    uint64_t revision() const { return revision_; }

    // Applies the dead zone to raw stick axes (-1..1): 0 inside it, then rescaled so
    // the edge of the dead zone is 0 and full travel is 1, in the same direction.
    Vec2 shapeStick(Vec2 raw) const;

private:
    std::array<std::vector<std::string>, size_t(Action::Count)> keys_;
    std::array<std::vector<std::string>, size_t(Action::Count)> buttons_;
    float deadZone_ = 0.25f;
    uint64_t revision_ = 0;
};

}  // namespace sv
