// svbareidle: the bare SDL2 program the game's idle cost is measured against.
// A window of the given size with SDL's renderer asked for vsync, polling its
// events and presenting a cleared frame as fast as the renderer lets it, until
// it is closed (or for the given seconds).
//
//   svbareidle WIDTHxHEIGHT [SECONDS]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: svbareidle WIDTHxHEIGHT [SECONDS]\n");
        return 2;
    }
    const Uint64 seconds = argc > 2 ? Uint64(std::atoi(argv[2])) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) return 1;
    const Uint64 start = SDL_GetTicks64();
    for (bool open = true; open && (seconds == 0 || SDL_GetTicks64() - start < seconds * 1000);) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) open = false;
        SDL_SetRenderDrawColor(r, 0x7e, 0xc8, 0xf0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
