/*
 * Moves two kinds of coin, both standing still unless a run is playing. A field coin circulates:
 * randomPosition places it, update drifts it left and calls randomPosition again at the far end,
 * and a magnet pull is added after the drift. A reward coin lives once: start fixes its target,
 * update flies it there, and arrival triggers effect, sound and count before the coin is
 * destroyed.
 */
#include "world/coin.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "match/hero.h"
#include "match/score_manager.h"
#include "world/effect_manager.h"

const sv::ClassInfo& Coin::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("Coin", &sv::Behaviour::describe())
                                          .field("minSpeed", &Coin::minSpeed)
                                          .field("maxSpeed", &Coin::maxSpeed)
                                          .field("startPositionX", &Coin::startPositionX)
                                          .field("line", &Coin::line)
                                          .field("distance", &Coin::distance)
                                          .field("moveSpeed", &Coin::moveSpeed)
                                          .field("coinLinesY", &Coin::coinLinesY)
                                          .range(-100, 100)
                                          .count(3, 3)
                                          .field("targetPos", &Coin::targetPos)
                                          .field("speed", &Coin::speed)
                                          .op("randomPosition", &Coin::randomPosition);
    return info;
}
SV_BEHAVIOUR(Coin)

const sv::ClassInfo& CoinAuto::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("CoinAuto", &sv::Behaviour::describe())
                                          .field("targetPos", &CoinAuto::targetPos)
                                          .field("speed", &CoinAuto::speed)
                                          .op("destroyMe", &CoinAuto::destroyMe);
    return info;
}
SV_BEHAVIOUR(CoinAuto)

void Coin::start() { randomPosition(); }

void Coin::randomPosition() {
    auto& rng = engine().random();
    moveSpeed = {rng.range(minSpeed.x, maxSpeed.x), 0, 0};
    // Truncation turns the draw into 1 to 4: 3.7 becomes 3, which at distance 20 places the coin
    // at x = 60.
    int k = int(rng.range(1.0f, 5.0f));
    if (k > 4) k = 4;  // the upper end of the draw is included
    startPositionX = distance * float(k);
    line = int(rng.range(0.0f, 3.0f));
    if (line > 2) line = 2;
    // A lane without a height in coinLinesY falls back to y = 0 instead of reading past the list.
    float y = line < int(coinLinesY.size()) ? coinLinesY[size_t(line)] : 0.0f;
    sv::Vec3 p = gameObject().position();
    gameObject().setPosition({startPositionX, y, p.z});
}

void Coin::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    sv::Vec3 p = go.position();
    if (p.x > -15) {
        go.setPosition(p - moveSpeed);
    } else {
        randomPosition();
    }
    if (Config::isMagnet) {
        // Read again because the drift or a new placement has just moved the coin.
        p = go.position();
        Hero* hero = Hero::instance.get();
        if (hero && p.x > Config::vTopLeft.x && p.x < Config::vTopRight.x) {
            targetPos = hero->gameObject().position();
            // The pull is timed in seconds, the drift in frames: at speed 10, a frame of 0.02 s
            // pulls at most 0.2 units.
            go.setPosition(sv::moveTowards(p, targetPos, speed * engine().deltaTime()));
        }
    }
}

// Aiming 0.2 past both edges makes the flight cross an edge, which is what update tests for
// arrival.
void CoinAuto::start() { targetPos = {Config::vTopLeft.x - 0.2f, Config::vTopLeft.y + 0.2f, 0}; }

void CoinAuto::update() {
    if (!Config::isPlayingGame()) return;
    sv::GameObject& go = gameObject();
    // Destruction waits for the end of the frame, so this keeps a coin that has already paid from
    // paying again.
    if (go.destroyed()) return;
    sv::Vec3 p = sv::moveTowards(go.position(), targetPos, speed * engine().deltaTime());
    go.setPosition(p);
    if (p.y >= Config::vTopLeft.y || p.x <= Config::vTopLeft.x) {
        if (auto* fx = EffectManager::instance.get()) fx->showCoinEffect(p);
        if (auto* s = SoundManager::instance.get()) s->playCoin();
        if (auto* sm = ScoreManager::instance.get()) sm->increaseCoin(1);
        destroyMe();
    }
}

void CoinAuto::destroyMe() { destroy(gameObject()); }
