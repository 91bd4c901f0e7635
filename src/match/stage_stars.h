#pragma once
// Stars: up to three a stage, awarded from what a run did. One for winning,
// one for a clean win (no continue and no healing bean: a bean that refills or
// shields life, modes 0, 1 and 6), one for winning within the stage's par
// time. The best count ever earned on each stage is kept in the progress store
// ("stage_stars_<index>") and never lowered. Stars pay nothing: the coin payout
// of a run is the same with or without them.
#include <string>

namespace stars {

constexpr int kPerStage = 3;

// What a finished run did, as far as the stars care.
struct RunFacts {
    bool won = false;
    bool usedContinue = false;  // the continue was taken
    int healingBeans = 0;       // beans of modes 0, 1 or 6 picked up
    float seconds = 0;          // game time from the start of the run to the result panel
    float parSeconds = 0;       // the stage's par time (0: the stage has none, no par star)
};

// The stars one run earned.
struct Award {
    bool win = false, clean = false, par = false;
    int count() const { return int(win) + int(clean) + int(par); }
};

// The stars a run's facts earn (nothing without a win).
Award award(const RunFacts& facts);

// Whether a bean of this mode counts as healing for the clean-win star.
bool isHealingBean(int beanMode);

// The key of a stage's best stars in the progress store.
std::string key(int stageIndex);

}  // namespace stars
