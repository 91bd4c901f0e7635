#pragma once
// The market's and the free-coin screen's one modal box: a message and one of
// three button sets (OK; rate and no; no and yes). It lives as a hidden object of
// its scene; each screen activates it in its own start so the box registers and
// primes itself, and every show… call makes it active again and replaces
// whatever it showed before (there is no queue). A full-canvas shade under it
// keeps the screen behind out of reach while it is open.
#include <string>

#include "platform/core/engine.h"

class MessageBox : public sv::BehaviourOf<MessageBox> {
public:
    static sv::Handle<MessageBox> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef yesBtn, noBtn, okBtn;  // the answer buttons
    sv::ObjectRef rateBtn;               // optional: only the free-coin screen's box has one
    sv::ObjectRef okTxt, okTxt1;         // the OK button's two captions
    sv::ObjectRef infoTxt;               // the message

    // Claims the instance.
    void awake() override;
    // Primes the box with a first message, then hides it.
    void start() override;

    // The message with the OK button captioned `okString`.
    void showInfoBox(const std::string& infoString, const std::string& okString);
    // The message with the rate and no buttons.
    void showRateUsBox(const std::string& infoString);
    // The message with the no and yes buttons.
    void showBoxNotEnoughCoin(const std::string& infoString);
    // Hides every answer button (the rate button only where there is one).
    void hideAllButton();
    // Closes the box.
    void ClickOK();
    // Opens the coin shop directly (no loading screen); its back leads to the market.
    void ClickBuyCoin();
    // Whether the box is showing (its object active).
    bool isShowing() const;

    static const sv::ClassInfo& describe();

private:
    // Shows the box with this message and no buttons yet.
    void open(const std::string& infoString);
};

// Builds the box's object, hidden, at the end of a scene (so it draws over
// everything); `rateOp` binds a rate button when not empty. Returns its object.
sv::GameObject& buildMessageBox(sv::Engine& e, const std::string& rateOp);
