#include "platform/store/game_files.h"

#include <filesystem>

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

}  // namespace sv
