// The engine contract the game stands on: wake/start order, clones, scheduled
// calls on game time, routines, destruction and weak handles, contacts.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/net/http.h"

using namespace sv;

namespace {

// Callbacks from every Probe land here in the order the engine makes them, so one comparison
// checks the order across objects. The fixture empties it before each test, and some tests clear
// it again after the first frame to leave out waking and starting. Contacts are kept per probe
// instead.
std::vector<std::string> trace;

// Records its callbacks; optionally clones a template when it wakes.
class Probe : public BehaviourOf<Probe> {
public:
    std::string label;
    ObjectRef spawnOnWake;
    ObjectRef partner;
    int ticks = 0, fixed = 0;
    std::vector<std::string> contacts;
    void awake() override {
        // A clone wakes inside instantiate, before the caller can rename it, so it is logged here
        // under its template's label, while its start already shows the new one.
        trace.push_back("wake " + label);
        // An empty reference gives null and nothing is cloned. The templates in these tests leave
        // theirs empty, so a clone does not clone again.
        if (GameObject* t = spawnOnWake.get()) {
            GameObject* c = engine().instantiate(*t, {1, 2, 0});
            c->get<Probe>()->label = "clone-set-by-caller";
            trace.push_back("clone returned");
        }
    }
    void start() override { trace.push_back("start " + label); }
    void update() override {
        // Only the first update is logged, which keeps the trace the same length however many
        // frames run; ticks still counts them all.
        if (ticks++ == 0) trace.push_back("update " + label);
    }
    void fixedUpdate() override { ++fixed; }
    void onTriggerEnter(GameObject& other) override { contacts.push_back(other.name()); }
    void tick() { trace.push_back("tick " + label); }
    void onDestroy() override { trace.push_back("destroy " + label); }
    static const ClassInfo& describe() {
        // The scheduling tests reach tick through the name declared here. A name that is not
        // declared, such as "tock", makes invoke throw.
        static const ClassInfo info = ClassInfo("Probe", &Behaviour::describe())
                                          .field("label", &Probe::label)
                                          .field("spawnOnWake", &Probe::spawnOnWake)
                                          .field("partner", &Probe::partner)
                                          .field("ticks", &Probe::ticks)
                                          .op("tick", &Probe::tick);
        return info;
    }
};
SV_BEHAVIOUR(Probe)

struct EngineFixture : ::testing::Test {
    EngineOptions opts() {
        EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        return o;
    }
    // The test framework builds a new fixture for each test, so scenes, objects and game time do
    // not carry over.
    Engine engine{opts()};
    void SetUp() override { trace.clear(); }
    Probe& probe(GameObject& o, const std::string& label) {
        auto* p = o.add<Probe>();
        // The label is set after the component is added. Objects built by a scene wake only once
        // the builder is done, so they still log their own label.
        p->label = label;
        return *p;
    }
    // A new object named `label` carrying a probe of that label.
    GameObject& probed(Engine& e, const std::string& label) {
        GameObject& o = e.create(label);
        probe(o, label);
        return o;
    }
    // Applies the load at once instead of at the end of a frame. The builder has run by the time
    // this returns, so pointers it fills in can be used straight away. A failed assertion leaves
    // this helper only, not the calling test.
    void load(std::function<void(Engine&)> build, const std::string& name = "T") {
        engine.registerScene({name, 0, std::move(build)});
        ASSERT_TRUE(engine.loadScene(name));
        engine.applyPendingLoad();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
};

}  // namespace

TEST_F(EngineFixture, SceneWakesAllThenStartsAllInOrderAndClonesWakeInsideTheCall) {
    load([this](Engine& e) {
        GameObject& tmpl = e.createTemplate("Shot");
        probe(tmpl, "tmpl");
        probe(e.create("A"), "A");
        // B clones in the middle of the waking pass, so the clone wakes before C does.
        probe(e.create("B"), "B").spawnOnWake = ObjectRef(&tmpl);
        probe(e.create("C"), "C");
    });
    frames(1);
    // The clone wakes ahead of C but starts and updates after it, since it joins the end of the
    // order.
    std::vector<std::string> want = {"wake A",
                                     "wake B",
                                     "wake tmpl",
                                     "clone returned",
                                     "wake C",
                                     "start A",
                                     "start B",
                                     "start C",
                                     "start clone-set-by-caller",
                                     "update A",
                                     "update B",
                                     "update C",
                                     "update clone-set-by-caller"};
    EXPECT_EQ(trace, want);
    GameObject* clone = engine.find("Shot (clone)");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(engine.find("Shot"), nullptr) << "templates are never found or run";
}

TEST_F(EngineFixture, InactiveObjectWakesOnFirstActivationAndStartsBeforeItsFirstUpdate) {
    GameObject* late = nullptr;
    load([&](Engine& e) {
        late = &e.create("Late");
        probe(*late, "late");
        // Switched off while the scene is still being built, so it has not woken yet.
        late->setActive(false);
    });
    frames(2);
    EXPECT_TRUE(trace.empty());
    late->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"wake late"}));
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"wake late", "start late", "update late"}));
    late->setActive(false);
    late->setActive(true);
    EXPECT_EQ(trace.size(), 3u) << "waking happens once";
}

