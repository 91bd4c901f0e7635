/*
 * Queues advertising events for handlers owned by game objects, and runs a local provider that
 * moves from idle to loading, loaded, showing and back to idle. The game calls initialise, request
 * and show; step advances the timers with unscaled time and then delivers what was raised. Closing
 * a card picks the next one and requests again at once, while a failed load stays idle until
 * someone calls request. The provider relies on the card list holding at least one card.
 */
#include "platform/services/ads.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/store/data_file.h"
#include "platform/ui/overlay.h"

namespace sv {

// --- Events and handlers ------------------------------------------------------------

const char* InterstitialAds::name(Event e) {
    switch (e) {
        case Event::Ready:
            return "ready";
        case Event::Loaded:
            return "loaded";
        case Event::Opened:
            return "opened";
        case Event::Closed:
            return "closed";
        case Event::Failed:
            return "failed";
    }
    return "?";
}

void InterstitialAds::on(Event e, ObjectRef owner, std::function<void()> handler) {
    // Refusing an empty function here lets deliver call what is stored without testing it.
    if (!owner || !handler) return;
    handlers_.push_back({e, owner, std::move(handler)});
}

void InterstitialAds::removeHandlers(const ObjectRef& owner) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.owner == owner; });
}

int InterstitialAds::handlerCount() const {
    // Handlers of destroyed owners stay in the list until deliver next has an event to send, so
    // the list can be longer than this count.
    return int(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return bool(h.owner); }));
}

void InterstitialAds::raise(Event e) { queued_.push_back(e); }

void InterstitialAds::deliver(Engine& engine) {
    if (queued_.empty()) return;
    // After the swap, an event raised by a handler lands in the other buffer and waits for the
    // next call, so two handlers that answer each other cannot loop forever within one frame.
    delivering_.swap(queued_);
    for (Event e : delivering_) {
        if (engine.events().recording) engine.events().ads.push_back(std::string("event ") + name(e));
        // A handler may add or remove handlers: walk by index and re-check the size.
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].event != e || !handlers_[i].owner) continue;
            std::function<void()> call = handlers_[i].call;  // the handler may remove itself
            call();
        }
    }
    // Must be empty before the next swap, or these events would be delivered a second time.
    delivering_.clear();
    // Handlers of destroyed objects are never called; drop them.
    std::erase_if(handlers_, [](const Handler& h) { return !h.owner; });
}

// --- House ads ----------------------------------------------------------------------

HouseAds::HouseAds(Engine& engine, const std::string& cardsFile)
    : engine_(engine), rng_(engine.options().seed ^ 0x9e3779b97f4a7c15ULL) {
    loadCards(cardsFile);
}

HouseAds::~HouseAds() = default;

void HouseAds::loadCards(const std::string& path) {
    // Read as every data file is: a regular file of sane size and depth, never waited on.
    std::string text, why;
    const FileRead read = readRegularFile(path, 1024 * 1024, text, why);
    if (read == FileRead::Ok) {
        try {
            nlohmann::json j;
            if (!parseJsonText(text, 8, j, why)) throw std::runtime_error(why);
            // A missing "cards" key or a field of the wrong type throws into the catch below; a
            // field that is merely absent becomes an empty string.
            for (const auto& c : j.at("cards")) {
                HouseAdCard card;
                card.picture = c.value("picture", "");
                card.title = c.value("title", "");
                card.text = c.value("text", "");
                card.link = c.value("link", "");
                card.button = c.value("button", "");
                cards_.push_back(std::move(card));
            }
        } catch (const std::exception& ex) {
            engine_.log().error("House ads: " + path + " is unreadable (" + ex.what() + "); one plain card is used");
            // Cards read before the error are dropped too, so a damaged file gives the plain card
            // and not half a list.
            cards_.clear();
        }
    } else {
        engine_.log().error("House ads: " + path +
                            (read == FileRead::Missing ? " is missing" : " is unreadable (" + why + ")") +
                            "; one plain card is used");
    }
    // The list must not stay empty: nextCard_ indexes it directly, and closeCard takes a remainder
    // by its size.
    if (cards_.empty()) cards_.push_back({"", "Stormvane", "Thanks for playing!", "", ""});
}

void HouseAds::record(const std::string& line) {
    engine_.log().info("Ads: " + line);
    if (engine_.events().recording) engine_.events().ads.push_back(line);
}

void HouseAds::initialize() {
    record("initialise");
    if (ready_) {
        raise(Event::Ready);  // a real SDK answers every initialise
        return;
    }
    // Step tests for >= 0 and then decrements, so 0 becomes -1 and Ready is raised on the next
    // step. Calling again before that changes nothing, so Ready is not raised twice.
    if (initFrames_ < 0) initFrames_ = 0;  // ready on the next step
}

