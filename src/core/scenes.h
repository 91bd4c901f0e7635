#pragma once
// The game's scenes, assembled from parts that each subsystem registers.
//
// A screen such as "Main" is built by several subsystems (the backdrop, the
// match core, the arsenal, the enemies, the pad). Each registers a builder
// with an order number at start-up; building the scene runs them in order,
// so the scene order of objects (and with it the wake order) is the same on
// every run and no subsystem needs to know the others' builders.
#include <string>
#include <vector>

namespace sv {
class Engine;
}

namespace scenes {

using Builder = void (*)(sv::Engine&);

// One subsystem's share of a scene.
struct Part {
    std::string scene;
    int order;  // parts of a scene are built in ascending order
    Builder build;
    const char* name;  // the builder's function name, for messages
};

// Registers a builder for a scene (used through SV_SCENE_PART).
bool addPart(const char* scene, int order, Builder build, const char* name);
// Makes `scene` also build every part of scene `from`, merged by order (used through SV_SCENE_USES).
bool addUses(const char* scene, const char* from);
// Every registered part, in registration order.
const std::vector<Part>& parts();
// The parts a scene builds (its own and those of the scenes it uses), in build order.
std::vector<Part> partsOf(const std::string& scene);
// Registers every scene that has parts with the engine, by name and build index.
void registerAll(sv::Engine& engine);
// The build index of a scene name (-1 when the game has no such scene).
int buildIndexOf(const std::string& scene);

}  // namespace scenes

// Registers `Fn` as a part of scene `Scene` at start-up.
#define SV_SCENE_PART(Scene, Order, Fn) \
    static const bool sv_scene_part_##Scene##_##Fn = ::scenes::addPart(#Scene, Order, &Fn, #Fn);

// Makes scene `Scene` build the parts of scene `From` as well (a variant of a screen).
#define SV_SCENE_USES(Scene, From) static const bool sv_scene_uses_##Scene##_##From = ::scenes::addUses(#Scene, #From);
