#pragma once
// Pictures for the drawing and picture-cache tests: a folder of its own for
// each test, and small SVG pictures written into it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace pictures {

// A fresh path under the system's temporary folder, named by `prefix`, the clock and
// the running test, so that tests run side by side never share it. Not yet created.
inline std::filesystem::path testFolder(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Writes `folder`/`name`.svg: a `w` by `h` picture holding the SVG elements `body`.
inline void writeSvg(const std::filesystem::path& folder, const std::string& name, int w, int h,
                     const std::string& body) {
    std::ofstream(folder / (name + ".svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
        << " " << h << "\">" << body << "</svg>";
}

// One SVG rectangle at (x, y), `w` by `h`, filled with `fill`.
inline std::string rect(int x, int y, int w, int h, const std::string& fill) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/>";
}

}  // namespace pictures