void HouseAds::request() {
    if (state_ != State::Idle) return;  // one interstitial at a time: loading, loaded or shown
    if (!ready_) {
        record("request before initialise");
        // The state stays Idle here, so the game can simply request again once Ready has come.
        raise(Event::Failed);
        return;
    }
    record("request");
    state_ = State::Loading;
    // A negative setting counts as 0, which ends the load on the next step.
    loadLeft_ = std::max(0.0f, engine_.settings().getFloat("ads_load_delay", 1.5f));
}

void HouseAds::show() {
    if (state_ != State::Loaded) return;
    record("show");
    state_ = State::Showing;
    shownFor_ = 0;
    buildCard();
    raise(Event::Opened);
}

bool HouseAds::closeCard() {
    // Both the button and the back key come through here, so the one-second minimum holds for
    // either.
    if (state_ != State::Showing || shownFor_ < kCloseAfter) return false;
    record("close");
    if (GameObject* c = card_.get()) engine_.destroy(*c);
    card_ = ObjectRef();
    closeButton_ = ObjectRef();
    state_ = State::Idle;
    // Advances only on closing, so buildCard and openCardLink mean the same card while it is up.
    // With three cards the index runs 0, 1, 2, 0.
    nextCard_ = (nextCard_ + 1) % int(cards_.size());
    raise(Event::Closed);
    // The state must already be Idle, or request would return without doing anything.
    request();  // the next one loads at once, so a later show point finds it ready
    return true;
}

void HouseAds::openCardLink() {
    if (state_ != State::Showing) return;
    const HouseAdCard& c = cards_[size_t(nextCard_)];
    if (!c.link.empty()) engine_.openURL(c.link);
}

void HouseAds::step(Engine& engine, const Input& input) {
    const double dt = engine.unscaledDeltaTime();
    if (initFrames_ >= 0 && --initFrames_ < 0) {
        ready_ = true;
        raise(Event::Ready);
    }
    switch (state_) {
        case State::Loading:
            loadLeft_ -= dt;
            if (loadLeft_ <= 0) {
                // Settings outside 0..1 are clamped: 0 never fails, since no roll is below 0, and
                // 1 fails whatever the roll. At 0.5 a roll of 0.3 fails and 0.7 loads.
                float rate = std::clamp(engine.settings().getFloat("ads_failure_rate", 0.2f), 0.0f, 1.0f);
                double roll = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
                bool failed = rate >= 1.0f || roll < double(rate);
                state_ = failed ? State::Idle : State::Loaded;
                record(failed ? "load failed" : "loaded");
                raise(failed ? Event::Failed : Event::Loaded);
            }
            break;
        case State::Showing:
            // A scene load took the card's widgets: it is put up again over the new
            // scene, as an interstitial stays over whatever the game does beneath it.
            if (!card_) buildCard();
            shownFor_ += dt;
            // Computed from the time shown on each step, so a card rebuilt after a scene load
            // keeps the time it has already served.
            if (GameObject* b = closeButton_.get()) b->widget().interactable = shownFor_ >= kCloseAfter;
            if (input.backPressed()) closeCard();
            break;
        default:
            break;
    }
    // Comes last, so events raised earlier in this step reach their handlers in the same frame.
    deliver(engine);
}

void HouseAds::buildCard() {
    Engine& e = engine_;
    const HouseAdCard& c = cards_[size_t(nextCard_)];
    GameObject& root = overlay::root(e, "HouseAd", {0.02f, 0.02f, 0.07f, 0.97f});
    auto* action = root.get<OverlayAction>();
    // The callbacks capture this provider, so it has to outlive the card's widgets.
    action->onClose = [this] { closeCard(); };
    action->onLink = [this] { openCardLink(); };
    // The card: its art in a 16:9 frame above the middle, the texts and the link button under it.
    GameObject& art = overlay::image(e, root, "HouseAd.art", 0, 60, 800, 450, c.picture, {0.36f, 0.25f, 0.66f, 1});
    overlay::label(e, art, "HouseAd.tag", -360, 200, 60, 18, {1, 0.97f, 0.94f, 0.85f}, e.text("ad.tag", "Ad"));
    overlay::label(e, root, "HouseAd.title", 0, -200, 900, 40, {1, 0.82f, 0.25f, 1}, e.text(c.title));
    overlay::label(e, root, "HouseAd.text", 0, -244, 900, 24, {1, 0.97f, 0.94f, 1}, e.text(c.text));
    if (!c.link.empty())
        overlay::button(e, root, root, "HouseAd.link", 0, -304, 260, 60,
                        c.button.empty() ? e.text("ad.get", "Get it") : e.text(c.button), "Link");
    GameObject& close = overlay::button(e, root, root, "HouseAd.close", 440, 255, 64, 64, "X", "Close");
    close.widget().interactable = false;  // usable after a second
    // Kept as references that turn empty when the object is destroyed; step uses that to notice
    // that the card must be rebuilt.
    card_ = ObjectRef(&root);
    closeButton_ = ObjectRef(&close);
}

}  // namespace sv
