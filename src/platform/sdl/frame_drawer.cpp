#include "platform/sdl/frame_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/canvas.h"
#include "platform/sdl/picture_steps.h"
#include "platform/sdl/scene_preparer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/texture_store.h"

namespace sv {

FrameDrawer::FrameDrawer(SdlWindow& window, TextureStore& store, ScenePreparer& preparer, Canvas& canvas)
    : window_(window), store_(store), preparer_(preparer), canvas_(canvas) {
    if (window.renderer() && window.software()) atlas_ = std::make_unique<ParticleAtlas>(window.renderer());
    items_.reserve(1024);
    occluders_.reserve(64);
}

FrameDrawer::~FrameDrawer() = default;

void FrameDrawer::drawScene(Engine& engine) {
    items_.clear();
    int sceneIdx = 0;
    for (const auto& up : engine.objects()) {
        GameObject& o = *up;
        ++sceneIdx;
        if (o.isTemplate() || o.destroyed() || !o.activeInHierarchy()) continue;
        float z = o.position().z;
        if (const SpriteRenderer* s = o.spriteIf(); s && s->enabled && s->sprite >= 0)
            items_.push_back({int(s->layer), z, s->order, sceneIdx, &o, false});
        if (const ParticleEffect* p = o.particlesIf(); p && p->aliveCount() > 0)
            items_.push_back({int(p->layer), z, 0, sceneIdx, &o, true});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z > b.z;  // farther (higher z) first
        if (a.order != b.order) return a.order < b.order;
        if (a.scene != b.scene) return a.scene < b.scene;
        return a.particles < b.particles;
    });
    // Where every sprite lands; the solid bands of composed pictures hide what lies under them.
    occluders_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        DrawItem& it = items_[i];
        it.placed = !it.particles && placeSprite(engine, *it.obj, it.at);
        const LayerComposer::Composed* c = it.placed ? it.at.composed : nullptr;
        if (c && it.at.color.a >= 1.0f && c->bands.solidTop < c->bands.solidBottom)
            occluders_.push_back(
                {int(i), it.at.x, it.at.x + c->w, it.at.y + c->bands.solidTop, it.at.y + c->bands.solidBottom});
    }
    clearSky();
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (it.particles)
            drawParticles(engine, *it.obj);
        else if (it.placed)
            drawPlaced(it.at, int(i));
    }
    if (atlas_ && store_.frame() % 60 == 0) atlas_->forgetUnused(store_.frame());
}

void FrameDrawer::placeAll(Engine& engine) {
    items_.clear();
    for (const auto& up : engine.objects()) {
        GameObject& o = *up;
        if (o.isTemplate() || o.destroyed() || !o.activeInHierarchy()) continue;
        const SpriteRenderer* s = o.spriteIf();
        if (!s || !s->enabled || s->sprite < 0) continue;
        DrawItem it{int(s->layer), o.position().z, s->order, 0, &o, false};
        it.placed = placeSprite(engine, o, it.at);
        items_.push_back(it);
    }
}

bool FrameDrawer::drawsAsIs(SDL_Texture* tex) const {
    return std::any_of(items_.begin(), items_.end(),
                       [tex](const DrawItem& it) { return it.placed && !it.at.composed && it.at.tex == tex; });
}

