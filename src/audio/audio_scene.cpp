// The sound players and their audio sources. Each source is its own object,
// named after the field that holds it, so the dump and the event record name
// exactly what played. The loudness balance lives in the synthesised files
// (music well below the effects); the volumes here only trim the effects that
// repeat fast.
#include <string>

#include "audio/gui_sound.h"
#include "audio/sound_manager.h"
#include "core/scene_kit.h"
#include "core/scenes.h"

namespace {

using scenekit::audioSource;

constexpr int kStageTracks = 4;

}  // namespace

sv::GameObject& SoundManager::build(sv::Engine& e) {
    sv::GameObject& root = e.create("SoundManager");
    auto* s = root.add<SoundManager>();
    s->heroHu = audioSource(e, root, "heroHu", "hero_hu", 0.8f);
    s->heroFly = audioSource(e, root, "heroFly", "hero_fly", 0.8f);
    s->heroDie = audioSource(e, root, "heroDie", "hero_die");
    for (int i = 0; i < kStageTracks; ++i) {
        const std::string clip = "music_stage" + std::to_string(i);
        s->backgrounds.push_back(audioSource(e, root, "backgrounds[" + std::to_string(i) + "]", clip, 1.0f, true));
    }
    s->scoreCoin = audioSource(e, root, "scoreCoin", "score_coin", 0.8f);
    s->scoreNewBestScore = audioSource(e, root, "scoreNewBestScore", "score_best");
    for (int n = 1; n <= 3; ++n)
        s->scoreStars.push_back(
            audioSource(e, root, "scoreStars[" + std::to_string(n - 1) + "]", "score_star_" + std::to_string(n), 0.9f));
    s->buttonTouch = audioSource(e, root, "buttonTouch", "button_touch", 0.9f);
    s->weaponBomp = audioSource(e, root, "weaponBomp", "weapon_bomp", 0.9f);
    s->weaponFire = audioSource(e, root, "weaponFire", "weapon_fire", 0.7f);
    for (int take = 2; take <= 3; ++take) {
        const std::string n = std::to_string(take);
        s->weaponBompTakes.push_back(audioSource(e, root, "weaponBomp" + n, "weapon_bomp_" + n, 0.9f));
        s->weaponFireTakes.push_back(audioSource(e, root, "weaponFire" + n, "weapon_fire_" + n, 0.7f));
    }
    s->powerRefill = audioSource(e, root, "powerRefill", "power_refill");
    s->kameFire = audioSource(e, root, "kameFire", "kame_fire");
    s->transformStart = audioSource(e, root, "transformStart", "transform_start");
    s->dragonRecall = audioSource(e, root, "dragonRecall", "dragon_recall");
    return root;
}

sv::GameObject& GUISound::build(sv::Engine& e) {
    sv::GameObject& root = e.create("GUISound");
    auto* g = root.add<GUISound>();
    g->buttonTouch = audioSource(e, root, "buttonTouch", "button_touch", 0.9f);
    g->heroShift = audioSource(e, root, "heroShift", "hero_shift");
    g->powerRefill = audioSource(e, root, "powerRefill", "power_refill");
    g->locked = audioSource(e, root, "locked", "hero_hu", 0.8f);
    return root;
}

static void buildAudio(sv::Engine& e) { SoundManager::build(e); }
SV_SCENE_PART(Main, 10, buildAudio)
