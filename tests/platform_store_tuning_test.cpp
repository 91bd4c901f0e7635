// Scene values from the tuning files and `tune` overrides.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/engine.h"
#include "platform/store/tuning.h"

using namespace sv;

namespace {
// Checks how scene values given in JSON files or as overrides reach the fields of newly loaded
// behaviours. Two small behaviours, one derived from the other, publish their fields by name with
// limits on value and length. The fixture gives the test a data folder of its own, boots an engine
// on it and loads a scene holding one object of either class. Files are planted before boot() and
// overrides are added before load(); the outcome is then read from the fields and from the
// recorded log.
class TunedBase : public BehaviourOf<TunedBase> {
public:
    // The starting values double as the expected result when a value is refused: the tests look
    // for life 10, count 4, speed 1 and three lanes, so a change here must be made in those checks
    // too.
    float speed = 1;
    int life = 10;
    std::string label = "base";
    Vec3 offset;
    std::vector<int> rows;
    std::vector<float> lanes{1, 2, 3};
    int count = 4;
    bool on = false;
    static const ClassInfo& describe() {
        // A limit belongs to the field named just before it: 0..50 to speed, exactly three
        // elements to lanes, 0..64 to count. life and rows state none, and the log lines expected
        // below show what then applies: -1e+09..1e+09 for the integer and 0..256 elements for the
        // list.
        static const ClassInfo info = ClassInfo("TunedBase", &Behaviour::describe())
                                          .field("speed", &TunedBase::speed)
                                          .range(0, 50)
                                          .field("life", &TunedBase::life)
                                          .field("label", &TunedBase::label)
                                          .field("offset", &TunedBase::offset)
                                          .field("rows", &TunedBase::rows)
                                          .field("lanes", &TunedBase::lanes)
                                          .count(3, 3)
                                          .field("count", &TunedBase::count)
                                          .range(0, 64)
                                          .field("on", &TunedBase::on);
        return info;
    }
};
SV_BEHAVIOUR(TunedBase)
class TunedDerived : public BehaviourOf<TunedDerived, TunedBase> {
public:
    static const ClassInfo& describe() {
        // Adds no field of its own. The link to the parent's description is what lets
        // "TunedDerived.speed" name a field declared in TunedBase.
        static const ClassInfo info = ClassInfo("TunedDerived", &TunedBase::describe());
        return info;
    }
};
SV_BEHAVIOUR(TunedDerived)

struct TuningFixture : ::testing::Test {
    // One folder per test: ctest runs the tests of this fixture in parallel.
    std::string dir = ::testing::TempDir() + "/tuning-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                      std::to_string(::getpid());
    // Runs before the test and again for each case of the hostile-file loop, so it has to leave an
    // empty tuning folder whatever was planted before, pipes and folders included. Removing a
    // folder that does not exist yet is no error.
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/tuning");
    }
    // The name is relative to the test's folder. The stream is a temporary, so the file is flushed
    // and closed by the end of the statement and is complete before an engine reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    // Returns an engine that knows the scene but has not loaded it, which leaves room to add
    // overrides first.
    std::unique_ptr<Engine> boot() {
        EngineOptions o;
        o.quietLog = true;
        // Without recorded lines logText() and errorLines() would have nothing to look at.
        o.recordEvents = true;
        o.dataFiles = dir;
        auto e = std::make_unique<Engine>(o);
        // The scene's name matters: the "scenes" block of a tuning file picks its values by it.
        e->registerScene({"Main", 0, [](Engine& en) {
                              en.create("Base").add<TunedBase>();
                              en.create("Derived").add<TunedDerived>();
                          }});
        return e;
    }
    // The two calls together finish the load without running a frame, so a test can look up the
    // objects right after.
    void load(Engine& e) {
        e.loadScene("Main");
        e.applyPendingLoad();
    }
    // Joins the lines into one text, so that a single find() searches the whole log and a failed
    // check can print it.
    static std::string logText(Engine& e) {
        std::string log;
        for (auto& l : e.log().recorded()) log += l + "\n";
        return log;
    }
    // Error lines about the scene values (other data files of the folder are not this test's).
    static int errorLines(Engine& e) {
        int n = 0;
        // rfind with position 0 can match only at the very start, so this is a prefix test: a line
        // that mentions the words further along is not counted.
        for (auto& l : e.log().recorded()) n += l.rfind("ERROR: Tuning", 0) == 0 ? 1 : 0;
        return n;
    }
};
}  // namespace

