// The preference store on disk: values survive a reopen, a corrupt file is kept
// aside and never overwritten, a bad entry costs only its own key, whatever sits
// at the file's or a temporary file's place is handled, a failed write keeps the
// values and says so, and writers killed at any moment (or two at once) leave
// one complete state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace fs = std::filesystem;
using sv::Log;
using sv::PrefsStore;

namespace {

class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "svprefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        file = (fs::path(dir) / "progress.json").string();
        log.setQuiet(true);
        log.setRecording(true);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    int errorLines() {
        int n = 0;
        for (const auto& l : log.recorded())
            if (l.rfind("ERROR: ", 0) == 0) ++n;
        return n;
    }
    std::string lastLine() { return log.recorded().empty() ? std::string() : log.recorded().back(); }

    static void writeRaw(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Temporary files of any writer ("<file>.tmp.<pid>.<n>").
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("progress.json.tmp.", 0) == 0) out.push_back(e.path().string());
        return out;
    }
    std::vector<std::string> setAsideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
        return out;
    }

    // One case of a table: no set-aside copies, no log lines, the settings file holding `bytes`.
    void startCase(const std::string& bytes) {
        for (const auto& f : setAsideFiles()) fs::remove(f);
        log.recorded().clear();
        writeRaw(file, bytes);
    }

    std::string dir, file;
    Log log;
};

TEST_F(PrefsFileTest, ValuesOfAllThreeTypesSurviveReopen) {
    const std::string utf8 = "Zo\xc3\xab \xe2\x9c\x93 \"quoted\"\nline\\two";
    const std::string withNul("a\0b", 3);
    {
        PrefsStore s(file, &log);
        EXPECT_FALSE(s.load());  // no file yet
        s.setInt("total_coin", 1234567);
        s.setInt("min", std::numeric_limits<int32_t>::min());
        s.setInt("max", std::numeric_limits<int32_t>::max());
        s.setFloat("volume", 0.1f);
        s.setFloat("negzero", -0.0f);
        s.setFloat("huge", 3.4e38f);
        s.setFloat("inf", std::numeric_limits<float>::infinity());
        s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.setString("sound_on", "off");
        s.setString("name", utf8);
        s.setString("nul", withNul);
        s.setString("empty", "");
        s.setInt("gone", 7);
        s.deleteKey("gone");
        s.setInt("retyped", 3);
        s.setString("retyped", "three");
        EXPECT_TRUE(s.lastWriteOk());
    }
    PrefsStore s(file, &log);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.getInt("total_coin"), 1234567);
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.getFloat("volume"), 0.1f);
    EXPECT_TRUE(std::signbit(s.getFloat("negzero", 1)));
    EXPECT_EQ(s.getFloat("huge"), 3.4e38f);
    EXPECT_EQ(s.getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s.getFloat("nan")));
    EXPECT_EQ(s.getString("sound_on"), "off");
    EXPECT_EQ(s.getString("name"), utf8);
    EXPECT_EQ(s.getString("nul"), withNul);
    EXPECT_TRUE(s.hasKey("empty"));
    EXPECT_EQ(s.getString("empty", "x"), "");
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.getString("retyped"), "three");
    EXPECT_EQ(errorLines(), 0);
    EXPECT_EQ(s.getInt("retyped", -1), -1);
    EXPECT_EQ(errorLines(), 1);  // read as another type: said once

    // The file is the documented JSON shape.
    auto doc = nlohmann::json::parse(readRaw(file));
    EXPECT_EQ(doc["total_coin"], nlohmann::json({{"int", 1234567}}));
    EXPECT_EQ(doc["sound_on"], nlohmann::json({{"text", "off"}}));
    EXPECT_EQ(doc["volume"]["real"].get<float>(), 0.1f);
    EXPECT_TRUE(tempFiles().empty());

    s.deleteAll();
    PrefsStore again(file, &log);
    EXPECT_TRUE(again.load());
    EXPECT_TRUE(again.all().empty());
}

