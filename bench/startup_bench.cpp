// Start-up and install, side by side with svbare (bench/bare): the game from
// its start to the first drawn frame of the title (through the start scene),
// headless, with a cold picture cache (a fresh cache folder each time) and a
// warm one, on every core and pinned to one; the bare SDL program run in the
// same iteration. Wall time and peak memory (the process's own maximum
// resident set) of both, and their ratios:
//
//   build/release/svbench --benchmark_filter=Startup
//
// Each iteration's manual time is the game's wall time. Both programs are
// started through svpeak (bench/bare/peak_run.cpp), a small process of its
// own, so each one's peak memory is its own: started straight from this
// process, a program is charged this process's size at its start. The moment
// each presents its first frame is read from outside it
// (bench/bare/first_frame_probe.cpp, preloaded into both), so the counters say:
//   ratio             game's wall time / bare program's wall time (start to exit)
//   frame_ratio       game's start to the title's first drawn frame / bare program's wall time
//   frame_frame_ratio game's start to its first frame / bare program's start to its first frame
//   rss_ratio         game's peak resident set / bare program's
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
    double seconds = 0;
    double frameSeconds = 0;  // from the start to the first presented frame
    double rssMiB = 0;
    bool ok = false;
};

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The first frame's moment the probe wrote, or 0 when it wrote none.
double firstFrameAt(const std::string& file) {
    long long sec = 0;
    long nsec = 0;
    std::FILE* in = std::fopen(file.c_str(), "r");
    if (!in) return 0;
    const bool read = std::fscanf(in, "%lld %ld", &sec, &nsec) == 2;
    std::fclose(in);
    std::remove(file.c_str());
    return read ? double(sec) + double(nsec) * 1e-9 : 0;
}

// Runs a program to its end through svpeak, which times it and takes its peak
// memory; the cache folder goes in XDG_CACHE_HOME.
Run runProgram(const std::vector<std::string>& args, const std::string& cacheHome, bool oneCore) {
    const std::string report = cacheHome + ".peak", frameFile = cacheHome + ".first-frame";
    std::remove(frameFile.c_str());
    std::vector<std::string> line{SV_PEAK_BINARY, report};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const auto& a : line) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LD_PRELOAD", SV_FIRST_FRAME_PROBE, 1);
    setenv("SV_FIRST_FRAME_FILE", frameFile.c_str(), 1);
    cpu_set_t all, one;
    sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    if (oneCore) sched_setaffinity(0, sizeof one, &one);  // the child inherits it
    const double t0 = monotonicSeconds();                 // svpeak's own start is in both programs' figures
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    unsetenv("LD_PRELOAD");
    if (oneCore) sched_setaffinity(0, sizeof all, &all);
    Run r;
    int status = 0;
    struct rusage ru {};
    if (!spawned || wait4(pid, &status, 0, &ru) != pid) return r;
    long kib = 0;
    std::ifstream in(report);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (in >> kib >> r.seconds);
    r.rssMiB = double(kib) / 1024.0;
    in.close();
    fs::remove(report);
    const double frameAt = firstFrameAt(frameFile);
    r.frameSeconds = frameAt > t0 ? frameAt - t0 : 0;
    r.ok = r.ok && r.frameSeconds > 0;
    return r;
}

// Pictures kept in a cache folder.
size_t cachedFiles(const std::string& cacheHome) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(cacheHome, ec))
        if (e.is_regular_file(ec)) ++n;
    return n;
}

std::string tempDir(const char* what) {
    std::string templ = (fs::temp_directory_path() / (std::string("svstart-") + what + "-XXXXXX")).string();
    return mkdtemp(templ.data()) ? templ : std::string();
}

