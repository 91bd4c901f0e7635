/*
 * Drives the account screen from two stored settings, the server address and the access code's
 * verifier. start() loads both, showRows() picks the rows that fit them, and the Click operations
 * check the typed text before a setting is written or a transfer begins. isSubmitting goes up
 * before a transfer routine starts and comes down once its answer is in, so it spans the whole
 * wait. The transfer routines read the code from the input field, since the stored verifier cannot
 * stand in for it.
 */
#include "services/account_canvas_handler.h"

#include "core/config.h"
#include "platform/net/digest.h"
#include "platform/net/http.h"
#include "platform/store/prefs.h"
#include "services/backup_answer.h"

namespace {
// The screen's own texts, in one place.
const char* kNoServer = "account.no_server";
const char* kServerHint = "account.server_hint";
const char* kBadServer = "account.bad_server";
const char* kChoose = "account.choose";
const char* kBadCode = "account.bad_code";
const char* kWriteItDown = "account.write_it_down";
const char* kShortCode = "account.short_code";
const char* kMoveToLongCode = "account.move_to_long";
const char* kNotOurServer = "account.not_our_server";
}  // namespace

// Built once, on the first call. The scene's buttons name these operations as text, such as
// "AccountCanvasHandler.ClickBackup", so an operation renamed here must be renamed in
// account_scene.cpp too.
const sv::ClassInfo& AccountCanvasHandler::describe() {
    static sv::ClassInfo c = [] {
        sv::ClassInfo ci("AccountCanvasHandler", &Behaviour::describe());
        ci.field("apiURL", &AccountCanvasHandler::apiURL)
            .field("accessCode", &AccountCanvasHandler::accessCode)
            .field("infoTxt", &AccountCanvasHandler::infoTxt)
            .field("msgTxt", &AccountCanvasHandler::msgTxt)
            .field("passcodeInput", &AccountCanvasHandler::passcodeInput)
            .field("confirmInput", &AccountCanvasHandler::confirmInput)
            .field("newCodeTxt", &AccountCanvasHandler::newCodeTxt)
            .field("serverTxt", &AccountCanvasHandler::serverTxt)
            .field("serverRow", &AccountCanvasHandler::serverRow)
            .field("serverInput", &AccountCanvasHandler::serverInput)
            .field("transferRow", &AccountCanvasHandler::transferRow)
            .field("chooseRow", &AccountCanvasHandler::chooseRow)
            .field("touchSound", &AccountCanvasHandler::touchSound)
            .field("isSound", &AccountCanvasHandler::isSound)
            .field("isSubmitting", &AccountCanvasHandler::isSubmitting)
            .field("movingToLongCode", &AccountCanvasHandler::movingToLongCode)
            .op("ClickBackup", &AccountCanvasHandler::ClickBackup)
            .op("ClickRestore", &AccountCanvasHandler::ClickRestore)
            .op("ClickSetCode", &AccountCanvasHandler::ClickSetCode)
            .op("ClickNewCode", &AccountCanvasHandler::ClickNewCode)
            .op("ClickSetServer", &AccountCanvasHandler::ClickSetServer)
            .op("ClickHome", &AccountCanvasHandler::ClickHome)
            .op("updateUI", &AccountCanvasHandler::updateUI)
            .instance(&AccountCanvasHandler::instance);
        return ci;
    }();
    return c;
}
SV_BEHAVIOUR(AccountCanvasHandler)

sv::Handle<AccountCanvasHandler> AccountCanvasHandler::instance;

void AccountCanvasHandler::awake() { sv::claimInstance(instance, this); }

// Adds the length rule for new codes to usableCode(): "abc123" is usable, but with 6 characters it
// cannot be chosen any more.
bool AccountCanvasHandler::validCode(const std::string& code) {
    return code.size() >= kMinCodeLength && usableCode(code);
}

