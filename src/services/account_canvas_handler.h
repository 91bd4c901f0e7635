#pragma once
// The "Account" screen: copies the coin total, the first two fighters' owned
// transformation levels and the double-coin flag to the player's backup server
// and back. Each transfer is one form post run as a routine over the engine's
// HTTP client, so the frame never waits; `isSubmitting` lets one transfer run
// at a time. The server address and the access code are the player's
// settings (settings.json), never built in; without an address the screen
// asks for one in a field of its own and saves it to the settings. The code is kept only as a
// verifier: a code the player wrote there in clear is replaced by one when the
// screen opens, and one chosen on the screen (typed twice) is stored as one.
// A code is the only key to a backup, so it must be long: the screen makes
// one of 10 unambiguous letters (about 50 bits), shown once, or takes the
// player's own of 10 or more. An older short code still restores; after that
// the screen offers to move the progress to a long code. Only an answer that
// carries the backup server's mark counts, so a captive portal's page is no
// success. Leaving the screen ends the routine with its object, and with it
// the request.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/http.h"

class AccountCanvasHandler : public sv::BehaviourOf<AccountCanvasHandler> {
public:
    // The settings the screen reads and writes.
    static constexpr const char* kApiUrlSetting = "apiURL";
    static constexpr const char* kAccessCodeSetting = "accessCode";
    // Codes chosen from now on have at least this many characters (generated ones exactly).
    static constexpr size_t kMinCodeLength = 10;
    // The header that marks an answer as the backup server's own.
    static constexpr const char* kServerMark = "x-stormvane-backup";

    static sv::Handle<AccountCanvasHandler> instance;  // the one live instance (claimed on wake)

    std::string apiURL;             // the backup server's address (from the settings)
    std::string accessCode;         // the access code's verifier (from the settings); "" none chosen yet
    sv::ObjectRef infoTxt;          // progress summary
    sv::ObjectRef msgTxt;           // status line
    sv::ObjectRef passcodeInput;    // where the access code is typed
    sv::ObjectRef confirmInput;     // the code typed again, while one is being chosen
    sv::ObjectRef newCodeTxt;       // a code just made, shown large until it is set
    sv::ObjectRef serverTxt;        // which server backups go to, or how to set one
    sv::ObjectRef serverRow;        // the address field and its button (shown while there is no address)
    sv::ObjectRef serverInput;      // where the backup server's address is typed
    sv::ObjectRef transferRow;      // the backup and restore buttons (shown once a code is chosen)
    sv::ObjectRef chooseRow;        // the second field and its button (shown until then)
    sv::ObjectRef touchSound;       // button touch
    bool isSound = true;            // sound effects are on (read when the screen starts)
    bool isSubmitting = false;      // a transfer is under way
    bool movingToLongCode = false;  // restored with a short code: the next code set is backed up at once

    // Claims the instance.
    void awake() override;
    // Reads the settings (sealing a code kept in clear) and shows the summary.
    void start() override;
    // Check the typed code and start a transfer.
    void ClickBackup();
    void ClickRestore();
    // Stores the code typed twice as the access code.
    void ClickSetCode();
    // Makes a new code, shows it once and puts it in the code field.
    void ClickNewCode();
    // Saves the typed backup server address to the settings.
    void ClickSetServer();
    // Back to the title screen, directly.
    void ClickHome();
    // Writes the summary line.
    void updateUI();
    // The two transfers.
    sv::Task ProcessBackup();
    sv::Task ProcessRestore();

    // Whether a code may be chosen: kMinCodeLength to 64 digits, letters, '-' or '_' (what the server stores).
    static bool validCode(const std::string& code);
    // Whether a code may still be used to restore: 4 to 64 such characters (older games allowed short ones).
    static bool usableCode(const std::string& code);
    // Whether a typed server address may be saved: http:// or https://, a host, no spaces, at most 512 bytes.
    static bool plausibleServer(const std::string& url);
    static const sv::ClassInfo& describe();

private:
    // The checks both buttons share; true when a transfer may start.
    bool mayTransfer();
    // Whether an answer that the client took for a success is the backup server's; else says so.
    bool fromBackupServer(const sv::HttpResult& r);
    // Shows the rows that fit whether a code has been chosen.
    void showRows();
    // Sets a label's text when the label is there.
    static void setText(const sv::ObjectRef& label, const std::string& text);
    // The typed code.
    std::string typed() const;
    // The button touch, when sound effects are on.
    void playTouch();
};
