/*
 * Gives scene objects their identity, tree position, behaviours and components. Constructing a
 * GameObject claims an entry in a shared slot table and destroying it bumps that entry's
 * generation, which is what an ObjectRef is checked against. Parents and children are held as such
 * references, and world position, scale and active state are worked out by walking up the parents
 * on each call, with nothing cached. The table has no lock, so threads must not use it at the same
 * time.
 */
#include "platform/core/object.h"

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace sv {

namespace {
// The process-wide slot table behind every ObjectRef. Slot 0 is never used,
// so an all-zero handle is always empty. Freed slots are reused with a new
// generation, which is what makes old handles read as empty.
struct Slot {
    GameObject* obj = nullptr;
    uint32_t gen = 1;
};
// Both tables are reserved up front so that recycling objects in a running
// scene never grows them.
std::vector<Slot>& slots() {
    static std::vector<Slot> s = [] {
        // The one entry made here is the unused slot 0, so the first object gets slot 1. Past 8192
        // entries push_back may move the table, so a Slot reference must not be held while objects
        // are created.
        std::vector<Slot> v;
        v.reserve(8192);
        v.resize(1);
        return v;
    }();
    return s;
}
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> f = [] {
        std::vector<uint32_t> v;
        v.reserve(8192);
        return v;
    }();
    return f;
}
}  // namespace

ObjectRef::ObjectRef(const GameObject* obj) {
    if (!obj || obj->slot_ == 0) return;
    index_ = obj->slot_;
    gen_ = slots()[index_].gen;
}

GameObject* ObjectRef::get() const {
    if (index_ == 0) return nullptr;
    const Slot& s = slots()[index_];
    // The generation catches a slot that was freed or reused; destroyPending_ hides an object that
    // still exists but is on its way out.
    if (s.gen != gen_ || !s.obj || s.obj->destroyPending_) return nullptr;
    return s.obj;
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    auto& table = slots();
    auto& freeList = freeSlots();
    if (!freeList.empty()) {
        slot_ = freeList.back();
        freeList.pop_back();
    } else {
        slot_ = uint32_t(table.size());
        table.push_back({});
    }
    table[slot_].obj = this;
}

// A handle with slot 5, generation 1 stops matching once the entry reads generation 2. Members are
// destroyed after this body, so the behaviours' destructors already find references to this object
// empty.
GameObject::~GameObject() {
    auto& s = slots()[slot_];
    s.obj = nullptr;
    ++s.gen;
    freeSlots().push_back(slot_);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (on && !isTemplate_ && activeInHierarchy()) engine_->wakeObject(*this);
}

Vec3 GameObject::position() const {
    const GameObject* p = parent();
    if (!p) return transform_.localPosition;
    Vec3 pp = p->position();
    Vec3 ps = p->lossyScale();
    const Vec3& l = transform_.localPosition;
    // With the parent at x 10 and scale 2, local x 3 gives 16. Rotation plays no part.
    return {pp.x + ps.x * l.x, pp.y + ps.y * l.y, pp.z + l.z};
}

void GameObject::setPosition(const Vec3& w) {
    const GameObject* p = parent();
    if (!p) {
        transform_.localPosition = w;
        return;
    }
    Vec3 pp = p->position();
    Vec3 ps = p->lossyScale();
    // Undoes position(): world x 16 under that parent gives (16 - 10) / 2 = 3. A parent scale of 0
    // cannot be undone, so that axis gets 0.
    transform_.localPosition = {ps.x != 0 ? (w.x - pp.x) / ps.x : 0, ps.y != 0 ? (w.y - pp.y) / ps.y : 0, w.z - pp.z};
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = transform_.localScale;
    for (const GameObject* p = parent(); p; p = p->parent()) {
        s.x *= p->transform_.localScale.x;
        s.y *= p->transform_.localScale.y;
        s.z *= p->transform_.localScale.z;
    }
    return s;
}

void GameObject::setParent(GameObject* p) {
    // An old parent already being destroyed reads as empty here, so its list is left alone. The
    // new parent must not be this object or lie below it, or the walks up the parents would never
    // end.
    if (GameObject* old = parent()) {
        auto& c = old->children_;
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i] == ObjectRef(this)) {
                c.erase(c.begin() + long(i));
                break;
            }
    }
    parent_ = ObjectRef(p);
    if (p) p->children_.push_back(ObjectRef(this));
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (const auto& c : children_) {
        GameObject* o = c.get();
        if (!o) continue;
        if (o->name_ == name) return o;
        if (GameObject* d = o->findChild(name)) return d;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Behaviour> b) {
    b->owner_ = this;
    Behaviour* raw = b.get();
    behaviours_.push_back(std::move(b));
    // A behaviour added to a running object wakes (and later starts) at once.
    if (woken_ && activeInHierarchy()) engine_->wakeObject(*this);
    (void)raw;
}

Behaviour* GameObject::behaviourByClass(const std::string& className) const {
    for (auto& b : behaviours_)
        if (b->classInfo().isA(className)) return b.get();
    return nullptr;
}

#define SV_COMPONENT(Type, fn, member)         \
    Type& GameObject::fn() {                   \
        if (!member) {                         \
            member = std::make_unique<Type>(); \
            member->owner = this;              \
        }                                      \
        return *member;                        \
    }
SV_COMPONENT(SpriteRenderer, sprite, sprite_)
SV_COMPONENT(ParticleEffect, particles, particles_)
SV_COMPONENT(Animator, animator, animator_)
SV_COMPONENT(LegacyAnimation, animation, animation_)
SV_COMPONENT(AudioSource, audio, audio_)
SV_COMPONENT(TriggerArea, trigger, trigger_)
SV_COMPONENT(Widget, widget, widget_)
#undef SV_COMPONENT

void GameObject::copyComponentsFrom(const GameObject& o) {
    // The flag is set directly, not through setActive(), so copying wakes nothing. Name, parent,
    // children and behaviours are not copied.
    tag_ = o.tag_;
    active_ = o.active_;
    transform_ = o.transform_;
// The copied component still names the source's owner, so the owner is set anew.
#define SV_COPY(member)                                                          \
    if (o.member) {                                                              \
        member = std::make_unique<std::decay_t<decltype(*o.member)>>(*o.member); \
        member->owner = this;                                                    \
    }
    SV_COPY(sprite_)
    SV_COPY(particles_)
    SV_COPY(animator_)
    SV_COPY(animation_)
    SV_COPY(audio_)
    SV_COPY(trigger_)
    SV_COPY(widget_)
#undef SV_COPY
    if (audio_) {
        audio_->playing = false;
        audio_->channel = -1;
    }
    if (widget_) {
        widget_->pressed = false;
        widget_->focused = false;
    }
}

}  // namespace sv
