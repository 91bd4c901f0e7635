/*
 * Collects scene parts in tables during static initialisation and turns them into scenes the
 * engine can build. registerAll has to run after the addPart and addUses calls, because it gives
 * the engine a sorted copy of each scene's parts, and it checks the contracts before that. When a
 * scene is built, one BuildContext passes through its parts in order and tests each slot access
 * against the contract of the part being built.
 */
#include "core/scenes.h"

#include <algorithm>
#include <stdexcept>

#include "core/config.h"
#include "platform/core/engine.h"

namespace scenes {

namespace {
// A function-local static is created on first use, so registrations from other source files work
// whichever file is initialised first.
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

// The result is always true; it exists so that a static bool's initialiser can make the call at
// start-up.
bool addPart(const char* scene, int order, Builder build, const char* name) {
    table().push_back({scene, order, build, name});
    return true;
}

bool addPart(const char* scene, int order, ContextBuilder build, const char* name, Contract contract) {
    table().push_back({scene, order, nullptr, name, build, std::move(contract)});
    return true;
}

namespace {
bool listed(const std::vector<SlotId>& list, SlotId s) {
    return std::any_of(list.begin(), list.end(), [&](SlotId x) { return x.id == s.id; });
}
}  // namespace

void* BuildContext::read(SlotId s) const {
    if (!part_ || !listed(part_->contract.needs, s))
        throw std::logic_error(std::string(part_ ? part_->name : "a builder") + " reads " + s.what +
                               " without naming it among its needs");
    return items_[size_t(s.id)];
}

void BuildContext::write(SlotId s, void* value) {
    if (!part_ || !listed(part_->contract.provides, s))
        throw std::logic_error(std::string(part_ ? part_->name : "a builder") + " leaves " + s.what +
                               " without naming it among what it provides");
    items_[size_t(s.id)] = value;
}

void BuildContext::build(const Part& part) {
    // read and write look up the contract through part_, so it must be set before the builder
    // runs; once it is cleared again, any slot access throws.
    part_ = &part;
    if (part.buildWith)
        part.buildWith(*this);
    else
        part.build(engine);
    for (SlotId s : part.contract.provides)
        if (!items_[size_t(s.id)]) throw std::logic_error(std::string(part.name) + " did not leave " + s.what);
    part_ = nullptr;
}

void buildParts(sv::Engine& engine, const std::vector<Part>& parts) {
    BuildContext context(engine);
    for (const Part& p : parts) context.build(p);
}

std::vector<std::string> contractProblems(const std::string& scene, const std::vector<Part>& parts) {
    std::vector<std::string> problems;
    std::vector<SlotId> provided;
    for (const Part& p : parts) {
        // Needs are checked before this part's own slots are added, so a part cannot meet its own
        // need. With pad provided at order 60, a part at 50 that needs it is reported and one at
        // 70 is not.
        for (SlotId s : p.contract.needs)
            if (!listed(provided, s))
                problems.push_back("scene " + scene + ": " + p.name + " needs " + s.what +
                                   ", which no earlier part provides");
        for (SlotId s : p.contract.provides) {
            if (listed(provided, s))
                problems.push_back("scene " + scene + ": " + p.name + " provides " + s.what + " a second time");
            provided.push_back(s);
        }
    }
    return problems;
}

const std::vector<Part>& parts() { return table(); }

bool addUses(const char* scene, const char* from) {
    uses().emplace_back(scene, from);
    return true;
}

// Uses are followed one level only: if A uses B and B uses C, A gets the parts of A and B but not
// those of C.
std::vector<Part> partsOf(const std::string& scene) {
    std::vector<std::string> sources = {scene};
    for (const auto& [s, from] : uses())
        if (s == scene) sources.push_back(from);
    std::vector<Part> mine;
    for (const auto& p : table())
        if (std::find(sources.begin(), sources.end(), p.scene) != sources.end()) mine.push_back(p);
    // The sort is stable, so parts with equal order numbers stay in registration order.
    std::stable_sort(mine.begin(), mine.end(), [](const Part& a, const Part& b) { return a.order < b.order; });
    return mine;
}

// The index is the position in buildOrder, so "Stage" gives 2 and "Contract" gives -1. Inserting a
// name there shifts the index of every later scene.
int buildIndexOf(const std::string& scene) {
    const auto& order = buildOrder();
    auto it = std::find(order.begin(), order.end(), scene);
    return it == order.end() ? -1 : int(it - order.begin());
}

void registerAll(sv::Engine& engine) {
    std::vector<std::string> names;
    for (const auto& p : table())
        if (std::find(names.begin(), names.end(), p.scene) == names.end()) names.push_back(p.scene);
    // A scene that only borrows parts has no entry of its own in the part table, so its name is
    // picked up here.
    for (const auto& [scene, from] : uses())
        if (std::find(names.begin(), names.end(), scene) == names.end()) names.push_back(scene);
    // Problems of all scenes are gathered before the throw, so one failed start reports them
    // together, and no scene has been registered by then.
    std::string problems;
    for (const auto& name : names)
        for (const std::string& problem : contractProblems(name, partsOf(name))) problems += problem + "\n";
    if (!problems.empty()) throw std::logic_error(problems);
    for (const auto& name : names) {
        // The lambda captures this list by value because it runs after the loop has ended; parts
        // added later do not reach a scene already registered.
        std::vector<Part> mine = partsOf(name);
        // Every scene is built bound to its engine, so its texts read the player's language
        // whichever scene comes first (a start straight into any scene).
        engine.registerScene({name, buildIndexOf(name), [mine](sv::Engine& e) {
                                  Config::bind(e);
                                  buildParts(e, mine);
                              }});
    }
}

}  // namespace scenes
