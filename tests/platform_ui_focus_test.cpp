// Menus without a pointer: the focus over what a pointer could press, moved by
// direction keys and pressed by Confirm; the bindings table read from data; the
// window options from the command line and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/store/game_files.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_options.h"
#include "widget_maker.h"

using namespace sv;

namespace {

// Records the buttons pressed on it.
class FocusProbe : public BehaviourOf<FocusProbe> {
public:
    // Registered in describe(), because the buttons name their operation by class,
    // "FocusProbe.Press", and not by object.
    static Handle<FocusProbe> instance;
    std::vector<std::string> pressed;
    int backs = 0;
    void awake() override { claimInstance(instance, this); }
    // Samples the back key once per frame, so one key press held for a single frame counts once.
    void update() override { backs += engine().input().backPressed() ? 1 : 0; }
    // Receives the button's arg, which button() sets to the button's own name; the list therefore
    // reads as the names pressed, in order.
    void Press(const std::string& which) { pressed.push_back(which); }
    static const ClassInfo& describe() {
        static const ClassInfo info = ClassInfo("FocusProbe", &Behaviour::describe())
                                          .op("Press", &FocusProbe::Press)
                                          .instance(&FocusProbe::instance);
        return info;
    }
};
Handle<FocusProbe> FocusProbe::instance;
SV_BEHAVIOUR(FocusProbe)

// A screen of three buttons in a row under a fourth, centred one, a greyed button, a
// scroll view of six stages (three in sight) and a modal panel with one button, hidden.
struct MenuScreen : ::testing::Test {
    Engine engine{widgets::recordingOptions()};
    // These pointers are filled in while the scene is built, and the objects belong to the engine.
    // They are null until SetUp() has loaded the scene.
    FocusProbe* probe = nullptr;
    GameObject* panel = nullptr;
    GameObject* view = nullptr;

    void SetUp() override {
        // Top-level positions run from the middle of the canvas in x and from its bottom edge in
        // y, so Play at 0, 360 sits in the exact centre of a 1280x720 canvas. That is why the
        // first key finds it.
        engine.registerScene({"Menu", -1, [this](Engine& e) {
                                  probe = e.create("Probe").add<FocusProbe>();
                                  button(e, "Play", 0, 360, 300, 90);
                                  button(e, "Left", -300, 200, 160, 80);
                                  button(e, "Middle", 0, 200, 160, 80);
                                  button(e, "Right", 300, 200, 160, 80);
                                  button(e, "Greyed", 0, 600, 160, 80).widget().interactable = false;
                                  view = &widget(e, "Stages", WidgetKind::ScrollView, 0, 70, 600, 100);
                                  // Twice the width of the view, which leaves 600 units to scroll.
                                  view->widget().contentWidth = 1200;
                                  // Places the stages at -500, -300 and so on up to 500 around the
                                  // middle of the content. With the view unscrolled the first
                                  // three appear at canvas x 440, 640 and 840, so Stage1 is
                                  // straight below Middle, and Stage3 begins at 960, past the
                                  // view's right edge at 940.
                                  for (int i = 0; i < 6; ++i)
                                      button(e, "Stage" + std::to_string(i), -500 + 200.0f * float(i), 0, 160, 80,
                                             view);
                                  // Covers the whole canvas, so that once it is shown every other
                                  // button lies behind it.
                                  panel = &widget(e, "Panel", WidgetKind::Panel, 0, 360, 1280, 720);
                                  panel->widget().fill = true;
                                  panel->widget().color = {0, 0, 0, 0.8f};
                                  button(e, "Close", 0, 0, 200, 80, panel);
                                  // Hidden only after its button has been added; a test brings
                                  // both back by activating the panel.
                                  panel->setActive(false);
                              }});
        engine.loadScene("Menu");
        engine.applyPendingLoad();
    }
    static GameObject& widget(Engine& e, const std::string& name, WidgetKind kind, float x, float y, float w, float h,
                              GameObject* parent = nullptr) {
        return widgets::make(e, name, kind, x, y, w, h, parent);
    }
    static GameObject& button(Engine& e, const std::string& name, float x, float y, float w, float h,
                              GameObject* parent = nullptr) {
        GameObject& b = widget(e, name, WidgetKind::Button, x, y, w, h, parent);
        b.widget().operation = "FocusProbe.Press";
        b.widget().arg = name;
        return b;
    }
    // Holds the action for exactly one frame and then lets it go, so the same action given twice
    // in a row goes down twice, as the walk below needs for Left and Up.
    void key(Action a, Device d = Device::Keyboard) {
        engine.input().setAction(a, true, d);
        engine.runFrame();
        engine.input().setAction(a, false, d);
    }
    std::string focus() const {
        // The cast is there because the engine hands out its ui only when it is not const. No
        // focus is reported as an empty name.
        GameObject* f = const_cast<Engine&>(engine).ui().keyFocus();
        return f ? f->name() : "";
    }
};

}  // namespace