TEST_F(EngineFixture, CloneRemapsReferencesInsideItsOwnTree) {
    GameObject* tmpl = nullptr;
    GameObject* outside = nullptr;
    load([&](Engine& e) {
        outside = &e.create("Outside");
        tmpl = &e.createTemplate("Boss");
        GameObject& child = e.create("Gun");
        child.setParent(tmpl);
        child.transform().localPosition = {0.5f, 0, 0};
        auto& p = probe(*tmpl, "boss");
        p.spawnOnWake = ObjectRef();
        // The two references cover both cases: this one points inside the cloned tree and must
        // lead to the clone's own gun, while the gun's points outside and must stay as it is.
        p.partner = ObjectRef(&child);
        probe(child, "gun").partner = ObjectRef(outside);
    });
    GameObject* c = engine.instantiate(*tmpl, {3, 0, 0});
    GameObject* gun = c->findChild("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(c->get<Probe>()->partner.get(), gun);
    EXPECT_EQ(gun->get<Probe>()->partner.get(), outside) << "references outside the tree stay";
    // The child keeps its local offset under the clone: 3 + 0.5.
    EXPECT_FLOAT_EQ(gun->position().x, 3.5f);
}

TEST_F(EngineFixture, ScheduledCallsFollowGameTimeAndOutliveDeactivationButNotDestruction) {
    GameObject *a = nullptr, *b = nullptr;
    load([&](Engine& e) {
        a = &probed(e, "A");
        b = &probed(e, "B");
    });
    frames(1);
    trace.clear();
    // At 60 frames a second both calls fall due after 30 frames of running game time. The 120
    // frames at speed 0 add nothing to that.
    a->get<Probe>()->invoke("tick", 0.5f);
    b->get<Probe>()->invoke("tick", 0.5f);
    engine.setTimeScale(0);
    frames(120);
    EXPECT_TRUE(trace.empty()) << "game speed 0 holds every call";
    engine.setTimeScale(1);
    a->setActive(false);
    b->get<Probe>()->destroy(*b);
    // 29 frames are just short of 0.5 s; the two after them pass it, with one to spare for
    // rounding.
    frames(29);
    // Either trace is accepted here, so the test does not fix the frame in which B's destruction
    // is reported. The final check still needs it before A's tick, and no tick from B.
    EXPECT_TRUE(trace.empty() || trace == std::vector<std::string>{"destroy B"});
    frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy B", "tick A"}));
}

TEST_F(EngineFixture, RepeatingCallsCancelAndUndeclaredNamesThrow) {
    GameObject* a = nullptr;
    load([&](Engine& e) { a = &probed(e, "A"); });
    frames(1);
    trace.clear();
    Probe& p = *a->get<Probe>();
    p.invokeRepeating("tick", 0.1f, 0.25f);
    EXPECT_TRUE(p.isInvoking("tick"));
    // The fifth call would come at 1.1 s, after these 60 frames end.
    frames(60);  // ticks at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(trace.size(), 4u);
    p.cancelInvoke("tick");
    EXPECT_FALSE(p.isInvoking("tick"));
    frames(60);
    EXPECT_EQ(trace.size(), 4u);
    // The name is checked when the call is scheduled, not when it falls due.
    EXPECT_THROW(p.invoke("tock", 1), std::logic_error);
}

namespace {
// The coroutine holds a reference to the vector, not a copy, so the vector must outlive the
// routine.
Task countdown(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await waitSeconds{0.5f};
    out.push_back("half");
    co_await nextFrame{};
    out.push_back("next");
}
}  // namespace

TEST_F(EngineFixture, RoutinesWaitOnGameTimeAndEndWithTheirObject) {
    GameObject *a = nullptr, *b = nullptr;
    load([&](Engine& e) {
        a = &probed(e, "A");
        b = &probed(e, "B");
    });
    std::vector<std::string> ra, rb;
    a->get<Probe>()->startRoutine(countdown(ra));
    b->get<Probe>()->startRoutine(countdown(rb));
    EXPECT_EQ(ra, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    engine.setTimeScale(0);
    frames(60);
    EXPECT_EQ(ra.size(), 1u);
    engine.setTimeScale(1);
    // B goes while its routine is still waiting, so rb keeps only "begin" and the routine no
    // longer counts at the end.
    engine.destroy(*b);
    frames(29);
    EXPECT_EQ(ra.size(), 1u);
    // The 30th running frame completes the 0.5 s wait; nextFrame then resumes one frame later, not
    // in the same one.
    frames(1);
    EXPECT_EQ(ra, (std::vector<std::string>{"begin", "half"}));
    frames(1);
    EXPECT_EQ(ra.back(), "next");
    EXPECT_EQ(rb.size(), 1u);
    EXPECT_EQ(engine.routineCount(), 0);
}

namespace {
// The shared pointer is taken by value, so the result stays alive while the routine is suspended.
Task awaitAnswer(std::shared_ptr<HttpResult> r, std::vector<std::string>& out) {
    out.push_back("asked");
    co_await waitForResult(r);
    out.push_back(r->ok ? "answered: " + r->text : "failed");
}
}  // namespace

TEST_F(EngineFixture, RoutinesWaitForAWebRequestWithoutHoldingTheFrame) {
    GameObject* a = nullptr;
    load([&](Engine& e) { a = &probed(e, "A"); });
    auto result = std::make_shared<HttpResult>();
    std::vector<std::string> log;
    a->get<Probe>()->startRoutine(awaitAnswer(result, log));
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"asked"}));
    result->ok = true;
    result->text = "{\"coins\":3}";
    // Set last, because the routine reads ok and text as soon as it resumes.
    result->done = true;
    frames(1);
    EXPECT_EQ(log.back(), "answered: {\"coins\":3}");
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST_F(EngineFixture, DelayedDestructionAndWeakHandles) {
    GameObject* a = nullptr;
    load([&](Engine& e) { a = &probed(e, "A"); });
    ObjectRef ref(a);
    Handle<Probe> h(a->get<Probe>());
    engine.destroy(*a, 1.0f);
    // One second is 60 frames: the object is still there after 59 and gone after 61.
    frames(59);
    EXPECT_TRUE(ref);
    frames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    // A new object in the freed slot is not the old one.
    GameObject& b = engine.create("B");
    EXPECT_FALSE(ref);
    EXPECT_NE(ObjectRef(&b), ref);
}

