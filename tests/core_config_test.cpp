// The progress store: key names and defaults on a fresh install, values of the
// wrong type falling back to the defaults, the stage storing rules, and the
// link settings read from the data file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "match_fixture.h"
#include "platform/store/prefs.h"

using ConfigTest = MatchFixture;

TEST_F(ConfigTest, FreshInstallReadsTheKeyTableDefaults) {
    make();
    EXPECT_EQ(Config::getCurrentStage(), 0);
    EXPECT_EQ(Config::getMaxStage(), 0);
    EXPECT_EQ(Config::getCharacterIndex(), 0);
    EXPECT_EQ(Config::getTotalCoin(), 0);
    EXPECT_EQ(Config::getExp(), 0);
    EXPECT_EQ(Config::numOfPlay(), 0);
    EXPECT_FALSE(Config::isPlayedTutorial());
    // A missing level key reads as 1, unlike the other counters, which start at 0. All six
    // fighters are asked because fighter 0 has a key name of its own.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Config::getSuperSaiyanLevelByIndex(k), 1) << k;
    EXPECT_TRUE(Config::isCharacterUnlocked(0));
    EXPECT_FALSE(Config::isCharacterUnlocked(1));
    // An unset sound switch reads as the word "empty", and isSettingOn counts that word as on, so
    // sound plays until the player turns it off.
    EXPECT_EQ(Config::getSoundSetting("sound_on"), "empty");
    EXPECT_TRUE(Config::isSettingOn(Config::getSoundSetting("sound_on")));
    // isDoubleCoin is a static copy of the stored flag, and setupDoubleCoin refreshes it. With no
    // key stored it must come out false.
    Config::setupDoubleCoin();
    EXPECT_FALSE(Config::isDoubleCoin);
    // Reading wrote nothing.
    EXPECT_TRUE(engine->prefs().all().empty());
    // An assertion rather than an expectation, since the next lines index the three lanes.
    ASSERT_EQ(Config::heroLinesY.size(), 3u);
    EXPECT_FLOAT_EQ(Config::heroLinesY[0], -2.9f);
    EXPECT_FLOAT_EQ(Config::heroLinesY[1], 0.0f);
    EXPECT_FLOAT_EQ(Config::heroLinesY[2], 2.9f);
}

TEST_F(ConfigTest, ValuesOfTheWrongTypeReadAsDefaults) {
    make();
    sv::PrefsStore& p = engine->prefs();
    // No conversion takes place between types: the text "7" does not become stage 7, and the float
    // 4.0 does not become level 4. Each getter gives the value it would give for a missing key.
    p.setString("current_stage", "7");
    p.setFloat("supersaiyanlevel", 4.0f);
    p.setString("total_coin", "lots");
    p.setInt("sound_on", 1);
    EXPECT_EQ(Config::getCurrentStage(), 0);
    EXPECT_EQ(Config::getSuperSaiyanLevelByIndex(0), 1);
    EXPECT_EQ(Config::getTotalCoin(), 0);
    EXPECT_EQ(Config::getSoundSetting("sound_on"), "empty");
    // A write replaces the bad value with a proper integer.
    Config::addCoin(5);
    // The text "lots" counted as 0, so 0 + 5 = 5 is stored. The fallback of -1 would show up here
    // if the key still held text.
    EXPECT_EQ(p.getInt("total_coin", -1), 5);
}

TEST_F(ConfigTest, FighterKeys) {
    make();
    sv::PrefsStore& p = engine->prefs();
    // Fighter 0 uses the bare key without a suffix, and fighter k from 1 up uses the key with "_k"
    // added. The check for "supersaiyanlevel_0" guards against a second, competing entry.
    Config::setMaxSuperSaiyanLevel(4, 0);
    Config::setMaxSuperSaiyanLevel(6, 3);
    EXPECT_EQ(p.getInt("supersaiyanlevel", -1), 4);
    EXPECT_FALSE(p.hasKey("supersaiyanlevel_0"));
    EXPECT_EQ(p.getInt("supersaiyanlevel_3", -1), 6);
    EXPECT_EQ(Config::maxSuperSaiyanLevel, 6);  // whichever fighter was given
    EXPECT_EQ(Config::getMaxSuperSaiyanLevelByIndex(0), 4);

    // Fighter 0 counts as unlocked without any key, so unlocking it must write nothing.
    Config::unlockCharacter(0);
    EXPECT_TRUE(p.all().count("unlocked_index_0") == 0);
    // An index beyond the six fighters is still stored and read back; unlocking does not limit it.
    Config::unlockCharacter(12);
    EXPECT_EQ(p.getInt("unlocked_index_12", 0), 1);
    EXPECT_TRUE(Config::isCharacterUnlocked(12));

    // The tutorial always plays fighter 0 and its level.
    Config::setCharacterIndex(3);
    EXPECT_EQ(Config::getCharacterIndex(), 3);
    Config::setupSuperSaiyanLevel();
    EXPECT_EQ(Config::maxSuperSaiyanLevel, 6);
    // The tutorial flag overrides the stored choice of fighter 3, so the level loaded below is
    // fighter 0's 4 and not fighter 3's 6.
    Config::isTutorial = true;
    EXPECT_EQ(Config::getCharacterIndex(), 0);
    Config::setupSuperSaiyanLevel();
    EXPECT_EQ(Config::maxSuperSaiyanLevel, 4);
}