TEST_F(PrefsFileTest, ReadingAsAnotherTypeYieldsTheDefault) {
    PrefsStore s(file, &log);
    s.setInt("i", 5);
    s.setFloat("f", 2.5f);
    s.setString("t", "7");
    PrefsStore r(file, &log);
    ASSERT_TRUE(r.load());
    EXPECT_EQ(r.getFloat("i", -1), -1);
    EXPECT_EQ(r.getString("i", "d"), "d");
    EXPECT_EQ(r.getInt("f", -1), -1);
    EXPECT_EQ(r.getString("f", "d"), "d");
    EXPECT_EQ(r.getInt("t", -1), -1);
    EXPECT_EQ(r.getFloat("t", -1), -1);
    EXPECT_EQ(r.getInt("missing", 42), 42);
    EXPECT_EQ(r.getString("sound_on", "empty"), "empty");
    EXPECT_TRUE(r.hasKey("i"));
    // One line per key read as another type, however often it is read, naming the key.
    EXPECT_EQ(errorLines(), 3);
    EXPECT_NE(lastLine().find("\"t\""), std::string::npos) << lastLine();
    EXPECT_TRUE(r.setAsideFile().empty());

    // Replacing a value by one of another type keeps the file as loaded aside first.
    r.setInt("t", 8);
    EXPECT_EQ(r.getInt("t"), 8);
    ASSERT_FALSE(r.setAsideFile().empty());
    PrefsStore old(r.setAsideFile(), &log);
    ASSERT_TRUE(old.load());
    EXPECT_EQ(old.getString("t"), "7");
    r.setFloat("i", 1.0f);  // once per load
    EXPECT_EQ(setAsideFiles().size(), 1u);
}

TEST_F(PrefsFileTest, CorruptFileIsSetAsideWithOneErrorAndDefaults) {
    const std::string valid = "{\n  \"total_coin\": {\"int\": 500},\n  \"name\": {\"text\": \"hero\"}\n}\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"not JSON", "total_coin=500"},
        {"binary garbage", std::string("\x7f"
                                       "ELF\0\x01\xff\xfe\x00\x80",
                                       10)},
        {"invalid UTF-8 in a text", "{\"name\": {\"text\": \"\xff\xfe\"}}"},
        {"trailing garbage", valid + "}"},
        {"array at top", "[{\"int\": 1}]"},
        {"text at top", "\"total_coin\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startCase(c.bytes);

        PrefsStore s(file, &log);
        EXPECT_FALSE(s.load());
        EXPECT_EQ(errorLines(), 1);
        EXPECT_EQ(log.recorded().size(), 1u);
        EXPECT_NE(lastLine().find(file), std::string::npos) << lastLine();
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(s.getInt("total_coin", 0), 0);

        // Kept byte for byte under the reported name; the original name is free.
        ASSERT_FALSE(s.setAsideFile().empty());
        EXPECT_EQ(s.setAsideFile().rfind(file + ".corrupt-", 0), 0u) << s.setAsideFile();
        EXPECT_EQ(readRaw(s.setAsideFile()), c.bytes);
        EXPECT_FALSE(fs::exists(file));

        // The next write makes a fresh, readable file.
        s.setInt("total_coin", 9);
        EXPECT_TRUE(s.lastWriteOk());
        PrefsStore r(file, &log);
        EXPECT_TRUE(r.load());
        EXPECT_EQ(r.getInt("total_coin"), 9);
        EXPECT_EQ(errorLines(), 1);
    }
}

TEST_F(PrefsFileTest, SecondCorruptionNeverOverwritesTheFirstSetAside) {
    // Names for this second and the next ones are already taken.
    const long long now = static_cast<long long>(std::time(nullptr));
    std::vector<std::string> taken;
    for (long long t = now; t <= now + 2; ++t) {
        taken.push_back(file + ".corrupt-" + std::to_string(t));
        writeRaw(taken.back(), "earlier " + std::to_string(t));
    }
    writeRaw(file, "first {");
    PrefsStore a(file, &log);
    EXPECT_FALSE(a.load());
    writeRaw(file, "second {");
    PrefsStore b(file, &log);
    EXPECT_FALSE(b.load());

    ASSERT_FALSE(a.setAsideFile().empty());
    ASSERT_FALSE(b.setAsideFile().empty());
    EXPECT_NE(a.setAsideFile(), b.setAsideFile());
    EXPECT_EQ(readRaw(a.setAsideFile()), "first {");
    EXPECT_EQ(readRaw(b.setAsideFile()), "second {");
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(readRaw(taken[i]), "earlier " + std::to_string(now + i));
    EXPECT_EQ(setAsideFiles().size(), taken.size() + 2);
    EXPECT_EQ(errorLines(), 2);
}

