#pragma once
// Behaviours: the game's code, attached to scene objects and called by the
// engine at wake, start, each frame, each physics step and on contacts.
//
// Each behaviour class describes itself once in a ClassInfo: its name, its base
// class, its declared fields (one line each, by the names the game's design
// uses) and its schedulable operations (name -> member function). That one
// table serves the state dump, the scene values of the tuning file, the
// automation `tune` command, button bindings and scheduled calls by name, so a
// name that is not declared is caught at once instead of silently ignored.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sv {

class Behaviour;
class Task;

// The value types a declared field may have; the dump and the tuning code switch on it.
enum class FieldKind { Bool, Int, Float, String, Vec3, Object, IntList, FloatList, StringList, ObjectList };

// The values a field takes from the data files and `tune`: numbers (each
// element of a list or vector) finite and within lo..hi; lists of minCount to
// maxCount elements; texts of at most maxCount bytes. Every kind has a safe
// default, narrowed where a field declares `.range` or `.count`.
struct FieldLimits {
    double lo, hi;
    size_t minCount, maxCount;
    // The default limits of a kind.
    static FieldLimits of(FieldKind kind);
};

// One declared field: its name, its type and how to reach it in a behaviour.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    // Address of the field in a behaviour (ignored for class-wide fields).
    std::function<void*(Behaviour*)> address;
    bool global = false;  // class-wide: address ignores the behaviour
    FieldLimits limits = FieldLimits::of(kind);
};

// One declared operation: its name and a call that takes the argument as text.
struct OpInfo {
    std::string name;
    std::function<void(Behaviour&, const std::string& arg)> call;  // parses `arg` for the member's parameter
    bool intArg = false;  // the member takes an int (scripts check the argument first)
};

// A behaviour class's self-description, built once as a chain of declarations
// (`.field(...).op(...)`), so each class lists its names next to its members.
class ClassInfo {
public:
    // A class named `name` deriving from `base` (nullptr for a root).
    ClassInfo(std::string name, const ClassInfo* base) : name_(std::move(name)), base_(base) {}

    // Declares a member field. Supported: bool, int, float, std::string, Vec3,
    // ObjectRef and std::vector of int, float, std::string or ObjectRef.
    template <class C, class T>
    ClassInfo& field(std::string name, T C::*member) {
        fields_.push_back(
            {std::move(name), kindOf<T>(), [member](Behaviour* b) -> void* { return &(static_cast<C*>(b)->*member); }});
        return *this;
    }
    // Declares a class-wide field.
    template <class T>
    ClassInfo& global(std::string name, T* ptr) {
        fields_.push_back({std::move(name), kindOf<T>(), [ptr](Behaviour*) -> void* { return ptr; }, true});
        return *this;
    }
    // Narrows the numbers the last declared field accepts from data (each element of a list).
    ClassInfo& range(double lo, double hi);
    // Narrows how many elements the last declared list field accepts from data.
    ClassInfo& count(size_t minCount, size_t maxCount);
    // Declares an operation that buttons and scheduled calls may run by name.
    // It may take nothing, an int (parsed from the argument; 0 when empty) or the text itself.
    template <class C>
    ClassInfo& op(std::string name, void (C::*fn)()) {
        ops_.push_back({std::move(name), [fn](Behaviour& b, const std::string&) { (static_cast<C&>(b).*fn)(); }});
        return *this;
    }
    template <class C>
    ClassInfo& op(std::string name, void (C::*fn)(int)) {
        ops_.push_back({std::move(name),
                        [fn](Behaviour& b, const std::string& a) {
                            (static_cast<C&>(b).*fn)(a.empty() ? 0 : std::atoi(a.c_str()));
                        },
                        true});
        return *this;
    }
    template <class C>
    ClassInfo& op(std::string name, void (C::*fn)(const std::string&)) {
        ops_.push_back({std::move(name), [fn](Behaviour& b, const std::string& a) { (static_cast<C&>(b).*fn)(a); }});
        return *this;
    }
    // Declares where the class keeps its class-wide `instance`.
    template <class C>
    ClassInfo& instance(Handle<C>* h) {
        instance_ = [h]() -> Behaviour* { return h->get(); };
        return *this;
    }

    // The class's name, and its base (nullptr for a root).
    const std::string& name() const { return name_; }
    const ClassInfo* base() const { return base_; }
    // Fields of this class and its bases, bases first.
    void allFields(std::vector<const FieldInfo*>& out) const;
    // A field or operation by name, in this class or a base (nullptr when none).
    const FieldInfo* findField(std::string_view name) const;
    const OpInfo* findOp(std::string_view name) const;
    // Whether this class is `className` or derives from it.
    bool isA(std::string_view className) const;
    // The class's live instance (nullptr when none is alive or the class keeps none).
    Behaviour* liveInstance() const { return instance_ ? instance_() : nullptr; }
    // Whether the class keeps a class-wide instance.
    bool hasInstance() const { return static_cast<bool>(instance_); }

