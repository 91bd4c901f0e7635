#include "platform/sdl/scene_wants.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/picture_steps.h"
#include "platform/ui/ui.h"

namespace sv {

void collectWanted(Engine& engine, int width, int height, const MadeAtItsPixels& exact, std::vector<Wanted>& out) {
    Assets& assets = engine.assets();
    const Camera& cam = engine.camera();
    const auto& objs = engine.objects();
    out.clear();
    auto valid = [&](int id) { return id >= 0 && id < assets.count(); };
    // Whether the first frame draws a sprite of this size on this object (drawSprite's test).
    auto onScreen = [&](const GameObject* o, float pw, float ph) {
        if (!o) return false;
        Vec3 s = cam.worldToScreen(o->position());
        float cx = s.x, cy = float(height) - s.y, reach = 0.5f * (pw + ph);
        return cx + reach >= 0 && cx - reach <= float(width) && cy + reach >= 0 && cy - reach <= float(height);
    };
    auto wantSprite = [&](int id, const SpriteRenderer& sr, const Vec3& scale, const GameObject* shown = nullptr,
                          bool upright = false) {
        if (!valid(id)) return;
        float pw = 0, ph = 0;
        const SpriteInfo& info = assets.info(id);
        drawnSize(cam, info, sr, scale, pw, ph);
        if (pw < 0.5f || ph < 0.5f) return;
        out.push_back({id, pw, ph, false, onScreen(shown, pw, ph), exact(info, pw, ph, upright)});
    };
    auto wantOwn = [&](const GameObject& o, bool shown) {
        if (const SpriteRenderer* sr = o.spriteIf())
            wantSprite(sr->sprite, *sr, o.lossyScale(), shown && sr->enabled ? &o : nullptr,
                       drawnUpright(drawnRotation(o), *sr, o.lossyScale()));
        if (const ParticleEffect* p = o.particlesIf(); p && valid(p->sprite))
            out.push_back({p->sprite, 0, 0, true, shown});
    };
    // A widget's picture fills its rectangle (a toggle's box is square).
    const float px = UiSystem::scaleFor(width, height);
    auto wantWidget = [&](int id, const GameObject& o, bool shown) {
        if (!valid(id)) return;
        Rect r = engine.ui().rectOf(o);
        float pw = r.w * px, ph = r.h * px;
        if (o.widgetIf()->kind == WidgetKind::Toggle) pw = ph = std::min(pw, ph);
        if (pw >= 0.5f && ph >= 0.5f) out.push_back({id, pw, ph, false, shown && engine.ui().visible(o)});
    };

    // The scene's own objects, those shown now first, then the hidden ones
    // (effects that are switched on later).
    for (bool shown : {true, false})
        for (const auto& up : objs)
            if (!up->isTemplate() && !up->destroyed() && up->activeInHierarchy() == shown) {
                wantOwn(*up, shown);
                if (const Widget* w = up->widgetIf()) wantWidget(w->sprite, *up, shown);
            }

    // Every look the live animators can switch to, on the object (or child)
    // each state dresses, at that object's size.
    const SpriteRenderer plain;
    for (const auto& up : objs) {
        GameObject& o = *up;
        const Animator* an = o.animatorIf();
        if (!an || o.isTemplate() || o.destroyed()) continue;
        for (const AnimState& st : an->states)
            for (const AnimSet& set : st.sets) {
                if (!valid(set.sprite)) continue;
                GameObject* t = set.child.empty() ? &o : o.findChild(set.child);
                if (!t) continue;
                if (!t->spriteIf() && t->widgetIf()) {
                    wantWidget(set.sprite, *t, false);
                    continue;
                }
                Vec3 scale = t->lossyScale();
                if (set.scale > 0) {
                    Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3{1, 1, 1};
                    scale = {ps.x * set.scale, ps.y * set.scale, ps.z};
                }
                wantSprite(set.sprite, t->spriteIf() ? *t->spriteIf() : plain, scale);
            }
    }

    // Templates and their children: what is cloned later keeps their scale.
    for (const auto& up : objs)
        if (up->isTemplate() && !up->destroyed()) wantOwn(*up, false);

    // The rest of a sheet a picture belongs to ("<sheet>/<n>"): the game
    // switches between its pictures at the same size.
    const size_t direct = out.size();
    for (size_t i = 0; i < direct; ++i) {
        const Wanted w = out[i];
        if (w.particle) continue;
        std::string path = assets.info(w.id).path;
        size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 >= path.size() ||
            path.find_first_not_of("0123456789", slash + 1) != std::string::npos)
            continue;
        const std::vector<int>& sheet = assets.sheet(path.substr(0, slash));
        if (std::find(sheet.begin(), sheet.end(), w.id) == sheet.end()) continue;
        for (int id : sheet)
            if (id != w.id) out.push_back({id, w.pw, w.ph, false, false});
    }

    // Clips that scale a picture (a flash that swells) pass through every size
    // step between their smallest and largest key.
    for (const auto& up : objs) {
        const GameObject& o = *up;
        const LegacyAnimation* la = o.animationIf();
        const SpriteRenderer* sr = o.spriteIf();
        if (!la || !sr || !valid(sr->sprite) || o.destroyed()) continue;
        const Vec3 base = o.lossyScale();
        for (const AnimClip& clip : la->clips) {
            if (clip.keys.empty()) continue;
            float lo = 1e9f, hi = 0;
            for (const AnimKey& k : clip.keys) {
                float a = std::fabs(k.scale.x), b = std::fabs(k.scale.y);
                lo = std::min({lo, a, b});
                hi = std::max({hi, a, b});
            }
            lo = std::max(lo, 0.05f);
            if (hi <= lo * 1.05f) continue;
            const float ratio = float(std::exp(kStepLog));
            for (float f = lo;; f *= ratio) {
                f = std::min(f, hi);
                wantSprite(sr->sprite, *sr, base * f);
                if (f >= hi) break;
            }
        }
    }
}

}  // namespace sv
