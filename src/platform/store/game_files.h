#pragma once
// Where the game's own files are: installed (the program in PREFIX/bin, its
// pictures, tables and sounds in PREFIX/share/stormvane) or in the build
// tree it was built in. The installed layout wins when it is complete, so an
// installed game never reads a source checkout that happens to exist.
#include <string>

namespace sv {

struct GameFiles {
    std::string assets;  // the SVG art
    std::string data;    // tuning, links and bindings tables
    std::string sounds;  // the synthesised sounds and music
    bool installed = false;

    // Looks beside the running program first, then falls back to the build tree's folders.
    static GameFiles locate(const std::string& buildAssets, const std::string& buildData,
                            const std::string& buildSounds);
    // The same from a given program path (tests).
    static GameFiles locateFrom(const std::string& programPath, const std::string& buildAssets,
                                const std::string& buildData, const std::string& buildSounds);
};

// A folder of the player's own, named after the game: $XDG_VAR/stormvane when
// that variable holds an absolute path, else HOME/underHome/stormvane, with the
// home folder taken from HOME or, when HOME is not set, from the account
// database (`fromAccount` then says so). "" when no absolute folder is known:
// the caller must never fall back to a folder relative to where it was started.
std::string userFolder(const char* xdgVariable, const char* underHome, bool* fromAccount = nullptr);

}  // namespace sv
