/*
 * Poses objects from keyframe clips and switches animators between named states. A clip is sampled
 * at a time and written to the owner's transform as the change from the pose applied before, which
 * the LegacyAnimation remembers, so playing and stepping must both go through applyPose. An
 * Animator finds a state by trigger or by name and writes that state's sets onto its owner and
 * named children, which may start clips there in turn. A started clip then moves on only as
 * stepAnimation is given time.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/components.h"
#include "platform/core/engine.h"

namespace sv {

namespace {

// The clip's pose at time t: keys interpolated linearly, held at both ends.
AnimKey sample(const AnimClip& clip, float t) {
    // A clip without keys gives a default key; this also guards front() and back() below, which
    // need at least one element.
    if (clip.keys.empty()) return {};
    if (t <= clip.keys.front().t) return clip.keys.front();
    for (size_t i = 1; i < clip.keys.size(); ++i) {
        const AnimKey& a = clip.keys[i - 1];
        const AnimKey& b = clip.keys[i];
        // Keys must be in ascending time. The first key at or after t ends the segment: with keys
        // at 1 and 3, t = 1.5 gives u = 0.25. Two keys at the same time make a jump, the earlier
        // one holding at that exact moment.
        if (t > b.t) continue;
        float span = b.t - a.t;
        float u = span > 0 ? (t - a.t) / span : 1.0f;
        AnimKey k;
        k.t = t;
        k.offset = a.offset + (b.offset - a.offset) * u;
        k.scale = {a.scale.x + (b.scale.x - a.scale.x) * u, a.scale.y + (b.scale.y - a.scale.y) * u};
        k.rotation = a.rotation + (b.rotation - a.rotation) * u;
        k.alpha = a.alpha + (b.alpha - a.alpha) * u;
        return k;
    }
    return clip.keys.back();
}

// Alpha is written outright, not as a change, so a clip whose keys all keep alpha 1 must leave the
// colour the game set alone.
bool animatesAlpha(const AnimClip& clip) {
    return std::any_of(clip.keys.begin(), clip.keys.end(), [](const AnimKey& k) { return k.alpha != 1.0f; });
}

// A divisor near zero returns a undivided, so a previous pose scaled to nothing puts no infinity
// or NaN into the transform.
float safeDiv(float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; }

// Applies the pose as a change from the pose applied before, so the game's
// own motion of the object meanwhile is kept.
void applyPose(LegacyAnimation& anim, const AnimClip& clip, const AnimKey& k) {
    GameObject* o = anim.owner;
    if (!o) return;
    Transform& t = o->transform();
    // If the last offset was 2 and the new one is 5, the object moves by 3 from wherever the game
    // has put it since.
    t.localPosition = t.localPosition + (k.offset - anim.appliedOffset);
    // Scale changes by ratio: a scale of 3 under an applied 1.5 is 2 without the clip, so a key
    // scale of 2 makes it 4.
    t.localScale.x = safeDiv(t.localScale.x, anim.appliedScale.x) * k.scale.x;
    t.localScale.y = safeDiv(t.localScale.y, anim.appliedScale.y) * k.scale.y;
    t.rotation += k.rotation - anim.appliedRotation;
    anim.appliedOffset = k.offset;
    anim.appliedScale = k.scale;
    anim.appliedRotation = k.rotation;
    if (animatesAlpha(clip)) {
        if (SpriteRenderer* s = o->spriteIf())
            s->color.a = k.alpha;
        else if (Widget* w = o->widgetIf()) {
            w->color.a = k.alpha;
            w->textColor.a = k.alpha;
        }
    }
}

}  // namespace

bool LegacyAnimation::play(const std::string& clip) {
    int found = -1;
    // The search runs to the end, so the last of several clips with the same name is the one
    // played.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip) found = int(i);
    if (found < 0) {
        if (owner) owner->engine().log().error("Animation clip not found: " + clip + " on " + owner->name());
        return false;
    }
    // Taken only when no clip is playing, so switching clips midway keeps the base from the first
    // one.
    if (owner && playingClip < 0) {
        basePosition = owner->transform().localPosition - appliedOffset;
        baseScale = owner->transform().localScale;
    }
    playingClip = found;
    time = 0;
    // Shows the first pose at once instead of at the next step; it replaces whatever pose an
    // earlier clip left applied.
    applyPose(*this, clips[size_t(found)], sample(clips[size_t(found)], 0));
    return true;
}

// The object keeps its current pose, and the applied values stay, so a later play continues from
// them without a double shift.
void LegacyAnimation::stop() { playingClip = -1; }

void stepAnimation(LegacyAnimation& anim, float dt) {
    if (anim.playingClip < 0 || anim.playingClip >= int(anim.clips.size())) {
        anim.playingClip = -1;
        return;
    }
    const AnimClip& clip = anim.clips[size_t(anim.playingClip)];
    anim.time += dt;
    if (anim.time >= clip.duration) {
        // The overshoot carries into the next round: duration 2 and time 2.25 continue at 0.25. A
        // loop of zero length ends like a one-shot, as fmod by zero would give NaN.
        if (clip.loop && clip.duration > 0) {
            anim.time = std::fmod(anim.time, clip.duration);
        } else {
            // Lands on the end pose however far the step overshot.
            applyPose(anim, clip, sample(clip, clip.duration));
            anim.playingClip = -1;
            return;
        }
    }
    applyPose(anim, clip, sample(clip, anim.time));
}

// --- Animator ------------------------------------------------------------------

bool Animator::setTrigger(const std::string& trigger) {
    const std::string& now = currentName();
    for (const AnimTransition& t : transitions) {
        // The first transition that fits decides, in list order; "*" leaves from any state.
        if (t.trigger != trigger || (t.from != "*" && t.from != now)) continue;
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name != t.to) continue;
            // Entering the current state again still reapplies its sets but returns false, unlike
            // play, which returns true for any state found.
            bool changed = int(i) != current;
            current = int(i);
            apply();
            return changed;
        }
        if (owner) owner->engine().log().error("Animator of " + owner->name() + ": no state " + t.to);
        return false;
    }
    return false;
}

bool Animator::play(const std::string& state) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) {
            current = int(i);
            apply();
            return true;
        }
    if (owner) owner->engine().log().error("Animator of " + owner->name() + ": no state " + state);
    return false;
}

const std::string& Animator::currentName() const {
    // Static, so the returned reference stays valid when there is no current state.
    static const std::string none;
    if (current < 0 || current >= int(states.size())) return none;
    return states[size_t(current)].name;
}

void Animator::apply() {
    if (!owner || current < 0 || current >= int(states.size())) return;
    for (const AnimSet& s : states[size_t(current)].sets) {
        GameObject* o = s.child.empty() ? owner : owner->findChild(s.child);
        if (!o) continue;
        // Negative sprite and active values and a scale of zero or less mean the set leaves that
        // property as it is.
        if (s.sprite >= 0) {
            if (!o->spriteIf() && o->widgetIf())
                o->widgetIf()->sprite = s.sprite;
            else
                o->sprite().sprite = s.sprite;
        }
        if (s.setColor) {
            if (!o->spriteIf() && o->widgetIf())
                o->widgetIf()->color = s.color;
            else
                o->sprite().color = s.color;
        }
        if (s.scale > 0) {
            o->transform().localScale.x = s.scale;
            o->transform().localScale.y = s.scale;
        }
        if (s.active >= 0) o->setActive(s.active != 0);
        // Started last, so the clip's first pose is applied on top of the scale set above.
        if (!s.clip.empty()) o->animation().play(s.clip);
    }
}

}  // namespace sv
