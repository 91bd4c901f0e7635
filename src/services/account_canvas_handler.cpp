#include "services/account_canvas_handler.h"

#include "core/config.h"
#include "platform/net/digest.h"
#include "platform/net/http.h"
#include "platform/store/prefs.h"
#include "services/backup_answer.h"

namespace {
// The screen's own texts, in one place.
const char* kNoServer = "No backup server yet: type its address below";
const char* kServerHint = "Type your backup server's address (https://...), then SAVE";
const char* kBadServer = "That is not a web address: it starts with https:// (or http://)";
const char* kChoose = "Make a new code, or choose your own of 10 or more letters or digits";
const char* kBadCode = "The code needs 10 to 64 letters, digits, '-' or '_'";
const char* kWriteItDown =
    "Write this code down now: it is shown only once, and without it nobody can restore your backup. "
    "Then type it again below";
const char* kShortCode = "This code is too short for new backups: restore with it, then choose a long code";
const char* kMoveToLongCode = "Restore Successfully! Now make or choose a long code: your progress moves to it";
const char* kNotOurServer = "The server's answer was not from a backup server";
}  // namespace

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

bool AccountCanvasHandler::validCode(const std::string& code) {
    return code.size() >= kMinCodeLength && usableCode(code);
}

bool AccountCanvasHandler::usableCode(const std::string& code) {
    if (code.size() < 4 || code.size() > 64) return false;
    for (char c : code) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool AccountCanvasHandler::plausibleServer(const std::string& url) {
    if (url.size() > 512) return false;
    size_t host = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    if (host == 0 || host >= url.size() || url[host] == '/') return false;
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
    const bool choosing = accessCode.empty() || movingToLongCode;
    setText(serverTxt, noServer ? kNoServer : "Backup server: " + apiURL);
    if (sv::GameObject* o = serverRow.get()) o->setActive(noServer);
    if (sv::GameObject* o = passcodeInput.get()) o->setActive(!noServer);
    if (sv::GameObject* o = transferRow.get()) o->setActive(!noServer && !choosing);
    if (sv::GameObject* o = chooseRow.get()) o->setActive(!noServer && choosing);
    if (noServer)
        setText(msgTxt, kServerHint);
    else if (accessCode.empty())
        setText(msgTxt, kChoose);
}

void AccountCanvasHandler::ClickSetServer() {
    playTouch();
    sv::GameObject* field = serverInput.get();
    std::string url = field ? field->widget().text : std::string();
    while (!url.empty() && url.back() == ' ') url.pop_back();
    while (!url.empty() && url.front() == ' ') url.erase(0, 1);
    if (!plausibleServer(url)) {
        setText(msgTxt, kBadServer);
        return;
    }
    engine().settings().setString(kApiUrlSetting, url);
    if (!engine().settings().flush()) {
        setText(msgTxt, "The address could not be saved");
        return;
    }
    apiURL = url;
    showRows();
    if (!accessCode.empty()) setText(msgTxt, "Server saved: type your code to back up or restore");
}

void AccountCanvasHandler::updateUI() {
    setText(infoTxt, "Coin: " + std::to_string(Config::getTotalCoin()) +
                         " | Zor.o: " + std::to_string(Config::getMaxSuperSaiyanLevelByIndex(0)) +
                         " | Duzav.e: " + std::to_string(Config::getMaxSuperSaiyanLevelByIndex(1)));
}

bool AccountCanvasHandler::mayTransfer() {
    if (accessCode.empty()) {
        setText(msgTxt, "Choose an access code first");
        return false;
    }
    if (!sv::matchesVerifier(typed(), accessCode)) {
        setText(msgTxt, "WRONG PASS");
        return false;
    }
    if (isSubmitting) return false;
    if (apiURL.empty()) {
        setText(msgTxt, kNoServer);
        return false;
    }
    setText(msgTxt, "Please wait...");
    isSubmitting = true;
    return true;
}

void AccountCanvasHandler::ClickBackup() {
    playTouch();
    if (!accessCode.empty() && typed().size() < kMinCodeLength && sv::matchesVerifier(typed(), accessCode)) {
        setText(msgTxt, kShortCode);  // the server would refuse it: nothing is sent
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
        setText(msgTxt, kBadCode);
        return;
    }
    if (code != again) {
        setText(msgTxt, "The two codes differ: type the same code twice");
        return;
    }
    std::string verifier = sv::makeVerifier(code);
    engine().settings().setString(kAccessCodeSetting, verifier);
    if (verifier.empty() || !engine().settings().flush()) {
        setText(msgTxt, "The access code could not be saved");
        return;
    }
    accessCode = verifier;
    if (confirm) confirm->widget().text.clear();
    setText(newCodeTxt, "");  // a made code is shown once
    const bool moving = movingToLongCode;
    movingToLongCode = false;
    showRows();
    setText(msgTxt, "Code saved: type it to back up or restore");
    // Restored with a short code: the progress goes to the new one now.
    if (moving && !isSubmitting && !apiURL.empty()) {
        setText(msgTxt, "Please wait...");
        isSubmitting = true;
        startRoutine(ProcessBackup());
    }
}

void AccountCanvasHandler::ClickNewCode() {
    playTouch();
    std::string code = sv::makeAccessCode(kMinCodeLength);
    if (code.empty()) {
        setText(msgTxt, "No code could be made here: choose your own");
        return;
    }
    if (sv::GameObject* o = passcodeInput.get()) o->widget().text = code;
    if (sv::GameObject* o = confirmInput.get()) o->widget().text.clear();
    setText(newCodeTxt, code);
    setText(msgTxt, kWriteItDown);
}

bool AccountCanvasHandler::fromBackupServer(const sv::HttpResult& r) {
    if (r.hasHeader(kServerMark)) return true;
    setText(msgTxt, kNotOurServer);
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
    isSubmitting = false;
    if (!r->ok)
        setText(msgTxt, r->text);
    else if (!fromBackupServer(*r))
        co_return;
    else if (r->text == "disabled")
        setText(msgTxt, "This feature was disabled!");
    else
        setText(msgTxt, "Backup Successfully!");
}

sv::Task AccountCanvasHandler::ProcessRestore() {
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
        setText(msgTxt, "Data not found! Did you backup?");
        co_return;
    }
    RestoredProgress p;
    std::string error;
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
    setText(msgTxt, saved ? "Restore Successfully!" : "Restored, but the progress file could not be written");
    updateUI();
    if (saved && id.size() < kMinCodeLength) {
        // The old code can never back up again: offer a long one to carry the progress on.
        movingToLongCode = true;
        showRows();
        setText(msgTxt, kMoveToLongCode);
    }
}
