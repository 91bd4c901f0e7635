// svbarewindow: the bare SDL2 loop the game's windowed frames are measured
// beside. A window of the given size with the renderer SDL gives it (asked
// for vsync, the software one when nothing else can be had, as the game asks),
// drawing the draw calls of a frame read from a file (the busiest frame the
// frame probe saw the game draw: its textured quads, tinted, scaled, turned
// and flipped as they were, and its fills) in every frame, with plain SDL
// calls and its own textures of the same sizes, at most 60 frames a second,
// until it is closed (or for the given seconds).
//
//   svbarewindow WIDTHxHEIGHT CALLS_FILE [SECONDS]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "bare_quads.h"

namespace {

struct Call {
    bool fill = false;
    int texW = 0, texH = 0, opaque = 0;
    SDL_FRect dst{};
    double angle = 0;
    int flip = 0;
    int r = 255, g = 255, b = 255, a = 255, blend = 1;
    int hasSrc = 0;
    SDL_Rect src{};
    SDL_Texture* texture = nullptr;
};

SDL_BlendMode blendOf(int b) { return b == 0 ? SDL_BLENDMODE_NONE : b == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Reads the calls the frame probe wrote ("q ..." quads and "f ..." fills).
std::vector<Call> readCalls(const char* file) {
    std::vector<Call> calls;
    std::FILE* in = std::fopen(file, "r");
    if (!in) return calls;
    char kind = 0;
    while (std::fscanf(in, " %c", &kind) == 1) {
        Call c;
        if (kind == 'f') {
            c.fill = true;
            if (std::fscanf(in, "%f %f %f %f %d %d %d %d %d", &c.dst.x, &c.dst.y, &c.dst.w, &c.dst.h, &c.r, &c.g, &c.b,
                            &c.a, &c.blend) != 9)
                break;
        } else if (std::fscanf(in, "%d %d %d %f %f %f %f %lf %d %d %d %d %d %d %d %d %d %d %d", &c.texW, &c.texH,
                               &c.opaque, &c.dst.x, &c.dst.y, &c.dst.w, &c.dst.h, &c.angle, &c.flip, &c.r, &c.g, &c.b,
                               &c.a, &c.blend, &c.hasSrc, &c.src.x, &c.src.y, &c.src.w, &c.src.h) != 19) {
            break;
        }
        calls.push_back(c);
    }
    std::fclose(in);
    return calls;
}

void draw(SDL_Renderer* r, const std::vector<Call>& calls) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0x7e, 0xc8, 0xf0, 255);
    SDL_RenderClear(r);
    for (const Call& c : calls) {
        if (c.fill) {
            SDL_SetRenderDrawBlendMode(r, blendOf(c.blend));
            SDL_SetRenderDrawColor(r, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
            const SDL_Rect at{int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h)};
            SDL_RenderFillRect(r, &at);
            continue;
        }
        if (!c.texture) continue;
        SDL_SetTextureColorMod(c.texture, Uint8(c.r), Uint8(c.g), Uint8(c.b));
        SDL_SetTextureAlphaMod(c.texture, Uint8(c.a));
        SDL_SetTextureBlendMode(c.texture, blendOf(c.blend));
        const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
        if (c.angle == 0 && c.flip == 0)
            SDL_RenderCopyF(r, c.texture, src, &c.dst);
        else
            SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.angle, nullptr, SDL_RendererFlip(c.flip));
    }
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: svbarewindow WIDTHxHEIGHT CALLS_FILE [SECONDS]\n");
        return 2;
    }
    std::vector<Call> calls = readCalls(argv[2]);
    const Uint64 seconds = argc > 3 ? Uint64(std::atoi(argv[3])) : 0;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    std::map<std::tuple<int, int, int>, SDL_Texture*> textures;
    for (Call& c : calls) {
        if (c.fill) continue;
        SDL_Texture*& t = textures[{c.texW, c.texH, c.opaque}];
        if (!t)
            t = static_cast<SDL_Texture*>(bench::makeBareTexture(r, SDL_max(1, c.texW), SDL_max(1, c.texH), c.opaque));
        c.texture = t;
    }
    std::fprintf(stderr, "svbarewindow: %zu calls, %zu textures, window format %s\n", calls.size(), textures.size(),
                 SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window)));
    const Uint64 hz = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    Uint64 due = start;
    for (bool open = true; open && (seconds == 0 || SDL_GetPerformanceCounter() - start < seconds * hz);) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) open = false;
        draw(r, calls);
        // At most one frame every 1/60 s, as the game's loop steps its logic.
        due += hz / 60;
        for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter())
            SDL_WaitEventTimeout(nullptr, int((due - now) * 1000 / hz) + 1);
        if (SDL_GetPerformanceCounter() - due > hz / 4) due = SDL_GetPerformanceCounter();  // a stall: no racing
    }
    for (auto& [key, t] : textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
