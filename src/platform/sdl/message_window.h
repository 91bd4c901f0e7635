#pragma once
// A message in a small window of its own, for a start that ends before the
// game's window opens: a second copy started from a desktop launcher, where
// nobody reads stderr. It is SDL's message box, on the display the desktop gives.
#include <string>

namespace sv {

// Shows `text` under `title` with one button (`button`, also the Enter and Escape key)
// and waits until the player closes it. False when no window could be opened (no display).
bool showMessageWindow(const std::string& title, const std::string& text, const std::string& button);

}  // namespace sv
