// The engine's physics step: each behaviour's physics update, then the trigger areas
// swept along x (sort and sweep), with
// contacts reported to both objects' behaviours when two areas begin to overlap.
// The frame's thread only; part of Engine (platform/core/engine.h), kept in its
// own file beside the frame it belongs to.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace sv {

void Engine::physicsStep() {
    for (size_t i = 0, n = objects_.size(); i < n; ++i) {
        GameObject* o = objects_[i].get();
        if (!running(*o)) continue;
        for (size_t k = 0; k < o->behaviours_.size(); ++k) {
            Behaviour* b = o->behaviours_[k].get();
            if (b->started_ && b->enabled) b->fixedUpdate();
        }
    }
    // Broad phase: sort the boxes by left edge and sweep.
    boxes_.clear();
    for (const auto& up : objects_) {
        GameObject* o = up.get();
        const TriggerArea* t = o->trigger_.get();
        if (!t || !t->enabled || !running(*o)) continue;
        Vec3 p = o->position();
        Vec3 s = o->lossyScale();
        float hw = std::abs(t->size.x * s.x) * 0.5f, hh = std::abs(t->size.y * s.y) * 0.5f;
        float cx = p.x + t->offset.x * s.x, cy = p.y + t->offset.y * s.y;
        boxes_.push_back({cx - hw, cx + hw, cy - hh, cy + hh, o->serial_, o});
    }
    std::sort(boxes_.begin(), boxes_.end(), [](const Box& a, const Box& b) { return a.minX < b.minX; });
    pairs_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& a = boxes_[i];
        for (size_t j = i + 1; j < boxes_.size() && boxes_[j].minX <= a.maxX; ++j) {
            const Box& b = boxes_[j];
            if (b.maxY < a.minY || b.minY > a.maxY) continue;
            const bool aFirst = a.serial < b.serial;
            const Box& lo = aFirst ? a : b;
            const Box& hi = aFirst ? b : a;
            pairs_.push_back({(uint64_t(lo.serial) << 32) | hi.serial, lo.obj, hi.obj});
        }
    }
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Contacts begin where a pair overlaps now and did not in the last step.
    enters_.clear();
    size_t k = 0;
    for (const Pair& pr : pairs_) {
        while (k < prevPairs_.size() && prevPairs_[k] < pr.key) ++k;
        if (k < prevPairs_.size() && prevPairs_[k] == pr.key) continue;
        enters_.emplace_back(ObjectRef(pr.lo), ObjectRef(pr.hi));
    }
    prevPairs_.clear();
    for (const Pair& pr : pairs_) prevPairs_.push_back(pr.key);
    for (const auto& [ra, rb] : enters_) {
        GameObject* a = ra.get();
        GameObject* b = rb.get();
        if (!a || !b) continue;
        for (size_t i = 0; i < a->behaviours_.size() && rb.get(); ++i)
            if (a->behaviours_[i]->started_ && a->behaviours_[i]->enabled) a->behaviours_[i]->onTriggerEnter(*b);
        a = ra.get();
        b = rb.get();
        if (!a || !b) continue;
        for (size_t i = 0; i < b->behaviours_.size() && ra.get(); ++i)
            if (b->behaviours_[i]->started_ && b->behaviours_[i]->enabled) b->behaviours_[i]->onTriggerEnter(*a);
    }
}

}  // namespace sv
