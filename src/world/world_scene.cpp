// The match's backdrop: two background tiles one picture width apart (less a
// hair, so the pair overlaps and never shows a gap), the slower far layer
// behind them, and a
// handful of clouds in front of them, behind everything that plays.
#include <string>

#include "core/scenes.h"
#include "world/backdrop_far.h"
#include "world/background.h"
#include "world/cloud_controller.h"

namespace {

struct CloudPlacement {
    float x, y, scale;
};
// Where the scene puts the clouds at first; after their first pass they re-enter at random heights.
constexpr CloudPlacement kClouds[] = {
    {-6.5f, 3.4f, 1.0f}, {-1.0f, -2.2f, 0.8f}, {4.0f, 1.6f, 1.2f}, {9.5f, -3.8f, 0.9f}, {14.0f, 4.1f, 1.1f},
};

constexpr float kTileZ = 10.0f;
constexpr float kFarZ = 12.0f;  // behind the near tiles
constexpr float kCloudZ = 5.0f;

// A tile of a pair; the pair is fitted to the window's shape (BackGround::fitPair).
sv::GameObject& tile(sv::Engine& e, sv::GameObject& owner, const char* field, float x, float z = kTileZ) {
    sv::GameObject& t = e.create(owner.name() + "." + field);
    t.setParent(&owner);
    t.transform().localPosition = {x, 0, z};
    t.sprite().layer = sv::SortingLayer::Background;
    t.sprite().order = 0;
    return t;
}

}  // namespace

static void buildWorld(sv::Engine& e) {
    sv::GameObject& root = e.create("BackGround");
    auto* b = root.add<BackGround>();
    b->maxBackground = 6;
    const float aspect = e.camera().aspect();
    b->bg = sv::ObjectRef(&tile(e, root, "bg", 0.0f));
    b->bg1 = sv::ObjectRef(&tile(e, root, "bg1", 1.0f));
    b->distanceX = BackGround::fitPair(*b->bg, *b->bg1, aspect);

    // The far layer behind, slower: the sky and the farthest hills of the same picture.
    sv::GameObject& farRoot = e.create("BackdropFar");
    auto* f = farRoot.add<BackdropFar>();
    f->far = sv::ObjectRef(&tile(e, farRoot, "far", 0.0f, kFarZ));
    f->far1 = sv::ObjectRef(&tile(e, farRoot, "far1", 1.0f, kFarZ));
    f->distanceX = BackGround::fitPair(*f->far, *f->far1, aspect);
    f->near = b->bg;

    int i = 0;
    for (const auto& c : kClouds) {
        sv::GameObject& cloud = e.create("Cloud" + std::to_string(i));
        cloud.transform().localPosition = {c.x, c.y, kCloudZ};
        cloud.transform().localScale = {c.scale, c.scale, 1};
        cloud.sprite().setSprite("world/cloud" + std::to_string(i % 3));
        cloud.sprite().layer = sv::SortingLayer::Background;
        cloud.sprite().order = 1;
        cloud.sprite().color = {1, 1, 1, 0.92f};
        cloud.add<CloudController>();
        ++i;
    }
}
SV_SCENE_PART(Main, 20, buildWorld)
