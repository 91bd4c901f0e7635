// The automation runner seen from the command line: exit codes, error lines
// that name the script line, and a dump that parses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {
// Runs the game binary as a child process, once per script, and keeps what the checks need: the
// exit code and everything written to standard output. A code of -1 means the process could not be
// started or did not exit normally, so it matches none of the expected codes.
struct ScriptResult {
    int code;
    std::string out;
};

// The process id and test name make the path, so test processes running side by side do not share
// files. Calls within one test do share it: each overwrites the script and passes the same data
// directory.
ScriptResult runScript(const std::string& text) {
    std::string dir = ::testing::TempDir() + "/script-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string script = dir + ".txt";
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // child opens it.
    std::ofstream(script) << text;
    std::string cmd = std::string(SV_GAME_BINARY) + " --headless --seed 3 --data-dir " + dir +
                      " --scene Contract --script " + script + " 2>/dev/null";
    ScriptResult r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = ::pclose(p);
    // pclose returns a wait status, not the exit code, so it has to be unpacked first.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(ScriptRunner, ExitCodesNameTheFaultyLine) {
    struct Case {
        const char* script;
        int code;
        const char* says;
    };
    // Exit 2 is a script line that cannot be carried out, 1 a failed expectation, and 0 a script
    // that ran to its end.
    const Case cases[] = {
        {"frames 2\nfly away\n", 2, "script line 2: unknown command"},
        {"click NoSuchButton\n", 2, "nothing in the scene is named or bound to NoSuchButton"},
        {"tune NoSuchClass.speed 3\n", 2, "no class NoSuchClass"},
        {"pref coins int many\n", 2, "int needs a whole number"},
        {"scene Atlantis\n", 2, "no scene Atlantis"},
        {"expect /frame == -1\nexpect /scene == \"Contract\"\n", 1, "FAIL line 1"},
        {"# a comment\n\nframes 3\necho done\n", 0, "done"},
    };
    for (const Case& c : cases) {
        ScriptResult r = runScript(c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.script << r.out;
    }
}

TEST(ScriptRunner, PrefsBeforeTheFirstSceneAndADumpThatParses) {
    ScriptResult r = runScript("pref total_coin int 42\npref name text Zor O\nframes 3\ndump\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // Parsing starts at the first brace, so plain lines printed before the dump do no harm.
    auto d = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(d["scene"], "Contract");
    EXPECT_EQ(d["frame"], 4) << "the start scene's first frame, then three";
    EXPECT_EQ(d["prefs"]["total_coin"], 42);
    EXPECT_EQ(d["prefs"]["name"], "Zor O");
    EXPECT_TRUE(d["instances"].contains("ContractSpawner"));
    for (const char* key : {"time", "speed", "loading", "config", "objects", "ui", "events"})
        EXPECT_TRUE(d.contains(key)) << key;
}

// Numbers in scripts are read whole, finite and in range; anything else stops
// the script with exit 2 naming the line, instead of running something else.
TEST(ScriptRunner, NumbersAreReadStrictly) {
    // The limits are those of the stored types: 4294967296 is 2^32 and does not fit 32 bits,
    // -2147483648 is the lowest 32-bit int and passes, and 1e39 is beyond the largest float, about
    // 3.4e38.
    const struct {
        const char* line;
        int code;
    } cases[] = {
        {"frames 1e30", 2},
        {"frames 0x10", 2},
        {"frames -1", 2},
        {"frames 1.5", 2},
        {"frames 12abc", 2},
        {"frames", 2},
        {"frames 16", 0},
        {"seconds nan", 2},
        {"seconds inf", 2},
        {"seconds -1", 2},
        {"seconds 1e30", 2},
        {"seconds 0.5", 0},
        {"pref c int 12abc", 2},
        {"pref c int 0x10", 2},
        {"pref c int 4294967296", 2},
        {"pref c int -2147483648", 0},
        {"pref c real nan", 2},
        {"pref c real 1e39", 2},
        {"pref c real 0.25", 0},
        {"touch nan 0.5", 2},
        {"touch 0.5 1e30", 2},
        {"touch 0.5 0.5", 0},
        {"mouse 0.5 x down", 2},
        {"tune ContractSpawner.period 12abc", 2},
        {"tune ContractSpawner.period nan", 2},
        {"expect-count Probe == 1e", 2},
    };
    for (const auto& c : cases) {
        ScriptResult r = runScript(std::string("echo first\n") + c.line + "\n");
        EXPECT_EQ(r.code, c.code) << c.line << "\n" << r.out;
        if (c.code == 2) {
            EXPECT_NE(r.out.find("script line 2:"), std::string::npos) << c.line << "\n" << r.out;
        }
    }
}