bool AccountCanvasHandler::usableCode(const std::string& code) {
    if (code.size() < 4 || code.size() > 64) return false;
    for (char c : code) {
        // Explicit ranges keep the test independent of the locale. It runs over bytes, so an
        // accented letter in UTF-8 is refused.
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool AccountCanvasHandler::plausibleServer(const std::string& url) {
    if (url.size() > 512) return false;
    size_t host = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    if (host == 0 || host >= url.size() || url[host] == '/') return false;
    // The bytes are taken as unsigned because, where char is signed, those above 0x7f would be
    // negative and count as control characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void AccountCanvasHandler::setText(const sv::ObjectRef& label, const std::string& text) {
    if (sv::GameObject* o = label.get()) o->widget().text = text;
}

std::string AccountCanvasHandler::typed() const {
    sv::GameObject* o = passcodeInput.get();
    return o ? o->widget().text : std::string();
}

void AccountCanvasHandler::playTouch() {
    if (!isSound) return;
    if (sv::GameObject* o = touchSound.get())
        if (sv::AudioSource* a = o->audioIf()) a->play();
}

void AccountCanvasHandler::start() {
    Config::bind(engine());
    engine().http().prepare();  // the network library is opened while the player types a code
    isSound = Config::isSettingOn(Config::getSoundSetting("sound_on"));
    sv::PrefsStore& settings = engine().settings();
    apiURL = settings.getString(kApiUrlSetting);
    accessCode = settings.getString(kAccessCodeSetting);
    if (!accessCode.empty() && !sv::isVerifier(accessCode)) {
        // A code the player wrote into the settings: kept from now on as a verifier only.
        std::string verifier = usableCode(accessCode) ? sv::makeVerifier(accessCode) : std::string();
        // usableCode() rather than validCode() decides above, so an old code of 4 to 9 characters
        // is still sealed and can restore. With no verifier the setting is dropped and accessCode
        // ends up empty, which the rest of the screen reads as no code chosen.
        if (verifier.empty()) {
            engine().log().error(
                "settings: the access code must be 4 to 64 digits, letters, '-' or '_'; choose one again");
            settings.deleteKey(kAccessCodeSetting);
        } else {
            settings.setString(kAccessCodeSetting, verifier);
        }
        accessCode = verifier;
    }
    showRows();
    updateUI();
}

void AccountCanvasHandler::showRows() {
    // Without a server the address comes first: the code rows wait until it is saved.
    const bool noServer = apiURL.empty();
    // Moving to a long code brings the choose row back although a code is stored. With a server
    // and a code set, transferRow shows while movingToLongCode is false and chooseRow while it is
    // true.
    const bool choosing = accessCode.empty() || movingToLongCode;
    setText(serverTxt, noServer ? Config::tr(kNoServer) : Config::tr("account.server", {{"address", apiURL}}));
    if (sv::GameObject* o = serverRow.get()) o->setActive(noServer);
    // Shown in both states, as the same field takes the code for a transfer and the first entry of
    // a new one.
    if (sv::GameObject* o = passcodeInput.get()) o->setActive(!noServer);
    if (sv::GameObject* o = transferRow.get()) o->setActive(!noServer && !choosing);
    if (sv::GameObject* o = chooseRow.get()) o->setActive(!noServer && choosing);
    // With both settings present the status line is left alone. A caller with a message of its own
    // must set it after showRows(), or a prompt from here may replace it.
    if (noServer)
        setText(msgTxt, Config::tr(kServerHint));
    else if (accessCode.empty())
        setText(msgTxt, Config::tr(kChoose));
}

void AccountCanvasHandler::ClickSetServer() {
    playTouch();
    sv::GameObject* field = serverInput.get();
    std::string url = field ? field->widget().text : std::string();
    while (!url.empty() && url.back() == ' ') url.pop_back();
    while (!url.empty() && url.front() == ' ') url.erase(0, 1);
    // The outer spaces had to go first, because plausibleServer() refuses a space anywhere in the
    // address.
    if (!plausibleServer(url)) {
        setText(msgTxt, Config::tr(kBadServer));
        return;
    }
    engine().settings().setString(kApiUrlSetting, url);
    if (!engine().settings().flush()) {
        setText(msgTxt, Config::tr("account.server_not_saved"));
        return;
    }
    // Changed only after the flush succeeded, so after a failed write the address row stays up for
    // another try.
    apiURL = url;
    showRows();
    // Without a code, showRows() has just put up the prompt to choose one, and that prompt must
    // stay.
    if (!accessCode.empty()) setText(msgTxt, Config::tr("account.server_saved"));
}

void AccountCanvasHandler::updateUI() {
    setText(infoTxt,
            Config::tr("account.info", {{"coins", std::to_string(Config::getTotalCoin())},
                                        {"level0", std::to_string(Config::getMaxSuperSaiyanLevelByIndex(0))},
                                        {"level1", std::to_string(Config::getMaxSuperSaiyanLevelByIndex(1))}}));
}

// A true result has already raised isSubmitting, so the caller must start a routine that lowers
// it; otherwise later transfers would be refused.
bool AccountCanvasHandler::mayTransfer() {
    if (accessCode.empty()) {
        setText(msgTxt, Config::tr("account.choose_first"));
        return false;
    }
    if (!sv::matchesVerifier(typed(), accessCode)) {
        setText(msgTxt, Config::tr("account.wrong_pass"));
        return false;
    }
    // Leaves the status line as it is, so the running transfer's wait message stays.
    if (isSubmitting) return false;
    if (apiURL.empty()) {
        setText(msgTxt, Config::tr(kNoServer));
        return false;
    }
    setText(msgTxt, Config::tr("account.wait"));
    isSubmitting = true;
    return true;
}

void AccountCanvasHandler::ClickBackup() {
    playTouch();
    // Runs before mayTransfer() so that isSubmitting is not raised for nothing. A short code that
    // does not match falls through and gets the wrong-code message there.
    if (!accessCode.empty() && typed().size() < kMinCodeLength && sv::matchesVerifier(typed(), accessCode)) {
        setText(msgTxt, Config::tr(kShortCode));  // the server would refuse it: nothing is sent
        return;
    }
    if (mayTransfer()) startRoutine(ProcessBackup());
}

void AccountCanvasHandler::ClickRestore() {
    playTouch();
    if (mayTransfer()) startRoutine(ProcessRestore());
}

void AccountCanvasHandler::ClickSetCode() {
    playTouch();
    std::string code = typed();
    sv::GameObject* confirm = confirmInput.get();
    std::string again = confirm ? confirm->widget().text : std::string();
    if (!validCode(code)) {
        setText(msgTxt, Config::tr(kBadCode));
        return;
    }
    if (code != again) {
        setText(msgTxt, Config::tr("account.codes_differ"));
        return;
    }
    std::string verifier = sv::makeVerifier(code);
    engine().settings().setString(kAccessCodeSetting, verifier);
    // Until this passes, accessCode, both fields and the rows stay untouched, so the player can
    // press again without retyping.
    if (verifier.empty() || !engine().settings().flush()) {
        setText(msgTxt, Config::tr("account.code_not_saved"));
        return;
    }
    accessCode = verifier;
    // Only the confirmation is cleared: passcodeInput must keep the code, because ProcessBackup()
    // below reads its id from there.
    if (confirm) confirm->widget().text.clear();
    setText(newCodeTxt, "");  // a made code is shown once
    // Copied because the flag must be down before showRows() runs, or the choose row would stay
    // up, while the backup below still depends on it.
    const bool moving = movingToLongCode;
    movingToLongCode = false;
    showRows();
    setText(msgTxt, Config::tr("account.code_saved"));
    // Restored with a short code: the progress goes to the new one now.
    if (moving && !isSubmitting && !apiURL.empty()) {
        setText(msgTxt, Config::tr("account.wait"));
        isSubmitting = true;
        startRoutine(ProcessBackup());
    }
}

// Stores nothing: the old verifier stays in force until ClickSetCode(). The confirmation is
// emptied so that the player has to type the new code once.
void AccountCanvasHandler::ClickNewCode() {
    playTouch();
    std::string code = sv::makeAccessCode(kMinCodeLength);
    if (code.empty()) {
        setText(msgTxt, Config::tr("account.no_code"));
        return;
    }
    if (sv::GameObject* o = passcodeInput.get()) o->widget().text = code;
    if (sv::GameObject* o = confirmInput.get()) o->widget().text.clear();
    setText(newCodeTxt, code);
    setText(msgTxt, Config::tr(kWriteItDown));
}

// Meant for answers with ok set. On false the status line is already written, so the routines just
// return.
bool AccountCanvasHandler::fromBackupServer(const sv::HttpResult& r) {
    if (r.hasHeader(kServerMark)) return true;
    setText(msgTxt, Config::tr(kNotOurServer));
    return false;
}

void AccountCanvasHandler::ClickHome() {
    playTouch();
    engine().loadScene("Title");
}

sv::Task AccountCanvasHandler::ProcessBackup() {
    const std::string id = typed();
    auto r = engine().http().postForm(apiURL,
                                      {{"id", id},
                                       {"supersaiyanlevel", std::to_string(Config::getMaxSuperSaiyanLevelByIndex(0))},
                                       {"supersaiyanlevel_1", std::to_string(Config::getMaxSuperSaiyanLevelByIndex(1))},
                                       {"is_double_coin", std::to_string(engine().prefs().getInt("is_double_coin", 0))},
                                       {"total_coin", std::to_string(engine().prefs().getInt("total_coin", 0))}});
    co_await sv::waitForResult(r);
    // Lowered straight after the wait, ahead of the branches, so that an early co_return cannot
    // leave the screen locked.
    isSubmitting = false;
    // The order matters: a failed request shows its own text, then the mark is checked, and only a
    // marked answer has its body compared.
    if (!r->ok)
        setText(msgTxt, r->text);
    else if (!fromBackupServer(*r))
        co_return;
    else if (r->text == "disabled")
        setText(msgTxt, Config::tr("account.disabled"));
    else
        setText(msgTxt, Config::tr("account.backup_ok"));
}

sv::Task AccountCanvasHandler::ProcessRestore() {
    // Copied before the wait, since the field may be edited meanwhile and the length test at the
    // end must judge the code that was sent.
    const std::string id = typed();
    auto r = engine().http().postForm(apiURL + "?act=restore", {{"id", id}});
    co_await sv::waitForResult(r);
    isSubmitting = false;
    if (!r->ok) {
        setText(msgTxt, r->text);
        co_return;
    }
    if (!fromBackupServer(*r)) co_return;
    if (r->text == "Data not found") {
        setText(msgTxt, Config::tr("account.not_found"));
        co_return;
    }
    RestoredProgress p;
    std::string error;
    // Parsed into a local first, so an answer that cannot be read leaves the stored progress as it
    // was.
    if (!readRestoreAnswer(r->text, p, error)) {
        setText(msgTxt, error);
        co_return;
    }
    sv::PrefsStore& prefs = engine().prefs();
    prefs.setInts({{"total_coin", p.totalCoin},
                   {"supersaiyanlevel", p.level0},
                   {"supersaiyanlevel_1", p.level1},
                   {"is_double_coin", p.doubleCoin}});
    // A restore is told as done only once it is on the disk.
    bool saved = prefs.flush() && prefs.lastWriteOk();
    setText(msgTxt, Config::tr(saved ? "account.restore_ok" : "account.restore_not_written"));
    updateUI();
    // A restore with "abc123" (6 characters, under 10) gets here once saved. The flag then makes
    // the next ClickSetCode() upload the progress under the new code.
    if (saved && id.size() < kMinCodeLength) {
        // The old code can never back up again: offer a long one to carry the progress on.
        movingToLongCode = true;
        showRows();
        setText(msgTxt, Config::tr(kMoveToLongCode));
    }
}
