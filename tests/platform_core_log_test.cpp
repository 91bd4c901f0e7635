// The log file is appended to from start to start; one grown long is set
// aside when it is opened, so the data folder holds at most two of them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {
// The file's lines without their time stamps; a line without one comes back as "no stamp: LINE".
std::string unstamped(const std::string& file) {
    static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)$)");
    std::ifstream in(file);
    std::string line, out;
    std::smatch m;
    while (std::getline(in, line)) out += (std::regex_match(line, m, stamp) ? m[1].str() : "no stamp: " + line) + "\n";
    return out;
}
}  // namespace

// Each line of the file says when it was written.
TEST(LogFileTest, AppendsAndSetsALongFileAside) {
    const fs::path dir = fs::temp_directory_path() /
                         ("sv-log-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    const std::string file = (dir / "stormvane.log").string();
    auto openAndWrite = [&](const char* line) {
        sv::Log log;
        log.setQuiet(true);
        log.openFile(file);
        log.info(line);
    };
    openAndWrite("first");
    openAndWrite("second");
    EXPECT_EQ(unstamped(file), "first\nsecond\n") << "a short log is appended to, each line stamped";
    EXPECT_FALSE(fs::exists(file + ".old"));

    for (const char* fill : {"x", "y"}) {
        std::ofstream(file, std::ios::app) << std::string(300 * 1024, *fill) << "\n";
        openAndWrite("after");
        EXPECT_EQ(unstamped(file), "after\n") << "a long log is set aside (" << fill << ")";
        std::ifstream old(file + ".old");
        std::string text((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string(1000, *fill)), std::string::npos) << "the one set aside is the last one";
        EXPECT_EQ(text.find(*fill == 'x' ? 'y' : 'x'), std::string::npos) << "only one is kept aside";
    }
    fs::remove_all(dir);
}
