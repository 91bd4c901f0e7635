#pragma once
// Scene objects and the weak handles that point at them.
//
// Every object lives in one process-wide slot table; a handle is a slot index
// plus the slot's generation. Destroying an object bumps the generation, so a
// handle kept by a behaviour, a class-wide `instance` field or a pending call
// reads as empty from then on instead of dangling. Components that the engine
// itself drives (sprite, particles, animation, audio, trigger area, widget)
// are optional members of the object; game logic lives in behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/components.h"
#include "platform/core/math.h"

namespace sv {

class Behaviour;
class Engine;
class GameObject;

// A weak reference to a scene object: empty once the object is gone.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* obj);  // NOLINT: converting from an object is the common case
    // The object, or nullptr when it was never set or has been destroyed (from
    // the moment its destruction is requested).
    GameObject* get() const;
    // Access through the reference; check it first, as an empty one gives nullptr.
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Same slot and generation: the same object (or both empty of the same kind).
    bool operator==(const ObjectRef& o) const { return index_ == o.index_ && gen_ == o.gen_; }
    // A number unique to this object for the process's lifetime (0 for empty).
    uint64_t id() const { return (uint64_t(gen_) << 32) | index_; }

private:
    uint32_t index_ = 0;  // slot in the table; 0 is never used, so 0 is empty
    uint32_t gen_ = 0;    // the slot's generation when the reference was taken
};

// A weak reference to a behaviour: empty once its object is gone. It pairs the
// object's weak reference with the raw pointer, which is safe to hand out only
// while the object lives, because a behaviour dies with its object.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* b);  // NOLINT
    // The behaviour, or nullptr once its object is gone.
    T* get() const { return obj_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Empties the handle.
    void reset() {
        obj_ = ObjectRef();
        ptr_ = nullptr;
    }
    // The weak reference to the behaviour's object.
    const ObjectRef& object() const { return obj_; }

private:
    ObjectRef obj_;
    T* ptr_ = nullptr;
};

// Position, scale and rotation relative to the parent (or the world).
struct Transform {
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees about z
};

// A scene object. Objects are made only by the engine (create, createTemplate,
// instantiate) and are never copied, because their slot in the table is their
// identity; a clone is a new object with copied contents.
class GameObject {
public:
    // Takes a free slot in the table (a new one when none is free).
    GameObject(Engine& engine, std::string name);
    // Frees the slot and bumps its generation, emptying every reference to this object.
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The engine that made the object.
    Engine& engine() const { return *engine_; }
    // Name (what find and scripts look for) and tag (what contacts compare; "Untagged" by default).
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Own active flag, and active through every parent.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating an object that never woke wakes it (and queues its start).
    void setActive(bool on);

    // The local transform, relative to the parent.
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // World position (parent position + parent scale * local position; z is not scaled).
    Vec3 position() const;
    // Sets the local position that puts the object at this world position.
    void setPosition(const Vec3& p);
    // World scale: the local scale times every parent's.
    Vec3 lossyScale() const;
    Vec3& localScale() { return transform_.localScale; }
    // The parent, or nullptr at the top of the scene.
    GameObject* parent() const { return parent_.get(); }
    // Re-parents, keeping the local position as it is.
    void setParent(GameObject* p);
    // Direct children, in the order they were parented.
    const std::vector<ObjectRef>& children() const { return children_; }
    // The first descendant (depth first) with this name, or nullptr.
    GameObject* findChild(const std::string& name) const;

    // Attaches a behaviour; the engine wakes it with the object.
    template <class T, class... A>
    T* add(A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = b.get();
        attach(std::move(b));
        return raw;
    }
    // Attaches an owned behaviour; on an object that is already awake and active it wakes at once.
    void attach(std::unique_ptr<Behaviour> b);
    // The first behaviour of class T (or derived from it), or nullptr.
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // The first behaviour declared under this class name (or derived), or nullptr.
    Behaviour* behaviourByClass(const std::string& className) const;
    // Every behaviour, in the order attached.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Components: created on first use, absent otherwise. The ...If forms only
    // look, returning nullptr when the object has no such component.
    SpriteRenderer& sprite();
    ParticleEffect& particles();
    Animator& animator();
    LegacyAnimation& animation();
    AudioSource& audio();
    TriggerArea& trigger();
    Widget& widget();
    SpriteRenderer* spriteIf() const { return sprite_.get(); }
    ParticleEffect* particlesIf() const { return particles_.get(); }
    Animator* animatorIf() const { return animator_.get(); }
    LegacyAnimation* animationIf() const { return animation_.get(); }
    AudioSource* audioIf() const { return audio_.get(); }
    TriggerArea* triggerIf() const { return trigger_.get(); }
    Widget* widgetIf() const { return widget_.get(); }

    // Engine bookkeeping: woken, a template, destruction requested, slot in the
    // table, kept across scene loads, and the creation order within the scene.
    bool woken() const { return woken_; }
    bool isTemplate() const { return isTemplate_; }
    bool destroyed() const { return destroyPending_; }
    uint32_t slot() const { return slot_; }
    bool keptAcrossLoads() const { return keep_; }
    int sceneOrder() const { return order_; }

private:
    friend class Engine;
    friend class ObjectRef;
    // Copies the tag, active flag, transform and every component of `o` (runtime
    // sound and press state reset); used by cloning.
    void copyComponentsFrom(const GameObject& o);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool woken_ = false;
    bool destroyPending_ = false;  // destroy was called; references already read as empty
    bool keep_ = false;            // survives scene loads
    bool isTemplate_ = false;      // never woken, drawn or touched; only cloned
    int order_ = 0;                // creation order in the scene, which is also the wake order
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;  // unique per engine, for contact pairs
    Transform transform_;
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::unique_ptr<SpriteRenderer> sprite_;
    std::unique_ptr<ParticleEffect> particles_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<LegacyAnimation> animation_;
    std::unique_ptr<AudioSource> audio_;
    std::unique_ptr<TriggerArea> trigger_;
    std::unique_ptr<Widget> widget_;
};

template <class T>
Handle<T>::Handle(T* b) : obj_(b ? &b->gameObject() : nullptr), ptr_(b) {}

}  // namespace sv