    // Every class that has described itself, in registration order.
    static const std::vector<const ClassInfo*>& all();
    // A registered class by name (nullptr when none).
    static const ClassInfo* byName(std::string_view name);
    // Adds a class to the registry (once; a second call is ignored).
    static void registerClass(const ClassInfo* c);

private:
    // The FieldKind of a member type; an unsupported type fails to compile.
    template <class T>
    static constexpr FieldKind kindOf();
    std::string name_;
    const ClassInfo* base_;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
    std::function<Behaviour*()> instance_;
};

template <class T>
constexpr FieldKind ClassInfo::kindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, ObjectRef>)
        return FieldKind::Object;
    else if constexpr (std::is_same_v<T, std::vector<int>>)
        return FieldKind::IntList;
    else if constexpr (std::is_same_v<T, std::vector<float>>)
        return FieldKind::FloatList;
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return FieldKind::StringList;
    else if constexpr (std::is_same_v<T, std::vector<ObjectRef>>)
        return FieldKind::ObjectList;
    else
        static_assert(sizeof(T) == 0, "unsupported field type");
}

// Base of every game behaviour. Derive through `BehaviourOf<Self, Base>`,
// which supplies cloning and the class table hook.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    // Called once when the object first becomes active in a running scene (clones: inside instantiate).
    virtual void awake() {}
    // Called once before the first update, after every awake of the same wake-up.
    virtual void start() {}
    // Called every frame while the object is active.
    virtual void update() {}
    // Called every physics step (60 per second of game time) while the object is active.
    virtual void fixedUpdate() {}
    // Called when this object's trigger area begins to overlap another's.
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    // Called when the object is destroyed (also when its scene unloads).
    virtual void onDestroy() {}

    // The class's description; supplied by BehaviourOf.
    virtual const ClassInfo& classInfo() const = 0;
    // A copy of this behaviour with its fields, for cloning; supplied by BehaviourOf.
    virtual std::unique_ptr<Behaviour> cloneBehaviour() const = 0;

    // The object this behaviour is attached to, and its engine.
    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;
    bool enabled = true;  // a disabled behaviour gets no update calls
    // Whether start() has run.
    bool started() const { return started_; }

    // Scheduled calls by operation name, on game time. Scheduling a name the
    // class did not declare throws std::logic_error. invoke runs once after
    // `delay`; invokeRepeating runs after `firstDelay`, then every `period`;
    // cancelInvoke drops the pending calls of one name (or all of them);
    // isInvoking tells whether a call of that name is pending.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float firstDelay, float period);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;
    // Starts a stepped routine owned by this object; it runs to its first wait now.
    void startRoutine(Task task);
    // Destroys an object at the end of this frame, or after `delay` seconds of game time.
    void destroy(GameObject& obj, float delay = 0) const;
    // Runs a declared operation now (used by buttons and scripts); false when the class has no such operation.
    bool runOperation(std::string_view op, const std::string& arg = {});

    // The base class table every class description starts from.
    static const ClassInfo& describe();

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;  // set when attached; a behaviour never changes objects
    bool awoken_ = false;
    bool started_ = false;
};

// CRTP helper: `class Hero : public BehaviourOf<Hero> { ... static const ClassInfo& describe(); }`.
// It writes the two per-class overrides once, so a class only writes describe().
template <class Self, class Base = Behaviour>
class BehaviourOf : public Base {
public:
    using Base::Base;
    // The most derived class's description.
    const ClassInfo& classInfo() const override { return Self::describe(); }
    // A copy made through the most derived class's copy constructor.
    std::unique_ptr<Behaviour> cloneBehaviour() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// Claims a class-wide instance slot when the object wakes: true when this
// behaviour is now the instance; false when a live one existed, in which case
// this behaviour's object has been destroyed.
template <class T>
bool claimInstance(Handle<T>& slot, T* self) {
    if (slot && slot.get() != self) {
        self->destroy(self->gameObject());
        return false;
    }
    slot = Handle<T>(self);
    return true;
}

}  // namespace sv

// Describes a subclass that adds no fields or operations of its own (a variant
// that differs only in its scene values or overridden behaviour), and registers it.
#define SV_DESCRIBE_SUBCLASS(Cls, Base)                             \
    const ::sv::ClassInfo& Cls::describe() {                        \
        static const ::sv::ClassInfo info(#Cls, &Base::describe()); \
        return info;                                                \
    }                                                               \
    SV_BEHAVIOUR(Cls)

// Registers a behaviour class at start-up so scripts and the tuning file can
// address it by name before any scene has been loaded.
#define SV_BEHAVIOUR(Cls) \
    static const bool sv_registered_##Cls = (::sv::ClassInfo::registerClass(&Cls::describe()), true);