// A file that parses but holds bad entries keeps every good key: the bad keys
// read as their defaults, one line names them, the file as it was is kept aside
// once and the store on disk is clean again.
TEST_F(PrefsFileTest, BadEntriesCostOnlyTheirOwnKeys) {
    const std::string good =
        "\"total_coin\": {\"int\": 500}, \"name\": {\"text\": \"hero\"}, \"volume\": {\"real\": 0.5}";
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* what;
        std::string entries;  // beside the good ones
        std::vector<std::string> dropped;
    } cases[] = {
        {"bare number entry", "\"current_stage\": 5", {"current_stage"}},
        {"int given as text", "\"current_stage\": {\"int\": \"5\"}", {"current_stage"}},
        {"fractional int", "\"current_stage\": {\"int\": 1.5}", {"current_stage"}},
        {"int out of 32-bit range", "\"exp_total\": {\"int\": 4294967296}", {"exp_total"}},
        {"int far out of range", "\"exp_total\": {\"int\": -1e30}", {"exp_total"}},
        {"two types in one entry", "\"is_rated\": {\"int\": 1, \"text\": \"1\"}", {"is_rated"}},
        {"unknown type", "\"is_rated\": {\"blob\": 1}", {"is_rated"}},
        {"empty entry", "\"is_rated\": {}", {"is_rated"}},
        {"null entry", "\"is_rated\": null", {"is_rated"}},
        {"text given as number", "\"music_on\": {\"text\": 5}", {"music_on"}},
        {"real given as word", "\"stage_pos_selection\": {\"real\": \"far\"}", {"stage_pos_selection"}},
        {"deeply nested value", "\"is_liked\": {\"int\": " + deep + "}", {"is_liked"}},
        {"two bad keys", "\"a\": 1, \"b\": {\"int\": true}", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = "{" + good + ", " + c.entries + "}";
        startCase(bytes);

        PrefsStore s(file, &log);
        EXPECT_FALSE(s.load());
        EXPECT_EQ(s.getInt("total_coin"), 500);
        EXPECT_EQ(s.getString("name"), "hero");
        EXPECT_EQ(s.getFloat("volume"), 0.5f);
        EXPECT_EQ(s.all().size(), 3u);
        ASSERT_EQ(errorLines(), 1);
        for (const auto& k : c.dropped) EXPECT_NE(lastLine().find("\"" + k + "\""), std::string::npos) << lastLine();
        EXPECT_NE(lastLine().find(file), std::string::npos) << lastLine();
        ASSERT_EQ(setAsideFiles().size(), 1u);
        EXPECT_EQ(s.setAsideFile(), setAsideFiles()[0]);
        EXPECT_EQ(readRaw(s.setAsideFile()), bytes);

        // Already rewritten with the good keys: the next start reads it cleanly.
        PrefsStore r(file, &log);
        EXPECT_TRUE(r.load());
        EXPECT_EQ(r.all().size(), 3u);
        EXPECT_EQ(r.getInt("total_coin"), 500);
        EXPECT_EQ(errorLines(), 1);
        EXPECT_EQ(setAsideFiles().size(), 1u);
    }
}

