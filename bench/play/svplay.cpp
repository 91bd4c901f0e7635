// svplay: a busy run in a window for the windowed frame benchmark
// (bench/window_run.sh). The built-in player flies the first stage from a
// fixed seed while neither the hero nor the boss can die, so the boss fight
// (the boss, its shots, the enemies, the hero's blasts and the explosions)
// goes on for as long as the benchmark watches; the game's own interactive
// loop draws it in a window with the renderer SDL gives (SDL_RENDER_DRIVER
// chooses). Pictures are kept in CACHE_DIR between runs. It runs until
// closed or killed; the frame probe preloaded beside it does the measuring.
// With "redraw", every frame is drawn and shown even when nothing in it moved
// (a paused run's panel then costs what a drawn frame of it costs).
//
//   svplay WIDTHxHEIGHT CACHE_DIR [SEED [redraw]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config.h"
#include "core/scenes.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "platform/store/tuning.h"

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: svplay WIDTHxHEIGHT CACHE_DIR [SEED [redraw]]\n");
        return 2;
    }
    sv::EngineOptions o;
    o.headless = false;
    o.quietLog = true;
    o.cacheDir = argv[2];
    o.seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    sv::Engine engine(o);
    Config::autoPlay = Config::kBot;
    engine.holdLinks(true);
    std::string error;
    for (const char* field : {"PowerManager.baseLife", "EnemyBoss.life"})
        if (!engine.tuning().addOverride(field, "100000000", error)) {
            std::fprintf(stderr, "svplay: %s\n", error.c_str());
            return 1;
        }
    engine.setVideo(sv::makeSdlVideo(false, w, h));
    if (!engine.video().hasWindow()) {
        std::fprintf(stderr, "svplay: no window (%s)\n", engine.video().failure().c_str());
        return 1;
    }
    if (argc > 4 && std::string(argv[4]) == "redraw") sv::sdlprobe::drawEveryFrame(engine.video(), true);
    engine.camera().pixelWidth = engine.video().width();
    engine.camera().pixelHeight = engine.video().height();
    scenes::registerAll(engine);
    engine.loadScene("Main");
    engine.applyPendingLoad();
    return engine.runInteractive();
}
