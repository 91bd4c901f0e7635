// The cost of drawing a busy screen with the software renderer at 1280x720:
// a backdrop, 300 sprites, 10 particle effects of 100 particles and 30 labels.
// Our back end (sorting, the picture and text caches, widget layout, every
// draw through one path) is set against a bare SDL loop that issues exactly
// the same texture copies and nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "alloc_counter.h"
#include "core/scenes.h"
#include "match/game_manager.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"

namespace {

// Drifts left and wraps around, so every frame draws sprites at new places.
class Drifter : public sv::BehaviourOf<Drifter> {
public:
    float speed = 1;
    void update() override {
        sv::Vec3 p = gameObject().transform().localPosition;
        p.x -= speed * engine().deltaTime();
        if (p.x < -9.5f) p.x += 19;
        gameObject().transform().localPosition = p;
    }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info =
            sv::ClassInfo("Drifter", &sv::Behaviour::describe()).field("speed", &Drifter::speed);
        return info;
    }
};
SV_BEHAVIOUR(Drifter)

void buildBusy(sv::Engine& e) {
    sv::Random r(11);
    sv::GameObject& bg = e.create("bg");
    bg.sprite().setSprite("bg2");
    bg.sprite().layer = sv::SortingLayer::Background;
    bg.sprite().size = {19.2f, 10};
    static const char* const kPictures[] = {"enemies/fly0", "enemies/fly1",     "enemies/fire0", "items/coin",
                                            "world/cloud0", "heroes/hero1/lv3", "enemies/shot1", "ui/star"};
    for (int i = 0; i < 300; ++i) {
        std::string name(1, 's');
        name += std::to_string(i);
        sv::GameObject& o = e.create(name);
        o.sprite().setSprite(kPictures[i % 8]);
        o.transform().localPosition = {r.range(-9.0f, 9.0f), r.range(-4.5f, 4.5f), r.range(-2.0f, 2.0f)};
        float sc = r.range(0.5f, 0.9f);
        o.transform().localScale = {sc, sc, 1};
        o.sprite().order = i % 3;
        if (i % 5 == 0) o.sprite().color = {1, 0.8f, 0.8f, 0.9f};
        o.add<Drifter>()->speed = r.range(0.5f, 2.0f);
    }
    for (int i = 0; i < 10; ++i) {
        sv::GameObject& o = e.create("fx" + std::to_string(i));
        o.transform().localPosition = {-8 + 1.8f * float(i), r.range(-3.0f, 3.0f), 0};
        sv::ParticleEffect& fx = o.particles();
        fx.maxParticles = 100;
        fx.rate = 100;
        fx.lifetime = 1.2f;  // more than a second of rate: the pool stays full
        fx.loop = true;
        fx.playOnAwake = true;
        fx.speed = 1.5f;
        fx.startSize = 0.4f;
        fx.endSize = 0.1f;
        fx.startColor = {1, 0.85f, 0.3f, 1};
        fx.additive = i % 2 == 0;
        if (i % 3 == 0) fx.sprite = e.assets().spriteId("effects/spark");
    }
    for (int i = 0; i < 30; ++i) {
        sv::GameObject& o = e.create("label" + std::to_string(i));
        sv::Widget& w = o.widget();
        w.kind = sv::WidgetKind::Label;
        w.x = -540 + 360 * float(i % 4);
        w.y = 40 + 22 * float(i);
        w.w = 300;
        w.h = 40;
        w.text = "Label number " + std::to_string(i);
        w.fontSize = 24;
    }
}

std::unique_ptr<sv::Engine> makeBusy() {
    sv::EngineOptions o;
    o.quietLog = true;
    auto e = std::make_unique<sv::Engine>(o);
    e->setVideo(sv::makeSdlVideo(true, 1280, 720));
    e->camera().pixelWidth = e->video().width();
    e->camera().pixelHeight = e->video().height();
    e->registerScene({"Busy", 0, buildBusy});
    e->loadScene("Busy");
    e->applyPendingLoad();
    for (int i = 0; i < 90; ++i) e->runFrame();  // warm: pictures rasterised, particle pools full
    return e;
}

// Our whole render of one frame.
void BM_RenderOurs(benchmark::State& state) {
    auto e = makeBusy();
    e->setRenderEveryFrame(false);
    long before = heapAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        e->render();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(heapAllocations.load() - before) / double(frames ? frames : 1);
    sv::sdlprobe::recordDraws(e->video(), true);
    e->render();
    state.counters["draws"] = sv::sdlprobe::recordedDraws(e->video());
}
BENCHMARK(BM_RenderOurs)->Unit(benchmark::kMillisecond);