TEST_F(MenuScreen, DirectionsMoveTheFocusToTheNearestButtonThatWay) {
    EXPECT_EQ(focus(), "") << "no focus shows while the pointer is in use";
    key(Action::Down);
    EXPECT_EQ(focus(), "Play") << "the first key shows the focus on the button nearest the centre";
    struct Step {
        Action key;
        const char* to;
    };
    // Each step starts where the last one ended. Left on the leftmost button stays put instead of
    // wrapping round, and Up from Right goes diagonally to Play because nothing stands directly
    // above it.
    const Step walk[] = {{Action::Down, "Middle"},  {Action::Left, "Left"},   {Action::Left, "Left"},
                         {Action::Right, "Middle"}, {Action::Right, "Right"}, {Action::Up, "Play"},
                         {Action::Up, "Play"},  // the greyed button above cannot take the focus
                         {Action::Down, "Middle"},  {Action::Down, "Stage1"}};
    for (const Step& s : walk) {
        key(s.key);
        EXPECT_EQ(focus(), s.to);
    }
    EXPECT_TRUE(probe->pressed.empty()) << "moving presses nothing";
    // The pointer hides the focus again.
    engine.input().lastDevice = Device::Pointer;
    // The change of device alone, without any movement or press, is enough to hide the focus on
    // the next frame.
    engine.runFrame();
    EXPECT_EQ(focus(), "");
}

TEST_F(MenuScreen, ConfirmPressesAndCancelIsTheBackKey) {
    // This first key only brings up the focus on Play; it does not move it on to Middle.
    key(Action::Down, Device::Gamepad);
    key(Action::Confirm, Device::Gamepad);
    EXPECT_EQ(probe->pressed, std::vector<std::string>{"Play"});
    key(Action::Cancel, Device::Gamepad);
    EXPECT_EQ(probe->backs, 1);
    // Cancel reached the probe as the back key and must not press the focused button as well.
    EXPECT_EQ(probe->pressed.size(), 1u);
}

TEST_F(MenuScreen, TheFocusScrollsStagesIntoSightAndStaysOnAModalPanel) {
    // Three keys for two moves: the first shows the focus on Play, the next two go to Middle and
    // Stage1.
    key(Action::Down);
    key(Action::Down);
    key(Action::Down);
    ASSERT_EQ(focus(), "Stage1");
    EXPECT_FALSE(engine.ui().visible(*engine.find("Stage5")));
    // One stage per key, from Stage1 to Stage5; the last three start out of sight.
    for (int i = 0; i < 4; ++i) key(Action::Right);
    EXPECT_EQ(focus(), "Stage5") << "stages out of sight are reached";
    EXPECT_TRUE(engine.ui().visible(*engine.find("Stage5"))) << "and scrolled in";
    // Stage5 ends at 1180 of the 1200 wide content. Showing all of it in a view 600 wide takes a
    // scroll of at least 580 out of 600, about 0.97.
    EXPECT_GT(view->widget().value, 0.9f);
    key(Action::Confirm);
    EXPECT_EQ(probe->pressed, std::vector<std::string>{"Stage5"});
    // A modal panel opens: the focus goes to it within a few frames, without a key...
    panel->setActive(true);
    // Twelve frames are the most the focus may take to arrive, and no key is sent meanwhile.
    for (int i = 0; i < 12; ++i) engine.runFrame();
    EXPECT_EQ(focus(), "Close");
    // ...and no key takes it to what the panel covers.
    for (Action a : {Action::Up, Action::Down, Action::Left, Action::Right}) {
        key(a);
        EXPECT_EQ(focus(), "Close");
    }
    key(Action::Confirm);
    EXPECT_EQ(probe->pressed.back(), "Close");
}