bool FrameDrawer::placeSprite(Engine& engine, GameObject& o, SpritePlace& at) {
    const SpriteRenderer& sr = *o.spriteIf();
    if (sr.sprite < 0 || sr.sprite >= engine.assets().count()) return false;
    const Camera& cam = engine.camera();
    const SpriteInfo& info = engine.assets().info(sr.sprite);
    Vec3 scale = o.lossyScale();
    float pw = 0, ph = 0;
    drawnSize(cam, info, sr, scale, pw, ph);
    if (pw < 0.5f || ph < 0.5f) return false;
    Vec3 s = cam.worldToScreen(o.position());
    float cx = s.x, cy = float(window_.height()) - s.y;
    const float rot = drawnRotation(o);
    // Off the screen: its own box when upright, the circle it turns in otherwise.
    const float rx = rot == 0 ? 0.5f * pw : 0.5f * (pw + ph), ry = rot == 0 ? 0.5f * ph : rx;
    if (cx + rx < 0 || cx - rx > float(window_.width()) || cy + ry < 0 || cy - ry > float(window_.height()))
        return false;
    bool flip = sr.flipX != (scale.x < 0);
    int flags = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (scale.y < 0) flags |= SDL_FLIP_VERTICAL;
    at.composed = nullptr;
    at.color = sr.color;
    at.flash = sr.flash;
    at.angle = -rot;
    at.flags = flags;
    const bool upright = drawnUpright(rot, sr, scale);
    const int step = preparer_.spriteStep(info, sr.sprite, pw, ph, upright);
    if (preparer_.composes() && upright && (pw >= 256 || ph >= 256)) {
        // Large ones are drawn from their picture composed at the whole pixels
        // they cover; the picture itself is then no longer kept. The size does
        // not depend on where it is, so tiles of one picture share one copy.
        const float x0 = std::round(cx - pw * 0.5f), y0 = std::round(cy - ph * 0.5f);
        const int w = int(std::lround(pw)), h = int(std::lround(ph));
        at.composed = preparer_.composed(engine, sr.sprite, info, step, w, h);
        if (at.composed) {
            at.tex = at.composed->tex;
            at.x = int(x0);
            at.y = int(y0);
            at.dst = {x0, y0, float(w), float(h)};
            at.blend = SDL_BLENDMODE_BLEND;
            return true;
        }
    }
    bool opaque = false;
    SDL_Texture* t = preparer_.pictureAt(engine, sr.sprite, step, &opaque);
    if (!t) return false;
    if (window_.software() && upright && pw < 256 && ph < 256) {
        // Software blits are several times faster unscaled: a small picture
        // rasterised within a size step of what is asked is drawn at its own
        // size. Large ones (backdrop tiles that must meet) keep their exact size.
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (std::fabs(float(tw) - pw) <= 0.08f * pw + 1 && std::fabs(float(th) - ph) <= 0.08f * ph + 1) {
            pw = float(tw);
            ph = float(th);
        }
    }
    at.tex = t;
    at.dst = {cx - pw * 0.5f, cy - ph * 0.5f, pw, ph};
    // A large upright picture keeps one whole-pixel size wherever it is (as when composed),
    // so a scrolling tile never changes its width by a pixel from frame to frame.
    if (upright && (pw >= 256 || ph >= 256))
        at.dst = {std::round(cx - pw * 0.5f), std::round(cy - ph * 0.5f), std::round(pw), std::round(ph)};
    at.blend = opaque && sr.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    return true;
}

void FrameDrawer::drawPlaced(const SpritePlace& at, int order) {
    const SDL_RendererFlip flags = SDL_RendererFlip(at.flags);
    if (at.composed) {
        // Whole rows only: the see-through top left out, the rows later solid
        // pictures hide skipped, the solid rows copied without blending.
        const LayerComposer::Composed& c = *at.composed;
        const bool solidOk = at.color.a >= 1.0f;
        int hideTop = 0, hideBottom = 0;
        if (solidOk)
            hiddenRows(occluders_, order, std::max(at.x, 0), std::min(at.x + c.w, window_.width()), hideTop,
                       hideBottom);
        RowPiece pieces[6];
        const int n = rowPieces(c.bands, at.y, window_.height(), hideTop, hideBottom, solidOk, pieces);
        for (int i = 0; i < n; ++i) {
            const SDL_Rect src{0, pieces[i].top - at.y, c.w, pieces[i].bottom - pieces[i].top};
            const SDL_FRect dst{float(at.x), float(pieces[i].top), float(c.w), float(src.h)};
            canvas_.copy(at.tex, dst, 0, flags, at.color, pieces[i].solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                         &src);
        }
    } else {
        canvas_.copy(at.tex, at.dst, at.angle, flags, at.color, at.blend);
    }
    if (at.flash > 0) {
        float f = std::min(at.flash, 1.0f);
        const SDL_FRect whole =
            at.composed ? SDL_FRect{float(at.x), float(at.y), float(at.composed->w), float(at.composed->h)} : at.dst;
        canvas_.copy(at.tex, whole, at.angle, flags, {f, f, f, at.color.a}, SDL_BLENDMODE_ADD);
    }
}

