/*
 * Forwards two named operations to MyGamePlayService, which opens its screens only for a signed-in
 * player. Waking binds this panel's engine first, so the calls reach that engine's service and not
 * one bound earlier.
 */
#include "services/service_panel.h"

#include "services/game_play_service.h"

const sv::ClassInfo& ServicePanel::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("ServicePanel", &sv::Behaviour::describe())
                                          .op("ShowLeaderBoard", &ServicePanel::ShowLeaderBoard)
                                          .op("ShowAchievements", &ServicePanel::ShowAchievements);
    return info;
}
SV_BEHAVIOUR(ServicePanel)

void ServicePanel::awake() { MyGamePlayService::bind(engine()); }
void ServicePanel::ShowLeaderBoard() { MyGamePlayService::showLeaderBoard(); }
void ServicePanel::ShowAchievements() { MyGamePlayService::showArchivementUI(); }
