#pragma once
// Scene values: the tuning data file and the automation `tune` overrides,
// addressed as "Class.field" and applied to every behaviour of that class (or
// derived from it) in every scene loaded, after the scene's own values.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sv {

class Behaviour;
class Engine;
class GameObject;
class Log;
struct FieldInfo;

// The scene values, kept as text and applied after each scene is built, so a
// value can be tried from a script or the data files without rebuilding the game.
class Tuning {
public:
    // Reads the tuning file (a JSON object of "Class.field": value, with an
    // optional "scenes": {"Main": {...}} section). A file that is not a regular
    // file, too large, nested too deep or not a JSON object logs one error line;
    // a value outside its field's limits logs one line and the field keeps its value.
    bool loadFile(const std::string& path, Log& log);
    // Adds an override; false with a reason when the class or field does not exist
    // or the text is not a value of the field's type and limits.
    bool addOverride(const std::string& classDotField, const std::string& text, std::string& error);
    // Applies the file's values and the overrides to these objects' behaviours.
    void apply(const std::string& scene, const std::vector<GameObject*>& objects, Log& log) const;

    // Field access by text and JSON, shared with the dump: set a field from text or a JSON
    // value (false with a reason when it does not fit the field's type and limits), or read it as JSON.
    static bool setFromText(Behaviour* b, const FieldInfo& f, const std::string& text, std::string& error);
    static bool setFromJson(Behaviour* b, const FieldInfo& f, const nlohmann::json& v, std::string& error);
    static void toJson(Behaviour* b, const FieldInfo& f, nlohmann::json& out);
    // Whether a JSON value fits the field's type and limits (false with the reason).
    static bool checkValue(const FieldInfo& f, const nlohmann::json& v, std::string& why);
    // A `tune` text as the JSON value of the field's type, checked against its limits.
    static bool textToJson(const FieldInfo& f, const std::string& text, nlohmann::json& out, std::string& why);

private:
    // One value for one field of one class; applied in the order added.
    struct Entry {
        std::string scene;  // empty: every scene
        std::string className, field;
        bool fromFile = false;  // from a data file (else a `tune` override)
        std::string json;       // the checked value, serialised
    };
    std::vector<Entry> entries_;
};

}  // namespace sv
