#include "platform/sdl/sdl_window.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>

#include "platform/core/engine.h"
#include "platform/sdl/window_identity.h"
#include "platform/store/game_files.h"
#include "platform/ui/window_options.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sv {

namespace {

// Pictures, their textures and the renderer's scratch copies are large blocks:
// each comes straight from the system and goes back to it when freed. (Left to
// itself, glibc raises that threshold to the largest block freed so far, keeps
// later ones in its heaps, and memory freed once a scene's pictures are
// textures stays with the process.)
void largeBlocksFromTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// SDL's software renderer draws into the window's own surface. Left to itself, SDL shows
// that surface through a texture of an OpenGL renderer, which on a machine without a GPU
// is a second software rasteriser with a thread per core, waking each of them for every
// frame; the display's own shared-memory path is several times cheaper. (A player's
// SDL_FRAMEBUFFER_ACCELERATION still decides.) Only X11 has such a path among the drivers
// that would go through OpenGL: elsewhere (Wayland) SDL's way is the only one.
void softwareFramesStraightToTheDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Whether SDL was asked for its software renderer by name.
bool softwareAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// Whether the renderer SDL gave is OpenGL drawn by the processor (Mesa's llvmpipe or
// softpipe, SwiftShader): what a machine without a GPU driver, or a virtual machine,
// has. Its context is current once the renderer is made.
bool openGlOnTheProcessor(SDL_Renderer* renderer) {
#if defined(__EMSCRIPTEN__)
    (void)renderer;
    return false;  // a browser's canvas is WebGL's, whoever draws it
#else
    SDL_RendererInfo ri;
    if (SDL_GetRendererInfo(renderer, &ri) != 0 || !ri.name || std::strncmp(ri.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "SwiftShader"));
#endif
}

}  // namespace

SdlWindow::SdlWindow(bool headless, int width, int height, bool fullscreen)
    : headless_(headless), fullscreen_(fullscreen) {
    largeBlocksFromTheSystem();
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    nameTheApplication();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
    } else {
        videoUp_ = true;
    }
    if (TTF_Init() == 0) ttfUp_ = true;
    if (headless || !videoUp_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Stormvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window_) {
            if (softwareAsked()) softwareFramesStraightToTheDisplay();
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // OpenGL on the processor draws the game's scaled copies on a thread per core at
            // several times the cost of SDL's software renderer, which the game is made for
            // (pictures composed at their pixels, particles from an atlas): without a GPU the
            // software renderer is taken instead, unless a renderer was asked for by name.
            const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
            if (renderer_ && !(asked && *asked) && openGlOnTheProcessor(renderer_)) {
                SDL_DestroyRenderer(renderer_);
                softwareFramesStraightToTheDisplay();
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                if (!renderer_)
                    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            }
            if (!renderer_) {
                softwareFramesStraightToTheDisplay();
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            SDL_SetWindowMinimumSize(window_, 480, 270);
            setWindowIcon(window_, GameFiles::locate().assets + "/ui/app_icon.svg");
        } else {
            error_ = std::string("SDL window: ") + SDL_GetError();
        }
    }
    if (renderer_) {
        SDL_RendererInfo ri;
        software_ = SDL_GetRendererInfo(renderer_, &ri) == 0 && (ri.flags & SDL_RENDERER_SOFTWARE) != 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        updateSize();
    } else if (error_.empty()) {
        error_ = std::string("SDL renderer: ") + SDL_GetError();
    }
    if (videoUp_) SDL_StopTextInput();
    if (videoUp_) keysAndPads_ = std::make_unique<SdlInput>();
}

SdlWindow::~SdlWindow() {
    keysAndPads_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfUp_) TTF_Quit();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::hasWindow() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool visible = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    return window_ && renderer_ && visible;
}

void SdlWindow::reportOnce(Engine& engine) {
    if (!error_.empty() && !errorLogged_) {
        engine.log().error(error_);
        errorLogged_ = true;
    }
}

