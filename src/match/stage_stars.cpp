/*
 * Turns a run's facts into stars and names the key they are stored under.
 */
#include "match/stage_stars.h"

namespace stars {

Award award(const RunFacts& f) {
    Award a;
    if (!f.won) return a;
    a.win = true;
    a.clean = !f.usedContinue && f.healingBeans == 0;
    // Finishing exactly on par still earns it.
    a.par = f.parSeconds > 0 && f.seconds <= f.parSeconds;
    return a;
}

bool isHealingBean(int beanMode) { return beanMode == 0 || beanMode == 1 || beanMode == 6; }

std::string key(int stageIndex) { return "stage_stars_" + std::to_string(stageIndex); }

}  // namespace stars
