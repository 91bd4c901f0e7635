/*
 * Registers the hand-over part and its scene index, then loads that index directly once the scene
 * has started.
 */
#include "screens/start_hand_over.h"

const sv::ClassInfo& StartHandOver::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("StartHandOver", &sv::Behaviour::describe())
                                          .field("nextBuildIndex", &StartHandOver::nextBuildIndex);
    return info;
}
SV_BEHAVIOUR(StartHandOver)

void StartHandOver::start() { engine().loadScene(nextBuildIndex); }