// Speed shows class against subclass: the file gives 2 for the base and 3 for the derived class,
// and either object must end with its own. Label shows file against override: "tuned" replaces
// "file", and it reaches the derived object although it was given under the base class's name.
TEST_F(TuningFixture, DerivedValuesWinOverBaseValuesAndOverridesWinOverFiles) {
    // "TunedBase" sorts after "TunedDerived" in the file, yet the subclass's own value must win.
    write("tuning/a.json", R"({"TunedDerived.speed": 3, "TunedBase.speed": 2, "TunedBase.label": "file",
                              "TunedBase.offset": [1, 2], "TunedBase.rows": [4, 5],
                              "scenes": {"Main": {"TunedBase.life": 20}, "Other": {"TunedBase.life": 99}}})");
    auto e = boot();
    std::string err;
    ASSERT_TRUE(e->tuning().addOverride("TunedBase.label", "tuned", err)) << err;
    load(*e);
    auto* base = e->find("Base")->get<TunedBase>();
    auto* derived = e->find("Derived")->get<TunedDerived>();
    EXPECT_FLOAT_EQ(base->speed, 2);
    EXPECT_FLOAT_EQ(derived->speed, 3);
    // Only the block of the loaded scene counts: 20 comes from "Main", and the 99 under "Other"
    // must not show up.
    EXPECT_EQ(base->life, 20);
    EXPECT_EQ(derived->label, "tuned");
    // Two numbers are enough for a vector; z stays 0.
    EXPECT_EQ(base->offset, (Vec3{1, 2, 0}));
    EXPECT_EQ(base->rows, (std::vector<int>{4, 5}));
}

// One file cannot be parsed at all. The other is valid JSON with three entries that fail
// separately: an unknown class, an unknown field and a text where a number belongs.
TEST_F(TuningFixture, BadFilesAndUnknownNamesAreReportedAndChangeNothing) {
    write("tuning/bad.json", "{ not json");
    write("tuning/names.json", R"({"NoSuchClass.speed": 1, "TunedBase.nope": 2, "TunedBase.life": "ten"})");
    auto e = boot();
    load(*e);
    EXPECT_EQ(e->find("Base")->get<TunedBase>()->life, 10);
    std::string log = logText(*e);
    EXPECT_NE(log.find("bad.json is not read (not valid JSON)"), std::string::npos) << log;
    EXPECT_NE(log.find("no field NoSuchClass.speed"), std::string::npos) << log;
    EXPECT_NE(log.find("no field TunedBase.nope"), std::string::npos) << log;
    EXPECT_NE(log.find("TunedBase.life needs a number"), std::string::npos) << log;
}

// Whatever a data file holds or is, the game starts: each bad thing gives one
// line naming the file (and the key and range for a value), the field keeps its
// value and every good value of the same file still applies.
TEST_F(TuningFixture, HostileFilesAndValuesGiveOneLineEachAndKeepTheDefault) {
    // The object around the list adds one level to these 100000, hence the 100001 in the expected
    // line. The case below captures this text by reference, so it has to be declared before the
    // table.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* what;
        // Takes the fixture as an argument, so most cases need no capture. An ASSERT inside it
        // leaves only the lambda; the loop goes on and the case is then judged by its log line.
        std::function<void(TuningFixture&)> plant;
        const char* line;  // expected in the log
    } cases[] = {
        {"folder named like a file",
         [](TuningFixture& f) { std::filesystem::create_directory(f.dir + "/tuning/x.json"); },
         "x.json is not read (a folder, not a file)"},
        {"named pipe", [](TuningFixture& f) { ASSERT_EQ(mkfifo((f.dir + "/tuning/p.json").c_str(), 0644), 0); },
         "p.json is not read (not a regular file)"},
        {"deep nesting", [&](TuningFixture& f) { f.write("tuning/d.json", "{\"TunedBase.rows\": " + deep + "}"); },
         "d.json is not read (nested 100001 levels deep (at most 16))"},
        {"1e30 into an integer", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.life": 1e30})"); },
         "v.json: TunedBase.life 1e+30 is outside -1e+09..1e+09"},
        {"fraction into an integer", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.life": 2.5})"); },
         "TunedBase.life 2.5 is not a whole number"},
        {"short lane list", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.lanes": [0]})"); },
         "TunedBase.lanes has 1 elements, not 3"},
        {"empty lane list", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.lanes": []})"); },
         "TunedBase.lanes has 0 elements, not 3"},
        {"huge count", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.count": 100000})"); },
         "TunedBase.count 100000 is outside 0..64"},
        {"negative speed", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.speed": -1})"); },
         "TunedBase.speed -1 is outside 0..50"},
        {"vector of texts", [](TuningFixture& f) { f.write("tuning/v.json", R"({"TunedBase.offset": ["a", 1]})"); },
         "TunedBase.offset needs a number, not string"},
        {"overlong list",
         [](TuningFixture& f) {
             std::string list = "1";
             // One element to start with plus 300 more gives 301, above the limit of 256.
             for (int k = 0; k < 300; ++k) list += ",1";
             f.write("tuning/v.json", "{\"TunedBase.rows\": [" + list + "]}");
         },
         "TunedBase.rows has 301 elements, not 0..256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder, or the file planted by the previous case would add its own error
        // line to this one.
        SetUp();
        // A good file beside the bad one: its label has to arrive in every case.
        write("tuning/good.json", R"({"TunedBase.label": "kept"})");
        c.plant(*this);
        // A new engine for each case brings its own log, so the count below covers this case
        // alone.
        auto e = boot();
        load(*e);
        // A frame after the load shows that the engine keeps running, and an error repeated in
        // that frame would break the count of one.
        e->runFrame();
        auto* base = e->find("Base")->get<TunedBase>();
        EXPECT_EQ(base->label, "kept");
        EXPECT_EQ(base->life, 10);
        EXPECT_EQ(base->lanes.size(), 3u);
        EXPECT_EQ(base->count, 4);
        EXPECT_FLOAT_EQ(base->speed, 1);
        std::string log = logText(*e);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        // Exactly one line, although the scene holds two objects that both have the TunedBase
        // fields: a bad value is reported once, not once per object.
        EXPECT_EQ(errorLines(*e), 1) << log;
    }
}

