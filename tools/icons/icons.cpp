// svicons: draws the game's SVG icon as the PNG sizes a desktop's icon theme
// wants, hicolor/NxN/apps/NAME.png under the given folder.
//
//   svicons ICON.svg OUT-FOLDER NAME SIZE...
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/sdl/window_identity.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: svicons ICON.svg OUT-FOLDER NAME SIZE...\n";
        return 2;
    }
    const std::string svg = argv[1], out = argv[2], name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 4096) {
            std::cerr << "svicons: not a size: " << argv[i] << "\n";
            return 2;
        }
        const std::string px = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(out) / (px + "x" + px) / "apps";
        std::filesystem::create_directories(dir);
        const std::string error = sv::writeSvgAsPng(svg, size, (dir / (name + ".png")).string());
        if (!error.empty()) {
            std::cerr << "svicons: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
