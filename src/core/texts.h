#pragma once
// The game's words in the player's language. Every text a player reads comes
// from a string table in data/lang: one ARB file per language (JSON with a key
// per text, "@key" entries carrying the note for translators and "@@name" the
// language's name in itself). English (en.arb) is the source and always loaded
// beside the chosen language, so a key the chosen table lacks reads in English
// (logged once) and never shows as a key.
//
// Texts fill named placeholders: "Wait {seconds}s" with {"seconds", "12"}.
// Numbers are formatted by the caller with the game's patterns before they are
// passed in, so every language shows "1 000 000" and "12" alike.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Texts {
public:
    // Key -> text, looked up by string_view so reading a text builds no key string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // One language the game ships: its code ("pt_BR") and its name in itself ("Português (Brasil)").
    struct Language {
        std::string code;
        std::string name;
    };
    // Where lines about missing or malformed tables go (the debug log); error marks an error line.
    using Reporter = std::function<void(const std::string& line, bool error)>;

    // Reads the English table and lists the languages found in `dir` (data/lang). False (and
    // an error line) when the English table cannot be read; every text then reads empty.
    bool open(const std::string& dir, Reporter report);
    // Chooses a language by its code; an unknown code chooses English. The chosen table is read
    // now; a table that cannot be read leaves English in place. Returns the code in use.
    std::string use(const std::string& code);
    // The language in use ("en" before `use`).
    const std::string& current() const { return current_; }
    // Every language shipped, English first, then by code.
    const std::vector<Language>& languages() const { return languages_; }

    // The best shipped language for the system's preferred locales, most preferred first
    // ("pt_BR.UTF-8", "es-MX", "fr"): the same language and region, else the same language,
    // else the next locale; English when none matches.
    std::string match(const std::vector<std::string>& locales) const;

    // The text of a key in the language in use.
    const std::string& get(std::string_view key) const;
    // The same, or nullptr (and nothing logged) when English has no such key.
    const std::string* find(std::string_view key) const;
    // The text with its {name} placeholders filled.
    std::string format(std::string_view key,
                       std::initializer_list<std::pair<std::string_view, std::string>> args) const;
    // Fills {name} placeholders of any text.
    static std::string fill(const std::string& text,
                            std::initializer_list<std::pair<std::string_view, std::string>> args);

    // Reads one table file: key -> text, without the "@" entries. False with `why` when unreadable.
    static bool readTable(const std::string& path, Table& out, std::string& name, std::string& why);
    // The {name} placeholders of a text, in order of appearance.
    static std::vector<std::string> placeholders(const std::string& text);

private:
    std::string dir_;
    Reporter report_;
    Table english_;
    Table chosen_;  // empty while English is in use
    std::string current_ = "en";
    std::vector<Language> languages_;
    mutable std::unordered_set<std::string> reported_;  // keys already logged as missing
};
