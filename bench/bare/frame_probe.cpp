// Loaded into both programs the windowed frame benchmark runs (LD_PRELOAD):
// it times every presented frame from outside the program, counts the quads
// and fills each frame draws into the window, and reads the process's CPU
// time, so the game and the bare loop are measured the same way and neither
// is changed to be measured. After SV_FRAME_PROBE_AFTER seconds (default 3)
// from the first frame it measures for SV_FRAME_PROBE_SECONDS (default 20),
// then writes one summary line to SV_FRAME_PROBE_OUT and, when
// SV_FRAME_PROBE_QUADS is set, the draw calls of a typical frame (the one
// nearest the mean count; one a line:
// "q texW texH opaque x y w h angle flip r g b a blend hasSrc sx sy sw sh" or
// "f x y w h r g b a blend"), which the bare loop then draws in every frame.
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rect {
    int x, y, w, h;
};
struct FRect {
    float x, y, w, h;
};
struct Call {
    bool fill = false;
    int texW = 0, texH = 0;
    bool opaque = false;
    float x = 0, y = 0, w = 0, h = 0;
    double angle = 0;
    int flip = 0;
    unsigned char r = 255, g = 255, b = 255, a = 255;
    int blend = 1;
    bool hasSrc = false;
    Rect src{};
};

// SDL's own functions, found behind this module.
template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double envSeconds(const char* name, double otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : otherwise;
}

// What the probe has seen so far.
struct Probe {
    double after = envSeconds("SV_FRAME_PROBE_AFTER", 3);
    double seconds = envSeconds("SV_FRAME_PROBE_SECONDS", 20);
    double firstFrame = -1, start = -1, last = -1;
    double cpuStart = 0, threadStart = 0;
    bool done = false;
    std::vector<double> intervals;
    std::vector<Call> frame, busiest;
    long quads = 0, fills = 0, frames = 0;
    std::string renderer;
};

Probe& probe() {
    static Probe* p = new Probe;  // never freed: the program may present while it ends
    return *p;
}

// Whether the renderer draws into the window (not into a texture of its own).
bool toWindow(void* renderer) {
    static auto target = next<void* (*)(void*)>("SDL_GetRenderTarget");
    return !target || !target(renderer);
}

// The texture's size, tint and blend as SDL holds them at the moment of the copy.
Call textureCall(void* texture) {
    static auto query = next<int (*)(void*, unsigned*, int*, int*, int*)>("SDL_QueryTexture");
    static auto colour = next<int (*)(void*, unsigned char*, unsigned char*, unsigned char*)>("SDL_GetTextureColorMod");
    static auto alpha = next<int (*)(void*, unsigned char*)>("SDL_GetTextureAlphaMod");
    static auto blend = next<int (*)(void*, int*)>("SDL_GetTextureBlendMode");
    Call c;
    unsigned format = 0;
    int access = 0, mode = 1;
    if (query) query(texture, &format, &access, &c.texW, &c.texH);
    if (colour) colour(texture, &c.r, &c.g, &c.b);
    if (alpha) alpha(texture, &c.a);
    if (blend) blend(texture, &mode);
    c.blend = mode == 0 ? 0 : mode == 2 ? 2 : 1;
    c.opaque = mode == 0;
    return c;
}

void noteCopy(void* renderer, void* texture, const Rect* src, float x, float y, float w, float h, double angle,
              int flip) {
    Probe& p = probe();
    if (p.start < 0 || p.done || !toWindow(renderer)) return;
    Call c = textureCall(texture);
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.angle = angle;
    c.flip = flip;
    if (src) {
        c.hasSrc = true;
        c.src = *src;
    }
    p.frame.push_back(c);
}

void noteFill(void* renderer, const Rect* rect) {
    Probe& p = probe();
    if (p.start < 0 || p.done || !toWindow(renderer)) return;
    static auto colour =
        next<int (*)(void*, unsigned char*, unsigned char*, unsigned char*, unsigned char*)>("SDL_GetRenderDrawColor");
    static auto blend = next<int (*)(void*, int*)>("SDL_GetRenderDrawBlendMode");
    static auto size = next<int (*)(void*, int*, int*)>("SDL_GetRendererOutputSize");
    Call c;
    c.fill = true;
    int mode = 1, w = 0, h = 0;
    if (colour) colour(renderer, &c.r, &c.g, &c.b, &c.a);
    if (blend) blend(renderer, &mode);
    c.blend = mode == 0 ? 0 : mode == 2 ? 2 : 1;
    if (!rect && size) size(renderer, &w, &h);
    const Rect all{0, 0, w, h};
    const Rect& r = rect ? *rect : all;
    c.x = float(r.x);
    c.y = float(r.y);
    c.w = float(r.w);
    c.h = float(r.h);
    p.frame.push_back(c);
}

