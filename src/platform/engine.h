#pragma once
// The engine: owns the objects of the current scene, the fixed 60 Hz frame,
// scheduled calls, stepped routines, trigger contacts, scene loading and the
// services behaviours reach through `engine()`.
//
// There is no global engine: every object knows the engine that made it, so
// tests can run several engines one after another in one process.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/services.h"

namespace sv {

class UiSystem;
class Tuning;
class HttpClient;

struct SceneDef {
    std::string name;
    int buildIndex = -1;
    std::function<void(Engine&)> build;  // creates the scene's objects
};

struct EngineOptions {
    bool headless = true;
    Platform platform = Platform::Desktop;
    uint64_t seed = 1;
    std::string dataDir;      // empty: memory-only preferences, no log file
    std::string assetDir;     // empty: the built-in asset folder
    std::string soundDir;     // empty: the built-in sound folder
    std::string dataFiles;    // folder of the tuning and settings files; empty: built-in
    bool recordEvents = false;
    bool quietLog = false;
};

class Engine {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Engine(EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Scenes -----------------------------------------------------------
    void registerScene(SceneDef def);
    const std::vector<SceneDef>& scenes() const { return scenes_; }
    // Requests a load at the end of this frame; false (and an error line) for an unknown name.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Loads behind the loading screen; `isLoading()` is true until it is done.
    bool loadSceneWithScreen(const std::string& name);
    bool isLoading() const { return loaderFrames_ > 0 || !pendingScene_.empty(); }
    float loadingProgress() const;
    const std::string& sceneName() const { return sceneName_; }
    // Performs a pending load now (used by the frame and by tests).
    void applyPendingLoad();

    // --- Objects ----------------------------------------------------------
    // A new active object in the current scene (woken now when the scene is running).
    GameObject& create(const std::string& name);
    // A template: never woken, drawn or touched; only cloned.
    GameObject& createTemplate(const std::string& name);
    // Clones a template (or any object) at a world position with no rotation.
    // The clone's behaviours wake inside this call and start before their first update.
    GameObject* instantiate(const GameObject& original, const Vec3& position);
    GameObject* instantiate(const GameObject& original);
    void destroy(GameObject& obj, float delay = 0);
    void keepAcrossLoads(GameObject& obj);
    GameObject* find(std::string_view name) const;
    // Like find, but also inactive objects and templates (scripts, tests).
    GameObject* findAny(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The first live behaviour of this class name (instance first), or nullptr.
    Behaviour* findBehaviour(std::string_view className) const;

    // --- Time ---------------------------------------------------------------
    uint64_t frameCount() const { return frame_; }
    double time() const { return time_; }            // game time in seconds
    double realTime() const { return realTime_; }    // unscaled seconds since start
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return float(kFrameSeconds) * timeScale_; }
    float unscaledDeltaTime() const { return float(kFrameSeconds); }

    // --- The frame ----------------------------------------------------------
    // Runs one logic frame (input must already be in `input()`), then renders.
    void runFrame();
    // Runs the real-time loop with the video back end until quit.
    int runInteractive();
    void quit() { quit_ = true; }
    // Whether runFrame also renders (scripts render only for screenshots).
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    // Draws the current state with the video back end.
    void render();
    bool quitRequested() const { return quit_; }

    // --- Scheduled calls and routines (used through Behaviour) --------------
    void schedule(Behaviour& b, std::string_view op, float delay, float period, bool repeating);
    void cancelScheduled(Behaviour& b, std::string_view op);
    void cancelAllScheduled(Behaviour& b);
    bool isScheduled(const Behaviour& b, std::string_view op) const;
    void startRoutine(Behaviour& b, Task task);
    int routineCount() const { return int(routines_.size()); }

    // --- Services -------------------------------------------------------------
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    Random& random() { return random_; }
    Assets& assets() { return assets_; }
    Log& log() { return log_; }
    PrefsStore& prefs() { return *prefs_; }
    Events& events() { return events_; }
    UiSystem& ui() { return *ui_; }
    Tuning& tuning() { return *tuning_; }
    HttpClient& http() { return *http_; }
    Platform platform() const { return opts_.platform; }
    const EngineOptions& options() const { return opts_; }
    VideoBackend& video() { return *video_; }
    AudioBackend& audio() { return *audio_; }
    void setVideo(std::unique_ptr<VideoBackend> v);
    void setAudio(std::unique_ptr<AudioBackend> a);
    void openURL(const std::string& url);
    // Where the data files (tuning, settings) live.
    std::string dataFile(const std::string& name) const;

    // Wakes an object that was activated for the first time (GameObject::setActive).
    void wakeObject(GameObject& obj);

private:
    friend class GameObject;
    struct Scheduled {
        ObjectRef object;
        Behaviour* behaviour;
        const OpInfo* op;
        double due;
        float period;
        bool repeating;
        bool live;
        uint64_t seq;  // ties run in the order they were scheduled
    };
    struct Routine {
        ObjectRef object;
        Task::Handle handle;
        uint64_t lastFrame;
    };
    struct PendingDestroy {
        ObjectRef object;
        double due;
    };

    GameObject& adopt(std::unique_ptr<GameObject> obj);
    const SceneDef* findScene(const std::string& name) const;
    void loadTuningFiles();
    void wakeOne(GameObject& obj);
    void markDestroyed(GameObject& obj);
    void stepLogic();
    GameObject* cloneTree(const GameObject& src, GameObject* parent, std::vector<std::pair<const GameObject*, GameObject*>>& map);
    void remapRefs(GameObject& clone, const std::vector<std::pair<const GameObject*, GameObject*>>& map);
    void wakeTree(GameObject& obj);
    void queueStartTree(GameObject& obj);
    void runStarts();
    void physicsStep();
    void runScheduled();
    void runUpdates();
    void runRoutines();
    void resumeRoutine(size_t i);
    void destroyNow(GameObject& obj);
    void endOfFrameDestruction();
    void unloadScene();
    void stepComponents();
    bool running(const GameObject& o) const;

    EngineOptions opts_;
    Log log_;
    std::unique_ptr<PrefsStore> prefs_;
    Input input_;
    Camera camera_;
    Random random_;
    Assets assets_;
    Events events_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Tuning> tuning_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<VideoBackend> video_;
    std::unique_ptr<AudioBackend> audio_;

    std::vector<SceneDef> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::string loaderTarget_;
    int loaderFrames_ = 0;
    int loaderTotal_ = 1;
    bool inSceneBuild_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<ObjectRef> startQueue_;
    std::vector<ObjectRef> startBuffer_;
    std::vector<Scheduled> scheduled_;
    std::vector<Routine> routines_;
    std::vector<PendingDestroy> delayedDestroy_;
    bool anyDestroyPending_ = false;
    int sceneOrderCounter_ = 0;

    // Physics buffers, reused every step.
    struct Box {
        float minX, maxX, minY, maxY;
        uint32_t serial;
        GameObject* obj;
    };
    std::vector<Box> boxes_;
    std::vector<uint64_t> pairs_, prevPairs_;
    std::vector<std::pair<ObjectRef, ObjectRef>> enters_;

    uint64_t frame_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    bool quit_ = false;
    bool renderEveryFrame_ = true;
    bool sceneWaking_ = false;
    float physicsCarry_ = 0;
    uint32_t serialCounter_ = 0;
    uint64_t scheduleSeq_ = 0;
    std::vector<GameObject*> tuneBuffer_;
};

}  // namespace sv
