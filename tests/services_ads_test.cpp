// Interstitials: the house-ad provider (ready, load delay and failures, the card
// that takes every pointer and the back key and closes after a second), the
// handlers that go with their objects, the request timer, the test panel and the
// end of a run.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"
#include "services/ad_request_timer.h"
#include "services/ads_control.h"
#include "services/ads_init.h"

namespace {

using Ev = sv::InterstitialAds::Event;

sv::EngineOptions adOpts() {
    sv::EngineOptions o;
    o.quietLog = true;
    o.recordEvents = true;
    return o;
}

// An engine with an empty scene whose house ads load in `delay` seconds and fail at `rate`.
struct AdsFixture : ::testing::Test {
    std::unique_ptr<sv::Engine> engine;
    std::vector<std::string> seen;  // events seen by the probe's handlers

    void make(float delay = 0.5f, float rate = 0, std::function<void(sv::Engine&)> build = {}) {
        engine = std::make_unique<sv::Engine>(adOpts());
        engine->settings().setFloat("ads_load_delay", delay);
        engine->settings().setFloat("ads_failure_rate", rate);
        engine->registerScene({"Bench", 1, [build](sv::Engine& e) {
                                   e.create("Probe");
                                   if (build) build(e);
                               }});
        engine->loadScene("Bench");
        engine->applyPendingLoad();
    }
    sv::HouseAds& ads() { return static_cast<sv::HouseAds&>(engine->ads()); }
    sv::GameObject& probe() { return *engine->findAny("Probe"); }
    void listen(sv::GameObject& owner) {
        for (Ev e : {Ev::Ready, Ev::Loaded, Ev::Opened, Ev::Closed, Ev::Failed})
            ads().on(e, sv::ObjectRef(&owner), [this, e] { seen.push_back(sv::InterstitialAds::name(e)); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    void back() { engine->input().keyDown[int(sv::Key::Back)] = true; }
    // Initialised and one interstitial loaded.
    void loadOne() {
        ads().initialize();
        frames(3);
        ads().request();
        seconds(0.6);
        ASSERT_TRUE(ads().isLoaded());
    }
};

// Reads the back key the way the screens do, to show what reaches the game.
struct BackReader : sv::BehaviourOf<BackReader> {
    int backs = 0;
    void update() override { backs += engine().input().backPressed() ? 1 : 0; }
    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info("BackReader", &sv::Behaviour::describe());
        return info;
    }
};

}  // namespace

TEST_F(AdsFixture, EventsArriveOnALaterFrameAndLoadsEndLoadedOrFailedAsTheSettingsSay) {
    make(0.5f, 0);
    listen(probe());
    ads().request();  // before initialising: a failure, as a real SDK would answer
    ads().initialize();
    EXPECT_TRUE(seen.empty());  // never inside the call
    frames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed", "ready"}));

    seen.clear();
    ads().request();
    seconds(0.4);
    EXPECT_TRUE(ads().loading());
    seconds(0.2);
    EXPECT_TRUE(ads().isLoaded());
    EXPECT_EQ(seen, std::vector<std::string>{"loaded"});

    make(0, 1);  // every load fails
    listen(probe());
    ads().initialize();
    frames(3);
    ads().request();
    frames(2);
    EXPECT_FALSE(ads().isLoaded());
    EXPECT_EQ(seen.back(), "failed");
    ads().request();  // a failed load leaves the SDK free to try again
    EXPECT_TRUE(ads().loading());
}

TEST_F(AdsFixture, TheCardTakesTheBackKeyAndEveryPointerAndClosesAfterASecond) {
    make(0.5f, 0, [](sv::Engine& e) {
        e.findAny("Probe")->add<BackReader>();
        sv::GameObject& b = e.create("Beneath");
        b.widget().kind = sv::WidgetKind::Button;
        b.widget().operation = "AdsShow.ShowAd";
    });
    listen(probe());
    loadOne();
    seen.clear();
    ads().show();
    frames(1);
    EXPECT_TRUE(ads().covering());
    EXPECT_EQ(seen, std::vector<std::string>{"opened"});
    EXPECT_FALSE(engine->ui().click(*engine->find("Beneath")));  // covered by the card

    back();  // too early: the card stays, and the game beneath sees no back key
    frames(1);
    EXPECT_TRUE(ads().covering());
    EXPECT_FALSE(engine->find("HouseAd.close")->widget().interactable);
    EXPECT_FALSE(engine->ui().click(*engine->find("HouseAd.close")));

    seconds(1);
    EXPECT_TRUE(engine->find("HouseAd.close")->widget().interactable);
    back();
    frames(2);
    EXPECT_FALSE(ads().covering());
    EXPECT_EQ(engine->find("HouseAd"), nullptr);
    EXPECT_EQ(probe().get<BackReader>()->backs, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_TRUE(ads().loading());  // the next one loads at once

    back();  // with the card gone, the back key reaches the game again
    frames(1);
    EXPECT_EQ(probe().get<BackReader>()->backs, 1);

    seconds(0.6);  // the close button works as well, and the next card comes up
    int card = ads().nextCard();
    ads().show();
    seconds(1.1);
    ASSERT_TRUE(engine->ui().click(*engine->find("HouseAd.close")));
    frames(1);
    EXPECT_FALSE(ads().covering());
    EXPECT_NE(ads().nextCard(), card);
}

TEST_F(AdsFixture, AHandlerGoesWithItsObject) {
    make();
    sv::GameObject& panel = engine->create("Panel");
    listen(panel);
    listen(probe());
    EXPECT_EQ(ads().handlerCount(), 10);
    engine->destroy(panel);
    ads().initialize();
    frames(4);
    EXPECT_EQ(seen, std::vector<std::string>{"ready"});  // only the probe's
    EXPECT_EQ(ads().handlerCount(), 5);

    // A scene load takes the panels of the test scene and their handlers with them.
    engine->registerScene({"AdsTest2", -1, [](sv::Engine& e) { e.create("AdsControl").add<AdsControl>(); }});
    engine->loadScene("AdsTest2");
    engine->applyPendingLoad();
    EXPECT_EQ(ads().handlerCount(), 5);
    engine->loadScene("Bench");
    engine->applyPendingLoad();
    EXPECT_EQ(ads().handlerCount(), 0);
    ads().initialize();
    frames(3);  // nothing calls into the freed panel (the sanitizer run would say so)
}

TEST_F(AdsFixture, TheRequestTimerAsksEveryPeriodOnGameTimeAndOnlyWhenNothingIsLoaded) {
    make(0.2f, 0);
    engine->registerScene({"Start", 0, [](sv::Engine& e) {
                               sv::GameObject& o = e.create("AdRequestTimer");
                               o.setTag(AdRequestTimer::kTag);
                               o.add<AdRequestTimer>();
                           }});
    engine->loadScene("Start");
    engine->applyPendingLoad();
    frames(2);
    EXPECT_EQ(engine->sceneName(), "Bench");  // build index 1 at once
    auto* t = static_cast<AdRequestTimer*>(engine->findBehaviour("AdRequestTimer"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->gameObject().keptAcrossLoads());
    EXPECT_TRUE(t->start_);  // the SDK said it is ready

    engine->setTimeScale(0);  // the pause: the timer stands still
    float left = t->adTimeOut;
    seconds(5);
    EXPECT_EQ(t->adTimeOut, left);
    EXPECT_FALSE(ads().loading());

    engine->setTimeScale(1);
    seconds(left + 0.05);
    EXPECT_TRUE(ads().loading());  // first check, 2 seconds after ready: nothing loaded, so a request
    EXPECT_FLOAT_EQ(t->adTimeOut, 150 - 0.05f + 1.0f / 60);
    seconds(0.3);
    EXPECT_TRUE(ads().isLoaded());
    engine->events().clear();
    t->adTimeOut = 0.01f;
    frames(1);
    EXPECT_TRUE(engine->events().ads.empty());  // a loaded one: no new request

    // SwitchTimeOut: counter + 1 above 0 gives the long wait, else the short one.
    t->timeOutMin = 10;
    t->counter = -2;
    t->SwitchTimeOut();
    EXPECT_EQ(t->adTimeOut, 10);
    EXPECT_EQ(t->counter, -1);
    t->SwitchTimeOut();
    EXPECT_EQ(t->adTimeOut, 10);
    EXPECT_EQ(t->counter, 0);
    t->SwitchTimeOut();
    EXPECT_EQ(t->adTimeOut, 150);
    EXPECT_EQ(t->counter, 0);

    // A second timer destroys its own object but still initialises and moves on to index 1.
    engine->events().clear();
    engine->loadScene("Start");
    engine->applyPendingLoad();
    frames(2);
    std::vector<sv::GameObject*> timers;
    engine->findAllWithTag(AdRequestTimer::kTag, timers);
    EXPECT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0], &t->gameObject());
    EXPECT_EQ(engine->sceneName(), "Bench");
    EXPECT_EQ(engine->events().ads.front(), "initialise");
}

TEST_F(AdsFixture, AdsInitWaitsThreeSecondsShowsALoadedOneAndMovesOn) {
    make(0.2f, 0);
    engine->registerScene({"First", 0, [](sv::Engine& e) { e.create("AdsInit").add<AdsInit>(); }});
    engine->loadScene("First");
    engine->applyPendingLoad();
    frames(3);
    ads().request();
    seconds(2.5);
    EXPECT_EQ(engine->sceneName(), "First");
    seconds(0.6);
    EXPECT_EQ(engine->sceneName(), "Bench");
    EXPECT_TRUE(ads().covering());  // the card stays up over the next scene
    EXPECT_NE(engine->find("HouseAd"), nullptr);
}

TEST_F(AdsFixture, ThePanelsPeriodZeroMakesEveryFrameAnAttemptAndATextThatIsNoNumberChangesNothing) {
    make(0.2f, 0, [](sv::Engine& e) {
        auto* c = e.create("AdsControl").add<AdsControl>();
        for (auto [field, name] : {std::pair{&c->InitStatus, "InitStatus"},
                                   {&c->RequestPeriod, "RequestPeriod"},
                                   {&c->LoadStatus, "LoadStatus"},
                                   {&c->isLoadedStatus, "isLoadedStatus"},
                                   {&c->TimeStatus, "TimeStatus"},
                                   {&c->FirstLoadTime, "FirstLoadTime"},
                                   {&c->InputStatus, "InputStatus"}}) {
            sv::GameObject& l = e.create(name);
            l.widget().kind = sv::WidgetKind::Label;
            *field = &l;
        }
        sv::GameObject& in = e.create("timeInput");
        in.widget().kind = sv::WidgetKind::InputField;
        c->timeInput = &in;
        for (auto [field, name] :
             {std::pair{&c->set, "set"}, {&c->startbtn, "startbtn"}, {&c->stop, "stop"}, {&c->initBtn, "initBtn"}}) {
            sv::GameObject& b = e.create(name);
            b.widget().kind = sv::WidgetKind::Button;
            *field = &b;
        }
    });
    auto& c = *static_cast<AdsControl*>(engine->findBehaviour("AdsControl"));
    auto text = [&](const char* n) { return engine->find(n)->widget().text; };
    EXPECT_EQ(text("InitStatus"), "sdk status");
    EXPECT_FALSE(engine->find("set")->widget().interactable);
    c.InitSdk();
    frames(3);
    EXPECT_EQ(text("InitStatus"), "sdk ready");
    EXPECT_TRUE(engine->find("set")->widget().interactable);
    EXPECT_FALSE(engine->find("initBtn")->widget().interactable);

    for (const char* bad : {"abc", "", "1.5s", "nan"}) {
        SCOPED_TRACE(bad);
        engine->find("timeInput")->widget().text = bad;
        c.SetTimeOut();
        EXPECT_EQ(c.timeOut, 0);
        EXPECT_FALSE(engine->find("startbtn")->widget().interactable);
        EXPECT_NE(text("InputStatus").find("not a number"), std::string::npos);
    }
    engine->find("timeInput")->widget().text = "0";
    c.SetTimeOut();
    EXPECT_EQ(text("InputStatus"), "");
    EXPECT_TRUE(engine->find("startbtn")->widget().interactable);
    c.StartTimer();  // the first start requests once
    engine->events().clear();
    frames(3);
    EXPECT_EQ(text("LoadStatus"), "Request attempt: True");
    EXPECT_EQ(text("RequestPeriod"), "  requets period  0");
    seconds(0.3);  // loaded meanwhile: every frame now shows it, and the card opens
    EXPECT_TRUE(c.firstLoadFinish);
    EXPECT_EQ(text("isLoadedStatus"), "isLoaded false");  // opened
    EXPECT_TRUE(ads().covering());
    EXPECT_EQ(text("FirstLoadTime").rfind("First load time  \n", 0), 0u);

    c.StopTimer();
    EXPECT_FALSE(c.start_);
    EXPECT_FALSE(engine->find("stop")->widget().interactable);
}

TEST(AdsPatterns, HashPatternsDropLeadingZerosAndZeroDecimals) {
    const std::tuple<float, int, const char*> cases[] = {{0, 1, ""},        {0.04f, 1, ""},     {0.5f, 1, ".5"},
                                                         {2.25f, 1, "2.3"}, {3.0f, 1, "3"},     {12.0f, 0, "12"},
                                                         {0.4f, 0, ""},     {-1.5f, 1, "-1.5"}, {149.6f, 0, "150"}};
    std::string out;
    for (auto [v, d, want] : cases) {
        AdsControl::patternInto(out, v, d);
        EXPECT_EQ(out, want) << v << " " << d;
    }
}

// --- The end of a run --------------------------------------------------------------

class RunEndAds : public MatchFixture {};

TEST_F(RunEndAds, ARunEndingWithNothingLoadedShowsAndRequestsNothing) {
    sv::EngineOptions o;
    o.recordEvents = true;
    make(o);
    load({"buildResultPanel"});
    engine->ads().initialize();
    frames(3);
    engine->events().clear();
    gm().endGame();
    frames(3);
    EXPECT_TRUE(engine->events().ads.empty());
    EXPECT_FALSE(engine->ads().covering());
    EXPECT_TRUE(engine->find("ScoreManager.gameScorePanel") != nullptr);
}

TEST_F(RunEndAds, ALoadedInterstitialShowsOverTheResultPanelAndThePauseDoesNotReact) {
    sv::EngineOptions o;
    o.recordEvents = true;
    make(o);
    engine->settings().setFloat("ads_load_delay", 0);
    engine->settings().setFloat("ads_failure_rate", 0);
    load({"buildResultPanel", "buildPad"});
    engine->ads().initialize();
    frames(3);
    engine->ads().request();
    frames(2);
    ASSERT_TRUE(engine->ads().isLoaded());
    gm().endGame();
    frames(1);
    EXPECT_TRUE(engine->ads().covering());
    sv::GameObject* panel = engine->find("ScoreManager.gameScorePanel");
    ASSERT_NE(panel, nullptr);  // opened beneath the card at the same time
    const auto& objs = engine->objects();
    auto pos = [&](const char* n) {
        for (size_t i = 0; i < objs.size(); ++i)
            if (objs[i]->name() == n) return i;
        return objs.size();
    };
    EXPECT_LT(pos("ScoreManager.gameScorePanel"), pos("HouseAd"));  // drawn and hit beneath the card
    EXPECT_FALSE(engine->ui().click(*engine->find("ScoreManager.btnPlay")));
    seconds(1.1);
    engine->input().keyDown[int(sv::Key::Back)] = true;
    frames(1);
    EXPECT_FALSE(engine->ads().covering());
    EXPECT_TRUE(Config::isEndGame());  // the back key closed the card, nothing else
    EXPECT_TRUE(engine->ui().click(*engine->find("ScoreManager.btnPlay")));
}
