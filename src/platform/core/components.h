#pragma once
// Engine-driven components of a scene object: what is drawn, heard and touched.
//
// They are plain data with a few operations, so the null back ends used by the
// tests and the SDL back ends used by the game read exactly the same state.
// Each keeps a pointer to its owner, which is how `play()` and friends reach
// the engine without any global.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sv {

class GameObject;

// Drawing layers, back to front. Within a layer, lower z draws later (nearer),
// then `order` breaks ties.
enum class SortingLayer : int { Background = 0, Default = 1, Foreground = 2, Overlay = 3 };

// Draws one picture at the object's position.
struct SpriteRenderer {
    GameObject* owner = nullptr;
    int sprite = -1;  // asset id from Assets; -1 draws nothing
    bool enabled = true;
    Color color;  // tint multiplied with the picture
    SortingLayer layer = SortingLayer::Default;
    int order = 0;  // breaks ties within a layer and depth
    Vec2 size;      // world units; 0 means the picture's own size (100 px per unit)
    bool flipX = false;
    float flash = 0;  // 0..1: the picture drawn again on top, added, towards white (a hit)
    // Sets the picture by resource path; a missing one logs "Sprite not found"
    // and keeps the old picture. Returns whether the picture was found.
    bool setSprite(const std::string& path);
};

// One pooled particle; a dead one waits for reuse.
struct Particle {
    Vec3 pos, vel;
    float age = 0, life = 1, size0 = 0.2f, spin = 0;  // seconds lived and to live, start size, turn rate
    bool alive = false;
};

// One emitter; a richer effect is a parent with child effects.
struct ParticleEffect {
    GameObject* owner = nullptr;
    int maxParticles = 100;  // pool size, allocated once
    int burst = 0;           // particles released at once on play
    float rate = 0;          // particles per second while playing
    float duration = 1;      // seconds of emission (rate) per cycle
    bool loop = false;
    bool playOnAwake = false;
    float lifetime = 1, lifetimeSpread = 0;
    float speed = 1, speedSpread = 0;
    float direction = 90;  // degrees, 0 = right
    float spread = 360;    // full cone angle in degrees
    float radius = 0;      // emission circle radius
    float gravity = 0;     // units per second squared, downward
    float drag = 0;        // velocity loss per second (0..)
    Color startColor, endColor{1, 1, 1, 0};
    float startSize = 0.2f, endSize = 0.0f;
    int sprite = -1;  // -1: a soft round dot
    SortingLayer layer = SortingLayer::Foreground;
    bool worldSpace = true;  // particles stay where released when the object moves
    bool additive = true;

    // Runtime state.
    bool playing = false;
    float elapsed = 0, emitCarry = 0;  // seconds into the cycle; fraction of a particle owed
    std::vector<Particle> particles;   // the pool

    // Allocates the particle pool (done when the object wakes, so playing later never allocates).
    void preparePool();
    // Starts a cycle from the beginning and releases the burst (child effects too, by default).
    void play(bool withChildren = true);
    void stop(bool withChildren = true);   // stops emitting; live particles finish
    void clear(bool withChildren = true);  // removes every live particle
    // Whether it is emitting; the live particles at this moment.
    bool isPlaying() const { return playing; }
    int aliveCount() const;
};

// What one animation state sets on the object (or a named child).
struct AnimSet {
    std::string child;  // empty: the animator's own object
    int sprite = -1;    // -1 keeps the picture
    bool setColor = false;
    Color color;
    float scale = 0;   // 0 keeps the scale
    int active = -1;   // -1 keeps, 0 hides, 1 shows
    std::string clip;  // legacy clip to play on that object, if any
};

// A named state of an Animator and what entering it sets.
struct AnimState {
    std::string name;
    std::vector<AnimSet> sets;
};

// An edge of an Animator: `trigger` in state `from` leads to state `to`.
struct AnimTransition {
    std::string from;  // "*" for any state
    std::string trigger;
    std::string to;
};

// A state machine switched by named triggers. States only set things (a
// picture, a tint, a scale, visibility, a clip) on entry, which is all the
// game's looks need and keeps the data small enough to write by hand.
struct Animator {
    GameObject* owner = nullptr;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int current = 0;  // index into states
    // Follows the first transition for this trigger from the current state.
    // Returns whether the state changed.
    bool setTrigger(const std::string& trigger);
    // Jumps to a state by name and applies it; false (and an error line) for an unknown state.
    bool play(const std::string& state);
    // The current state's name ("" when out of range).
    const std::string& currentName() const;
    // Sets what the current state sets (done on wake and on every change).
    void apply();
};

