#pragma once
// Where the game's own files are (its pictures, tables and sounds). An
// installed program finds them at the install folder chosen when it was
// configured, given relative to the program (`../share/stormvane` for
// PREFIX/bin and PREFIX/share, `../share/games/stormvane` for Debian's games
// layout), so a moved install still works. A program in its build folder finds
// them through the file `stormvane-files.txt` the build writes beside it; that
// file is never installed, so an installed program never reads a checkout.
#include <string>

namespace sv {

struct GameFiles {
    std::string assets;  // the SVG art
    std::string data;    // tuning, links and bindings tables
    std::string sounds;  // the synthesised sounds and music
    bool installed = false;
    bool found = false;
    std::string looked;  // where they were looked for, for the message when not found

    // The name of the build folder's pointer file beside the program.
    static constexpr const char* kBuildTreeFile = "stormvane-files.txt";

    // Looks from the running program.
    static GameFiles locate();
    // The same from a given program path and install folder relative to it (tests).
    static GameFiles locateFrom(const std::string& programPath, const std::string& installedRelative);
    // The install folder relative to the program, as configured.
    static std::string installedRelative();
};

// A folder of the player's own, named after the game: $XDG_VAR/stormvane when
// that variable holds an absolute path, else HOME/underHome/stormvane, with the
// home folder taken from HOME or, when HOME is not set, from the account
// database (`fromAccount` then says so). "" when no absolute folder is known:
// the caller must never fall back to a folder relative to where it was started.
std::string userFolder(const char* xdgVariable, const char* underHome, bool* fromAccount = nullptr);

// The player's pictures folder as the desktop names it (XDG_PICTURES_DIR in
// user-dirs.dirs in the configuration folder, what `xdg-user-dir PICTURES`
// reads); "" when none is named, it is the home folder itself, or it is not there.
std::string picturesFolder();

}  // namespace sv
