/*
 * Runs a scene's modal message. The three show calls go through open, which activates the object,
 * clears the buttons and sets the text; they then turn on just the buttons of their kind. OK and
 * no hide the box, yes loads the coin shop, and the rate button runs the operation handed to the
 * builder. buildMessageBox fills the references these calls write through, so it has to run before
 * them.
 */
#include "screens/message_box.h"

#include "core/config.h"
#include "screens/buy_coin_event_handler.h"
#include "screens/screen_kit.h"

sv::Handle<MessageBox> MessageBox::instance;

// The operation names must match the "MessageBox.ClickOK" and "MessageBox.ClickBuyCoin" strings
// the builder binds to its buttons; rename them in both places.
const sv::ClassInfo& MessageBox::describe() {
    using M = MessageBox;
    static const sv::ClassInfo info = sv::ClassInfo("MessageBox", &sv::Behaviour::describe())
                                          .field("yesBtn", &M::yesBtn)
                                          .field("noBtn", &M::noBtn)
                                          .field("okBtn", &M::okBtn)
                                          .field("rateBtn", &M::rateBtn)
                                          .field("okTxt", &M::okTxt)
                                          .field("okTxt1", &M::okTxt1)
                                          .field("infoTxt", &M::infoTxt)
                                          .op("ClickOK", &M::ClickOK)
                                          .op("ClickBuyCoin", &M::ClickBuyCoin)
                                          .op("hideAllButton", &M::hideAllButton)
                                          .instance(&M::instance);
    return info;
}
SV_BEHAVIOUR(MessageBox)

namespace {
void show(const sv::ObjectRef& r, bool on) {
    if (sv::GameObject* o = r.get()) o->setActive(on);
}
void setText(const sv::ObjectRef& r, const std::string& text) {
    if (sv::GameObject* o = r.get()) o->widget().text = text;
}
}  // namespace

void MessageBox::awake() { sv::claimInstance(instance, this); }

void MessageBox::start() {
    if (instance.get() != this) return;
    showInfoBox(Config::tr("box.init"), Config::tr("common.ok"));
    gameObject().setActive(false);
}

// Clearing the buttons first keeps an earlier message's set from lingering: after a rate box,
// showInfoBox leaves OK alone on the panel.
void MessageBox::open(const std::string& infoString) {
    gameObject().setActive(true);
    hideAllButton();
    setText(infoTxt, infoString);
}

void MessageBox::showInfoBox(const std::string& infoString, const std::string& okString) {
    open(infoString);
    setText(okTxt, okString);
    setText(okTxt1, okString);
    show(okBtn, true);
}

// On a box built with an empty `rateOp` the rate reference is empty, so only the no button
// appears.
void MessageBox::showRateUsBox(const std::string& infoString) {
    open(infoString);
    show(rateBtn, true);
    show(noBtn, true);
}

void MessageBox::showBoxNotEnoughCoin(const std::string& infoString) {
    open(infoString);
    show(noBtn, true);
    show(yesBtn, true);
}

void MessageBox::hideAllButton() {
    show(yesBtn, false);
    show(noBtn, false);
    show(okBtn, false);
    show(rateBtn, false);  // an empty reference (a box without one) is skipped
}

void MessageBox::ClickOK() { gameObject().setActive(false); }

void MessageBox::ClickBuyCoin() {
    // Set before the load is requested, so the shop finds its way back already in place.
    BuyCoinEventHandler::fromScene = "Market";
    engine().loadScene("BuyCoin");
}

bool MessageBox::isShowing() const { return gameObject().activeSelf(); }

// --- The box's widgets -------------------------------------------------------------------

sv::GameObject& buildMessageBox(sv::Engine& e, const std::string& rateOp) {
    using namespace screenkit;
    sv::GameObject& root = group(e, "MessageBox", nullptr, 0, 360, 4000, 3000);
    auto* box = root.add<MessageBox>();
    // A shade over the whole canvas: the screen behind cannot be touched while a message shows.
    sv::GameObject& shade = e.create("MessageBox.shade");
    // Made before the panel, so the shade draws under it while still covering the screen behind.
    shade.setParent(&root);
    sv::Widget& sw = shade.widget();
    sw.kind = sv::WidgetKind::Panel;
    sw.w = 4000;
    sw.h = 3000;
    sw.fill = true;
    sw.color = {0.02f, 0.01f, 0.06f, 0.55f};
    sv::GameObject& p = panel(e, "MessageBox.panel", &root, 0, 20, 640, 340);
    box->infoTxt = &label(e, "MessageBox.infoTxt", &p, 0, 50, 560, 30, kWhite);
    box->infoTxt->widget().h = 170;
    // Makes one answer button, hidden until a show call wants it. At width 220, no spans -240 to
    // -20 and yes 20 to 240, a gap of 40. Yes and rate share x 130, which works because no show
    // call turns on both.
    auto answer = [&](const char* name, float x, const std::string& caption, const std::string& op) {
        sv::GameObject& b = goldButton(e, std::string("MessageBox.") + name, &p, x, -105, 220, 70, caption, op);
        b.setActive(false);
        return sv::ObjectRef(&b);
    };
    // The caption stays blank because the two labels below carry it, filled by showInfoBox. The
    // reference must be set before them, as they take the button as their parent.
    box->okBtn = answer("okBtn", 0, "", "MessageBox.ClickOK");
    // The OK caption twice: a dark drop shadow under the ink text.
    box->okTxt1 = &label(e, "MessageBox.okTxt1", box->okBtn.get(), 2, 1, 200, 28, {1, 1, 1, 0.35f});
    box->okTxt = &label(e, "MessageBox.okTxt", box->okBtn.get(), 0, 3, 200, 28, kInk);
    box->noBtn = answer("noBtn", -130, Config::tr("common.no"), "MessageBox.ClickOK");
    box->yesBtn = answer("yesBtn", 130, Config::tr("box.buy_coins"), "MessageBox.ClickBuyCoin");
    if (!rateOp.empty()) box->rateBtn = answer("rateBtn", 130, Config::tr("box.rate_us"), rateOp);
    root.setActive(false);
    return root;
}
