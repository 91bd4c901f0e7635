#pragma once
// The game's scenes, assembled from parts that each subsystem registers.
//
// A screen such as "Main" is built by several subsystems (the backdrop, the
// match core, the arsenal, the enemies, the pad). Each registers a builder
// with an order number at start-up; building the scene runs them in order,
// so the scene order of objects (and with it the wake order) is the same on
// every run and no subsystem needs to know the others' builders.
//
// A part that uses what an earlier part built (a template, a panel, the pad)
// says so in its contract and receives it through the scene's BuildContext,
// typed by the slot it sits in (core/scene_slots.h), never by an object's
// name. Registering the scenes with the engine checks every contract: a part
// that needs what no earlier part of its scene provides stops the start with
// a message naming both.
#include <array>
#include <string>
#include <vector>

namespace sv {
class Engine;
}

namespace scenes {

// One thing a scene part hands to the parts after it: its place in the build
// context and what it is, for messages.
struct SlotId {
    int id;
    const char* what;
};
// A slot holding a T (see core/scene_slots.h for the game's slots).
template <class T>
struct Slot : SlotId {};
constexpr int kSlotCount = 8;  // room in a build context; every slot id is below it

// What a part takes from the earlier parts of its scene and what it gives the later ones.
struct Contract {
    std::vector<SlotId> needs;
    std::vector<SlotId> provides;
};

struct Part;

// What the parts of one scene built so far for each other, in their slots.
class BuildContext {
public:
    explicit BuildContext(sv::Engine& engine) : engine(engine) {}
    sv::Engine& engine;
    // What an earlier part left in slot `s`, or nullptr when no such part was built (a
    // test that builds a part alone). Reading a slot the part's contract does not name throws.
    template <class T>
    T* get(Slot<T> s) const {
        return static_cast<T*>(read(s));
    }
    // Leaves `value` in slot `s` for the later parts; the contract must name it as provided.
    template <class T>
    void put(Slot<T> s, T& value) {
        write(s, &value);
    }
    // Runs one part: its builder, then the check that it left what it provides.
    void build(const Part& part);

private:
    void* read(SlotId s) const;
    void write(SlotId s, void* value);
    const Part* part_ = nullptr;  // the part being built
    std::array<void*, kSlotCount> items_{};
};

using Builder = void (*)(sv::Engine&);
using ContextBuilder = void (*)(BuildContext&);

// One subsystem's share of a scene.
struct Part {
    std::string scene;
    int order;         // parts of a scene are built in ascending order
    Builder build;     // one of build and buildWith is set
    const char* name;  // the builder's function name, for messages
    ContextBuilder buildWith = nullptr;
    Contract contract = {};
};

// Registers a builder for a scene (used through SV_SCENE_PART).
bool addPart(const char* scene, int order, Builder build, const char* name);
// Registers a builder with a contract (used through SV_SCENE_PART_WITH).
bool addPart(const char* scene, int order, ContextBuilder build, const char* name, Contract contract);
// Builds these parts in this order, sharing one build context.
void buildParts(sv::Engine& engine, const std::vector<Part>& parts);
// What is wrong with a scene's parts in build order: each need that no earlier part
// provides and each slot provided twice, one message each (empty: nothing).
std::vector<std::string> contractProblems(const std::string& scene, const std::vector<Part>& parts);
// Makes `scene` also build every part of scene `from`, merged by order (used through SV_SCENE_USES).
bool addUses(const char* scene, const char* from);
// Every registered part, in registration order.
const std::vector<Part>& parts();
// The parts a scene builds (its own and those of the scenes it uses), in build order.
std::vector<Part> partsOf(const std::string& scene);
// Registers every scene that has parts with the engine, by name and build index; throws
// std::logic_error with the contract problems when a scene has any.
void registerAll(sv::Engine& engine);
// The build index of a scene name (-1 when the game has no such scene).
int buildIndexOf(const std::string& scene);

}  // namespace scenes

// Registers `Fn` as a part of scene `Scene` at start-up.
#define SV_SCENE_PART(Scene, Order, Fn) \
    static const bool sv_scene_part_##Scene##_##Fn = ::scenes::addPart(#Scene, Order, &Fn, #Fn);

// Registers `Fn` (taking the BuildContext) as a part of scene `Scene` with its contract:
// SV_SCENE_PART_WITH(Main, 60, buildPad, .needs = {slots::gameManager}, .provides = {slots::pad})
#define SV_SCENE_PART_WITH(Scene, Order, Fn, ...)    \
    static const bool sv_scene_part_##Scene##_##Fn = \
        ::scenes::addPart(#Scene, Order, &Fn, #Fn, ::scenes::Contract{__VA_ARGS__});

// Makes scene `Scene` build the parts of scene `From` as well (a variant of a screen).
#define SV_SCENE_USES(Scene, From) static const bool sv_scene_uses_##Scene##_##From = ::scenes::addUses(#Scene, #From);
