#pragma once
// The user-interface canvas: widget layout on the 1280x720 reference canvas,
// pointer input on widgets (touch and mouse) and the operations buttons are
// bound to. It runs on real time, so the pad and the panels keep working while
// the game speed is 0.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/services.h"

namespace sv {

class Engine;
class GameObject;
struct Input;
struct Widget;

// An axis-aligned rectangle on the canvas.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }  // edges in
};

// The edges of the screen that a notch, rounded corners or the home bar may cover.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class UiSystem {
public:
    static constexpr float kRefWidth = 1280, kRefHeight = 720;
    // The narrowest canvas (a 4:3 screen's): a window narrower than 4:3 keeps this width
    // and gains height instead, so every screen's row still fits across it.
    static constexpr float kMinCanvasWidth = 960;
    // A canvas for the engine's objects and window.
    explicit UiSystem(Engine& engine);

    // Window pixels per reference pixel (the canvas matches the height, or the least
    // width on a window narrower than 4:3).
    float scale() const;
    // The same for a window of this size (the drawing back end's view of it).
    static float scaleFor(int pixelWidth, int pixelHeight);
    // Width of the canvas in reference pixels (wider windows give more).
    float canvasWidth() const;
    // Height of the canvas in reference pixels: 720, more on a window narrower than 4:3.
    // The extra height goes above the reference canvas for widgets anchored to the left
    // or right edge in its upper half and for centred ones in its top bar (they stay at
    // the top), none below those in its lower half or bottom bar, and half of it below
    // the other centred ones (panels and menus stay in the middle).
    float canvasHeight() const;
    // The height of the reference canvas's top and bottom bars.
    static constexpr float kEdgeBar = 120;
    // The screen's safe area, as insets in screen pixels (the browser's page hands them over).
    // Widgets anchored to the left or right edge keep inside it: their edge moves in by the
    // side's inset, and one in the upper half of the canvas keeps below the top inset, one in
    // the lower half above the bottom inset. Centred widgets (panels, backdrops) are not moved,
    // so what fills the screen still does.
    void setSafeArea(Insets screenPixels) { safePixels_ = screenPixels; }
    // The insets in canvas reference pixels.
    Insets safeArea() const;
    // The widget's rectangle on the canvas, in reference pixels, origin bottom left.
    Rect rectOf(const GameObject& obj) const;
    // Whether the widget is shown (active in hierarchy and inside the canvas).
    bool visible(const GameObject& obj) const;
    // Converts screen pixels (origin bottom left) to canvas reference pixels.
    Vec2 screenToCanvas(Vec2 screen) const;
    // The reverse: canvas reference pixels to screen pixels.
    Vec2 canvasToScreen(Vec2 canvas) const;

    // Feeds this frame's pointer input to the widgets.
    void handleInput(Input& input);
    // Fling and other real-time widget motion.
    void step(float realDt);
    // The top-most interactable widget under a canvas point, or nullptr.
    GameObject* hit(Vec2 canvasPoint) const;
    // Whether a pointer at this screen point is over any shown widget that takes input.
    bool overWidget(Vec2 screen) const;

    // Press and release of a button or toggle, as a pointer would do it. A
    // hidden, non-interactable or covered one does nothing and logs that.
    bool click(GameObject& obj);
    // Pointer down on a widget: pressed state, down operation, focus for input fields.
    void pointerDown(GameObject& obj);
    // Pointer up: up operation, and when `inside` and still usable, the widget's action
    // (click, toggle, end of edit).
    void pointerUp(GameObject& obj, bool inside);
    // Whether an input field is being typed in.
    bool editing() const { return focused_.get() != nullptr; }
    // Sets an input field's text as typing would, then ends the edit.
    bool type(GameObject& obj, const std::string& text);
    // Sets a scroll view's normalised position.
    bool scrollTo(GameObject& obj, float pos);
    // Runs "Class.Operation" on the widget's target object (or the class's instance).
    bool runOperation(GameObject& widget, const std::string& operation, const std::string& arg);
    // The button bound to this operation ("Class.Op" or just "Op"), or nullptr.
    GameObject* findBound(const std::string& operation) const;

    // --- Keyboard and gamepad ---------------------------------------------------
    // Every button, toggle or field a pointer could press now (shown, interactable, not under
    // a modal panel) takes the focus; arrows or the d-pad move it to the nearest one that way,
    // Confirm presses it and Cancel is the back key. Inside a scroll view the focus reaches
    // children scrolled out of sight and scrolls them in.
    // The focused widget while a keyboard or gamepad is in use (drawn with a ring), or nullptr.
    GameObject* keyFocus() const;
    // Whether a key could focus this widget now.
    bool focusable(const GameObject& obj) const;
    // Focuses a widget (nullptr clears the focus).
    void setKeyFocus(GameObject* obj);
    // Moves the focus one step in a direction (Up, Down, Left or Right); false when nothing lies that way.
    bool moveFocus(Action direction);
    // Whether any widget could take the focus now (a menu or a panel is up).
    bool anyFocusable();
    // Whether the focus used this frame's keys (so nothing else acts on the same press).
    bool tookKeys() const;

private:
    Engine& engine_;
    Insets safePixels_;  // the safe area's insets in screen pixels
    // One finger or the mouse, from down to up.
    struct Pointer {
        int id = -1;            // touch id, or -1 for the mouse
        ObjectRef pressed;      // widget under the pointer when it went down (weak: it may be destroyed)
        Vec2 start, last;       // canvas points at down and last seen
        bool dragging = false;  // moved far enough to scroll rather than press
    };
    std::vector<Pointer> pointers_;
    ObjectRef focused_;               // weak: the focused field may be destroyed
    std::vector<GameObject*> order_;  // reused hit-test buffer

    // Keys and pad: the focus and its candidates.
    // Gathers the focusable widgets into `candidates_`.
    void gatherFocusable();
    // The candidate nearest the canvas centre (where a screen's main button sits), or nullptr.
    GameObject* defaultFocus() const;
    // The candidate nearest a canvas point (vertical distance counted `rowWeight` times), or nullptr.
    GameObject* nearestTo(Vec2 point, float rowWeight = 1) const;
    // Where the focus goes when it has none: back beside the widget a closed panel had
    // covered (once), else the default.
    GameObject* resumeFocus();
    // Scrolls the scroll view holding `obj`, if any, so that it is in sight.
    void scrollIntoView(GameObject& obj);
    // Reads the directions, Confirm and Cancel of this frame.
    void navigate(Input& input, bool editEnded);
    ObjectRef keyFocus_;                     // weak: the focused widget may be destroyed
    std::vector<GameObject*> candidates_;    // reused
    bool keyed_ = false;                     // a keyboard or gamepad was used last
    ObjectRef covered_;                      // weak: the focused widget a panel opened over
    unsigned rescanCountdown_ = 0;           // frames until the next look for a focus when there is none
    uint64_t tookKeysFrame_ = ~uint64_t(0);  // the frame whose keys the focus used
};

}  // namespace sv