TEST(Bindings, TheFileReplacesKeysAndABadFileKeepsTheBuiltInTable) {
    EngineOptions o;
    o.quietLog = true;
    o.recordEvents = true;
    Engine engine(o);
    Bindings b;
    EXPECT_EQ(b.hint(Action::Skill1, Device::Keyboard), "1");
    EXPECT_EQ(b.hint(Action::Back, Device::Keyboard), "Esc");
    EXPECT_EQ(b.hint(Action::Transform, Device::Gamepad), "LB");
    // An action without a key on a device gives an empty hint.
    EXPECT_EQ(b.hint(Action::Cancel, Device::Keyboard), "");
    // The shipped table is the built-in one.
    Bindings shipped;
    ASSERT_TRUE(shipped.loadFile(engine.dataFile("bindings.json"), engine.log()));
    // Goes through every action up to the end marker, so one added later is compared without
    // touching this test. A change to the built-in table must be made in the data file as well.
    for (int i = 0; i < int(Action::Count); ++i) {
        EXPECT_EQ(shipped.keys(Action(i)), b.keys(Action(i))) << Bindings::name(Action(i));
        EXPECT_EQ(shipped.buttons(Action(i)), b.buttons(Action(i))) << Bindings::name(Action(i));
    }
    // An action takes either a list of keys or a single text; both forms replace its built-in keys
    // rather than add to them.
    ASSERT_TRUE(b.loadText(R"({"keys": {"skill1": ["J", "Z"], "back": "Backspace"}, "stickDeadZone": 0.4})", "mine",
                           engine.log()));
    EXPECT_EQ(b.keys(Action::Skill1), (std::vector<std::string>{"J", "Z"}));
    EXPECT_EQ(b.keys(Action::Back), std::vector<std::string>{"Backspace"});
    EXPECT_EQ(b.keys(Action::Up), (std::vector<std::string>{"Up", "W"})) << "what the file leaves out stays built in";
    EXPECT_FLOAT_EQ(b.deadZone(), 0.4f);
    // The last text is the telling one: its keys are fine and only the dead zone is wrong, yet
    // skill1 must still be "1" afterwards. A file is taken whole or not at all.
    const char* bad[] = {"not json",
                         "[1, 2]",
                         R"({"keys": {"jump": ["J"]}})",
                         R"({"keys": {"skill1": [1]}})",
                         R"({"pad": []})",
                         R"({"stickDeadZone": 1.5})",
                         R"({"keys": {"skill1": ["K"]}, "stickDeadZone": "big"})"};
    for (const char* text : bad) {
        // Cleared so that the single line expected below belongs to this text.
        engine.log().recorded().clear();
        // A new table each time, because b has already been changed by the good text above.
        Bindings t;
        EXPECT_FALSE(t.loadText(text, "bad.json", engine.log())) << text;
        EXPECT_EQ(t.keys(Action::Skill1), std::vector<std::string>{"1"}) << text;
        EXPECT_FLOAT_EQ(t.deadZone(), 0.25f) << text;
        ASSERT_EQ(engine.log().recorded().size(), 1u) << text;
        EXPECT_NE(engine.log().recorded()[0].find("bad.json"), std::string::npos) << text;
    }
    engine.log().recorded().clear();
    EXPECT_FALSE(b.loadFile("/nonexistent/bindings.json", engine.log()));
    // A missing file is reported once too, like a bad one.
    EXPECT_EQ(engine.log().recorded().size(), 1u);
}

