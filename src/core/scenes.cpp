#include "core/scenes.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace scenes {

namespace {
std::vector<Part>& table() {
    static std::vector<Part> t;
    return t;
}

// Scene -> the scene whose parts it builds as well.
std::vector<std::pair<std::string, std::string>>& uses() {
    static std::vector<std::pair<std::string, std::string>> u;
    return u;
}

// Build indices: index 0 is the first scene the game opens ("Start", which
// hands over to index 1, the title); the usual way on is Title -> Stage -> Main.
// Scenes with parts but no place here (diagnostic screens) get index -1 and
// are reached by name only.
const std::vector<std::string>& buildOrder() {
    static const std::vector<std::string> order = {"Start",        "Title",    "Stage",   "Main", "Tutorial",
                                                   "Market",       "FreeCoin", "BuyCoin", "Help", "Account",
                                                   "AllSelection", "Test",     "Demo"};
    return order;
}
}  // namespace

bool addPart(const char* scene, int order, Builder build, const char* name) {
    table().push_back({scene, order, build, name});
    return true;
}

const std::vector<Part>& parts() { return table(); }

bool addUses(const char* scene, const char* from) {
    uses().emplace_back(scene, from);
    return true;
}

std::vector<Part> partsOf(const std::string& scene) {
    std::vector<std::string> sources = {scene};
    for (const auto& [s, from] : uses())
        if (s == scene) sources.push_back(from);
    std::vector<Part> mine;
    for (const auto& p : table())
        if (std::find(sources.begin(), sources.end(), p.scene) != sources.end()) mine.push_back(p);
    std::stable_sort(mine.begin(), mine.end(), [](const Part& a, const Part& b) { return a.order < b.order; });
    return mine;
}

int buildIndexOf(const std::string& scene) {
    const auto& order = buildOrder();
    auto it = std::find(order.begin(), order.end(), scene);
    return it == order.end() ? -1 : int(it - order.begin());
}

void registerAll(sv::Engine& engine) {
    std::vector<std::string> names;
    for (const auto& p : table())
        if (std::find(names.begin(), names.end(), p.scene) == names.end()) names.push_back(p.scene);
    for (const auto& [scene, from] : uses())
        if (std::find(names.begin(), names.end(), scene) == names.end()) names.push_back(scene);
    for (const auto& name : names) {
        std::vector<Part> mine = partsOf(name);
        engine.registerScene({name, buildIndexOf(name), [mine](sv::Engine& e) {
                                  for (const auto& p : mine) p.build(e);
                              }});
    }
}

}  // namespace scenes