// Whatever stands at the file's place or at a temporary file's place: the game
// starts at once, never writes through a link, and saves again.
TEST_F(PrefsFileTest, HostileThingsAtTheFilesPlaces) {
    const std::string victim = dir + "/victim.txt";
    const std::string saved = R"({"total_coin": {"int": 77}})";
    const struct {
        const char* what;
        std::function<void()> plant;
        int coinsAfterLoad;  // -1: starts from defaults, set aside
        bool setAside;
    } cases[] = {
        {"folder as the file", [&] { fs::create_directory(file); }, -1, true},
        {"named pipe as the file", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, -1, true},
        {"link to a device as the file", [&] { fs::create_symlink("/dev/zero", file); }, -1, true},
        {"link to a good file as the file",
         [&] {
             writeRaw(victim, saved);
             fs::create_symlink(victim, file);
         },
         77, false},
        {"link to a missing file as the file", [&] { fs::create_symlink(dir + "/nowhere", file); }, -1, false},
        {"folder at the old temporary name", [&] { fs::create_directory(file + ".tmp"); }, -1, false},
        {"links and folders at this process's next temporary names",
         [&] {
             for (int n = 0; n < 50; ++n) {
                 std::string t = file + ".tmp." + std::to_string(getpid()) + "." + std::to_string(n);
                 if (n % 2)
                     fs::create_symlink(victim, t);
                 else
                     fs::create_directory(t);
             }
         },
         -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        log.recorded().clear();
        writeRaw(victim, "do not touch");
        c.plant();

        PrefsStore s(file, &log);
        s.load();  // returns at once, even for the pipe
        EXPECT_EQ(s.getInt("total_coin", -1), c.coinsAfterLoad);
        EXPECT_EQ(!s.setAsideFile().empty(), c.setAside) << s.setAsideFile();
        EXPECT_EQ(errorLines(), c.setAside ? 1 : 0) << lastLine();
        s.setInt("NoOfPlay", 3);
        EXPECT_TRUE(s.lastWriteOk()) << lastLine();

        // The file is now a plain file of ours and nothing outside was written.
        struct stat st {};
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(readRaw(victim), c.coinsAfterLoad == 77 ? saved : "do not touch");
        PrefsStore r(file, &log);
        EXPECT_TRUE(r.load());
        EXPECT_EQ(r.getInt("NoOfPlay"), 3);
    }
}

// Two writers on one folder at once (no game lock in between): a reader only
// ever finds one writer's complete state, never an empty or half file.
TEST_F(PrefsFileTest, TwoWritersAtOnceNeverLeaveAHalfFile) {
    {
        PrefsStore s(file, &log);
        s.setString("pad", std::string(4000, 'p'));
    }
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = fork();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            alarm(20);
            PrefsStore s(file, nullptr);
            s.load();
            for (int i = 0; i < 300; ++i) s.setInt("writer_" + std::to_string(k), i);
            _exit(s.lastWriteOk() ? 0 : 3);
        }
    }
    int reads = 0;
    for (bool running = true; running; ++reads) {
        PrefsStore r(file, &log);
        ASSERT_TRUE(r.load()) << lastLine();
        ASSERT_EQ(r.getString("pad").size(), 4000u);
        int done = 0;
        for (pid_t k : kids) done += waitpid(k, nullptr, WNOHANG) == k ? 1 : 0;
        running = done < 2;
        if (done > 0) {  // reap the other one too and stop
            for (pid_t k : kids) waitpid(k, nullptr, 0);
            running = false;
        }
    }
    EXPECT_EQ(errorLines(), 0);
    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_GT(reads, 0);
}

TEST_F(PrefsFileTest, MissingFileGivesDefaultsWithoutError) {
    writeRaw(file + ".tmp", "half a wri");  // left by a crash: not the store's state
    PrefsStore s(file, &log);
    EXPECT_FALSE(s.load());
    EXPECT_TRUE(s.setAsideFile().empty());
    EXPECT_EQ(s.getInt("NoOfPlay", 0), 0);
    EXPECT_TRUE(log.recorded().empty());
    s.setInt("NoOfPlay", 1);
    PrefsStore r(file, &log);
    EXPECT_TRUE(r.load());
    EXPECT_EQ(r.getInt("NoOfPlay"), 1);
}