TEST_F(ConfigTest, StageStoringRules) {
    struct Case {
        int current, max;  // stored before
        int set;           // -1: setCurrentStageBack
        int wantCurrent, wantMax;
    };
    // Storing a stage raises the maximum when it is higher and never lowers it: with 3 and 3
    // stored, setting 9 gives 9 and 9, while 2 over a maximum of 7 gives 2 and 7. Stage 44 is the
    // last one accepted; 45 is ignored, not cut down to 44. Going back leaves the maximum alone.
    const Case cases[] = {
        {3, 10, 45, 3, 10},                                           // above 44: nothing changes
        {44, 44, 45, 44, 44}, {10, 20, 44, 44, 44}, {0, 7, 2, 2, 7},  // a lower stage keeps the maximum
        {3, 3, 9, 9, 9},      {1, 5, -1, 0, 5},                       // back from 1 gives 0
        {5, 5, -1, 3, 5},                                             // back from 5 gives 3
    };
    for (const Case& c : cases) {
        make();
        // The starting values go straight into the store, so the rules under test play no part in
        // setting up a case.
        engine->prefs().setInt("current_stage", c.current);
        engine->prefs().setInt("current_stage_max", c.max);
        if (c.set < 0)
            Config::setCurrentStageBack();
        else
            Config::setCurrentStage(c.set);
        EXPECT_EQ(Config::getCurrentStage(), c.wantCurrent) << c.current << " set " << c.set;
        EXPECT_EQ(Config::getMaxStage(), c.wantMax) << c.current << " set " << c.set;
    }
}

TEST_F(ConfigTest, CountersFlagsAndSettings) {
    make();
    sv::PrefsStore& p = engine->prefs();
    Config::addCoin(30);
    Config::addCoin(-5);
    Config::setExp(100);
    Config::addExp(25);
    Config::numOfPlay(Config::numOfPlay() + 1);
    Config::setPlayedTutorial();
    Config::setDoubleCoin(true);
    EXPECT_EQ(p.getInt("total_coin"), 25);
    EXPECT_EQ(p.getInt("exp_total"), 125);
    EXPECT_EQ(p.getInt("NoOfPlay"), 1);
    EXPECT_TRUE(Config::isPlayedTutorial());
    EXPECT_EQ(p.getInt("is_double_coin"), 1);
    // Cleared by hand so that the true expected below can only come from the stored 5.
    Config::isDoubleCoin = false;
    p.setInt("is_double_coin", 5);  // any non-zero value means on
    Config::setupDoubleCoin();
    EXPECT_TRUE(Config::isDoubleCoin);

    for (const char* v : {"on", "empty"}) EXPECT_TRUE(Config::isSettingOn(v)) << v;
    // The match is exact: capitals or a trailing space make the value count as off.
    for (const char* v : {"off", "ON", "", "on "}) EXPECT_FALSE(Config::isSettingOn(v)) << v;
}

TEST_F(ConfigTest, StatusPlatformAndSpeed) {
    make();
    Config::setStartGame();
    EXPECT_TRUE(Config::isPlayingGame());
    Config::setPauseGame();
    EXPECT_TRUE(Config::isPauseGame());
    Config::setEndGame();
    EXPECT_TRUE(Config::isEndGame());
    Config::setTitleGame();
    EXPECT_TRUE(Config::isTitleGame());
    EXPECT_FALSE(Config::isIOS());
    Config::pauseTimeScale();
    EXPECT_EQ(engine->timeScale(), 0);
    Config::resetTimeScale();
    EXPECT_EQ(engine->timeScale(), 1);

    // The platform is an engine option, so checking another one takes a new engine.
    sv::EngineOptions ios;
    ios.platform = sv::Platform::IPhone;
    make(ios);
    EXPECT_TRUE(Config::isIOS());
    EXPECT_FALSE(Config::isAndroid());
}

