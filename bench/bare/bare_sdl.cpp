// svbare: the bare SDL2 program the game's start-up is measured against. It
// does what any SDL game must before its first frame and nothing more: opens
// video and audio, a window (or, with --headless, SDL's dummy driver and an
// offscreen software renderer, as the game does), a renderer, rasterises one
// SVG picture, loads a font, draws them and presents one frame.
//
//   svbare [--headless] PICTURE.svg FONT.ttf
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool headless = false;
    const char* picture = nullptr;
    const char* fontFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else if (!picture)
            picture = argv[i];
        else
            fontFile = argv[i];
    }
    if (!picture || !fontFile) {
        std::fprintf(stderr, "usage: svbare [--headless] PICTURE.svg FONT.ttf\n");
        return 2;
    }
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return 1;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return 1;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
        renderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    }
    if (!renderer) return 1;
    SDL_RWops* rw = SDL_RWFromFile(picture, "rb");
    SDL_Surface* pic = rw ? IMG_LoadSizedSVG_RW(rw, 256, 256) : nullptr;
    if (rw) SDL_RWclose(rw);
    TTF_Font* font = TTF_OpenFont(fontFile, 32);
    if (!pic || !font) return 1;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Stormvane", SDL_Color{255, 255, 255, 255});
    SDL_Texture* picTex = SDL_CreateTextureFromSurface(renderer, pic);
    SDL_Texture* textTex = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    SDL_SetRenderDrawColor(renderer, 0x7e, 0xc8, 0xf0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect at{512, 232, 256, 256};
    SDL_RenderCopy(renderer, picTex, nullptr, &at);
    if (textTex) {
        SDL_Rect t{512, 500, text->w, text->h};
        SDL_RenderCopy(renderer, textTex, nullptr, &t);
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(picTex);
    if (textTex) SDL_DestroyTexture(textTex);
    if (text) SDL_FreeSurface(text);
    SDL_FreeSurface(pic);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    Mix_CloseAudio();
    TTF_Quit();
    SDL_Quit();
    return 0;
}