// A write that cannot reach the disk keeps the value in memory, says so once,
// and the next write after the cause is gone stores everything.
TEST_F(PrefsFileTest, FailedWriteIsReportedAndValuesStayInMemory) {
    struct Setup {
        const char* what;
        std::string file;
        std::function<void()> breakIt, fixIt;
    };
    std::vector<Setup> setups;
    const std::string blocker = dir + "/notafolder";
    setups.push_back({"parent is a regular file", blocker + "/progress.json", [&] { writeRaw(blocker, "x"); },
                      [&] {
                          fs::remove(blocker);
                          fs::create_directory(blocker);
                      }});
    if (geteuid() != 0) {  // root writes into read-only folders anyway
        const std::string ro = dir + "/readonly";
        setups.push_back({"read-only folder", ro + "/progress.json",
                          [ro] {
                              fs::create_directory(ro);
                              fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
                          },
                          [ro] { fs::permissions(ro, fs::perms::owner_all); }});
    }
    for (auto& st : setups) {
        SCOPED_TRACE(st.what);
        log.recorded().clear();
        st.breakIt();
        PrefsStore s(st.file, &log);
        int copies = 0;  // the browser copies the folder to its storage after each write that landed
        s.setAfterWrite([&] { ++copies; });
        EXPECT_FALSE(s.load());
        EXPECT_EQ(errorLines(), 0);
        EXPECT_NO_THROW(s.setInt("total_coin", 10));
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_EQ(errorLines(), 1);
        EXPECT_NE(lastLine().find(st.file), std::string::npos) << lastLine();
        EXPECT_EQ(s.getInt("total_coin"), 10);
        s.setString("name", "hero");
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_EQ(s.getString("name"), "hero");

        EXPECT_EQ(copies, 0);
        st.fixIt();
        s.setFloat("volume", 0.5f);
        // Still owed: the next attempt comes no sooner than a second after the last one.
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_TRUE(s.pending());
        EXPECT_TRUE(s.finish(2.0));
        EXPECT_TRUE(s.lastWriteOk());
        s.setFloat("volume", 0.5f);  // already stored: no write, nothing to copy
        EXPECT_EQ(copies, 1);
        PrefsStore r(st.file, &log);
        ASSERT_TRUE(r.load());
        EXPECT_EQ(r.getInt("total_coin"), 10);
        EXPECT_EQ(r.getString("name"), "hero");
        EXPECT_EQ(r.getFloat("volume"), 0.5f);
    }
}

TEST_F(PrefsFileTest, SeveralIntegersLandInOneWrite) {
    sv::PrefsStore s(file, &log);
    s.load();
    s.setInt("total_coin", 5);
    const uint64_t before = s.writeCount();
    const std::vector<std::pair<std::string, int32_t>> restore = {
        {"total_coin", 1500}, {"supersaiyanlevel", 0}, {"supersaiyanlevel_1", 3}, {"is_double_coin", 1}};
    s.setInts(restore);
    EXPECT_EQ(s.writeCount(), before + 1);
    s.setInts(restore);
    EXPECT_EQ(s.writeCount(), before + 1) << "nothing changed: nothing written";
    sv::PrefsStore again(file, &log);
    again.load();
    for (const auto& [k, v] : restore) EXPECT_EQ(again.getInt(k, -1), v) << k;
}

TEST(PrefsMemoryTest, EmptyFileNameKeepsValuesInMemoryOnly) {
    PrefsStore s("", nullptr);
    EXPECT_TRUE(s.load());
    s.setInt("a", 1);
    s.setString("b", "x");
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_EQ(s.getString("b"), "x");
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("a"));
}

