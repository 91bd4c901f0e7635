/*
 * Loads the string tables from disk and answers text lookups by key. Call open() first: it fills
 * the English table and the language list, and use() accepts only codes on that list. use() then
 * loads a second table beside English, and get() looks there before it turns to English. format()
 * passes what get() finds on to the placeholder filling. The set of reported keys keeps a text
 * that is read every frame from logging every frame.
 */
#include "core/texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/placeholders.h"
#include "platform/store/data_file.h"

namespace {

// A table is a few hundred short texts; anything far larger is not one of ours.
constexpr size_t kMaxTableBytes = 1024 * 1024;
constexpr int kMaxTableDepth = 6;
// get() returns a reference, so its fallback has to outlive the call.
const std::string kEmpty;

// "pt_BR.UTF-8", "pt-br" -> {"pt", "BR"}; the language in lower case, the region in upper.
std::pair<std::string, std::string> splitLocale(std::string_view locale) {
    std::string lang, region;
    size_t i = 0;
    // The casts matter because isalpha() and its relatives are undefined for negative char values.
    // For "pt_BR.UTF-8" this loop stops at the underscore and the next one at the dot, which drops
    // the encoding; "fr" leaves the region empty.
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        lang += char(std::tolower(static_cast<unsigned char>(locale[i])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        for (++i; i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])); ++i)
            region += char(std::toupper(static_cast<unsigned char>(locale[i])));
    }
    return {lang, region};
}

}  // namespace

// On failure `out` may already hold the entries read before the bad one, so callers clear it
// themselves. `name` is left untouched when the table has no "@@name".
bool Texts::readTable(const std::string& path, Table& out, std::string& name, std::string& why) {
    std::string text;
    sv::FileRead r = sv::readRegularFile(path, kMaxTableBytes, text, why);
    if (r == sv::FileRead::Missing) why = "missing";
    nlohmann::json j;
    if (r != sv::FileRead::Ok || !sv::parseJsonText(text, kMaxTableDepth, j, why)) return false;
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    out.clear();
    for (const auto& [key, value] : j.items()) {
        if (key == "@@name" && value.is_string()) name = value.get<std::string>();
        // Translator notes are skipped before the type check below, since they may be objects
        // rather than texts.
        if (key.empty() || key[0] == '@') continue;
        if (!value.is_string()) {
            why = "the entry \"" + key + "\" is not a text";
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

bool Texts::open(const std::string& dir, Reporter report) {
    dir_ = dir;
    report_ = std::move(report);
    // Everything from an earlier open() is dropped, so a language has to be chosen again with
    // use(). If English fails below, the list stays empty and both use() and match() answer "en".
    languages_.clear();
    chosen_.clear();
    current_ = "en";
    std::string name, why;
    if (!readTable(dir_ + "/en.arb", english_, name, why)) {
        english_.clear();
        if (report_) report_("The English texts were not read from " + dir_ + "/en.arb: " + why, true);
        return false;
    }
    languages_.push_back({"en", name.empty() ? "English" : name});
    std::vector<Language> others;
    std::error_code ec;
    // With the error code passed in, a directory that cannot be opened gives an empty loop, and
    // English stays the sole language.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const auto& p = entry.path();
        if (p.extension() != ".arb" || p.stem() == "en") continue;
        // The table is parsed just to prove it readable and to get its name, then thrown away;
        // use() reads it again.
        Table t;
        std::string n, w;
        if (readTable(p.string(), t, n, w)) {
            others.push_back({p.stem().string(), n.empty() ? p.stem().string() : n});
        } else if (report_) {
            report_("The texts of " + p.string() + " were not read: " + w, true);
        }
    }
    // Directory order is unspecified, so the rest is sorted by code; English was added earlier and
    // stays first.
    std::sort(others.begin(), others.end(), [](const Language& a, const Language& b) { return a.code < b.code; });
    languages_.insert(languages_.end(), others.begin(), others.end());
    return true;
}

std::string Texts::use(const std::string& code) {
    const bool shipped =
        std::any_of(languages_.begin(), languages_.end(), [&](const Language& l) { return l.code == code; });
    chosen_.clear();
    current_ = "en";
    // A new choice may log the same missing keys once more.
    reported_.clear();
    if (!shipped || code == "en") return current_;
    std::string name, why;
    if (!readTable(dir_ + "/" + code + ".arb", chosen_, name, why)) {
        chosen_.clear();
        if (report_) report_("The texts of " + code + " were not read: " + why + "; English is used", true);
        return current_;
    }
    current_ = code;
    return current_;
}

// The order of the locales outweighs the region: with pt_BR and fr shipped, {"pt-PT", "fr"} gives
// pt_BR, because the first locale already matches by language.
std::string Texts::match(const std::vector<std::string>& locales) const {
    for (const std::string& locale : locales) {
        auto [lang, region] = splitLocale(locale);
        if (lang.empty()) continue;
        const Language* sameLanguage = nullptr;
        for (const Language& l : languages_) {
            auto [lLang, lRegion] = splitLocale(l.code);
            if (lLang != lang) continue;
            if (!region.empty() && lRegion == region) return l.code;
            // Keeps the first entry of the language but lets one without a region replace it:
            // "es-MX" against es_AR and es ends with es.
            if (!sameLanguage || lRegion.empty()) sameLanguage = &l;
        }
        if (sameLanguage) return sameLanguage->code;
    }
    return "en";
}

// A reference into the chosen table lasts only until the next use() or open().
const std::string& Texts::get(std::string_view key) const {
    if (!chosen_.empty()) {
        auto it = chosen_.find(key);
        if (it != chosen_.end()) return it->second;
        const std::string k(key);
        if (report_ && reported_.insert(k).second)
            report_("The text \"" + k + "\" is missing in " + current_ + "; it shows in English", false);
    }
    auto it = english_.find(key);
    if (it != english_.end()) return it->second;
    const std::string k(key);
    // The prefix keeps this notice apart from the one above, so a key missing in both tables logs
    // two lines.
    if (report_ && reported_.insert("en:" + k).second) report_("The text \"" + k + "\" is missing in English", true);
    return kEmpty;
}

const std::string* Texts::find(std::string_view key) const {
    // English decides whether a key exists; one found only in the chosen table still gives
    // nullptr.
    if (english_.find(key) == english_.end()) return nullptr;
    return &get(key);
}

std::string Texts::format(std::string_view key,
                          std::initializer_list<std::pair<std::string_view, std::string>> args) const {
    return fill(get(key), args);
}

std::string Texts::fill(const std::string& text, std::initializer_list<std::pair<std::string_view, std::string>> args) {
    return sv::fillPlaceholders(text, args);
}

std::vector<std::string> Texts::placeholders(const std::string& text) {
    std::vector<std::string> names;
    // In "Wait {seconds}s" the braces sit at 5 and 13, so substr(6, 7) gives "seconds". A name
    // used twice is listed twice, and an unclosed brace ends the scan.
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        size_t end = text.find('}', i + 1);
        if (end == std::string::npos) break;
        names.push_back(text.substr(i + 1, end - i - 1));
    }
    return names;
}
