#pragma once
// The game as a web page: the browser build's end of main. The page owns the
// loop (its animation frame), the persistent storage and the tab's lock; the
// game gets its frames from it and tells it after each write of the progress.
#include <string>

namespace sv {

class Engine;

// Hands the frame loop to the browser's animation frame and never returns
// (main's objects stay alive, the browser calls back into them). Both stores
// ask the page to copy the data folder to the browser's storage after every
// write, and the page can run automation scripts on this engine
// (Module.svRunScript in the page).
void runInPage(Engine& engine);

}  // namespace sv