// A writer is killed at random moments while it keeps storing a growing
// counter. Every time, the file must hold one complete state: the counter the
// writer last confirmed or the one it was writing, and all other keys intact.
TEST_F(PrefsFileTest, WriterKilledAtRandomMomentsLeavesOldOrNewState) {
    constexpr int kPads = 60;
    auto padValue = [](int i) {
        return "pad " + std::to_string(i) + std::string(100, static_cast<char>('a' + i % 26));
    };
    // Kills land 0-3 ms after the writer is ready, or over about three writes
    // where the disk is slower than that.
    int maxDelayUs = 3000;
    {
        PrefsStore s(file, &log);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kPads; ++i) s.setString("pad_" + std::to_string(i), padValue(i));
        const auto perWrite =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() /
            kPads;
        maxDelayUs = std::max<int>(maxDelayUs, static_cast<int>(std::min<long long>(3 * perWrite, 20000)));
        s.setFloat("volume", 0.75f);
        s.setInt("counter", 0);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, maxDelayUs);

    int32_t confirmed = 0;   // last counter the writer reported as written
    int trialsMidWrite = 0;  // killed after a confirmed write or with a write under way
    int totalWrites = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int trial = 0; trial < 200; ++trial) {
        for (const auto& t : tempFiles())
            fs::remove(t);  // so a temporary file after the kill means a write was under way
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            alarm(20);  // never outlive a broken parent
            PrefsStore s(file, nullptr);
            s.load();
            int32_t c = s.getInt("counter", -1000);
            int32_t ready = -1;
            if (write(fds[1], &ready, sizeof ready) != sizeof ready) _exit(1);
            for (;;) {
                ++c;
                s.setInt("counter", c);
                if (!s.lastWriteOk()) _exit(2);
                if (write(fds[1], &c, sizeof c) != sizeof c) _exit(1);
            }
        }
        close(fds[1]);
        int32_t msg = 0;
        ASSERT_EQ(read(fds[0], &msg, sizeof msg), static_cast<ssize_t>(sizeof msg));  // writer has loaded
        ASSERT_EQ(msg, -1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        int writes = 0;
        int32_t last = confirmed;
        while (read(fds[0], &msg, sizeof msg) == static_cast<ssize_t>(sizeof msg)) {
            ASSERT_EQ(msg, last + 1);
            last = msg;
            ++writes;
        }
        close(fds[0]);
        totalWrites += writes;
        if (writes > 0 || !tempFiles().empty()) ++trialsMidWrite;

        PrefsStore r(file, &log);
        ASSERT_TRUE(r.load()) << "trial " << trial << ": " << lastLine();
        ASSERT_TRUE(r.setAsideFile().empty());
        int32_t got = r.getInt("counter", -1);
        ASSERT_TRUE(got == last || got == last + 1)
            << "trial " << trial << ": counter " << got << ", writer confirmed " << last;
        ASSERT_EQ(r.all().size(), static_cast<size_t>(kPads + 2));
        ASSERT_EQ(r.getFloat("volume"), 0.75f);
        for (int i = 0; i < kPads; ++i) ASSERT_EQ(r.getString("pad_" + std::to_string(i)), padValue(i));
        confirmed = got;
    }
    EXPECT_EQ(errorLines(), 0);
    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_TRUE(tempFiles().empty());  // the killed writers' temporary files went with the next start
    // Many kills must land while the writer is writing, not before it starts.
    EXPECT_GT(trialsMidWrite, 20) << "total writes " << totalWrites << ", delays up to " << maxDelayUs << " us";
    RecordProperty("writes", totalWrites);
    RecordProperty("killedMidWrite", trialsMidWrite);
    RecordProperty(
        "ms",
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()));
}

}  // namespace

// A write that fails keeps the change owed: it is tried again no sooner than a
// second later (further apart while it keeps failing), on the helper so that a
// disk that hangs never holds the caller, and it lands once the disk is back.
TEST(PrefsRetry, AFailedWriteStaysOwedAndIsRetriedAtMostOnceASecond) {
    const std::string dir = ::testing::TempDir() + "/prefs-retry-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/prefs.json";
    std::atomic<int> fault{ENOSPC};
    std::atomic<bool> hang{false};
    std::vector<std::thread> helpers;
    sv::PrefsStore s(file, nullptr);
    s.setWriteBehind(true);
    s.setWriteFault([&] {
        while (hang) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return fault.load();
    });
    s.setBackground([&](std::function<void()> job) { helpers.emplace_back(std::move(job)); });
    auto onDisk = [&](const std::string& key) {
        sv::PrefsStore d(file, nullptr);
        d.load();
        return d.getInt(key, -1);
    };
    using clock = std::chrono::steady_clock;
    const auto failedAt = clock::now();
    s.setInt("coins", 7);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.pending());
    EXPECT_EQ(s.unsaved(), sv::PrefsStore::Unsaved::DiskFull);
    EXPECT_EQ(s.writeCount(), 1u);
    // Many flushes (frames) within the second start nothing.
    for (int i = 0; i < 30; ++i) {
        s.setInt("coins", 8 + i);
        EXPECT_FALSE(s.flush());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(s.writeCount(), 1u);
    // A disk that hangs: the attempt starts on the helper and the caller goes on.
    hang = true;
    fault = 0;
    while (s.writeCount() == 1u) {
        s.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(clock::now() - failedAt, std::chrono::milliseconds(990));
    const auto t0 = clock::now();
    EXPECT_FALSE(s.flush());
    EXPECT_LT(clock::now() - t0, std::chrono::milliseconds(50));
    EXPECT_TRUE(s.pending());
    hang = false;
    const auto end = clock::now() + std::chrono::seconds(5);
    while (s.pending() && clock::now() < end) {
        s.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s.pending());
    EXPECT_EQ(s.unsaved(), sv::PrefsStore::Unsaved::No);
    EXPECT_EQ(onDisk("coins"), 37);
    EXPECT_EQ(s.writeCount(), 2u);
    // Failing again: a quit waits for one last attempt, a second after the one before.
    fault = EROFS;
    s.setInt("coins", 50);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.unsaved(), sv::PrefsStore::Unsaved::ReadOnly);
    fault = 0;
    EXPECT_TRUE(s.finish(2.0));
    EXPECT_EQ(onDisk("coins"), 50);
    // A disk that never comes back: the quit gives up within its limit, and says so.
    fault = ENOSPC;
    s.setInt("coins", 60);
    EXPECT_FALSE(s.flush());
    const auto q = clock::now();
    EXPECT_FALSE(s.finish(0.3));
    EXPECT_LT(clock::now() - q, std::chrono::milliseconds(1500));
    EXPECT_EQ(onDisk("coins"), 50);
    for (auto& t : helpers) t.join();
    std::filesystem::remove_all(dir);
}

