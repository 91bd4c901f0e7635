/*
 * Assembles the objects that scene parts are made of: widgets and audio sources are created here,
 * while a particle effect is set up on an object the caller already has.
 */
#include "core/scene_kit.h"

namespace scenekit {

sv::GameObject& widget(sv::Engine& e, const std::string& name, sv::WidgetKind kind, float x, float y, float w, float h,
                       sv::HAnchor anchor, sv::GameObject* parent) {
    sv::GameObject& o = e.create(name);
    if (parent) o.setParent(parent);
    sv::Widget& wd = o.widget();
    wd.kind = kind;
    wd.x = x;
    wd.y = y;
    wd.w = w;
    wd.h = h;
    wd.anchor = anchor;
    return o;
}

sv::ParticleEffect& particles(sv::GameObject& o, const sv::ParticleEffect& recipe, int sprite) {
    sv::ParticleEffect& p = o.particles();
    // Assigning the recipe overwrites the whole effect, its owner included, so the owner is saved
    // first and put back afterwards.
    sv::GameObject* owner = p.owner;
    p = recipe;
    p.owner = owner;
    p.sprite = sprite;
    return p;
}

sv::ObjectRef audioSource(sv::Engine& e, sv::GameObject& owner, const std::string& field, const std::string& clip,
                          float volume, bool loop) {
    // An owner "Pad" with field "click" gives an object named "Pad.click".
    sv::GameObject& o = e.create(owner.name() + "." + field);
    o.setParent(&owner);
    sv::AudioSource& a = o.audio();
    a.clip = clip;
    a.volume = volume;
    a.loop = loop;
    return sv::ObjectRef(&o);
}

}  // namespace scenekit
