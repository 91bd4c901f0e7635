// Loaded into both programs the start-up benchmark spawns (LD_PRELOAD): the
// moment their first frame is presented, read on the clock the benchmark
// starts them by, is written to the file SV_FIRST_FRAME_FILE names. It sits
// outside both programs so that neither is changed to be measured, and the
// game's first drawn frame is timed exactly as the bare program's is.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

extern "C" void SDL_RenderPresent(void* renderer) {
    using Present = void (*)(void*);
    static Present present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool shown = false;
    if (present) present(renderer);
    if (shown) return;
    shown = true;
    const char* file = std::getenv("SV_FIRST_FRAME_FILE");
    timespec t{};
    if (!file || clock_gettime(CLOCK_MONOTONIC, &t) != 0) return;
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld %ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec);
        std::fclose(out);
    }
}