// A file people edit (the settings): plain values read beside the typed form, a
// bad entry costs its key, and a slip in the JSON keeps the file as it is and
// every line that reads, naming the line; the file goes aside only before the
// game first writes over it.
TEST_F(PrefsFileTest, AHandEditedFileTakesPlainValuesAndASlipCostsOnlyItsLine) {
    const struct {
        const char* what;
        std::string bytes;
        bool loads;        // load() reports a clean file
        int coins;         // "coins" as read (-1: missing)
        float delay;       // "delay" as read
        const char* url;   // "apiURL" as read
        const char* line;  // in the error line ("" when none)
    } cases[] = {
        {"plain", "{ \"apiURL\": \"http://127.0.0.1:8787/\", \"coins\": 5, \"delay\": 2 }", true, 5, 2.0f,
         "http://127.0.0.1:8787/", ""},
        {"typed", "{\"apiURL\": {\"text\": \"http://h/\"}, \"coins\": {\"int\": 7}, \"delay\": {\"real\": 0.5}}", true,
         7, 0.5f, "http://h/", ""},
        {"one bad entry", "{\"apiURL\": \"http://h/\", \"coins\": [1], \"delay\": 1.5}", false, -1, 1.5f, "http://h/",
         "\"coins\""},
        {"missing comma", "{\n  \"apiURL\": \"http://h/\",\n  \"coins\": 3\n  \"delay\": 4\n}\n", false, 3, 4.0f,
         "http://h/", "line 4"},
        {"stray quote", "{\n  \"apiURL\": \"http://h/\",\n  \"coins\": \"3,\n  \"delay\": 0.25\n}\n", false, -1, 0.25f,
         "http://h/", "line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startCase(c.bytes);
        PrefsStore s(file, &log);
        s.setHandEdited(true);
        EXPECT_EQ(s.load(), c.loads);
        EXPECT_EQ(s.getString("apiURL"), c.url);
        EXPECT_EQ(s.hasKey("coins") ? s.getInt("coins") : -1, c.coins);
        EXPECT_EQ(s.getFloat("delay", -1), c.delay);
        if (*c.line) {
            ASSERT_EQ(errorLines(), 1);
            EXPECT_NE(lastLine().find(c.line), std::string::npos) << lastLine();
        } else {
            EXPECT_EQ(errorLines(), 0) << lastLine();
        }
        if (std::string(c.what) == "missing comma" || std::string(c.what) == "stray quote") {
            // The file stays as the person left it until the game writes; then a copy keeps it.
            EXPECT_EQ(readRaw(file), c.bytes);
            EXPECT_TRUE(setAsideFiles().empty());
            s.setInt("window_width", 1024);
            ASSERT_EQ(setAsideFiles().size(), 1u);
            EXPECT_EQ(readRaw(setAsideFiles()[0]), c.bytes);
            PrefsStore again(file, &log);
            again.setHandEdited(true);
            EXPECT_TRUE(again.load());
            EXPECT_EQ(again.getInt("window_width"), 1024);
            EXPECT_EQ(again.getString("apiURL"), c.url);
        }
    }
}
