#include "platform/store/game_files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace sv {

namespace fs = std::filesystem;

GameFiles GameFiles::locateFrom(const std::string& programPath, const std::string& buildAssets,
                                const std::string& buildData, const std::string& buildSounds) {
    std::error_code ec;
    if (!programPath.empty()) {
        fs::path share = fs::path(programPath).parent_path().parent_path() / "share" / "stormvane";
        if (fs::is_directory(share / "assets", ec) && fs::is_directory(share / "data", ec) &&
            fs::is_directory(share / "sounds", ec))
            return {(share / "assets").string(), (share / "data").string(), (share / "sounds").string(), true};
    }
    return {buildAssets, buildData, buildSounds, false};
}

GameFiles GameFiles::locate(const std::string& buildAssets, const std::string& buildData,
                            const std::string& buildSounds) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return locateFrom(ec ? std::string() : self.string(), buildAssets, buildData, buildSounds);
}

namespace {
// The account's home folder from the password database ("" when it has none).
std::string accountHome() {
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return {};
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
        home = accountHome();
        if (fromAccount) *fromAccount = !home.empty();
    }
    if (home.empty() || home[0] != '/') return {};
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    return (home == "/" ? std::string() : home) + "/" + underHome + "/stormvane";
}

}  // namespace sv