// One key of a clip at time t; poses between keys are interpolated linearly.
struct AnimKey {
    float t = 0;
    Vec3 offset;       // added to the base local position
    Vec2 scale{1, 1};  // multiplies the base scale
    float rotation = 0;
    float alpha = 1;
};

// A named clip: keys in time order over `duration` seconds.
struct AnimClip {
    std::string name;
    float duration = 1;
    bool loop = false;
    std::vector<AnimKey> keys;
};

// Plays one named clip at a time on the object's transform and tint.
struct LegacyAnimation {
    GameObject* owner = nullptr;
    std::vector<AnimClip> clips;
    int playingClip = -1;  // index into clips; -1 when stopped
    float time = 0;        // seconds into the clip
    Vec3 basePosition;     // the pose before the clip started (noted, not read back)
    Vec3 baseScale{1, 1, 1};
    // What the clip last added to the transform, so motion the game gives the
    // object meanwhile is kept.
    Vec3 appliedOffset;
    Vec2 appliedScale{1, 1};
    float appliedRotation = 0;
    // Starts a clip from its first key; false (and an error line) for an unknown clip.
    bool play(const std::string& clip);
    // Stops where it is; the pose stays applied.
    void stop();
    bool isPlaying() const { return playingClip >= 0; }
};

// Plays one sound clip through the audio back end.
struct AudioSource {
    GameObject* owner = nullptr;
    std::string clip;  // sound file name without extension
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    // Runtime state.
    bool playing = false;
    int channel = -1;      // back-end channel, -1 when none
    double startedAt = 0;  // real seconds, for is-playing of one-shots
    void play();           // from the start; recorded for the dumps
    void pause();          // stops it where it is, if playing
    void stop();
    // Whether the back end is still playing it.
    bool isPlaying() const;
};

// A box that reports contacts when it begins to overlap another.
struct TriggerArea {
    GameObject* owner = nullptr;
    Vec2 size{1, 1};  // world units before the object's scale
    Vec2 offset;
    bool enabled = true;
};

enum class WidgetKind { Panel, Label, Button, Image, Toggle, InputField, ScrollView, EventTrigger };
enum class HAnchor { Left, Center, Right };  // the canvas edge (or centre) x is measured from
enum class TextAlign { Left, Center, Right };

// A user-interface element on the 1280x720 reference canvas. A position is
// where the element's pivot (its centre by default) sits, in reference pixels
// from its anchor (bottom of the canvas for y), or from the parent widget's
// centre when the parent has a widget (a scroll view's content, which slides).
struct Widget {
    GameObject* owner = nullptr;
    WidgetKind kind = WidgetKind::Panel;
    float x = 0, y = 0, w = 100, h = 40;
    HAnchor anchor = HAnchor::Center;
    Vec2 pivot{0.5f, 0.5f};  // where (x, y) sits in the rect; scaling keeps it fixed
    int sprite = -1;         // background picture (or the image)
    Color color;             // tint of the picture or the panel fill
    bool fill = false;       // panel: draw a rounded fill with `color`
    // Text (labels, buttons, input fields).
    std::string text;
    int fontSize = 28;
    Color textColor;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    // Buttons, toggles, input fields, event triggers.
    bool interactable = true;
    bool focusable = true;      // keys and gamepad may move the focus here (buttons with shortcuts of their own say no)
    std::string operation;      // "Class.Operation" run on click / change / end of edit
    std::string arg;            // optional argument of the operation
    std::string downOperation;  // event trigger: pointer down
    std::string upOperation;    // event trigger: pointer up
    bool triggerEnabled = true;  // event trigger: the down and up operations run (switched as a whole)
    std::string target;          // name of the object whose behaviour runs it; empty: the class's instance
    bool ticked = false;         // toggle
    std::string placeholder;     // input field
    int characterLimit = 0;      // input field, 0 = none
    float value = 0;             // scroll view: normalised position, 0 left .. 1 right
    float contentWidth = 0;      // scroll view: width of the content in reference pixels
    // Runtime state.
    bool pressed = false;
    bool focused = false;
    float velocity = 0;  // scroll view fling, reference px per second
};

class Random;
// Advances a particle effect by dt seconds; `origin` is its object's world position.
void stepParticles(ParticleEffect& fx, const Vec3& origin, float dt, Random& rng);
// Advances a legacy animation by dt seconds and applies it to its object.
void stepAnimation(LegacyAnimation& anim, float dt);

}  // namespace sv
