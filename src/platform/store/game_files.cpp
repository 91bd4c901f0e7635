/*
 * Works out folders from the program's path, the environment and the account database. The
 * installed layout is tried first, then the pointer file beside the program; either counts only
 * when its three folders exist. The player's own folders must be absolute, and an empty string
 * tells the caller there is none.
 */
#include "platform/store/game_files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/store/data_file.h"

namespace sv {

namespace fs = std::filesystem;

namespace {

// True when all three folders are there.
bool complete(const GameFiles& f) {
    // The error_code overload turns a failed lookup into false instead of an exception, and a path
    // left empty by a missing line fails too.
    std::error_code ec;
    return fs::is_directory(f.assets, ec) && fs::is_directory(f.data, ec) && fs::is_directory(f.sounds, ec);
}

// Reads the build folder's "assets=", "data=" and "sounds=" lines.
GameFiles readBuildTreeFile(const fs::path& file) {
    GameFiles f;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first '=', so "data=/x/a=b" gives /x/a=b; a repeated key keeps its last
        // value.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "assets")
            f.assets = value;
        else if (key == "data")
            f.data = value;
        else if (key == "sounds")
            f.sounds = value;
    }
    return f;
}

}  // namespace

std::string GameFiles::installedRelative() {
#ifdef SV_FILES_FROM_PROGRAM
    return SV_FILES_FROM_PROGRAM;
#else
    return "../share/stormvane";
#endif
}

GameFiles GameFiles::locateFrom(const std::string& programPath, const std::string& installedRelative) {
    const fs::path dir = fs::path(programPath).parent_path();
    // For /opt/bin/game and ../share/stormvane this gives /opt/share/stormvane; the ".." is
    // resolved as text, without consulting the disk.
    const fs::path share = (dir / installedRelative).lexically_normal();
    GameFiles inst{(share / "assets").string(), (share / "data").string(), (share / "sounds").string(), true};
    inst.looked = share.string();
    if (complete(inst)) {
        inst.found = true;
        return inst;
    }
    std::error_code ec;
    const fs::path pointer = dir / kBuildTreeFile;
    if (fs::is_regular_file(pointer, ec)) {
        GameFiles build = readBuildTreeFile(pointer);
        build.looked = inst.looked;
        build.found = complete(build);
        if (build.found) return build;
    }
    // The paths are filled in although found is false, so callers must test found before using
    // them.
    return inst;
}

GameFiles GameFiles::locate() {
#ifdef __EMSCRIPTEN__
    // The page's files are packed under /game.
    GameFiles web{"/game/assets", "/game/data", "/game/sounds", true, true, "/game"};
    return web;
#else
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return locateFrom(ec ? std::string() : self.string(), installedRelative());
#endif
}

namespace {
// The account's home folder from the password database ("" when it has none).
std::string accountHome() {
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return {};
    // pw_dir points into buf, so it is copied into the returned string before buf goes.
    return found->pw_dir;
}
}  // namespace

std::string userFolder(const char* xdgVariable, const char* underHome, bool* fromAccount) {
    if (fromAccount) *fromAccount = false;
    if (const char* x = std::getenv(xdgVariable); x && x[0] == '/') return std::string(x) + "/stormvane";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (!std::getenv("HOME") || !*std::getenv("HOME")) {
        // Reached only with HOME unset or empty; a relative HOME leaves home empty and ends in "".
        home = accountHome();
        if (fromAccount) *fromAccount = !home.empty();
    }
    if (home.empty() || home[0] != '/') return {};
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    // Without the root case, a home of "/" would give "//.config/stormvane".
    return (home == "/" ? std::string() : home) + "/" + underHome + "/stormvane";
}

std::string picturesFolder() {
    const std::string config = userFolder("XDG_CONFIG_HOME", ".config");
    const char* h = std::getenv("HOME");
    const std::string home = h && h[0] == '/' ? h : "";
    if (config.empty()) return {};
    std::string text, why;
    // config ends in /stormvane, so its parent is the folder that holds user-dirs.dirs.
    const std::string file = fs::path(config).parent_path().string() + "/user-dirs.dirs";
    if (readRegularFile(file, 64 * 1024, text, why) != FileRead::Ok) return {};
    std::istringstream lines(text);
    std::string line, found;
    // Lines read XDG_PICTURES_DIR="$HOME/Pictures" or XDG_PICTURES_DIR="/absolute/path".
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The size test keeps the key's own opening quote from passing as the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        found = line.substr(key.size(), line.size() - key.size() - 1);
    }
    if (found.rfind("$HOME", 0) == 0) {
        if (home.empty()) return {};
        found = home + found.substr(5);
    }
    if (found.empty() || found[0] != '/') return {};
    std::error_code ec;
    // equivalent compares the folders themselves, so a link to home or another spelling of it is
    // caught too.
    if (!fs::is_directory(found, ec) || (!home.empty() && fs::equivalent(found, home, ec))) return {};
    return found;
}

}  // namespace sv
