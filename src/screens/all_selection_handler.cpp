/*
 * Turns the back key and the back button into the same scene load; the key goes through update(),
 * which ignores it while a scene is loading.
 */
#include "screens/all_selection_handler.h"

const sv::ClassInfo& AllSelectionHandler::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("AllSelectionHandler", &sv::Behaviour::describe())
                                          .op("ClickBack", &AllSelectionHandler::ClickBack);
    return info;
}
SV_BEHAVIOUR(AllSelectionHandler)

void AllSelectionHandler::update() {
    if (engine().input().backPressed() && !engine().isLoading()) ClickBack();
}

void AllSelectionHandler::ClickBack() { engine().loadSceneWithScreen("Test"); }
