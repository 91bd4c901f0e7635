#pragma once
// The automation script runner and the state dump.
//
// A script drives the game from the outside, one command a line, exactly as a
// player and an outside edit of the progress store would, and prints JSON
// dumps of the state for the checks. Commands:
//   scene NAME            load NAME directly and run one frame
//   frames N              run N logic frames
//   seconds S             run S seconds of frames (whole frames, rounded up)
//   http-wait             run frames, a millisecond apart, until no web request is in
//                         flight (at most 20 s of real time)
//   touch X Y | release   one finger at viewport point (0..1, origin bottom left)
//   mouse X Y down|move|up
//   click TARGET [ARG]    press and release the button bound to operation TARGET
//                         ("Class.Op" or "Op") or the object named TARGET
//   toggle TARGET | type TARGET TEXT | scroll TARGET POS
//   key back | key enter  a key press in the next frame
//   key ACTION            a key bound to ACTION (up down left right skill1..skill4 transform
//                         summon back confirm cancel) pressed in the next frame, released after it
//                         (a second press of the same key needs a frame in between)
//   key-hold ACTION | key-up ACTION   hold the key down across frames, or let it go
//   pad attach|detach     plug in or unplug a virtual gamepad (SDL's virtual joystick)
//   pad press BUTTON | pad hold BUTTON | pad up BUTTON   a game controller button ("a",
//                         "start", "dpup", ...): pressed for one frame, held, or let go
//   pad stick X Y         the left stick (each -1..1, y up) until moved again
//   focus lost            the window loses focus (the app goes to the background)
//   pref KEY int|real|text VALUE | pref-delete KEY | setting KEY int|real|text VALUE
//   tune Class.field VALUE
//   call Class.op [ARG]   run an operation on the class's instance (or first live behaviour)
//   dump | screenshot FILE | echo TEXT
//   expect PATH OP VALUE  check a value of the dump: PATH is a JSON pointer
//                         ("/config/gameStatus"); a segment "@NAME" picks the element named
//                         NAME of a list ("/objects/@Hero (clone)/x"), with spaces allowed;
//                         OP one of == != < <= > >= ~= (contains);
//                         a failed check prints "FAIL ..." and the script exits with 1
//   expect-count NAME OP N  the number of active objects named NAME (clones are
//                         "Template (clone)") compared with N
// Exit codes: 0 every line ran, 1 an expectation failed, 2 a malformed line or
// a name that does not exist (the message names the line). Failed expectations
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
// objects, ui and the events since the last dump (which it clears).
nlohmann::json dumpState(Engine& engine, bool clearEvents = true);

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
    // Loads the start scene and runs its first frame, the first time it is called.
    void ensureScene();
    // Runs n frames (fewer when the game quits).
    void frames(long n);
    // Called after each frame; does nothing at present.
    // The widget bound to operation TARGET (with this argument, if given), preferring an
    // active interactable one; else the object named TARGET.
    GameObject* findTarget(const std::string& target, const std::string& arg);
    // Whether another widget lies on top of this one at its centre (logged), as a player would find.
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