void SdlWindow::toggleFullscreen(Engine& engine) {
    fullscreen_ = !fullscreen_;
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    WindowOptions::rememberFullscreen(engine.settings(), fullscreen_);
}

void SdlWindow::noteResize() {
    if (!window_ || headless_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) return;
    SDL_GetWindowSize(window_, &pendingW_, &pendingH_);
    resizedAt_ = SDL_GetTicks();
}

void SdlWindow::rememberSize(Engine& engine, bool now) {
    if (pendingW_ <= 0 || (!now && SDL_GetTicks() - resizedAt_ < 500)) return;
    WindowOptions::rememberSize(engine.settings(), pendingW_, pendingH_);
    pendingW_ = pendingH_ = 0;
}

void SdlWindow::updateSize() {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

// --- Events --------------------------------------------------------------------------

bool SdlWindow::pollEvents(Engine& engine, Input& input, bool& screenshotAsked) {
    reportOnce(engine);
    if (!videoUp_) return true;
    SDL_Event ev;
    bool open = true;
    int winW = width_, winH = height_;
    if (window_) SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? float(width_) / float(winW) : 1.0f;
    const float sy = winH > 0 ? float(height_) / float(winH) : 1.0f;
    auto mousePos = [&](int x, int y) { return Vec2{float(x) * sx, float(height_) - float(y) * sy}; };
    auto buttonIndex = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    // The gamepads are started after the first frame: a start shows its title sooner.
    if (keysAndPads_ && engine.frameCount() > 0) keysAndPads_->startPads();
    while (SDL_PollEvent(&ev)) {
        if (keysAndPads_ && keysAndPads_->handle(ev, engine, input, typing) && ev.type != SDL_KEYDOWN) continue;
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                rememberSize(engine, true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                input.focusLost = true;
                engine.audio().pauseAll(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.audio().pauseAll(false);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    updateSize();
                    noteResize();
                    damaged_ = true;
                } else {
                    windowEvent(engine, input, ev.window.event);
                }
                break;
            case SDL_KEYDOWN:
                keyDown(engine, input, ev.key, screenshotAsked);
                break;
            case SDL_TEXTINPUT:
                input.textTyped += ev.text.text;
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) input.mousePosition = mousePos(ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                int b = buttonIndex(ev.button.button);
                if (b < 0) break;
                input.mousePosition = mousePos(ev.button.x, ev.button.y);
                bool downNow = ev.type == SDL_MOUSEBUTTONDOWN;
                if (downNow) input.lastDevice = Device::Pointer;
                (downNow ? input.mouseDown : input.mouseUp)[b] = true;
                input.mouseHeld[b] = downNow;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int id = int(ev.tfinger.fingerId & 0x7fffffff);
                Vec2 p{ev.tfinger.x * float(width_), (1.0f - ev.tfinger.y) * float(height_)};
                Touch* t = nullptr;
                for (Touch& each : input.touches)
                    if (each.id == id) t = &each;
                if (ev.type == SDL_FINGERDOWN) {
                    input.lastDevice = Device::Pointer;
                    if (!t) {
                        input.touches.push_back({});
                        t = &input.touches.back();
                    }
                    t->id = id;
                    t->position = p;
                    t->phase = Touch::Phase::Began;
                } else if (t) {
                    t->position = p;
                    if (ev.type == SDL_FINGERUP)
                        t->phase = Touch::Phase::Ended;
                    else if (t->phase != Touch::Phase::Began)
                        t->phase = Touch::Phase::Moved;
                }
                break;
            }
            default:
                break;
        }
    }
    // A hide while the window opened that was never followed by a show: the player left after all.
    if (focus_.lapsed(SDL_GetTicks64())) leave(engine, input);
    if (keysAndPads_) keysAndPads_->finishEvents(engine, input);
    rememberSize(engine, false);
    engine.camera().pixelWidth = width_;
    engine.camera().pixelHeight = height_;
    return open;
}

