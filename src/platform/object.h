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

#include "platform/components.h"
#include "platform/math.h"

namespace sv {

class Behaviour;
class Engine;
class GameObject;

// A weak reference to a scene object: empty once the object is gone.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* obj);  // NOLINT: converting from an object is the common case
    // The object, or nullptr when it was destroyed or never set.
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return index_ == o.index_ && gen_ == o.gen_; }
    // A number unique to this object for the process's lifetime (0 for empty).
    uint64_t id() const { return (uint64_t(gen_) << 32) | index_; }

private:
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

// A weak reference to a behaviour: empty once its object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* b);  // NOLINT
    T* get() const { return obj_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { obj_ = ObjectRef(); ptr_ = nullptr; }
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

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Own active flag, and active through every parent.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating an object that never woke wakes it (and queues its start).
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // World position (parent position + parent scale * local position).
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Vec3 lossyScale() const;
    Vec3& localScale() { return transform_.localScale; }
    GameObject* parent() const { return parent_.get(); }
    // Re-parents, keeping the local position as it is.
    void setParent(GameObject* p);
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
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Components: created on first use, absent otherwise.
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

    // Engine bookkeeping.
    bool woken() const { return woken_; }
    bool isTemplate() const { return isTemplate_; }
    bool destroyed() const { return destroyPending_; }
    uint32_t slot() const { return slot_; }
    bool keptAcrossLoads() const { return keep_; }
    int sceneOrder() const { return order_; }

private:
    friend class Engine;
    friend class ObjectRef;
    void copyComponentsFrom(const GameObject& o);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool woken_ = false;
    bool destroyPending_ = false;
    bool keep_ = false;
    bool isTemplate_ = false;
    int order_ = 0;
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