// Writes the summary and the busiest frame once the measuring time is over.
void finish(Probe& p, double now) {
    p.done = true;
    const double cpu = cpuSeconds(RUSAGE_SELF) - p.cpuStart, thread = cpuSeconds(RUSAGE_THREAD) - p.threadStart;
    const double wall = now - p.start;
    std::vector<double> s = p.intervals;
    std::sort(s.begin(), s.end());
    auto at = [&](double q) { return s.empty() ? 0.0 : s[std::min(s.size() - 1, size_t(q * double(s.size())))]; };
    const long over16 = long(std::count_if(s.begin(), s.end(), [](double v) { return v > 16.7; }));
    const long over20 = long(std::count_if(s.begin(), s.end(), [](double v) { return v > 20.0; }));
    if (const char* out = std::getenv("SV_FRAME_PROBE_OUT")) {
        if (std::FILE* f = std::fopen(out, "w")) {
            const double n = double(std::max<size_t>(1, s.size()));
            std::fprintf(f,
                         "renderer=%s frames=%ld fps=%.1f median_ms=%.2f p99_ms=%.2f worst_ms=%.2f over16_7=%.1f%% "
                         "over20=%.1f%% cpu=%.1f%% main_thread=%.1f%% quads=%.0f fills=%.0f\n",
                         p.renderer.c_str(), p.frames, double(p.frames) / wall, at(0.5), at(0.99),
                         s.empty() ? 0.0 : s.back(), 100.0 * double(over16) / n, 100.0 * double(over20) / n,
                         100.0 * cpu / wall, 100.0 * thread / wall, double(p.quads) / double(std::max(1L, p.frames)),
                         double(p.fills) / double(std::max(1L, p.frames)));
            std::fclose(f);
        }
    }
    if (const char* out = std::getenv("SV_FRAME_PROBE_QUADS")) {
        if (std::FILE* f = std::fopen(out, "w")) {
            for (const Call& c : p.busiest) {
                if (c.fill)
                    std::fprintf(f, "f %g %g %g %g %d %d %d %d %d\n", c.x, c.y, c.w, c.h, c.r, c.g, c.b, c.a, c.blend);
                else
                    std::fprintf(f, "q %d %d %d %g %g %g %g %g %d %d %d %d %d %d %d %d %d %d %d\n", c.texW, c.texH,
                                 int(c.opaque), c.x, c.y, c.w, c.h, c.angle, c.flip, c.r, c.g, c.b, c.a, c.blend,
                                 int(c.hasSrc), c.src.x, c.src.y, c.src.w, c.src.h);
            }
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" {

int SDL_RenderCopy(void* r, void* t, const Rect* src, const Rect* dst) {
    static auto f = next<int (*)(void*, void*, const Rect*, const Rect*)>("SDL_RenderCopy");
    if (dst) noteCopy(r, t, src, float(dst->x), float(dst->y), float(dst->w), float(dst->h), 0, 0);
    return f ? f(r, t, src, dst) : -1;
}

int SDL_RenderCopyF(void* r, void* t, const Rect* src, const FRect* dst) {
    static auto f = next<int (*)(void*, void*, const Rect*, const FRect*)>("SDL_RenderCopyF");
    if (dst) noteCopy(r, t, src, dst->x, dst->y, dst->w, dst->h, 0, 0);
    return f ? f(r, t, src, dst) : -1;
}

int SDL_RenderCopyEx(void* r, void* t, const Rect* src, const Rect* dst, double angle, const void* centre, int flip) {
    static auto f = next<int (*)(void*, void*, const Rect*, const Rect*, double, const void*, int)>("SDL_RenderCopyEx");
    if (dst) noteCopy(r, t, src, float(dst->x), float(dst->y), float(dst->w), float(dst->h), angle, flip);
    return f ? f(r, t, src, dst, angle, centre, flip) : -1;
}

int SDL_RenderCopyExF(void* r, void* t, const Rect* src, const FRect* dst, double angle, const void* centre, int flip) {
    static auto f =
        next<int (*)(void*, void*, const Rect*, const FRect*, double, const void*, int)>("SDL_RenderCopyExF");
    if (dst) noteCopy(r, t, src, dst->x, dst->y, dst->w, dst->h, angle, flip);
    return f ? f(r, t, src, dst, angle, centre, flip) : -1;
}

int SDL_RenderFillRect(void* r, const Rect* rect) {
    static auto f = next<int (*)(void*, const Rect*)>("SDL_RenderFillRect");
    noteFill(r, rect);
    return f ? f(r, rect) : -1;
}

void SDL_RenderPresent(void* renderer) {
    static auto present = next<void (*)(void*)>("SDL_RenderPresent");
    if (present) present(renderer);
    Probe& p = probe();
    if (p.done) return;
    const double now = nowSeconds();
    if (p.firstFrame < 0) {
        p.firstFrame = now;
        struct Info {
            const char* name;
            unsigned flags, formats;
            unsigned format[16];
            int maxW, maxH;
        } info{};
        static auto getInfo = next<int (*)(void*, Info*)>("SDL_GetRendererInfo");
        if (getInfo && getInfo(renderer, &info) == 0 && info.name) p.renderer = info.name;
    }
    if (p.start < 0) {
        if (now - p.firstFrame < p.after) return;
        p.start = p.last = now;
        p.cpuStart = cpuSeconds(RUSAGE_SELF);
        p.threadStart = cpuSeconds(RUSAGE_THREAD);
        p.intervals.reserve(size_t(p.seconds * 240));
        return;
    }
    p.intervals.push_back((now - p.last) * 1e3);
    p.last = now;
    ++p.frames;
    for (const Call& c : p.frame) ++(c.fill ? p.fills : p.quads);
    // The frame kept for the bare loop is the one nearest the mean count so far: a typical frame.
    const double mean = double(p.quads + p.fills) / double(p.frames);
    if (p.frames <= 60 || std::abs(double(p.frame.size()) - mean) <= std::abs(double(p.busiest.size()) - mean))
        p.busiest = p.frame;
    p.frame.clear();
    if (now - p.start >= p.seconds) finish(p, now);
}

}  // extern "C"
