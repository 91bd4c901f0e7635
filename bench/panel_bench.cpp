// What a panel adds to a frame on the software renderer (headless, 1280x720
// unless given): a logic frame and its drawing, timed together, with every
// frame drawn even when nothing in it moved (a window would not draw those
// again; here the cost of one that does is wanted).
//
// BM_RunPanelFrame: the busiest frame of a run (run_frame.h) as it plays, then
// with the pause panel and with the result panel over it. BM_MarketPanelFrame:
// the market as it is, then with its message box and with the sister game's
// offer open. The frame without a panel is the reference of its row, in the
// same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/scenes.h"
#include "match/score_manager.h"
#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "run_frame.h"
#include "screens/message_box.h"
#include "screens/special_offer_box.h"

namespace {

// Logic frames and drawn frames, timed together, as a frame of the game's loop.
template <class Step>
void timeFrames(benchmark::State& state, sv::Engine& engine, Step&& step) {
    sv::sdlprobe::drawEveryFrame(engine.video(), true);
    for (int i = 0; i < 30; ++i) {  // what the panel shows is made before anyone measures
        step();
        engine.render();
    }
    sv::sdlprobe::finishPreparing(engine.video(), engine);
    for (auto _ : state) {
        step();
        engine.render();
    }
    sv::sdlprobe::recordDraws(engine.video(), true);
    engine.render();
    state.counters["draws"] = sv::sdlprobe::recordedDraws(engine.video());
}

// 0: the run plays; 1: paused (the back key); 2: the result panel.
void BM_RunPanelFrame(benchmark::State& state) {
    bench::RunFrame run;
    sv::Engine& e = *run.engine;
    if (state.range(0) == 1) {
        e.input().keyDown[int(sv::Key::Back)] = true;
        run.step();
    } else if (state.range(0) == 2) {
        if (auto* score = ScoreManager::instance.get()) score->showPanel();
    }
    timeFrames(state, e, [&] { run.step(); });
}
BENCHMARK(BM_RunPanelFrame)->Unit(benchmark::kMillisecond)->ArgName("panel")->DenseRange(0, 2);

// 0: the market; 1: its message box; 2: the offer.
void BM_MarketPanelFrame(benchmark::State& state) {
    sv::EngineOptions o;
    o.quietLog = true;
    sv::Engine e(o);
    e.setVideo(sv::makeSdlVideo(true, 1280, 720));
    e.camera().pixelWidth = e.video().width();
    e.camera().pixelHeight = e.video().height();
    scenes::registerAll(e);
    e.setRenderEveryFrame(false);
    e.loadScene("Market");
    e.applyPendingLoad();
    for (int i = 0; i < 30; ++i) e.runFrame();
    if (state.range(0) == 1) {
        if (auto* box = MessageBox::instance.get()) box->showInfoBox("Not enough coins for this.", "OK");
    } else if (state.range(0) == 2) {
        if (auto* offer = dynamic_cast<SpecialOfferBox*>(e.findBehaviour("SpecialOfferBox"))) offer->show();
    }
    timeFrames(state, e, [&] { e.runFrame(); });
}
BENCHMARK(BM_MarketPanelFrame)->Unit(benchmark::kMillisecond)->ArgName("panel")->DenseRange(0, 2);

}  // namespace
