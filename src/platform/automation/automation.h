#pragma once
// The automation script runner and the state dump.
//
// A script drives the game from the outside, one command a line, exactly as a
// player and an outside edit of the progress store would, and prints JSON
// dumps of the state for the checks. The commands are the rows of one table
// in automation.cpp (ScriptCommands::kRows): a name, its handler and its help
// text, which a script's `help` line prints and which is the runner's
// documentation. To add a command, add a row and its handler there.
// Exit codes: 0 every line ran, 1 an expectation failed or the game quit before
// the last line (the message names the first line that did not run), 2 a
// malformed line or a name that does not exist (the message names the line). Failed expectations
// do not stop the script; each prints its FAIL line.
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sv {

class Engine;
class GameObject;
class VirtualPad;
enum class Action : int;

// The dump: frame, time, speed, scene, loading, config, prefs, instances,
// objects, ui, canvas (its size, safe area and the rectangle of every shown
// widget) and the events since the last dump (which it clears).
nlohmann::json dumpState(Engine& engine, bool clearEvents = true);
// Prints every script command with its arguments and what it does, then the exit codes.
void printScriptHelp(std::ostream& out);

// Runs a script against one engine. The scene is loaded lazily, by the first
// command that needs one, so a script may set preferences before it starts.
class ScriptRunner {
public:
    // Prints dumps and messages to `out`; `startScene` empty: the build's first scene.
    ScriptRunner(Engine& engine, std::ostream& out, std::string startScene);
    ~ScriptRunner();
    // Runs every line; returns the exit code.
    int run(std::istream& in);
    // Runs one line; returns 0, or the exit code to stop with.
    int runLine(const std::string& line, int lineNo);
    // Drives the scene already running instead of loading the start scene (a script sent to a live game).
    void attachToLoadedScene() { sceneLoaded_ = true; }

private:
    friend struct ScriptCommands;  // the command table's handlers
    // Loads the start scene and runs its first frame, the first time it is called.
    void ensureScene();
    // Runs n frames (fewer when the game quits).
    void frames(long n);
    // The widget bound to operation TARGET (with this argument, if given), preferring an
    // active interactable one; else the object named TARGET.
    GameObject* findTarget(const std::string& target, const std::string& arg);
    Engine& engine_;
    std::ostream& out_;
    std::string startScene_;
    bool sceneLoaded_ = false;
    int failures_ = 0;  // failed expectations so far
    // Keys and the virtual gamepad.
    // Runs a `key`, `key-hold`, `key-up` or `pad` line; "" or what is wrong with it.
    std::string keyOrPad(const std::string& cmd, const std::string& rest);
    std::unique_ptr<VirtualPad> pad_;  // made by the first `pad attach`
    std::vector<Action> tappedKeys_;   // released after the next frame
    std::vector<std::string> tappedButtons_;
};

}  // namespace sv