TEST_F(EngineFixture, ContactsEnterOnlyWhenAnOverlapBegins) {
    GameObject *a = nullptr, *b = nullptr;
    load([&](Engine& e) {
        a = &probed(e, "A");
        a->trigger().size = {1, 1};
        b = &probed(e, "B");
        b->trigger().size = {1, 1};
        b->setPosition({5, 0, 0});
    });
    frames(3);
    EXPECT_TRUE(a->get<Probe>()->contacts.empty());
    // The boxes are 1 by 1, so centres 0.8 and 0.2 apart overlap. Five frames of the same overlap
    // must give one contact, not five.
    b->setPosition({0.8f, 0.2f, 0});
    frames(5);
    EXPECT_EQ(a->get<Probe>()->contacts, (std::vector<std::string>{"B"}));
    EXPECT_EQ(b->get<Probe>()->contacts, (std::vector<std::string>{"A"}));
    b->setPosition({3, 0, 0});
    frames(1);
    b->setPosition({0, 0, 0});
    frames(1);
    EXPECT_EQ(a->get<Probe>()->contacts.size(), 2u) << "a new overlap is a new contact";
    // Switching B off for a frame ends the overlap, so switching it back on in the same place
    // counts as the third contact.
    b->setActive(false);
    frames(1);
    b->setActive(true);
    frames(1);
    EXPECT_EQ(a->get<Probe>()->contacts.size(), 3u);
}

