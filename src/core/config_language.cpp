// Config's part for the player's language: which string table is in use.
#include "core/config.h"
#include "platform/core/engine.h"
#include "platform/core/locale.h"
#include "platform/store/prefs.h"

Texts Config::texts;

void Config::openTexts(sv::Engine& e) {
    // Lines go to the log of the engine bound at the time (tests run many engines in turn).
    texts.open(e.dataFile("lang"), [](const std::string& line, bool error) {
        if (!engine) return;
        if (error)
            engine->log().error(line);
        else
            engine->log().info(line);
    });
    const std::string chosen = e.settings().getString("language", "");
    const std::string code = chosen.empty() ? texts.match(sv::preferredLocales()) : chosen;
    if (texts.use(code) != code && !chosen.empty())
        e.log().error("The language \"" + chosen + "\" is not shipped; English is used");
}

std::string Config::setLanguage(const std::string& code) {
    if (!engine) return texts.current();
    engine->settings().setString("language", code);
    return texts.use(code.empty() ? texts.match(sv::preferredLocales()) : code);
}
