// The help pages' key lines name the keys and buttons that really do what they
// say, for the keyboard and for a gamepad: no empty name where a binding is
// missing (the pad has no back button; Start pauses).
#include "screens/controls_hint.h"
#include "screens_fixture.h"

namespace {

struct ControlsLines : ScreenScene {};

}  // namespace

TEST_F(ControlsLines, EveryLineNamesTheBoundKeysAndButtons) {
    const struct {
        const char* topic;
        sv::Device device;
        const char* text;
    } cases[] = {
        {"flight", sv::Device::Keyboard, "Keys: Up/W, Left/A, Down/S, Right/D fly the fighter."},
        {"skills", sv::Device::Keyboard, "Keys: 1 2 3 4 press the skill buttons from left to right; P pauses."},
        {"transform", sv::Device::Keyboard, "Keys: Q transforms, E summons the dragon."},
        {"skills", sv::Device::Gamepad, "Gamepad: A B X Y press the skill buttons from left to right; Start pauses."},
        {"transform", sv::Device::Gamepad, "Gamepad: LB transforms, RB summons the dragon."},
        {"skills", sv::Device::Pointer, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlsHint::textFor(engine->bindings(), c.topic, c.device), c.text)
            << c.topic << " " << int(c.device);
}
