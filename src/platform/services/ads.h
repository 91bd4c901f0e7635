#pragma once
// The interstitial advertising SDK and our local house-ad provider for it.
//
// The game talks only to `InterstitialAds`, the shape a phone's advertising
// SDK has (initialise, request, is-loaded, show, and the ready, loaded,
// opened, closed and failed events), so a phone build swaps in the real SDK
// without touching the game. Events never reach a handler inside the call that
// caused them: they are queued and delivered on the frame loop, and a handler
// belongs to an object, so it is dropped when its object is destroyed instead
// of calling into freed memory.
//
// This machine has no SDK, so `HouseAds` serves our own advertisements: it
// "loads" an interstitial after a short simulated delay (real time, so a pause
// does not hold it), fails now and then, and shows a full-screen card for the
// sister games and the game's own features, which closes with its button or
// the back key once it has been up a second. The settings "ads_failure_rate"
// (0..1) and "ads_load_delay" (seconds) tune it; the cards are the data file
// `house_ads.json`.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace sv {

class Engine;
struct Input;

class InterstitialAds {
public:
    enum class Event { Ready, Loaded, Opened, Closed, Failed };

    virtual ~InterstitialAds() = default;
    // Starts the SDK; Ready follows on a later frame. Calling it again is allowed.
    virtual void initialize() = 0;
    // Starts loading an interstitial; Loaded or Failed follows.
    virtual void request() = 0;
    // Whether an interstitial is ready to show.
    virtual bool isLoaded() const = 0;
    // Shows the loaded interstitial over the game and returns at once (nothing when none is loaded).
    virtual void show() = 0;
    // Whether an interstitial covers the game (it then takes every pointer and the back key).
    virtual bool covering() const = 0;
    // Once a frame on the frame loop: the SDK moves on, then the queued events reach their handlers.
    virtual void step(Engine& engine, const Input& input) = 0;

    // Adds a handler owned by `owner`; it is dropped once the owner is destroyed.
    void on(Event e, ObjectRef owner, std::function<void()> handler);
    // Drops every handler of this owner.
    void removeHandlers(const ObjectRef& owner);
    // Handlers registered and still owned.
    int handlerCount() const;
    // The event's name ("ready", "loaded", "opened", "closed", "failed").
    static const char* name(Event e);

protected:
    // Queues an event for delivery at the end of this step (or the next one).
    void raise(Event e);
    // Delivers the queued events in order; handlers may raise more, which wait for the next step.
    void deliver(Engine& engine);

private:
    struct Handler {
        Event event;
        ObjectRef owner;
        std::function<void()> call;
    };
    std::vector<Handler> handlers_;
    std::vector<Event> queued_, delivering_;  // reused buffers
};

// One house advertisement.
struct HouseAdCard {
    std::string picture;  // sprite path of the full card art
    std::string title;    // the big line
    std::string text;     // the line under it
    std::string link;     // opened by the card's button ("" : no button)
    std::string button;   // the button's caption
};

class HouseAds : public InterstitialAds {
public:
    static constexpr double kCloseAfter = 1.0;  // seconds before the card can be closed

    // Reads the cards from `cardsFile`; tuned by the engine's settings.
    HouseAds(Engine& engine, const std::string& cardsFile);
    ~HouseAds() override;

    void initialize() override;
    void request() override;
    bool isLoaded() const override { return state_ == State::Loaded; }
    void show() override;
    bool covering() const override { return state_ == State::Showing; }
    void step(Engine& engine, const Input& input) override;

    // Whether the SDK has been initialised; whether a load is under way.
    bool initialized() const { return ready_; }
    bool loading() const { return state_ == State::Loading; }
    // Closes the card when it has been up long enough (its button, the back key); false when too early.
    bool closeCard();
    // Opens the shown card's link (its button).
    void openCardLink();
    // The card that shows next, and the cards.
    int nextCard() const { return nextCard_; }
    const std::vector<HouseAdCard>& cards() const { return cards_; }

private:
    enum class State { Idle, Loading, Loaded, Showing };
    // Reads the cards; a bad file logs an error and leaves one plain card.
    void loadCards(const std::string& path);
    // Builds the card's widgets on top of everything.
    void buildCard();
    // Writes a line to the log and, while recorded, to the "ads" events.
    void record(const std::string& line);

    Engine& engine_;
    std::vector<HouseAdCard> cards_;
    std::mt19937_64 rng_;  // its own generator: ads never shift the game's random sequence
    State state_ = State::Idle;
    bool ready_ = false;
    int initFrames_ = -1;  // frames until Ready (-1: not initialising)
    double loadLeft_ = 0;  // real seconds until the load ends
    double shownFor_ = 0;  // real seconds the card has been up
    int nextCard_ = 0;
    ObjectRef card_;  // the shown card's root
    ObjectRef closeButton_;
};

}  // namespace sv
