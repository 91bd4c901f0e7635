// The browser build's page side. The page (packaging/web/shell.html) mounts the
// data folder on IndexedDB before the game starts; here every completed store
// write asks it to copy the folder over (one IndexedDB transaction, so the
// browser keeps the old or the new files, never a mix), the animation frame
// drives Engine::stepInteractive, and sv_run_script gives the page the same
// script runner as --script. The page also hands over the browser's back (the
// game's back key) and the screen's safe area, and asks whether a run is on
// screen (to keep the screen awake).
#include <emscripten.h>

#include <sstream>
#include <string>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/web/web_page.h"

namespace sv {

namespace {

// What the page's callbacks reach: the one engine of this page, and the last script's output.
struct PageState {
    Engine* engine = nullptr;
    std::string scriptOutput;
    bool firstFrameTold = false;
    Insets safeArea;  // screen pixels, as the page last measured them
};

PageState& page() {
    static PageState state;
    return state;
}

EM_JS(void, svPersist, (), {
    if (Module.svPersist) Module.svPersist();
});
EM_JS(void, svProgressWritten, (), {
    if (Module.svProgressWritten) Module.svProgressWritten();
});
EM_JS(void, svFirstFrame, (), {
    if (Module.svFirstFrame) Module.svFirstFrame();
});

void frame(void* arg) {
    auto& engine = *static_cast<Engine*>(arg);
    if (engine.stepInteractive(emscripten_get_now() / 1000.0) < 0) {
        emscripten_cancel_main_loop();
        engine.flushStores();
        EM_ASM({
            if (Module.svEnded) Module.svEnded();
        });
        return;
    }
    if (!page().firstFrameTold && engine.frameCount() > 0) {
        page().firstFrameTold = true;
        svFirstFrame();
    }
}

}  // namespace

void runInPage(Engine& engine) {
    page().engine = &engine;
    engine.ui().setSafeArea(page().safeArea);
    engine.prefs().setAfterWrite([] {
        svPersist();
        svProgressWritten();  // the player has progress worth keeping
    });
    engine.settings().setAfterWrite(svPersist);
    emscripten_set_main_loop_arg(frame, &engine, 0, 1);
}

}  // namespace sv

// Runs an automation script on the live game between two animation frames; returns its exit code
// (0, 1 a failed check, 2 a bad line). The output is kept for sv_script_output.
extern "C" EMSCRIPTEN_KEEPALIVE int sv_run_script(const char* text) {
    auto& state = sv::page();
    if (!state.engine) return 2;
    std::ostringstream out;
    std::istringstream in(text ? text : "");
    state.engine->setRenderEveryFrame(false);
    int rc = 0;
    {
        sv::ScriptRunner runner(*state.engine, out, state.engine->sceneName());
        runner.attachToLoadedScene();
        rc = runner.run(in);
    }
    state.engine->setRenderEveryFrame(true);
    state.scriptOutput = out.str();
    return rc;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* sv_script_output() { return sv::page().scriptOutput.c_str(); }

// The browser's back (gesture or button): the game's back key in the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void sv_back_key() {
    if (sv::Engine* e = sv::page().engine) e->input().keyDown[int(sv::Key::Back)] = true;
}

// The screen's safe area in canvas pixels (the page's CSS insets times the pixel ratio).
extern "C" EMSCRIPTEN_KEEPALIVE void sv_safe_area(float left, float top, float right, float bottom) {
    sv::page().safeArea = {left, top, right, bottom};
    if (sv::Engine* e = sv::page().engine) e->ui().setSafeArea(sv::page().safeArea);
}

// The scene on screen ("" before the first) and the game speed (0 while paused), for the page's
// choice of keeping the screen awake.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sv_scene_name() {
    return sv::page().engine ? sv::page().engine->sceneName().c_str() : "";
}
extern "C" EMSCRIPTEN_KEEPALIVE float sv_game_speed() {
    return sv::page().engine ? sv::page().engine->timeScale() : 0.0f;
}
