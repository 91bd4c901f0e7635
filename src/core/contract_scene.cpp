// "Contract": a small scene of test behaviours that automation scripts drive
// to watch the engine at work (clones, scheduled calls, game speed, contacts,
// delayed destruction). It is not part of the game's flow.
#include "core/scenes.h"
#include "platform/core/engine.h"

namespace {

// Moves right each frame and is destroyed a second after it was cloned.
class ContractMover : public sv::BehaviourOf<ContractMover> {
public:
    float speed = 3;
    void start() override { destroy(gameObject(), 1.0f); }
    void update() override {
        auto p = gameObject().position();
        p.x += speed * engine().deltaTime();
        gameObject().setPosition(p);
    }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info =
            sv::ClassInfo("ContractMover", &sv::Behaviour::describe()).field("speed", &ContractMover::speed);
        return info;
    }
};
SV_BEHAVIOUR(ContractMover)

// Clones a mover every half second and counts the movers that reach the wall.
class ContractSpawner : public sv::BehaviourOf<ContractSpawner> {
public:
    static sv::Handle<ContractSpawner> instance;
    sv::ObjectRef moverTemplate;
    int spawned = 0;
    int hits = 0;
    float period = 0.5f;
    void awake() override { sv::claimInstance(instance, this); }
    void start() override { invokeRepeating("spawn", period, period); }
    void spawn() {
        if (sv::GameObject* t = moverTemplate.get()) engine().instantiate(*t, {-4, 0, 0});
        ++spawned;
    }
    void togglePause() { engine().setTimeScale(engine().timeScale() > 0 ? 0.0f : 1.0f); }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info = sv::ClassInfo("ContractSpawner", &sv::Behaviour::describe())
                                              .field("moverTemplate", &ContractSpawner::moverTemplate)
                                              .field("spawned", &ContractSpawner::spawned)
                                              .field("hits", &ContractSpawner::hits)
                                              .field("period", &ContractSpawner::period)
                                              .op("spawn", &ContractSpawner::spawn)
                                              .op("togglePause", &ContractSpawner::togglePause)
                                              .instance(&ContractSpawner::instance);
        return info;
    }
};
sv::Handle<ContractSpawner> ContractSpawner::instance;
SV_BEHAVIOUR(ContractSpawner)

// Counts the movers that touch it.
class ContractWall : public sv::BehaviourOf<ContractWall> {
public:
    void onTriggerEnter(sv::GameObject&) override {
        if (auto* s = ContractSpawner::instance.get()) ++s->hits;
    }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info = sv::ClassInfo("ContractWall", &sv::Behaviour::describe());
        return info;
    }
};
SV_BEHAVIOUR(ContractWall)

void buildContract(sv::Engine& e) {
    sv::GameObject& mover = e.createTemplate("ContractSpawner.moverTemplate");
    mover.add<ContractMover>();
    mover.trigger().size = {0.5f, 0.5f};
    sv::GameObject& spawner = e.create("ContractSpawner");
    spawner.add<ContractSpawner>()->moverTemplate = sv::ObjectRef(&mover);
    sv::GameObject& wall = e.create("ContractWall");
    wall.setPosition({-1.5f, 0, 0});
    wall.add<ContractWall>();
    wall.trigger().size = {0.2f, 4};
}

}  // namespace

SV_SCENE_PART(Contract, 10, buildContract)