void SdlWindow::windowEvent(Engine& engine, Input& input, Uint8 event) {
    using E = FocusWatch::Event;
    // The window events the focus watch follows; the others are not its business.
    static constexpr std::pair<Uint8, E> kWatched[] = {
        {SDL_WINDOWEVENT_SHOWN, E::Shown},          {SDL_WINDOWEVENT_HIDDEN, E::Hidden},
        {SDL_WINDOWEVENT_MINIMIZED, E::Minimized},  {SDL_WINDOWEVENT_RESTORED, E::Restored},
        {SDL_WINDOWEVENT_EXPOSED, E::Exposed},      {SDL_WINDOWEVENT_FOCUS_GAINED, E::FocusGained},
        {SDL_WINDOWEVENT_FOCUS_LOST, E::FocusLost},
    };
    const auto* watched =
        std::find_if(std::begin(kWatched), std::end(kWatched), [&](const auto& w) { return w.first == event; });
    if (watched == std::end(kWatched)) return;
    const E e = watched->second;
    if (e == E::Shown || e == E::Exposed || e == E::Restored) damaged_ = true;
    // A hidden browser tab counts as the app going to the background.
    if (focus_.event(e, SDL_GetTicks64()))
        leave(engine, input);
    else if (FocusWatch::back(e))
        engine.audio().pauseAll(false);
}

void SdlWindow::leave(Engine& engine, Input& input) {
    input.focusLost = true;
    engine.audio().pauseAll(true);
}

void SdlWindow::keyDown(Engine& engine, Input& input, const SDL_KeyboardEvent& key, bool& screenshotAsked) {
    SDL_Keycode k = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
        input.keyDown[int(Key::Back)] = true;
    else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && alt) {
        if (!key.repeat) toggleFullscreen(engine);
    } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
        input.keyDown[int(Key::Enter)] = true;
    else if (k == SDLK_BACKSPACE)
        input.keyDown[int(Key::Backspace)] = true;
    else if (k == SDLK_F11) {
        input.keyDown[int(Key::F11)] = true;
        if (!key.repeat) toggleFullscreen(engine);
    } else if (k == SDLK_F12) {
        input.keyDown[int(Key::F12)] = true;
        if (!key.repeat) {
            screenshotAsked = true;
        }
    } else if (k == SDLK_LEFT)
        input.keyDown[int(Key::Left)] = true;
    else if (k == SDLK_RIGHT)
        input.keyDown[int(Key::Right)] = true;
    else if (k == SDLK_UP)
        input.keyDown[int(Key::Up)] = true;
    else if (k == SDLK_DOWN)
        input.keyDown[int(Key::Down)] = true;
    else if (k == SDLK_SPACE)
        input.keyDown[int(Key::Space)] = true;
}

void SdlWindow::waitForInput(double seconds) {
    // SDL waits on the display's connection itself where it can; the drivers that draw
    // nowhere would only poll every millisecond, so those simply sleep.
    if (videoUp_ && hasWindow()) {
        SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(seconds * 1000.0))));
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SdlWindow::pumpEvents() {
    if (videoUp_) SDL_PumpEvents();
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
    ++presented_;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_) longestGap_ = std::max(longestGap_, now - lastPresent_);
    lastPresent_ = now;
}

double SdlWindow::takeLongestGap() {
    const double ms = double(longestGap_) * 1e3 / double(SDL_GetPerformanceFrequency());
    longestGap_ = 0;
    lastPresent_ = 0;
    return ms;
}

bool SdlWindow::readPixels(std::vector<uint32_t>& argb, int& w, int& h) {
    if (!renderer_) return false;
    argb.resize(size_t(width_) * size_t(height_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width_ * 4) != 0) return false;
    for (uint32_t& p : argb) p |= 0xFF000000u;
    w = width_;
    h = height_;
    return true;
}

void SdlWindow::startTextInput() {
    if (videoUp_) SDL_StartTextInput();
}

void SdlWindow::stopTextInput() {
    if (videoUp_) SDL_StopTextInput();
}

}  // namespace sv
