// The string tables: every language has every text with the same placeholders,
// nothing is left in English by mistake, the font draws every letter, the
// system's locale picks the language, and a change in the settings shows at
// once and lasts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/texts.h"
#include "platform/core/services.h"
#include "platform/ui/font_check.h"
#include "screens_fixture.h"

namespace {

const std::string kLangDir = std::string(SV_SOURCE_DIR) + "/data/lang";

// Texts that read the same as in English, and rightly: names, numbers, signs
// and words the language shares ("language:key").
const std::set<std::string> kSameAsEnglish = {
    "es:common.ok",        "pt_BR:common.ok",      "de:common.ok",       "fr:common.ok",
    "es:common.no",        "es:market.exp",        "pt_BR:market.exp",   "de:help.gauges.boss",
    "fr:help.gauges.boss", "de:help.beans.magnet", "fr:help.pad.dragon", "fr:help.beans.dragons",
    "de:pause.mission",    "fr:pause.mission",     "fr:service.date",    "pt_BR:free.backup",
    "de:hint.gamepad",     "es:title.stars",       "pt_BR:title.stars",  "de:title.stars",
    "fr:title.stars",      "de:controls.pad",      "de:controls.pause",  "fr:controls.pause",
    "es:help.tutorial",    "pt_BR:help.tutorial",
};

// The language's own name is kept apart from its texts, so it takes no part in the key
// comparisons.
struct Table {
    Texts::Table texts;
    std::string name;
};

// A failed read is recorded but does not stop the caller, which goes on with whatever the table
// holds. ASSERT_TRUE would not compile here, because it returns without a value.
Table read(const std::string& code) {
    Table t;
    std::string why;
    EXPECT_TRUE(Texts::readTable(kLangDir + "/" + code + ".arb", t.texts, t.name, why)) << code << ": " << why;
    return t;
}

// Taken from the folder itself, so a new .arb file is tested without a change here. The codes
// include "en" and come in no fixed order.
std::vector<std::string> shipped() {
    std::vector<std::string> codes;
    for (const auto& e : std::filesystem::directory_iterator(kLangDir))
        if (e.path().extension() == ".arb") codes.push_back(e.path().stem().string());
    return codes;
}

}  // namespace

TEST(Texts, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
    const Table en = read("en");
    // Stops here if the English table is nearly empty, since the loops below would then have
    // little to compare and would pass.
    ASSERT_GT(en.texts.size(), 100u);
    for (const std::string& code : shipped()) {
        if (code == "en") continue;
        const Table t = read(code);
        EXPECT_FALSE(t.name.empty()) << code << " names itself";
        for (const auto& [key, english] : en.texts) {
            auto it = t.texts.find(key);
            if (it == t.texts.end()) {
                ADD_FAILURE() << code << " lacks " << key;
                // The checks below dereference the iterator, which must not happen at end().
                continue;
            }
            // A translation may put its placeholders in another order, so both lists are sorted
            // first. Repeats still count: {a} {a} does not equal {a}.
            auto sorted = [](std::vector<std::string> v) {
                std::sort(v.begin(), v.end());
                return v;
            };
            EXPECT_EQ(sorted(Texts::placeholders(it->second)), sorted(Texts::placeholders(english)))
                << code << ":" << key;
            const bool same = it->second == english;
            // Checks both directions: a text equal to the English one must be listed in
            // kSameAsEnglish, and a listed one must still be equal, so an entry has to go once its
            // text is translated.
            EXPECT_EQ(same, kSameAsEnglish.count(code + ":" + key) == 1)
                << code << ":" << key
                << (same ? " is still in English" : " is allowed to read as English but does not");
        }
        // The loop above walks the English keys only, so a key that exists only in the translation
        // is caught here.
        for (const auto& [key, text] : t.texts) EXPECT_TRUE(en.texts.count(key)) << code << " has an unknown " << key;
    }
}

