// Scene parts' contracts: a part that needs what no earlier part of its scene
// provides is refused when the scenes are registered, and a part may only read
// and leave what its contract names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/scene_slots.h"
#include "core/scenes.h"
#include "platform/core/engine.h"

namespace {

using scenes::Part;
namespace slots = scenes::slots;

void leavesNothing(scenes::BuildContext&) {}
void readsThePad(scenes::BuildContext& c) { c.get(slots::pad); }

Part part(const char* name, scenes::Contract contract, scenes::ContextBuilder build = &leavesNothing) {
    return {"Probe", 10, nullptr, name, build, std::move(contract)};
}

TEST(SceneParts, EveryGameSceneKeepsItsContracts) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine engine(o);
    EXPECT_NO_THROW(scenes::registerAll(engine));
    for (const char* scene : {"Main", "Tutorial"})
        EXPECT_TRUE(scenes::contractProblems(scene, scenes::partsOf(scene)).empty()) << scene;
}

TEST(SceneParts, ANeedNoEarlierPartProvidesIsNamed) {
    const Part core = part("buildCore", {.provides = {slots::gameManager}});
    const Part pad = part("buildPad", {.needs = {slots::gameManager}, .provides = {slots::pad}});
    const Part lesson = part("buildLesson", {.needs = {slots::pad, slots::tutorial}});
    struct Case {
        std::vector<Part> parts;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {{core, pad}, {}},
        {{pad, core},  // reordered: the pad comes before the core it needs
         {"scene Probe: buildPad needs the match core's GameManager, which no earlier part provides"}},
        {{core, pad, lesson},
         {"scene Probe: buildLesson needs the tutorial's TutorialManager, which no earlier part provides"}},
        {{core, core}, {"scene Probe: buildCore provides the match core's GameManager a second time"}},
    };
    for (const Case& c : cases) EXPECT_EQ(scenes::contractProblems("Probe", c.parts), c.problems);
}

TEST(SceneParts, APartReadsAndLeavesOnlyWhatItsContractNames) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine engine(o);
    // Reading a slot it does not name.
    EXPECT_THROW(scenes::buildParts(engine, {part("buildNosy", {}, &readsThePad)}), std::logic_error);
    // Promising a slot and leaving it empty.
    EXPECT_THROW(scenes::buildParts(engine, {part("buildIdle", {.provides = {slots::pad}})}), std::logic_error);
    // A named need that was not built (a part built alone) reads as nothing.
    EXPECT_NO_THROW(scenes::buildParts(engine, {part("buildAlone", {.needs = {slots::pad}}, &readsThePad)}));
}

}  // namespace
