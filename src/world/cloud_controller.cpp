#include "world/cloud_controller.h"

#include "core/config.h"

const sv::ClassInfo& CloudController::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("CloudController", &sv::Behaviour::describe())
                                          .field("moveSpeed", &CloudController::moveSpeed)
                                          .field("mostLeft", &CloudController::mostLeft)
                                          .field("mostRight", &CloudController::mostRight)
                                          .field("cloudY", &CloudController::cloudY);
    return info;
}
SV_BEHAVIOUR(CloudController)

void CloudController::_setupParams() {
    sv::Random& r = engine().random();
    moveSpeed = {r.range(0.05f, 0.2f), 0, 0};
    mostLeft = r.range(-25.0f, -15.0f);
    mostRight = r.range(15.0f, 25.0f);
    cloudY = r.range(-6.0f, 6.0f);
}

void CloudController::start() { _setupParams(); }

void CloudController::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& o = gameObject();
    sv::Vec3 p = o.position() - moveSpeed;
    if (p.x < mostLeft) {
        _setupParams();
        p = {mostRight, cloudY, p.z};
    }
    o.setPosition(p);
}
