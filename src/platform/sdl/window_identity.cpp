/*
 * Reads an SVG file into memory, has SDL_image rasterise it, and hands the surface to the window
 * or writes it as a PNG. A surface made here is freed here on both paths, and the class names are
 * set through environment variables, which SDL reads when its video starts.
 */
#include "platform/sdl/window_identity.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sv {

namespace {

// The SVG file drawn at size x size, or null.
SDL_Surface* drawSvg(const std::string& svgFile, int size) {
    std::ifstream in(svgFile, std::ios::binary);
    if (!in) return nullptr;
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (svg.empty()) return nullptr;
    // The stream reads from the string's own memory without copying it, so svg must stay alive
    // until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

void nameTheApplication() {
    // X11 reads its WM_CLASS, Wayland its app_id from these (SDL 2.26); 0: a given one stays.
    setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Stormvane");
}

bool setWindowIcon(SDL_Window* window, const std::string& svgFile) {
    if (!window) return false;
    SDL_Surface* icon = drawSvg(svgFile, 128);
    if (!icon) return false;
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
    return true;
}

std::string writeSvgAsPng(const std::string& svgFile, int size, const std::string& pngFile) {
    SDL_Surface* s = drawSvg(svgFile, size);
    if (!s) return "cannot draw " + svgFile + ": " + SDL_GetError();
    // The rename comes last, so a failed write leaves an earlier PNG as it was.
    const std::string tmp = pngFile + ".part";
    std::string error;
    if (s->w != size || s->h != size)
        error = "the picture is not square";
    else if (IMG_SavePNG(s, tmp.c_str()) != 0)
        error = SDL_GetError();
    else if (std::rename(tmp.c_str(), pngFile.c_str()) != 0)
        error = "cannot rename the finished file";
    if (!error.empty()) std::remove(tmp.c_str());
    SDL_FreeSurface(s);
    return error;
}

}  // namespace sv
