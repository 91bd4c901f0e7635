/*
 * Describes a one-button warning box to SDL and blocks until it closes; the box borrows the
 * caller's strings, and which way it was closed is dropped, leaving success or failure.
 */
#include "platform/sdl/message_window.h"

#include <SDL.h>

namespace sv {

bool showMessageWindow(const std::string& title, const std::string& text, const std::string& button) {
    SDL_MessageBoxButtonData ok{};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = 0;
    ok.text = button.c_str();
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = -1;
    return SDL_ShowMessageBox(&box, &pressed) == 0;
}

}  // namespace sv