TEST_F(TuningFixture, OverridesAreCheckedWhenGiven) {
    auto e = boot();
    std::string err;
    // The refusals cover a name without a field, an unknown class, fractions, trailing letters and
    // hex for an integer, nan and infinity, values outside a range, the wrong number of elements,
    // a word that is no truth value and a list with a bad element. 65 is the first count above the
    // limit of 64.
    const std::pair<const char*, const char*> bad[] = {
        {"TunedBase", "1"},         {"Nope.speed", "1"},        {"TunedBase.life", "1.5"},  {"TunedBase.life", "12abc"},
        {"TunedBase.life", "0x10"}, {"TunedBase.life", "1e30"}, {"TunedBase.speed", "nan"}, {"TunedBase.speed", "inf"},
        {"TunedBase.speed", "-1"},  {"TunedBase.offset", "1"},  {"TunedBase.lanes", "1,2"}, {"TunedBase.count", "65"},
        {"TunedBase.on", "yes"},    {"TunedBase.rows", "1,x"},
    };
    for (auto [name, value] : bad) {
        // Cleared each time, so that a message left by the previous entry cannot pass for this
        // one's.
        err.clear();
        EXPECT_FALSE(e->tuning().addOverride(name, value, err)) << name << " " << value;
        EXPECT_FALSE(err.empty()) << name;
    }
    // Spaces after the commas are accepted.
    ASSERT_TRUE(e->tuning().addOverride("TunedBase.lanes", "4, 5, 6", err)) << err;
    // The upper limit itself is allowed: 64 passes where 65 was refused above.
    ASSERT_TRUE(e->tuning().addOverride("TunedBase.count", "64", err)) << err;
    ASSERT_TRUE(e->tuning().addOverride("TunedBase.on", "true", err)) << err;
    load(*e);
    auto* base = e->find("Base")->get<TunedBase>();
    EXPECT_EQ(base->lanes, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(base->count, 64);
    EXPECT_TRUE(base->on);
    // The refused overrides must leave nothing behind that the load would report.
    EXPECT_EQ(errorLines(*e), 0);
}

// The engine's other data files in a hostile state: the engine still starts at
// once (a pipe is never waited on) and says what it skipped.
TEST_F(TuningFixture, OtherDataFilesAsPipesOrFoldersDoNotHoldTheStart) {
    // These stand in the data folder itself, not in its tuning subfolder. Opening a pipe for
    // reading normally blocks until someone writes to it, so an engine that simply opened one
    // would hang the test instead of failing it.
    for (const char* name : {"bindings.json", "achievements.json", "house_ads.json", "tuning.json"})
        ASSERT_EQ(mkfifo((dir + "/" + name).c_str(), 0644), 0) << name;
    auto e = boot();
    load(*e);
    std::string log = logText(*e);
    EXPECT_NE(log.find("bindings.json (not a regular file)"), std::string::npos) << log;
    EXPECT_NE(log.find("achievements.json is unreadable (not a regular file)"), std::string::npos) << log;
    EXPECT_NE(log.find("house_ads.json is unreadable (not a regular file)"), std::string::npos) << log;
    EXPECT_NE(log.find("tuning.json is not read (not a regular file)"), std::string::npos) << log;
}
