// The pickups of the match scene: the recycled field coins, the healing bean
// template and the reward coin template, which GameManager clones. Their
// speeds are scene values in data/tuning/enemies.json.
#include <string>

#include "core/scene_slots.h"
#include "core/scenes.h"
#include "platform/core/engine.h"
#include "world/coin.h"
#include "world/magic_bean.h"

void buildPickups(scenes::BuildContext& context) {
    sv::Engine& e = context.engine;
    const int kFieldCoins = 8;
    for (int i = 0; i < kFieldCoins; ++i) {
        sv::GameObject& c = e.create("Coin" + std::to_string(i));
        c.setTag("coin");
        c.setPosition({30, 0, 1});
        c.sprite().sprite = e.assets().spriteId("items/coin");
        c.sprite().order = 1;
        c.sprite().size = {0.72f, 0.72f};  // a little over the picture's own size, to read at a glance
        c.trigger().size = {0.5f, 0.5f};
        c.add<Coin>();
    }

    sv::GameObject& bean = e.createTemplate("GameManager.zensuBean");
    bean.setTag("bean");
    bean.setPosition({-20, 0, 0});
    const auto& beans = e.assets().sheet("Sprites/dragonbean");
    bean.sprite().sprite = beans.empty() ? -1 : beans[0];
    bean.sprite().order = 3;
    // Beans are the run's rare gifts: drawn nearly a unit wide on a soft halo,
    // with a few rising sparkles, so they stand out against any sky.
    bean.sprite().size = {0.9f, 0.9f};
    bean.trigger().size = {0.75f, 0.75f};
    bean.add<MagicBean>();
    context.put(scenes::slots::beanTemplate, bean);
    sv::GameObject& halo = e.createTemplate("GameManager.zensuBean.glow");
    halo.setParent(&bean);
    halo.transform().localPosition = {0, 0, 0.05f};  // just behind the bean
    halo.sprite().sprite = e.assets().spriteId("effects/glow");
    halo.sprite().size = {1.7f, 1.7f};
    halo.sprite().color = {0.80f, 1.0f, 0.55f, 0.70f};
    halo.sprite().order = 2;
    auto& sparkle = bean.particles();
    sparkle.maxParticles = 12;
    sparkle.rate = 7;
    sparkle.loop = true;
    sparkle.playOnAwake = true;
    sparkle.lifetime = 0.8f;
    sparkle.speed = 0.5f;
    sparkle.startColor = {1.0f, 1.0f, 0.80f, 0.9f};
    sparkle.endColor = {0.75f, 1.0f, 0.55f, 0};
    sparkle.startSize = 0.14f;
    sparkle.endSize = 0.03f;

    sv::GameObject& reward = e.createTemplate("GameManager.coinAutoTemplate");
    reward.sprite().sprite = e.assets().spriteId("items/coin_reward");
    reward.sprite().layer = sv::SortingLayer::Foreground;
    reward.add<CoinAuto>();
    context.put(scenes::slots::rewardCoinTemplate, reward);
    // A short gold glint behind each reward coin on its way to the counter.
    auto& glint = reward.particles();
    glint.maxParticles = 16;
    glint.rate = 24;
    glint.loop = true;
    glint.playOnAwake = true;
    glint.lifetime = 0.35f;
    glint.speed = 0.3f;
    glint.startColor = {1.0f, 0.82f, 0.25f, 0.9f};
    glint.endColor = {1.0f, 0.97f, 0.94f, 0};
    glint.startSize = 0.18f;
    glint.endSize = 0.02f;
}

SV_SCENE_PART_WITH(Main, 25, buildPickups, .provides = {scenes::slots::beanTemplate, scenes::slots::rewardCoinTemplate})