// The whole game on a fresh back end (nothing rasterised yet), headless at 1280x720.
std::unique_ptr<sv::Engine> makeGame() {
    sv::EngineOptions o;
    o.quietLog = true;
    auto e = std::make_unique<sv::Engine>(o);
    e->setVideo(sv::makeSdlVideo(true, 1280, 720));
    e->camera().pixelWidth = e->video().width();
    e->camera().pixelHeight = e->video().height();
    scenes::registerAll(*e);
    return e;
}

// What a player waits for when a run begins: building, waking and starting
// "Main", preparing its pictures (argument 1) or not (0) and drawing its
// first frame.
void BM_LoadMain(benchmark::State& state) {
    int prepared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = makeGame();
        e->setRenderEveryFrame(false);
        sv::sdlprobe::preparePictures(e->video(), state.range(0) != 0);
        state.ResumeTiming();
        e->loadScene("Main");
        e->applyPendingLoad();
        e->render();
        state.PauseTiming();
        prepared = sv::sdlprobe::preparedPictures(e->video());
        e.reset();
        state.ResumeTiming();
    }
    state.counters["prepared"] = prepared;
}
BENCHMARK(BM_LoadMain)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

// The first ten seconds of a run with every transformation level bought, the
// fighter climbing a level every 0.4 s, with the scene's pictures prepared
// (argument 1) or not (0): the worst frame (logic and drawing) is the stall a
// player would see. The first frame is reported on its own, and so are the
// pictures the frames had to rasterise themselves.
void BM_MainFirstTenSecondsWorstFrame(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    double first = 0, worst = 0, mean = 0, worstRaster = 0;
    int level = 0;
    long inFrames = 0;
    for (auto _ : state) {
        auto e = makeGame();
        e->setRenderEveryFrame(false);
        sv::sdlprobe::preparePictures(e->video(), state.range(0) != 0);
        std::ostringstream sink;
        sv::ScriptRunner script(*e, sink, "Main");
        script.runLine("pref supersaiyanlevel int 22", 1);
        e->loadScene("Main");
        e->applyPendingLoad();
        const long before = sv::sdlprobe::rasterisedPictures(e->video());
        double w = 0, sum = 0, wr = 0;
        for (int f = 0; f < 600; ++f) {
            if (f > 0 && f % 24 == 0) script.runLine("call GameManager.transformSuperSaiyanUp", 2);
            const double r0 = sv::sdlprobe::rasterisedMillis(e->video());
            auto t0 = clock::now();
            e->runFrame();
            e->render();
            double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
            if (f == 0)
                first = ms;
            else {
                w = std::max(w, ms);
                wr = std::max(wr, sv::sdlprobe::rasterisedMillis(e->video()) - r0);
            }
            sum += ms;
        }
        worst = w;
        worstRaster = wr;
        mean = sum / 600;
        inFrames = sv::sdlprobe::rasterisedPictures(e->video()) - before;
        if (auto* gm = GameManager::instance.get()) level = gm->currentSuperSaiyanLevel;
    }
    state.counters["first_frame_ms"] = first;
    state.counters["worst_later_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = mean;
    state.counters["level_reached"] = level;
    state.counters["rasterised_in_frames"] = double(inFrames);
    state.counters["worst_later_raster_ms"] = worstRaster;
}
BENCHMARK(BM_MainFirstTenSecondsWorstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->Arg(0)
    ->Arg(1);

// The same texture copies straight to SDL.
void BM_RenderBareSdl(benchmark::State& state) {
    auto e = makeBusy();
    sv::sdlprobe::recordDraws(e->video(), true);
    e->render();
    sv::sdlprobe::recordDraws(e->video(), false);
    for (auto _ : state) sv::sdlprobe::replayRecorded(e->video());
    state.counters["draws"] = sv::sdlprobe::recordedDraws(e->video());
}
BENCHMARK(BM_RenderBareSdl)->Unit(benchmark::kMillisecond);

// Both in turns on the same moving scene, with the ratio as a counter.
void BM_RenderOursOverBare(benchmark::State& state) {
    auto e = makeBusy();
    e->setRenderEveryFrame(false);
    using clock = std::chrono::steady_clock;
    double ours = 0, bare = 0;
    for (auto _ : state) {
        e->runFrame();  // the scene moves on (logic only)
        sv::sdlprobe::recordDraws(e->video(), true);
        auto t0 = clock::now();
        e->render();
        auto t1 = clock::now();
        sv::sdlprobe::recordDraws(e->video(), false);
        sv::sdlprobe::replayRecorded(e->video());
        auto t2 = clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_RenderOursOverBare)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