std::vector<std::string> bareArgs() {
    return {SV_BARE_BINARY, "--headless", std::string(SV_SOURCE_DIR) + "/assets/bg1.svg",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

std::vector<std::string> gameArgs(const std::string& dataDir, const char* frames = "1") {
    return {SV_GAME_BINARY, "--headless", "--data-dir", dataDir, "--frames", frames};
}

void startup(benchmark::State& state, bool warm, bool oneCore) {
    const std::string data = tempDir("data"), cache = tempDir("cache");
    // A warm cache is one a player has: the title shown long enough for the
    // pictures it makes after its first frame (hidden ones) to be kept too. A
    // headless run of 600 frames lasts a fraction of a second, so it is run
    // until the cache stops growing (a few starts).
    if (warm)
        for (size_t i = 0, before = 0; i < 6; ++i) {
            runProgram(gameArgs(data, "600"), cache, oneCore);
            const size_t now = cachedFiles(cache);
            if (i > 0 && now == before) break;
            before = now;
        }
    double bareT = 0, gameT = 0, bareF = 0, gameF = 0, bareM = 0, gameM = 0;
    long n = 0;
    for (auto _ : state) {
        std::string coldCache;
        if (!warm) coldCache = tempDir("cold");
        Run bare = runProgram(bareArgs(), cache, oneCore);
        Run game = runProgram(gameArgs(data), warm ? cache : coldCache, oneCore);
        if (!warm) fs::remove_all(coldCache);
        if (!bare.ok || !game.ok) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(game.seconds);
        bareT += bare.seconds;
        gameT += game.seconds;
        bareF += bare.frameSeconds;
        gameF += game.frameSeconds;
        bareM = std::max(bareM, bare.rssMiB);
        gameM = std::max(gameM, game.rssMiB);
        ++n;
    }
    if (n > 0) {
        state.counters["bare_ms"] = 1e3 * bareT / double(n);
        state.counters["game_ms"] = 1e3 * gameT / double(n);
        state.counters["bare_frame_ms"] = 1e3 * bareF / double(n);
        state.counters["game_frame_ms"] = 1e3 * gameF / double(n);
        state.counters["ratio"] = gameT / bareT;
        state.counters["frame_ratio"] = gameF / bareT;
        state.counters["frame_frame_ratio"] = gameF / bareF;
        state.counters["bare_rss_mib"] = bareM;
        state.counters["game_rss_mib"] = gameM;
        state.counters["rss_ratio"] = gameM / bareM;
    }
    fs::remove_all(data);
    fs::remove_all(cache);
}

void BM_StartupCold(benchmark::State& s) { startup(s, false, false); }
void BM_StartupWarm(benchmark::State& s) { startup(s, true, false); }
void BM_StartupColdOneCore(benchmark::State& s) { startup(s, false, true); }
void BM_StartupWarmOneCore(benchmark::State& s) { startup(s, true, true); }
BENCHMARK(BM_StartupCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartupWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartupColdOneCore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartupWarmOneCore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The install as a player gets it: the game binary, the pictures, the data
// files and the sounds, in bytes (the binary as built; a release build
// strips to less).
void BM_InstallSize(benchmark::State& state) {
    auto folderBytes = [](const fs::path& p) {
        uintmax_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(p, ec))
            if (e.is_regular_file(ec)) n += e.file_size(ec);
        return n;
    };
    uintmax_t binary = 0, assets = 0, data = 0, sounds = 0;
    for (auto _ : state) {
        binary = fs::file_size(SV_GAME_BINARY);
        assets = folderBytes(std::string(SV_SOURCE_DIR) + "/assets");
        data = folderBytes(std::string(SV_SOURCE_DIR) + "/data");
        sounds = folderBytes(SV_SOUND_DIR);
    }
    state.counters["binary_mib"] = double(binary) / (1 << 20);
    state.counters["assets_mib"] = double(assets) / (1 << 20);
    state.counters["data_mib"] = double(data) / (1 << 20);
    state.counters["sounds_mib"] = double(sounds) / (1 << 20);
    state.counters["total_mib"] = double(binary + assets + data + sounds) / (1 << 20);
}
BENCHMARK(BM_InstallSize)->Iterations(1);

}  // namespace
