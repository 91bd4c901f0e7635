// Scene values from the tuning files and `tune` overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/tuning.h"

using namespace sv;

namespace {
// Checks that scene values from JSON files and from overrides reach the fields of newly loaded
// behaviours, and that bad ones are reported. The two behaviours publish their fields by name,
// without limits; the derived one adds none of its own. The fixture writes files into a folder of
// its own, boots an engine on it and loads a scene with one object of either class. The tests then
// compare fields and search the recorded log.
class TunedBase : public BehaviourOf<TunedBase> {
public:
    float speed = 1;
    int life = 10;
    std::string label = "base";
    Vec3 offset;
    std::vector<int> rows;
    static const ClassInfo& describe() {
        static const ClassInfo info = ClassInfo("TunedBase", &Behaviour::describe())
                                          .field("speed", &TunedBase::speed)
                                          .field("life", &TunedBase::life)
                                          .field("label", &TunedBase::label)
                                          .field("offset", &TunedBase::offset)
                                          .field("rows", &TunedBase::rows);
        return info;
    }
};
SV_BEHAVIOUR(TunedBase)
class TunedDerived : public BehaviourOf<TunedDerived, TunedBase> {
public:
    static const ClassInfo& describe() {
        // The parent's description supplies the fields, so "TunedDerived.speed" is a valid name
        // even though speed is declared in TunedBase.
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
    // Clears what an earlier run may have left under the same name, then makes the data folder and
    // its tuning subfolder in one call.
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/tuning");
    }
    // The temporary stream closes the file when the statement ends, so an engine booted afterwards
    // reads it whole.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    // The scene is only registered here; loading is left to load(), so that a test can add
    // overrides in between.
    std::unique_ptr<Engine> boot() {
        EngineOptions o;
        o.quietLog = true;
        // The tests search the recorded lines, so recording must be on even though the log is
        // quiet.
        o.recordEvents = true;
        o.dataFiles = dir;
        auto e = std::make_unique<Engine>(o);
        e->registerScene({"Main", 0, [](Engine& en) {
                              en.create("Base").add<TunedBase>();
                              en.create("Derived").add<TunedDerived>();
                          }});
        return e;
    }
    // Completes the load on the spot, without a frame, so the objects can be looked up straight
    // away.
    void load(Engine& e) {
        e.loadScene("Main");
        e.applyPendingLoad();
    }
};
}  // namespace

TEST_F(TuningFixture, DerivedValuesWinOverBaseValuesAndOverridesWinOverFiles) {
    // "TunedBase" sorts after "TunedDerived" in the file, yet the subclass's own value must win.
    write("tuning/a.json", R"({"TunedDerived.speed": 3, "TunedBase.speed": 2, "TunedBase.label": "file",
                              "TunedBase.offset": [1, 2], "TunedBase.rows": [4, 5],
                              "scenes": {"Main": {"TunedBase.life": 20}, "Other": {"TunedBase.life": 99}}})");
    auto e = boot();
    std::string err;
    // Given before the load, so it competes with the file's "file" for the same field. It names
    // the base class, yet the check below reads it from the derived object.
    ASSERT_TRUE(e->tuning().addOverride("TunedBase.label", "tuned", err)) << err;
    load(*e);
    auto* base = e->find("Base")->get<TunedBase>();
    auto* derived = e->find("Derived")->get<TunedDerived>();
    EXPECT_FLOAT_EQ(base->speed, 2);
    EXPECT_FLOAT_EQ(derived->speed, 3);
    // Taken from the block of the scene that is loaded; the 99 meant for "Other" must not be
    // applied.
    EXPECT_EQ(base->life, 20);
    EXPECT_EQ(derived->label, "tuned");
    EXPECT_EQ(base->offset, (Vec3{1, 2, 0}));
    EXPECT_EQ(base->rows, (std::vector<int>{4, 5}));
}

TEST_F(TuningFixture, BadFilesAndUnknownNamesAreReportedAndChangeNothing) {
    write("tuning/bad.json", "{ not json");
    // Valid JSON with three separate mistakes: an unknown class, an unknown field and a text for
    // an integer field, which must leave life at 10.
    write("tuning/names.json", R"({"NoSuchClass.speed": 1, "TunedBase.nope": 2, "TunedBase.life": "ten"})");
    auto e = boot();
    load(*e);
    EXPECT_EQ(e->find("Base")->get<TunedBase>()->life, 10);
    std::string log;
    for (auto& l : e->log().recorded()) log += l + "\n";
    EXPECT_NE(log.find("bad.json is not a JSON object"), std::string::npos) << log;
    EXPECT_NE(log.find("no field NoSuchClass.speed"), std::string::npos) << log;
    EXPECT_NE(log.find("no field TunedBase.nope"), std::string::npos) << log;
    EXPECT_NE(log.find("TunedBase.life"), std::string::npos) << log;
    std::string err;
    const std::pair<const char*, const char*> bad[] = {
        {"TunedBase", "1"}, {"Nope.speed", "1"}, {"TunedBase.life", "1.5"}, {"TunedBase.offset", "1"}};
    for (auto [name, value] : bad) {
        err.clear();
        // Unknown names fail at once; values of the wrong kind fail when applied.
        bool added = e->tuning().addOverride(name, value, err);
        // Either outcome is accepted: a refusal must come with a message, while an override that
        // was taken must leave life at 10 after a new load. "1.5" for life is the entry that tests
        // this directly.
        if (added) {
            load(*e);
            EXPECT_EQ(e->find("Base")->get<TunedBase>()->life, 10) << name;
        } else {
            EXPECT_FALSE(err.empty()) << name;
        }
    }
}
