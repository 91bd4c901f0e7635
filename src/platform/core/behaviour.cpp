/*
 * Implements the class tables through which fields and operations are reached by name, and the
 * calls a behaviour makes to its engine. Each ClassInfo points to its base, and lookups climb that
 * chain from the derived class to the root. Scheduling and routines go through the owner object's
 * engine, so a behaviour must be attached to an object before it uses them.
 */
#include "platform/core/behaviour.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/engine.h"

namespace sv {

namespace {
std::vector<const ClassInfo*>& registry() {
    // Built on first use, because classes register from static initialisers in other source files,
    // whose order is not fixed.
    static std::vector<const ClassInfo*> r;
    return r;
}
}  // namespace

FieldLimits FieldLimits::of(FieldKind kind) {
    // Wide enough for any value the game uses, narrow enough that no sum,
    // product or allocation made from a data value can overflow or exhaust memory.
    constexpr size_t kList = 256, kText = 4096;
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::IntList:
            // Two values at the limit still add up within a 32-bit int: 2,000,000,000 against a
            // maximum of 2,147,483,647.
            return {-1e9, 1e9, 0, kList};
        case FieldKind::String:
            return {0, 0, 0, kText};
        default:
            return {-1e6, 1e6, 0, kList};
    }
}

// Changes the field declared just before it in the chain, so it must directly follow that field;
// with none declared it throws.
ClassInfo& ClassInfo::range(double lo, double hi) {
    if (fields_.empty()) throw std::logic_error(name_ + ": range() before any field");
    fields_.back().limits.lo = lo;
    fields_.back().limits.hi = hi;
    return *this;
}

ClassInfo& ClassInfo::count(size_t minCount, size_t maxCount) {
    if (fields_.empty()) throw std::logic_error(name_ + ": count() before any field");
    fields_.back().limits.minCount = minCount;
    fields_.back().limits.maxCount = maxCount;
    return *this;
}

void ClassInfo::allFields(std::vector<const FieldInfo*>& out) const {
    if (base_) base_->allFields(out);
    for (const auto& f : fields_) out.push_back(&f);
}

// The search starts at the most derived class, so a name declared again there hides the base's
// entry.
const FieldInfo* ClassInfo::findField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& f : c->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& o : c->ops_)
            if (o.name == name) return &o;
    return nullptr;
}

bool ClassInfo::isA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c->name_ == className) return true;
    return false;
}

const std::vector<const ClassInfo*>& ClassInfo::all() { return registry(); }

const ClassInfo* ClassInfo::byName(std::string_view name) {
    for (const ClassInfo* c : registry())
        if (c->name_ == name) return c;
    return nullptr;
}

void ClassInfo::registerClass(const ClassInfo* c) {
    auto& r = registry();
    // Compares addresses, not names, so two tables with the same name would both be kept and
    // byName would return the earlier.
    if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
}

const ClassInfo& Behaviour::describe() {
    static const ClassInfo info("Behaviour", nullptr);
    return info;
}

Engine& Behaviour::engine() const { return owner_->engine(); }

// Zero period and false mark a single run; invokeRepeating passes its period and true.
void Behaviour::invoke(std::string_view op, float delay) { engine().schedule(*this, op, delay, 0, false); }

void Behaviour::invokeRepeating(std::string_view op, float firstDelay, float period) {
    engine().schedule(*this, op, firstDelay, period, true);
}

void Behaviour::cancelInvoke(std::string_view op) { engine().cancelScheduled(*this, op); }

void Behaviour::cancelInvoke() { engine().cancelAllScheduled(*this); }

bool Behaviour::isInvoking(std::string_view op) const { return engine().isScheduled(*this, op); }

void Behaviour::startRoutine(Task task) { engine().startRoutine(*this, std::move(task)); }

// Uses the engine of the object being destroyed, not this behaviour's own.
void Behaviour::destroy(GameObject& obj, float delay) const { obj.engine().destroy(obj, delay); }

// False means only that no class in the chain declares the name. An operation taking an int
// receives 0 when arg is empty.
bool Behaviour::runOperation(std::string_view op, const std::string& arg) {
    const OpInfo* info = classInfo().findOp(op);
    if (!info) return false;
    info->call(*this, arg);
    return true;
}

}  // namespace sv