void FrameDrawer::drawParticles(Engine& engine, GameObject& o) {
    const ParticleEffect& fx = *o.particlesIf();
    const Camera& cam = engine.camera();
    SDL_Texture* t = preparer_.particlePicture(engine, fx.sprite, canvas_.dot());
    if (!t) return;
    const float ppu = cam.pixelsPerUnit();
    const Vec3 origin = o.position();
    const float scale = std::fabs(o.lossyScale().x);
    const float sizeScale = ppu * (fx.worldSpace ? 1.0f : scale);
    const SDL_BlendMode blend = fx.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // The effect's cells, when its look is in the atlas.
    ParticleAtlas::Strip* strip = nullptr;
    if (atlas_ && !preparer_.plain() && !plainParticles_) {
        ParticleAtlas::Look look;
        look.picture = fx.sprite >= 0 && fx.sprite < engine.assets().count() ? fx.sprite : -1;
        look.start = fx.startColor;
        look.end = fx.endColor;
        look.startSize = fx.startSize * sizeScale;
        look.endSize = fx.endSize * sizeScale;
        look.additive = fx.additive;
        look.period = look.picture >= 0 ? atlas_->turnPeriod(look.picture, t) : 0;
        if (look.period == 0 || std::max(look.startSize, look.endSize) <= ParticleAtlas::kMaxTurningSize)
            strip = atlas_->strip(look, store_.frame());
    }
    // Where each particle is drawn this frame; false when it is not.
    auto place = [&](const Particle& p, float& cx, float& cy, float& size, float& u, double& angle) {
        if (!p.alive) return false;
        u = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        size = (p.size0 + (fx.endSize - p.size0) * u) * sizeScale;
        if (size < 0.5f) return false;
        Vec3 s = cam.worldToScreen(fx.worldSpace ? p.pos : origin + p.pos * scale);
        cx = s.x;
        cy = float(window_.height()) - s.y;
        if (cx + size < 0 || cx - size > float(window_.width()) || cy + size < 0 || cy - size > float(window_.height()))
            return false;
        angle = fx.sprite >= 0 ? double(-p.spin * p.age) : 0.0;
        return true;
    };
    float cx = 0, cy = 0, size = 0, u = 0;
    double angle = 0;
    if (strip) {
        // The cells this frame needs that are not drawn yet, all in one go.
        cellsWanted_.reset();
        for (const Particle& p : fx.particles)
            if (place(p, cx, cy, size, u, angle) && p.size0 == fx.startSize)
                cellsWanted_.set(
                    size_t(ParticleAtlas::step(u) * ParticleAtlas::kMaxTurns + ParticleAtlas::turn(*strip, angle)));
        atlas_->makeCells(*strip, t, cellsWanted_);  // new cells are new steps of the frame: it is drawn
    }
    for (const Particle& p : fx.particles) {
        if (!place(p, cx, cy, size, u, angle)) continue;
        if (strip && p.size0 == fx.startSize) {
            // Its cell: tinted and sized for this step of its life, turned its way, copied as it is.
            const SDL_Rect src =
                ParticleAtlas::cell(*strip, ParticleAtlas::step(u), ParticleAtlas::turn(*strip, angle));
            if (src.w == 0) continue;
            const float half = float(src.w) * 0.5f;
            canvas_.copy(strip->tex, {cx - half, cy - half, float(src.w), float(src.h)}, 0, SDL_FLIP_NONE, {}, blend,
                         &src);
            continue;
        }
        Color c{fx.startColor.r + (fx.endColor.r - fx.startColor.r) * u,
                fx.startColor.g + (fx.endColor.g - fx.startColor.g) * u,
                fx.startColor.b + (fx.endColor.b - fx.startColor.b) * u,
                fx.startColor.a + (fx.endColor.a - fx.startColor.a) * u};
        canvas_.copy(t, {cx - size * 0.5f, cy - size * 0.5f, size, size}, angle, SDL_FLIP_NONE, c, blend);
    }
}

void FrameDrawer::clearSky() {
    int top = 0, bottom = 0;
    hiddenRows(occluders_, -1, 0, window_.width(), top, bottom);
    top = std::clamp(top, 0, window_.height());
    bottom = std::clamp(bottom, top, window_.height());
    if (top >= bottom) {
        canvas_.clear(kSky[0], kSky[1], kSky[2]);
        return;
    }
    // Only the rows the backdrop leaves uncovered.
    const SDL_Rect above{0, 0, window_.width(), top}, below{0, bottom, window_.width(), window_.height() - bottom};
    if (above.h > 0) canvas_.fill(&above, kSky[0], kSky[1], kSky[2], 255, SDL_BLENDMODE_NONE);
    if (below.h > 0) canvas_.fill(&below, kSky[0], kSky[1], kSky[2], 255, SDL_BLENDMODE_NONE);
}

}  // namespace sv
