#pragma once
// The game's name as the desktop sees it: the window's class (X11) and
// application ID (Wayland) equal the desktop entry's ID, so the desktop groups
// the window under the game's launcher and icon, and the window carries the
// game's icon itself. The same rasteriser makes the PNG icons installed beside
// the SVG one.
#include <string>

struct SDL_Window;

namespace sv {

// The desktop entry's ID without ".desktop".
inline constexpr const char* kDesktopId = "games.stormvane.Stormvane";

// Names the application for SDL's video drivers; before SDL's video starts.
// A class already given in the environment is kept.
void nameTheApplication();

// Gives the window the icon drawn from the SVG file; false when it could not be read.
bool setWindowIcon(SDL_Window* window, const std::string& svgFile);

// Draws the SVG file as a size x size PNG, written through a temporary file; the error text ("" when written).
std::string writeSvgAsPng(const std::string& svgFile, int size, const std::string& pngFile);

}  // namespace sv