TEST(WindowOptions, SizesParseAndTheWindowIsRememberedInTheSettings) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // Either side must be at least 200: 200x200 passes and 199x720 does not. A capital X is fine,
    // while spaces, a sign, a missing side or anything after the second number are refused.
    const Case cases[] = {{"1280x720", true, 1280, 720},
                          {"2400X1080", true, 2400, 1080},
                          {"200x200", true, 200, 200},
                          {"199x720", false, 0, 0},
                          {"1280x", false, 0, 0},
                          {"x720", false, 0, 0},
                          {"-1280x720", false, 0, 0},
                          {"1280x720x1", false, 0, 0},
                          {"99999x720", false, 0, 0},
                          {"1280 x 720", false, 0, 0},
                          {"", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(WindowOptions::parseSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
        }
    }
    // Used only as a prefix for the settings file's name; the process id keeps runs at the same
    // time apart.
    std::string dir = ::testing::TempDir() + "/window-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    {
        // Lives only inside this block. The second store opens the same path afterwards, so what
        // it finds must have come through the file.
        PrefsStore s(dir + "-settings.json", nullptr);
        // Nothing on the command line and nothing stored: the built-in 1280x720 window applies.
        WindowOptions fresh = WindowOptions::resolve({}, s);
        EXPECT_EQ(std::make_pair(fresh.width, fresh.height), std::make_pair(1280, 720));
        EXPECT_FALSE(fresh.fullscreen);
        WindowOptions::rememberSize(s, 1600, 900);
        WindowOptions::rememberSize(s, 5, 5);  // not a window: ignored
        WindowOptions::rememberFullscreen(s, true);
    }
    PrefsStore again(dir + "-settings.json", nullptr);
    ASSERT_TRUE(again.load());
    WindowOptions kept = WindowOptions::resolve({}, again);
    EXPECT_EQ(std::make_pair(kept.width, kept.height), std::make_pair(1600, 900));
    EXPECT_TRUE(kept.fullscreen);
    // The command line wins over what was remembered.
    WindowOptions cmd;
    cmd.width = 2400;
    cmd.height = 1080;
    // The flag marks the size as chosen; the stored 1600x900 then has to give way.
    cmd.sizeGiven = true;
    cmd.fullscreenGiven = true;  // --fullscreen off is not a flag, but a given choice wins either way
    WindowOptions given = WindowOptions::resolve(cmd, again);
    EXPECT_EQ(std::make_pair(given.width, given.height), std::make_pair(2400, 1080));
    EXPECT_FALSE(given.fullscreen);
    // A stored size that is no size is ignored.
    again.setString(WindowOptions::kSizeKey, "huge");
    // Falls back to the built-in width, not to the 1600 that was stored before.
    EXPECT_EQ(WindowOptions::resolve({}, again).width, 1280);
    std::filesystem::remove(dir + "-settings.json");
}

TEST(GameFiles, TheConfiguredInstallFolderWinsOverTheBuildFoldersPointer) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(::testing::TempDir()) / ("prefix-" + std::to_string(::getpid()));
    // Both layouts: PREFIX/bin + PREFIX/share, and Debian's PREFIX/games + PREFIX/share/games.
    for (const auto& [bin, rel] :
         {std::pair<std::string, std::string>{"bin", "../share/stormvane"}, {"games", "../share/games/stormvane"}}) {
        SCOPED_TRACE(bin);
        // Both layouts use the same root, so the install and pointer of the first must be gone
        // before the second is tried.
        fs::remove_all(root);
        fs::create_directories(root / bin);
        // Only the path is made up; no program file is created, as the search starts from the
        // folder named in it.
        const std::string program = (root / bin / "stormvane").string();
        // Resolves the ".." in the text alone, without asking the disk, since the folder does not
        // exist yet. For "bin" the path becomes the share folder directly under the root.
        const fs::path share = (root / bin / rel).lexically_normal();
        GameFiles none = GameFiles::locateFrom(program, rel);
        EXPECT_FALSE(none.found);
        EXPECT_EQ(fs::path(none.looked), share) << "the message names the configured folder";
        // A build folder's pointer beside the program is followed.
        for (const char* sub : {"A", "D", "S"}) fs::create_directories(root / sub);
        // The temporary stream closes the file at the end of the statement, so the pointer is
        // complete when the next call reads it.
        std::ofstream(root / bin / GameFiles::kBuildTreeFile)
            << "assets=" << (root / "A").string() << "\ndata=" << (root / "D").string()
            << "\nsounds=" << (root / "S").string() << "\n";
        GameFiles build = GameFiles::locateFrom(program, rel);
        EXPECT_TRUE(build.found);
        // Found by way of the pointer, which must not be taken for an installation.
        EXPECT_FALSE(build.installed);
        EXPECT_EQ(fs::path(build.assets), root / "A");
        // An incomplete install is not used; a complete one wins over the pointer.
        for (const char* sub : {"assets", "data"}) fs::create_directories(share / sub);
        // assets and data exist but sounds does not, so this is not yet an install.
        EXPECT_FALSE(GameFiles::locateFrom(program, rel).installed);
        fs::create_directories(share / "sounds");
        // The pointer file is still in place, so this shows that the complete install is
        // preferred, not merely that it is found.
        GameFiles inst = GameFiles::locateFrom(program, rel);
        EXPECT_TRUE(inst.found && inst.installed);
        EXPECT_EQ(fs::path(inst.data), share / "data");
        EXPECT_EQ(fs::path(inst.sounds), share / "sounds");
    }
    fs::remove_all(root);
}