TEST_F(ConfigTest, LinkSettingsComeFromTheDataFile) {
    make();
    // Read at the first bind from data/links.json.
    EXPECT_NE(Config::rateWebURL.find("https://"), std::string::npos);
    EXPECT_FALSE(Config::rateAndroidURL.empty());
    EXPECT_FALSE(Config::googlePlusShareURL.empty());

    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder; the removal clears what an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("sv_links_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The links are static and outlive this test. The saved value proves that no refused file
    // changed them, and is put back at the end.
    std::string before = Config::facebookPageURL;
    { std::ofstream(dir / "bad.json") << "{ not json"; }
    EXPECT_FALSE(Config::loadLinks((dir / "bad.json").string()));
    EXPECT_FALSE(Config::loadLinks((dir / "missing.json").string()));
    // A folder or a pipe in the file's place and deep nesting are refused, not thrown or waited on.
    fs::create_directories(dir / "folder.json");
    EXPECT_FALSE(Config::loadLinks((dir / "folder.json").string()));
    // Opening a pipe without a writer for plain reading would block forever, so a loader that did
    // so would hang here.
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    EXPECT_FALSE(Config::loadLinks((dir / "pipe.json").string()));
    {
        // The brackets balance, so only the depth of 100000 can be the reason for refusal; a
        // parser recursing once per level could run out of stack.
        std::ofstream(dir / "deep.json") << "{\"facebookPageURL\": " << std::string(100000, '[')
                                         << std::string(100000, ']') << "}";
    }
    EXPECT_FALSE(Config::loadLinks((dir / "deep.json").string()));
    EXPECT_EQ(Config::facebookPageURL, before);
    { std::ofstream(dir / "one.json") << R"({"facebookPageURL": "https://example.org/page"})"; }
    EXPECT_TRUE(Config::loadLinks((dir / "one.json").string()));
    EXPECT_EQ(Config::facebookPageURL, "https://example.org/page");
    Config::facebookPageURL = before;
    fs::remove_all(dir);
}

TEST_F(ConfigTest, StoredValuesOutsideTheirRangeReadAsTheNearestBound) {
    sv::EngineOptions o;
    // Makes the engine keep its log lines, which are counted below.
    o.recordEvents = true;
    make(o);
    sv::PrefsStore& p = engine->prefs();
    struct Case {
        const char* key;
        int stored, read;
        std::function<int()> get;
    };
    // Stages are held to 0 to 44, fighters to 0 to 5 and levels to 0 to 22. Two bad values of the
    // same key follow each other, so a changed value must be logged again even though its key was
    // reported before.
    const Case cases[] = {
        {"current_stage", -5, 0, Config::getCurrentStage},
        {"current_stage", 1000000, 44, Config::getCurrentStage},
        {"current_stage_max", 99, 44, Config::getMaxStage},
        {"character_index", 6, 5, Config::getCharacterIndex},
        {"character_index", -1, 0, Config::getCharacterIndex},
        {"supersaiyanlevel_2", 23, 22, [] { return Config::getSuperSaiyanLevelByIndex(2); }},
        {"supersaiyanlevel", -3, 0, [] { return Config::getSuperSaiyanLevelByIndex(0); }},
        {"supersaiyanlevel", 0, 0, [] { return Config::getSuperSaiyanLevelByIndex(0); }},  // 0 is a level
    };
    for (const Case& c : cases) {
        p.setInt(c.key, c.stored);
        // Emptied before the two reads, so the count covers this case alone.
        engine->log().recorded().clear();
        EXPECT_EQ(c.get(), c.read) << c.key << " " << c.stored;
        EXPECT_EQ(c.get(), c.read) << c.key << " " << c.stored;
        // One line for a value out of range, however often it is read; the file keeps the value.
        const size_t lines = c.stored == c.read ? 0u : 1u;
        EXPECT_EQ(engine->log().recorded().size(), lines) << c.key << " " << c.stored;
        // The bound applies to the reading only and is not written back.
        EXPECT_EQ(p.getInt(c.key), c.stored);
    }
}

TEST_F(ConfigTest, CoinAndExperienceTotalsHoldAtTheLimits) {
    make();
    sv::PrefsStore& p = engine->prefs();
    const int32_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
    p.setInt("total_coin", top - 10);
    // The plain sum, 2147483637 + 1000, does not fit in 32 bits, so the total stops at 2147483647.
    Config::addCoin(1000);
    EXPECT_EQ(p.getInt("total_coin"), top);
    Config::addCoin(top);
    EXPECT_EQ(p.getInt("total_coin"), top);
    // The excess is not remembered: spending 100 counts down from the limit itself.
    Config::addCoin(-100);
    EXPECT_EQ(p.getInt("total_coin"), top - 100);
    p.setInt("exp_total", top);
    Config::addExp(1);
    EXPECT_EQ(p.getInt("exp_total"), top);
    // The lower limit is that of the integer type, not zero: one above it, minus 5, stops at the
    // limit instead of wrapping round to a large positive number.
    p.setInt("exp_total", bottom + 1);
    Config::addExp(-5);
    EXPECT_EQ(p.getInt("exp_total"), bottom);
}