TEST(Texts, TheFontDrawsEveryLetterOfEveryLanguage) {
    const std::string font = sv::Assets().fontFile();
    std::string none;
    // A control with a known answer: of these four letters only 日 may be reported. Without it, a
    // check that never reports anything would pass for every language.
    ASSERT_EQ(sv::missingGlyphs(font, "aé日ß", none), "日") << "the check itself tells a missing letter";
    for (const std::string& code : shipped()) {
        const Table t = read(code);
        std::string all = t.name;
        // Joined into one string, so the font is checked once per language, the language's name
        // included.
        for (const auto& [key, text] : t.texts) all += text;
        std::string error;
        EXPECT_EQ(sv::missingGlyphs(font, all, error), "") << code << " " << error;
    }
}

TEST(Texts, TheSystemLocalePicksTheLanguage) {
    Texts texts;
    ASSERT_TRUE(texts.open(kLangDir, nullptr));
    // The region may differ when the language is shipped, so pt_PT gives pt_BR. Locales are tried
    // in order: ja_JP is not shipped, so fr_FR decides, while en_GB wins over the later de. With
    // no match or an empty list the answer is "en".
    const struct {
        std::vector<std::string> locales;
        std::string language;
    } cases[] = {
        {{"pt_BR"}, "pt_BR"}, {{"pt-br"}, "pt_BR"},       {{"pt_PT"}, "pt_BR"},
        {{"es_MX"}, "es"},    {{"de_AT.UTF-8"}, "de"},    {{"fr-CA"}, "fr"},
        {{"ja_JP"}, "en"},    {{"ja_JP", "fr_FR"}, "fr"}, {{}, "en"},
        {{"C"}, "en"},        {{"en_GB", "de"}, "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts.match(c.locales), c.language) << ::testing::PrintToString(c.locales);
}

TEST(Texts, AMissingTextReadsInEnglishAndIsReportedOnce) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "sv-texts";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "en.arb") << R"({"@@name": "English", "a": "Wait {seconds}s", "b": "Play"})";
    // Leaves out "b" on purpose, so that reading it has to fall back to the English "Play".
    std::ofstream(dir / "xx.arb") << R"({"@@name": "Xish", "a": "Xait {seconds}x"})";
    // Declared before texts, so it outlives the callback that refers to it.
    std::vector<std::string> lines;
    Texts texts;
    ASSERT_TRUE(texts.open(dir.string(), [&](const std::string& line, bool) { lines.push_back(line); }));
    EXPECT_EQ(texts.use("xx"), "xx");
    EXPECT_EQ(texts.format("a", {{"seconds", "12"}}), "Xait 12x");
    EXPECT_EQ(texts.get("b"), "Play");
    EXPECT_EQ(texts.get("b"), "Play");
    // One line for two reads of "b"; the texts found in xx add none.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(texts.use("zz"), "en") << "a language not shipped reads English";
    std::filesystem::remove_all(dir);
}

// Config::texts is class-wide and outlives the engine, so English is put back for the tests that
// follow.
struct LanguageChoice : ScreenScene {
    void TearDown() override {
        Config::setLanguage("en");
        ScreenScene::TearDown();
    }
};

TEST_F(LanguageChoice, TheSettingsSwitchTheTitleAtOnceAndTheChoiceLasts) {
    open("Title");
    EXPECT_EQ(text("TitleCanvasEventHandler.playBtn"), "PLAY");
    // English, then the languages by code: de is next.
    ASSERT_TRUE(click("TitleCanvasEventHandler.settingBtn"));
    ASSERT_TRUE(click("TitleCanvasEventHandler.languageBtn"));
    // Carries out a scene load if the click asked for one, then runs a frame before the labels are
    // read.
    engine->applyPendingLoad();
    engine->runFrame();
    EXPECT_EQ(text("TitleCanvasEventHandler.playBtn"), "SPIELEN");
    EXPECT_EQ(text("TitleCanvasEventHandler.languageBtn"), "Sprache: Deutsch");
    EXPECT_TRUE(shown("TitleCanvasEventHandler.settingPanel")) << "the settings stay open";
    EXPECT_EQ(engine->settings().getString("language"), "de");
    // A later start reads the stored choice before the system's locale.
    Config::openTexts(*engine);
    // The engine is the same one, so its settings still hold "de" when the texts are opened again.
    EXPECT_EQ(Config::texts.current(), "de");
}