TEST_F(EngineFixture, LoadsTakeEffectAtTheEndOfTheFrameAndKeepMarkedObjects) {
    engine.registerScene({"One", 0, [this](Engine& e) { probe(e.create("Old"), "old"); }});
    engine.registerScene({"Two", 1, [this](Engine& e) { probe(e.create("New"), "new"); }});
    ASSERT_TRUE(engine.loadScene("One"));
    engine.applyPendingLoad();
    GameObject& kept = engine.create("Kept");
    engine.keepAcrossLoads(kept);
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    frames(1);
    EXPECT_EQ(engine.sceneName(), "One") << "an unknown scene leaves the current one running";
    // Loads by the number given at registration, so 1 is "Two".
    ASSERT_TRUE(engine.loadScene(1));
    EXPECT_NE(engine.find("Old"), nullptr) << "still this frame";
    frames(1);
    EXPECT_EQ(engine.sceneName(), "Two");
    EXPECT_EQ(engine.find("Old"), nullptr);
    EXPECT_NE(engine.find("Kept"), nullptr);
    EXPECT_NE(engine.find("New"), nullptr);
}

TEST_F(EngineFixture, LoadingScreenReportsLoadingUntilTheSceneIsThere) {
    engine.registerScene({"One", 0, [](Engine& e) { e.create("X"); }});
    engine.registerScene({"Two", 1, [](Engine& e) { e.create("Y"); }});
    engine.loadScene("One");
    engine.applyPendingLoad();
    ASSERT_TRUE(engine.loadSceneWithScreen("Two"));
    int n = 0;
    // The cap turns a load that never finishes into a failed check instead of an endless loop.
    while (engine.isLoading() && n < 600) {
        engine.runFrame();
        ++n;
    }
    EXPECT_GT(n, 1);
    EXPECT_LT(n, 600);
    EXPECT_EQ(engine.sceneName(), "Two");
}

TEST(Random, RangesIncludeOrExcludeTheUpperEnd) {
    Random r(7);
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // The whole-number range leaves out its upper end, so 2 is the highest value that range(0,
        // 3) can give. The float range may return its end.
        sawTop |= v == 2;
        float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawTop);
    // An empty range gives back its lower end.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000)) << "seeded runs replay exactly";
}

TEST(Camera, ConvertsBetweenViewportScreenAndWorld) {
    Camera c;
    c.pixelWidth = 1280;
    c.pixelHeight = 720;
    Vec3 tr = c.viewportToWorld({1, 1, 10});
    // The top edge is at y 5, so the right edge is 5 * 1280 / 720, about 8.889. Depth 10 lands on
    // the plane z = 0.
    EXPECT_NEAR(tr.x, 8.888f, 0.01f);
    EXPECT_NEAR(tr.y, 5.0f, 1e-5f);
    EXPECT_NEAR(tr.z, 0.0f, 1e-5f);
    Vec3 s = c.worldToScreen({0, 0, 0});
    EXPECT_NEAR(s.x, 640, 1e-3f);
    EXPECT_NEAR(s.y, 360, 1e-3f);
    // The screen point carries its depth along, which is what lets it convert back to the same
    // world point.
    Vec3 back = c.screenToWorld(c.worldToScreen({-3, 2, 0}));
    EXPECT_NEAR(back.x, -3, 1e-4f);
    EXPECT_NEAR(back.y, 2, 1e-4f);
}
