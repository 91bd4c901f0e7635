/*
 * Runs particle effects on a pool of maxParticles entries that are reused rather than allocated
 * one by one. play() sizes the pool, restarts the clock and releases the first burst;
 * stepParticles() then ages and moves the live particles before emitting new ones, so a new
 * particle first moves in the next step. stop() ends emission only, and particles already out live
 * on until their time is up or clear() is called.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/components.h"
#include "platform/core/engine.h"

namespace sv {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

void ensurePool(ParticleEffect& fx) {
    size_t n = size_t(std::max(0, fx.maxParticles));
    // Changing maxParticles rebuilds the pool and drops the particles in flight; a negative count
    // gives an empty pool.
    if (fx.particles.size() != n) fx.particles.assign(n, Particle{});
}

// Releases one particle into a free slot of the pool (none when it is full).
void emitOne(ParticleEffect& fx, const Vec3& origin, Random& rng) {
    for (Particle& p : fx.particles) {
        if (p.alive) continue;
        Vec3 at = fx.worldSpace ? origin : Vec3{};
        if (fx.radius > 0) {
            float a = rng.range(0.0f, 360.0f) * kDegToRad;
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the area.
            float r = fx.radius * std::sqrt(rng.value());
            at.x += std::cos(a) * r;
            at.y += std::sin(a) * r;
        }
        float angle = (fx.direction + rng.range(-0.5f, 0.5f) * fx.spread) * kDegToRad;
        float speed = std::max(0.0f, fx.speed + rng.range(-fx.speedSpread, fx.speedSpread));
        p.pos = at;
        p.vel = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.age = 0;
        p.life = std::max(0.01f, fx.lifetime + rng.range(-fx.lifetimeSpread, fx.lifetimeSpread));
        p.size0 = fx.startSize;
        p.spin = rng.range(-180.0f, 180.0f);
        p.alive = true;
        return;
    }
}

void burst(ParticleEffect& fx, const Vec3& origin, Random& rng) {
    for (int i = 0; i < fx.burst; ++i) emitOne(fx, origin, rng);
}

// Callers recurse through this, but a child without an effect ends its branch, so effects below it
// are not reached.
template <class F>
void forChildren(ParticleEffect& fx, F&& f) {
    if (!fx.owner) return;
    for (const ObjectRef& c : fx.owner->children())
        if (GameObject* o = c.get())
            if (ParticleEffect* child = o->particlesIf()) f(*child);
}

}  // namespace

void ParticleEffect::preparePool() { ensurePool(*this); }

void ParticleEffect::play(bool withChildren) {
    ensurePool(*this);
    playing = true;
    elapsed = 0;
    emitCarry = 0;
    // The sv:: is needed because the member named burst hides the function.
    if (owner && burst > 0) sv::burst(*this, owner->position(), owner->engine().random());
    if (withChildren) forChildren(*this, [](ParticleEffect& c) { c.play(true); });
}

void ParticleEffect::stop(bool withChildren) {
    playing = false;
    emitCarry = 0;
    if (withChildren) forChildren(*this, [](ParticleEffect& c) { c.stop(true); });
}

void ParticleEffect::clear(bool withChildren) {
    for (Particle& p : particles) p.alive = false;
    if (withChildren) forChildren(*this, [](ParticleEffect& c) { c.clear(true); });
}

int ParticleEffect::aliveCount() const {
    int n = 0;
    for (const Particle& p : particles) n += p.alive ? 1 : 0;
    return n;
}

void stepParticles(ParticleEffect& fx, const Vec3& origin, float dt, Random& rng) {
    if (dt <= 0) return;
    int alive = 0;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from reversing
    // it.
    const float keep = fx.drag > 0 ? std::max(0.0f, 1.0f - fx.drag * dt) : 1.0f;
    for (Particle& p : fx.particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.vel.y -= fx.gravity * dt;
        p.vel.x *= keep;
        p.vel.y *= keep;
        p.pos = p.pos + p.vel * dt;
        ++alive;
    }
    if (!fx.playing) return;
    ensurePool(fx);
    fx.elapsed += dt;
    // The time left over carries into the new cycle: 5.3 s with a duration of 2 leaves 1.3, and
    // one burst goes out however many cycles were passed.
    if (fx.loop && fx.duration > 0 && fx.elapsed >= fx.duration) {
        // A new cycle: its burst goes out again.
        fx.elapsed = std::fmod(fx.elapsed, fx.duration);
        burst(fx, origin, rng);
        alive += fx.burst;
    }
    bool emitting = fx.loop || fx.elapsed <= fx.duration;
    if (emitting && fx.rate > 0) {
        // The fraction is carried between steps: rate 25 over 0.1 s gives 2.5, so two go out now
        // and three in the next step.
        fx.emitCarry += fx.rate * dt;
        while (fx.emitCarry >= 1) {
            fx.emitCarry -= 1;
            emitOne(fx, origin, rng);
            ++alive;
        }
    }
    // A one-shot effect counts as playing until its emission is over and its last particle is gone.
    if (!emitting && alive == 0) fx.playing = false;
}

}  // namespace sv
