/*
 * Runs the game in fixed logic steps and holds the scenes, the objects, the timed calls, the
 * routines, the stores and the back ends. stepLogic() is the centre: input and services come
 * first, then starts, physics, timed calls, updates, routines and components, and last
 * destruction, scene loads and disk writes. Destroying an object or asking for a scene during a
 * frame only leaves a mark that the end of the step acts on, so game code can do either from
 * inside its own callbacks. Objects are woken first and started later through a queue that is
 * drained at several points of the step. runFrame() makes one step per call, while
 * runInteractive() makes as many as the clock asks for.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/net/http.h"
#include "platform/services/ads.h"
#include "platform/services/game_service.h"
#include "platform/store/game_files.h"
#include "platform/store/prefs.h"
#include "platform/store/tuning.h"
#include "platform/ui/ui.h"

namespace sv {

// Opens a link in the platform's browser (sdl/links.cpp).
bool platformOpenURL(const std::string& url);

namespace {
// Min-heap order on (due, seq): the earliest call on top.
struct LaterCall {
    template <class S>
    bool operator()(const S& a, const S& b) const {
        // The standard heap keeps its greatest element on top, so "greater" here means later. Of
        // two calls due at 2.0 with seq 3 and 5, the one with seq 3 comes up first, which keeps
        // calls due together in the order they were scheduled.
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

constexpr int kLoaderFrames = 24;  // the loading screen shows for at least this many frames

// The given folder, or the game's own one found from the program (tests and tools leave it out).
std::string defaultDir(const std::string& given, std::string GameFiles::*folder) {
    if (!given.empty()) return given;
    return GameFiles::locate().*folder;
}
}  // namespace

// Settings kept beside the progress by earlier versions move to the settings
// folder once; settings already there win and the old file stays as it is.
void Engine::moveOldSettings(const std::string& oldFile, const std::string& newFile) {
    std::error_code ec;
    // symlink_status() does not follow links, so a link at the old path is left alone, and at the
    // new path even a link that leads nowhere counts as settings already there. A status that
    // can't be read also ends the move.
    if (std::filesystem::symlink_status(oldFile, ec).type() != std::filesystem::file_type::regular) return;
    if (std::filesystem::symlink_status(newFile, ec).type() != std::filesystem::file_type::not_found) return;
    std::string why;
    if (moveFileSafely(oldFile, newFile, why))
        log_.info("Settings moved from " + oldFile + " to " + newFile);
    else
        log_.error("Settings not moved to " + newFile + ": " + why);
}

Engine::Engine(EngineOptions opts) : opts_(std::move(opts)), random_(opts_.seed) {
    log_.setQuiet(opts_.quietLog);
    log_.setRecording(opts_.recordEvents);
    events_.recording = opts_.recordEvents;
    std::string prefsFile, settingsFile;
    // The settings, log and picture folders fall back to the data folder. When that is empty too
    // they stay empty, and the steps below then open no log and leave the store file names empty.
    for (std::string* dir : {&opts_.configDir, &opts_.logDir, &opts_.pictureDir})
        if (dir->empty()) *dir = opts_.dataDir;
    std::error_code ec;
    if (!opts_.logDir.empty()) {
        std::filesystem::create_directories(opts_.logDir, ec);
        log_.openFile(opts_.logDir + "/stormvane.log");
    }
    if (!opts_.dataDir.empty()) {
        std::filesystem::create_directories(opts_.dataDir, ec);
        prefsFile = opts_.dataDir + "/prefs.json";
    }
    if (!opts_.configDir.empty()) {
        std::filesystem::create_directories(opts_.configDir, ec);
        settingsFile = opts_.configDir + "/settings.json";
        // With one shared folder both paths name the same file, so there is nothing to move. The
        // move has to come before settings_->load(), or this run would start without the old
        // settings.
        if (opts_.configDir != opts_.dataDir && !opts_.dataDir.empty())
            moveOldSettings(opts_.dataDir + "/settings.json", settingsFile);
    }
    prefs_ = std::make_unique<PrefsStore>(prefsFile, &log_);
    prefs_->load();
    settings_ = std::make_unique<PrefsStore>(settingsFile, &log_);
    settings_->setHandEdited(true);  // people edit it: plain values, and a slip costs only its line
    settings_->load();
    // Every key a frame changes goes to the disk in one write at its end; after a failed
    // write, the next attempts run on a helper.
    prefs_->setWriteBehind(true);
    settings_->setWriteBehind(true);
    // A retry holds copies of all it writes, so it is let go: a quit never waits on a hung disk
    // for longer than the stores' own limit. Without threads it runs at once.
    auto behindFrame = [this](std::function<void()> job) {
        savePool_.startOrRun(
            TaskPool::Priority::AsFrames, [job = std::move(job)](const TaskPool::Stop&) { job(); },
            TaskPool::Ending::LetGo);
    };
    prefs_->setBackground(behindFrame);
    settings_->setBackground(behindFrame);
    assets_.setRoot(defaultDir(opts_.assetDir, &GameFiles::assets));
    assets_.setSoundDir(opts_.soundDir);
    opts_.dataFiles = defaultDir(opts_.dataFiles, &GameFiles::data);
    ui_ = std::make_unique<UiSystem>(*this);
    tuning_ = std::make_unique<Tuning>();
    loadTuningFiles();
    loadGameBindings();
    // The keys and buttons the player changed, over the game's table.
    if (std::error_code ec; !playerBindingsFile().empty() && std::filesystem::exists(playerBindingsFile(), ec))
        bindings_.loadFile(playerBindingsFile(), log_);
    http_ = makePlatformHttpClient();
    gameService_ = std::make_unique<LocalGameService>(
        *this, opts_.dataDir.empty() ? std::string() : opts_.dataDir + "/game_service.json",
        dataFile("achievements.json"));
    ads_ = std::make_unique<HouseAds>(*this, dataFile("house_ads.json"));
    store_ = std::make_unique<DesktopStoreProvider>();
    video_ = std::make_unique<NullVideo>();
    audio_ = std::make_unique<NullAudio>();
    // Room taken up front so that ordinary growth during play does not allocate. These are
    // starting capacities, not limits.
    objects_.reserve(1024);
    startQueue_.reserve(256);
    startBuffer_.reserve(256);
    scheduled_.reserve(256);
    routines_.reserve(32);
    delayedDestroy_.reserve(256);
    boxes_.reserve(2048);
    pairs_.reserve(1024);
    prevPairs_.reserve(1024);
    enters_.reserve(256);
    tuneBuffer_.reserve(1024);
    cloneMap_.reserve(64);
    fieldBuffer_.reserve(64);
}

Engine::~Engine() {
    // The stores finish first, while the rest of the engine still exists. A suspended coroutine's
    // frame is freed only by destroy(), so the routines go next, before the objects their local
    // variables may refer to. This path does not go through endOfFrameDestruction().
    finishStores();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    ads_.reset();
    gameService_.reset();
}

void Engine::loadTuningFiles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string main = dataFile("tuning.json");
    // A missing main file is passed over silently; anything else at that path goes to the reader,
    // which can report it.
    if (fs::symlink_status(main, ec).type() != fs::file_type::not_found && !ec) tuning_->loadFile(main, log_);
    // Every "*.json" in the folder, whatever it is: the reader refuses what is not a plain file.
    constexpr size_t kMaxFiles = 1000;
    std::vector<std::string> files;
    fs::directory_iterator it(dataFile("tuning"), ec), end;
    for (; !ec && it != end && files.size() < kMaxFiles; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    // Folder iteration has no defined order, so the names are sorted to load the files in the same
    // order on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) tuning_->loadFile(f, log_);
}

std::string Engine::dataFile(const std::string& name) const { return opts_.dataFiles + "/" + name; }

std::string Engine::text(std::string_view keyOrText) const { return text(keyOrText, keyOrText); }

// Looks the key up in the text source and falls back to the English text when there is no source
// or it returns null. The one-argument form passes its argument as both, so plain text without an
// entry comes back unchanged.
std::string Engine::text(std::string_view key, std::string_view english) const {
    const std::string* t = textSource_ ? textSource_(key) : nullptr;
    return t ? *t : std::string(english);
}

// The frame uses the video, audio, service and ads pointers unchecked, so these setters need a
// real object. setStore() differs: null brings back the desktop provider.
void Engine::setVideo(std::unique_ptr<VideoBackend> v) { video_ = std::move(v); }
void Engine::setStore(std::unique_ptr<StoreProvider> s) {
    store_ = s ? std::move(s) : std::make_unique<DesktopStoreProvider>();
}
void Engine::setAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
void Engine::setGameService(std::unique_ptr<GameService> s) { gameService_ = std::move(s); }
void Engine::setAds(std::unique_ptr<InterstitialAds> a) { ads_ = std::move(a); }

bool Engine::openURL(const std::string& url) {
    if (linksHeld_) {
        log_.info("Link not opened while the game plays itself: " + url);
        return false;
    }
    if (events_.recording) events_.links.push_back(url);
    log_.info("Opening link: " + url);
    // A link opener that has been set decides alone. Without one, a headless run reports success
    // and opens nothing, and other runs ask the platform.
    bool opened = linkOpener_ ? linkOpener_(url) : opts_.headless || platformOpenURL(url);
    if (!opened) log_.error("Could not open link (no web browser?): " + url);
    return opened;
}

// --- Scenes ------------------------------------------------------------------

void Engine::registerScene(SceneDef def) {
    for (auto& s : scenes_)
        if (s.name == def.name) {
            // Replaced in place, so the scene keeps its position; the lookup by build index takes
            // the first match in this order.
            s = std::move(def);
            return;
        }
    scenes_.push_back(std::move(def));
}

// The result points into scenes_, so it holds only until the next registerScene(), which may move
// or replace the entries.
const SceneDef* Engine::findScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

// Checks the name and notes it; the load itself runs at the end of stepLogic(). A different scene
// asked for later in the same frame replaces this one. The request is recorded before the check,
// so unknown names show up in the recording too.
bool Engine::loadScene(const std::string& name) {
    if (name == pendingScene_) return true;  // asked for twice in one frame (two start-up parts): one load
    if (events_.recording) events_.scenes.push_back(name);
    if (!findScene(name)) {
        log_.error("Scene '" + name + "' couldn't be loaded because it is not in the build");
        return false;
    }
    pendingScene_ = name;
    video_->sceneAsked(*this, name);
    return true;
}

bool Engine::loadScene(int buildIndex) {
    for (const auto& s : scenes_)
        if (s.buildIndex == buildIndex) return loadScene(s.name);
    // An index without a scene has no name to record, so it is noted as a number: loadScene(7)
    // leaves "#7". A known index is recorded by name in the other overload.
    if (events_.recording) {
        std::string tag(1, '#');
        tag += std::to_string(buildIndex);
        events_.scenes.push_back(std::move(tag));
    }
    log_.error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build");
    return false;
}

// Starts a countdown that stepLogic() lowers once per step; the target becomes the pending scene
// when it reaches zero. Calling it again starts the count afresh with the new target.
bool Engine::loadSceneWithScreen(const std::string& name) {
    if (events_.recording) events_.scenes.push_back(name);
    if (!findScene(name)) {
        log_.error("Scene '" + name + "' couldn't be loaded because it is not in the build");
        return false;
    }
    loaderTarget_ = name;
    loaderFrames_ = kLoaderFrames;
    loaderTotal_ = kLoaderFrames;
    video_->sceneAsked(*this, name);
    return true;
}

float Engine::loadingProgress() const {
    if (loaderFrames_ <= 0) return pendingScene_.empty() ? 1.0f : 0.9f;
    // The countdown fills the first nine tenths: with 12 of 24 frames left this gives 0.9 * 12 /
    // 24 = 0.45. The total is set together with the count, so it isn't zero here.
    return 0.9f * float(loaderTotal_ - loaderFrames_) / float(loaderTotal_);
}

void Engine::applyPendingLoad() {
    if (pendingScene_.empty()) return;
    // The request is taken out before any step runs, so a loadScene() from a build, awake or start
    // is kept as a new request for the next frame. Left in place, it would make a request for the
    // same scene look already answered.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    const SceneDef* def = findScene(name);
    if (!def) return;
    // What one load carries from step to step.
    struct Build {
        const SceneDef& def;
        std::string name;
        size_t first = 0, end = 0;
    } build{*def, std::move(name)};
    using Step = void (*)(Engine&, Build&);
    // The order matters: the old scene is gone before the new one is built, all its objects exist
    // and are tuned before the first awake, and the awakes are done before the first start.
    static constexpr Step kSteps[] = {
        [](Engine& e, Build&) { e.unloadScene(); },
        [](Engine& e, Build& b) {
            e.sceneName_ = b.name;
            // Each scene frames its own view; one that says nothing gets the default framing.
            e.camera_.position = Camera{}.position;
            e.camera_.orthoSize = Camera{}.orthoSize;
            // Objects kept from the previous scene lie before this index, so they are neither
            // tuned nor woken a second time.
            b.first = e.objects_.size();
            // Class-wide values first, so the build already reads them (its objects get theirs after it).
            e.tuning_->apply(e.sceneName_, {}, e.log_);
            // While this is set, create() and instantiate() do not wake what they make, so an
            // awake can count on the whole scene being there.
            e.inSceneBuild_ = true;
            b.def.build(e);
            e.inSceneBuild_ = false;
            e.tuneBuffer_.clear();
            for (size_t i = b.first; i < e.objects_.size(); ++i) e.tuneBuffer_.push_back(e.objects_[i].get());
            e.tuning_->apply(e.sceneName_, e.tuneBuffer_, e.log_);
        },
        [](Engine& e, Build&) { e.audio_->prepareScene(e); },
        [](Engine& e, Build& b) {
            // Wake every object in scene order, then start them in scene order.
            b.end = e.objects_.size();
            // Queued before any awake runs, so objects that an awake creates are started after
            // those of the scene. Inactive ones are queued too; runStarts() drops them, and
            // wakeTree() queues them again once they are active.
            for (size_t i = b.first; i < b.end; ++i)
                if (!e.objects_[i]->isTemplate_) e.startQueue_.push_back(ObjectRef(e.objects_[i].get()));
            e.sceneWaking_ = true;
            // The end was fixed above: objects created by an awake are woken by create() or
            // instantiate() themselves. An index is used because such additions can reallocate the
            // list, while the objects stay where they are.
            for (size_t i = b.first; i < b.end; ++i) {
                GameObject* o = e.objects_[i].get();
                if (!o->isTemplate_ && !o->destroyPending_ && o->activeInHierarchy()) e.wakeOne(*o);
            }
            e.sceneWaking_ = false;
        },
        [](Engine& e, Build&) { e.runStarts(); },
    };
    // Between the steps the loading screen moves (one back-end call, after every step but the last).
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        kSteps[i](*this, build);
        if (i + 1 < std::size(kSteps)) video_->loadProgress(*this);
    }
    video_->prepareScene(*this);
}

void Engine::unloadScene() {
    // Marking goes down to the children, so a kept object under a parent that is not kept goes
    // with it.
    for (auto& o : objects_)
        if (!o->keep_) markDestroyed(*o);
    endOfFrameDestruction();
    // A scheduled call holds a raw behaviour pointer, so calls of freed objects have to leave now;
    // those of kept objects stay. Erasing breaks the heap order, hence the rebuild.
    std::erase_if(scheduled_, [](const Scheduled& s) { return !s.live || !s.object.get(); });
    std::make_heap(scheduled_.begin(), scheduled_.end(), LaterCall());
    deadScheduled_ = 0;
    startQueue_.clear();
    delayedDestroy_.clear();
    prevPairs_.clear();
    sceneOrderCounter_ = 0;
}

// --- Objects -----------------------------------------------------------------

GameObject& Engine::adopt(std::unique_ptr<GameObject> obj) {
    // order_ starts again at 0 with each scene, while serial_ goes on counting across loads. The
    // returned reference survives growth of the list, because the list holds pointers.
    obj->order_ = sceneOrderCounter_++;
    obj->serial_ = ++serialCounter_;
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    return ref;
}

GameObject& Engine::create(const std::string& name) {
    GameObject& o = adopt(std::make_unique<GameObject>(*this, name));
    if (!inSceneBuild_) wakeObject(o);
    return o;
}

// Templates take no part in waking, updates or the searches for active objects, though findAny()
// does return them. instantiate() clears the mark on the root of the copy.
GameObject& Engine::createTemplate(const std::string& name) {
    GameObject& o = adopt(std::make_unique<GameObject>(*this, name));
    o.isTemplate_ = true;
    return o;
}

// Copies an object, its behaviours and its children depth first, noting each original with its
// copy in the map for remapRefs(). Only the root is renamed: "Coin" becomes "Coin (clone)", while
// its child "Glow" keeps its name.
GameObject* Engine::cloneTree(const GameObject& src, GameObject* parent,
                              std::vector<std::pair<const GameObject*, GameObject*>>& map) {
    std::string name = parent ? src.name_ : src.name_ + " (clone)";
    GameObject& c = adopt(std::make_unique<GameObject>(*this, std::move(name)));
    c.copyComponentsFrom(src);
    for (const auto& b : src.behaviours_) {
        auto copy = b->cloneBehaviour();
        copy->owner_ = &c;
        // The original may have run already; with both flags cleared, the copy gets an awake and a
        // start of its own.
        copy->awoken_ = false;
        copy->started_ = false;
        c.behaviours_.push_back(std::move(copy));
    }
    map.emplace_back(&src, &c);
    if (parent) c.setParent(parent);
    for (const auto& child : src.children_)
        if (const GameObject* s = child.get()) cloneTree(*s, &c, map);
    return &c;
}

// Makes references inside the cloned tree point at the clones. A field that named a child of the
// original now names the copy of that child, while a reference to an object outside the tree stays
// as it was.
void Engine::remapRefs(const CloneMap& map) {
    auto remap = [&](ObjectRef& r) {
        const GameObject* target = r.get();
        if (!target) return;
        for (const auto& [from, to] : map)
            if (from == target) {
                r = ObjectRef(to);
                return;
            }
    };
    auto& fields = fieldBuffer_;
    for (const auto& entry : map) {
        GameObject* to = entry.second;
        for (auto& b : to->behaviours_) {
            fields.clear();
            b->classInfo().allFields(fields);
            for (const FieldInfo* f : fields) {
                // A global field belongs to the class and not to one behaviour, so rewriting it
                // would change what the original sees as well.
                if (f->global) continue;
                if (f->kind == FieldKind::Object) remap(*static_cast<ObjectRef*>(f->address(b.get())));
                if (f->kind == FieldKind::ObjectList)
                    for (auto& r : *static_cast<std::vector<ObjectRef>*>(f->address(b.get()))) remap(r);
            }
        }
    }
}

GameObject* Engine::instantiate(const GameObject& original, const Vec3& position) {
    // The map is only needed until the references are remapped, before any
    // behaviour of the clone runs, so one member buffer serves nested clones too.
    auto& map = cloneMap_;
    map.clear();
    GameObject* root = cloneTree(original, nullptr, map);
    root->isTemplate_ = false;
    // The new root has no parent, so its local position is its world position.
    root->transform_.localPosition = position;
    root->transform_.rotation = 0;
    remapRefs(map);
    // Waking comes last, so an awake already sees the final position and the remapped references.
    if (!inSceneBuild_ && root->activeInHierarchy()) wakeObject(*root);
    return root;
}

GameObject* Engine::instantiate(const GameObject& original) { return instantiate(original, original.position()); }

void Engine::wakeOne(GameObject& o) {
    o.woken_ = true;
    // Indexed, with the size read each time, because an awake may add behaviours. Each is marked
    // before its call, so a wake that comes back to this object does not call it twice.
    for (size_t i = 0; i < o.behaviours_.size(); ++i) {
        Behaviour* b = o.behaviours_[i].get();
        if (b->awoken_) continue;
        b->awoken_ = true;
        b->awake();
        // An awake may destroy its own object; its remaining behaviours and components are then
        // left alone.
        if (o.destroyPending_) return;
    }
    if (o.animator_) o.animator_->apply();
    if (o.particles_) o.particles_->preparePool();
    // The children are left out because each of them follows its own playOnAwake when it is woken.
    if (o.particles_ && o.particles_->playOnAwake) o.particles_->play(false);
    if (o.audio_ && o.audio_->playOnAwake) o.audio_->play();
}

// Wakes an object and then its children, parent first, stopping at a template, a destroyed object
// or an inactive one. Calling it again on a tree that is awake and started does nothing. An object
// may be queued twice before its start; runStarts() skips behaviours that have started.
void Engine::wakeTree(GameObject& obj) {
    if (obj.isTemplate_ || obj.destroyPending_ || !obj.activeInHierarchy()) return;
    bool needsStart = false;
    for (auto& b : obj.behaviours_)
        if (!b->awoken_ || !b->started_) needsStart = true;
    if (!obj.woken_ || needsStart) wakeOne(obj);
    if (needsStart) startQueue_.push_back(ObjectRef(&obj));
    for (size_t i = 0; i < obj.children_.size(); ++i)
        if (GameObject* c = obj.children_[i].get()) wakeTree(*c);
}

void Engine::wakeObject(GameObject& obj) {
    if (inSceneBuild_) return;
    wakeTree(obj);
}

// Empties the queue in rounds. A start may wake further objects, which queues them while this
// round is being read, so the round works on a swapped-out buffer and the outer loop takes the
// newcomers next. Everything woken by a start is therefore started before this returns, unless it
// is inactive or destroyed by then.
void Engine::runStarts() {
    while (!startQueue_.empty()) {
        startBuffer_.swap(startQueue_);
        startQueue_.clear();
        for (const ObjectRef& r : startBuffer_) {
            GameObject* o = r.get();
            if (!o || !o->woken_ || !o->activeInHierarchy()) continue;
            for (size_t i = 0; i < o->behaviours_.size(); ++i) {
                Behaviour* b = o->behaviours_[i].get();
                if (!b->awoken_ || b->started_) continue;
                b->started_ = true;
                b->start();
                if (o->destroyPending_) break;
            }
        }
        startBuffer_.clear();
    }
}

bool Engine::running(const GameObject& o) const {
    return o.woken_ && !o.isTemplate_ && !o.destroyPending_ && o.activeInHierarchy();
}

// Only marks the object and its children; the memory stays until endOfFrameDestruction(), so a
// behaviour can destroy its own object and still return normally. The early return also ends the
// walk at a branch marked before.
void Engine::markDestroyed(GameObject& obj) {
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    anyDestroyPending_ = true;
    for (const auto& c : obj.children_)
        if (GameObject* o = c.get()) markDestroyed(*o);
}

void Engine::destroy(GameObject& obj, float delay) {
    if (delay > 0) {
        // The delay runs on game time: asked for at 10.0 with a delay of 2, the object goes at the
        // end of the first step whose time has reached 12.0. A zero or negative delay marks it at
        // once.
        delayedDestroy_.push_back({ObjectRef(&obj), time_ + delay});
        return;
    }
    markDestroyed(obj);
}

// Marks the children present now; one attached later needs a call of its own.
void Engine::keepAcrossLoads(GameObject& obj) {
    obj.keep_ = true;
    for (const auto& c : obj.children_)
        if (GameObject* o = c.get()) keepAcrossLoads(*o);
}

// Returns the first match in creation order among active objects. findAny() also sees inactive
// objects and templates.
GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->isTemplate_ && !o->destroyPending_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::findAny(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->isTemplate_ && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Engine::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (!o->isTemplate_ && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
}

// The instance that the class itself reports is tried first, which spares the scan. The scan also
// takes behaviours on inactive objects.
Behaviour* Engine::findBehaviour(std::string_view className) const {
    if (const ClassInfo* c = ClassInfo::byName(className))
        if (Behaviour* b = c->liveInstance()) return b;
    for (const auto& o : objects_) {
        if (o->isTemplate_ || o->destroyPending_) continue;
        for (const auto& b : o->behaviours_)
            if (b->classInfo().isA(className)) return b.get();
    }
    return nullptr;
}

// --- Scheduled calls and routines ------------------------------------------------

void Engine::schedule(Behaviour& b, std::string_view op, float delay, float period, bool repeating) {
    const OpInfo* info = b.classInfo().findOp(op);
    if (!info)
        throw std::logic_error("scheduled call to '" + std::string(op) + "', which " + b.classInfo().name() +
                               " does not declare");
    // runScheduled() repeats a call until its due time has passed now, so a period of zero would
    // keep it there for good. One frame is the shortest repeat.
    if (repeating && period <= 0) period = float(kFrameSeconds);
    scheduled_.push_back(
        {ObjectRef(&b.gameObject()), &b, info, time_ + std::max(0.0f, delay), period, repeating, true, scheduleSeq_++});
    std::push_heap(scheduled_.begin(), scheduled_.end(), LaterCall());
}

// Cancelled calls stay in the heap, marked dead, until they come up; when
// they make up most of it, it is compacted so it cannot grow without bound.
void Engine::cancelScheduled(Behaviour& b, std::string_view op) {
    for (auto& s : scheduled_)
        if (s.live && s.behaviour == &b && s.op->name == op) {
            s.live = false;
            ++deadScheduled_;
        }
    compactScheduled();
}

void Engine::cancelAllScheduled(Behaviour& b) {
    for (auto& s : scheduled_)
        if (s.live && s.behaviour == &b) {
            s.live = false;
            ++deadScheduled_;
        }
    compactScheduled();
}

// Does nothing below 64 entries or while less than half are dead: of 100 entries, 49 dead ones
// stay and the 50th sets off the rebuild.
void Engine::compactScheduled() {
    if (scheduled_.size() < 64 || deadScheduled_ * 2 < scheduled_.size()) return;
    std::erase_if(scheduled_, [](const Scheduled& s) { return !s.live || !s.object.get(); });
    std::make_heap(scheduled_.begin(), scheduled_.end(), LaterCall());
    deadScheduled_ = 0;
}

// Asked from inside the call itself, a repeating one answers true, since its next run is queued
// already, and a one-shot answers false unless it was scheduled again.
bool Engine::isScheduled(const Behaviour& b, std::string_view op) const {
    for (const auto& s : scheduled_)
        if (s.live && s.behaviour == &b && s.op->name == op && s.object.get()) return true;
    return false;
}

void Engine::runScheduled() {
    // Runs due calls in time order; a call may schedule or cancel others.
    const double now = time_ + 1e-9;
    while (!scheduled_.empty() && scheduled_.front().due <= now) {
        std::pop_heap(scheduled_.begin(), scheduled_.end(), LaterCall());
        // Copied out, because the call below may schedule others and reallocate the list.
        Scheduled s = scheduled_.back();
        scheduled_.pop_back();
        if (!s.live) {
            if (deadScheduled_ > 0) --deadScheduled_;
            continue;
        }
        if (!s.object.get()) continue;
        // The next run is queued before the call, so that the call can cancel its own repetition.
        // The period is added to the due time and not to now, so lateness does not add up: due at
        // 1.00 with period 0.5 and run at 1.01, it comes again at 1.50. The new seq puts it behind
        // calls already waiting for that moment.
        if (s.repeating) {
            Scheduled again = s;
            again.due += again.period;
            again.seq = scheduleSeq_++;
            scheduled_.push_back(again);
            std::push_heap(scheduled_.begin(), scheduled_.end(), LaterCall());
        }
        s.op->call(*s.behaviour, std::string());
    }
}

// Takes over the coroutine and runs it to its first wait at once, inside the caller. One that ends
// there is freed directly and not stored. The others are stored with the current frame number, so
// runRoutines() resumes them in the next frame at the earliest.
void Engine::startRoutine(Behaviour& b, Task task) {
    Task::Handle h = task.release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({ObjectRef(&b.gameObject()), h, frame_});
}

void Engine::runRoutines() {
    const float dt = deltaTime();
    // A resumed routine may start another and so reallocate the list; that is why this goes by
    // index and copies the handle. The promise lives in the coroutine's own frame and does not
    // move.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].object.get() || routines_[i].lastFrame == frame_) continue;
        Task::Handle h = routines_[i].handle;
        auto& p = h.promise();
        bool ready = false;
        switch (p.wait) {
            case Task::promise_type::Wait::None:
            case Task::promise_type::Wait::Frame:
                ready = true;
                break;
            case Task::promise_type::Wait::Seconds:
                // With a dt of 0.02, a wait of 0.05 goes to 0.03, 0.01 and -0.01, so the routine
                // resumes on the third step.
                p.remaining -= dt;
                ready = p.remaining <= 1e-6f;
                break;
            case Task::promise_type::Wait::Until:
                ready = !p.condition || p.condition();
                break;
        }
        if (!ready) continue;
        // Both are set before resuming: the routine writes its next wait into the promise, and the
        // list may have moved by the time it returns.
        p.wait = Task::promise_type::Wait::None;
        routines_[i].lastFrame = frame_;
        h.resume();
    }
    // Finished routines and those whose object is gone are freed after the loop, when none is
    // running and the indices no longer matter.
    for (auto& r : routines_)
        if (r.handle && (r.handle.done() || !r.object.get())) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const Routine& r) { return !r.handle; });
}

// --- The frame -----------------------------------------------------------------------

void Engine::runUpdates() {
    // The count is taken once, so objects created by an update get their first update in the next
    // frame. running() is asked before each behaviour, because an earlier one may have destroyed
    // or deactivated the object.
    for (size_t i = 0, n = objects_.size(); i < n; ++i) {
        GameObject* o = objects_[i].get();
        for (size_t k = 0; k < o->behaviours_.size(); ++k) {
            if (!running(*o)) break;
            Behaviour* b = o->behaviours_[k].get();
            if (b->started_ && b->enabled) b->update();
        }
    }
}

// Runs after the updates and routines, so particles are released from, and animation is added to,
// the place the game gave the object in this frame.
void Engine::stepComponents() {
    const float dt = deltaTime();
    for (const auto& up : objects_) {
        GameObject* o = up.get();
        if (!running(*o)) continue;
        if (o->particles_) stepParticles(*o->particles_, o->position(), dt, random_);
        if (o->animation_ && o->animation_->isPlaying()) stepAnimation(*o->animation_, dt);
    }
}

void Engine::endOfFrameDestruction() {
    for (size_t i = 0; i < delayedDestroy_.size(); ++i)
        if (delayedDestroy_[i].due <= time_ + 1e-9) {
            if (GameObject* o = delayedDestroy_[i].object.get()) markDestroyed(*o);
            // Clearing the reference lets the erase below drop the entry, together with those
            // whose object went some other way.
            delayedDestroy_[i].object = ObjectRef();
        }
    std::erase_if(delayedDestroy_, [](const PendingDestroy& d) { return !d.object.get(); });
    if (!anyDestroyPending_) return;
    anyDestroyPending_ = false;
    // onDestroy runs for all marked objects before one of them is freed, so a handler can still
    // reach the others. Behaviours that never had their awake get no onDestroy.
    for (const auto& up : objects_) {
        GameObject* o = up.get();
        if (!o->destroyPending_) continue;
        for (auto& b : o->behaviours_)
            if (b->awoken_) b->onDestroy();
        if (o->audio_ && o->audio_->playing) audio_->stop(*o->audio_);
    }
    // Coroutine frames go before the objects, since their local variables may refer to them.
    for (auto& r : routines_)
        if (r.handle && !r.object.get()) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const Routine& r) { return !r.handle; });
    // Unlink destroyed children from live parents, then free the objects.
    for (const auto& up : objects_) {
        GameObject* o = up.get();
        if (o->destroyPending_) continue;
        std::erase_if(o->children_, [](const ObjectRef& c) { return !c.get(); });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
}

void Engine::stepServices() {
    // The widgets have had the pointers (a service's screen is on top, so it
    // took them); the services read the back key, then nothing else sees the input.
    const bool covered = ads_->covering() || gameService_->covering();
    ads_->step(*this, input_);
    gameService_->step(*this, input_);
    if (!covered) return;
    heldInput_ = input_;  // the copy reuses its buffers: no allocation in a steady frame
    input_.blank();
    coveredFrame_ = true;
}

void Engine::stepLogic() {
    ui_->handleInput(input_);
    stepServices();
    runStarts();
    // Physics runs in whole steps. At a time scale of 0.5 the carry reaches 1 every second frame,
    // at 2 there are two steps per frame, and at 0 there are none. The margin in the loop takes up
    // rounding in the sum.
    physicsCarry_ += timeScale_;
    while (physicsCarry_ >= 1.0f - 1e-4f) {
        physicsCarry_ -= 1.0f;
        physicsStep();
        runStarts();
    }
    // Game time moves on after physics and before the timed calls, so a physics callback still
    // reads the time of the previous step.
    time_ += deltaTime();
    runScheduled();
    runStarts();
    runUpdates();
    runRoutines();
    stepComponents();
    ui_->step(unscaledDeltaTime());
    http_->poll();
    audio_->step(*this);
    endOfFrameDestruction();
    // A scene asked for by loadScene() during the countdown waits for its end and is then replaced
    // by the loader's target.
    if (loaderFrames_ > 0 && --loaderFrames_ == 0) pendingScene_ = loaderTarget_;
    if (!pendingScene_.empty() && loaderFrames_ <= 0) applyPendingLoad();
    flushStores();
    saveNotice_.refresh(*this);
    if (coveredFrame_) {
        // Comes before beginFrame(), so that the new frame's input starts from the held state and
        // not from the blanked one.
        input_ = heldInput_;  // the back end goes on from the real state (fingers still down)
        coveredFrame_ = false;
    }
    input_.beginFrame();
    ++frame_;
    // Real time advances by one fixed frame per step, whatever the time scale, and is not read
    // from a clock, so runs with the same input see the same times.
    realTime_ += kFrameSeconds;
}

bool Engine::flushStores() {
    // Both results are taken before they are combined; joining the calls with && would leave the
    // settings unwritten after a failed progress write.
    const bool progress = prefs_->flush();
    const bool settings = settings_->flush();
    return progress && settings;
}

bool Engine::finishStores(double seconds) {
    // The progress first, with most of the time; the whole wait stays within `seconds`.
    const bool progress = prefs_->finish(seconds * 0.75);
    const bool settings = settings_->finish(seconds * 0.25);
    return progress && settings;
}

// Makes exactly one logic step without looking at the clock, and tells the video back end when the
// frame is not drawn.
void Engine::runFrame() {
    stepLogic();
    if (renderEveryFrame_)
        render();
    else
        video_->frameNotDrawn(*this);
}

void Engine::render() { video_->render(*this); }

int Engine::runInteractive() {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(clock::now() - start).count(); };
    for (;;) {
        const double now = seconds();
        if (stepInteractive(now) < 0) break;
        // Nothing a player sees can change before the next logic step: the loop sleeps until
        // it is due, or until input comes (the window's own events answered at once).
        const double wait = now + (kFrameSeconds - interactiveCarry_) - seconds();
        if (wait > 0) video_->waitForInput(wait);
    }
    video_->runEnded(*this);
    return 0;
}

// Turns elapsed time into whole logic steps and keeps the rest for the next call. Returns how many
// it made, or -1 when the run should end. The first call only sets the time base.
int Engine::stepInteractive(double now) {
    if (quitRequested()) return -1;
    if (!video_->pollEvents(*this, input_)) return -1;
    camera_.pixelWidth = video_->width();
    camera_.pixelHeight = video_->height();
    if (interactiveLast_ < 0) interactiveLast_ = now;
    interactiveCarry_ += now - interactiveLast_;
    interactiveLast_ = now;
    if (interactiveCarry_ > 0.25) interactiveCarry_ = 0.25;  // after a stall, do not race to catch up
    int steps = 0;
    // Quitting is checked between steps, so a request made in one step is not followed by the
    // others still owed.
    while (interactiveCarry_ >= kFrameSeconds && !quitRequested()) {
        interactiveCarry_ -= kFrameSeconds;
        stepLogic();
        ++steps;
    }
    // Several steps made in one pass share one picture, and a pass without a step draws nothing.
    if (steps > 0) render();
    return steps;
}

// Empty when there is no settings folder; the callers take that as a run without a file of the
// player's own.
std::string Engine::playerBindingsFile() const {
    return opts_.configDir.empty() ? std::string() : opts_.configDir + "/bindings.json";
}

bool Engine::savePlayerBindings() {
    if (playerBindingsFile().empty()) return true;  // a run that keeps nothing
    std::string why;
    if (writeFileSafely(playerBindingsFile(), bindings_.toText(), why)) return true;
    log_.error("The changed keys were not saved: " + why);
    return false;
}

void Engine::loadGameBindings() {
    if (std::error_code ec; std::filesystem::exists(dataFile("bindings.json"), ec))
        bindings_.loadFile(dataFile("bindings.json"), log_);
}

// Brings back the defaults and the game's table over them, in the order used at start-up. The
// player's file is removed as well, or the next start would load the old changes again.
void Engine::resetBindings() {
    bindings_.reset();
    loadGameBindings();
    if (std::error_code ec; !playerBindingsFile().empty()) std::filesystem::remove(playerBindingsFile(), ec);
}

}  // namespace sv
