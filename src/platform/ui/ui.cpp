/*
 * Lays widgets out on a reference canvas and turns touches, mouse, keys and pad presses into
 * widget operations. Each frame handleInput serves the text field being edited, then key
 * navigation, then the pointers; presses go through pointerDown and pointerUp to runOperation,
 * which finds a behaviour to call. step() then carries flung scroll views on. Rectangles are
 * worked out afresh from the scene by rectOf, on which visibility, hit tests and key focus all
 * rest. The field being typed into (focused_) and the widget chosen by keys (keyFocus_) are
 * separate states.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace sv {

namespace {

// Looks only at the kind and the operation, not at interactable, so a disabled button still
// catches a pointer instead of letting it through to what lies below.
bool takesInput(const Widget& w) {
    switch (w.kind) {
        case WidgetKind::Button:
        case WidgetKind::Toggle:
        case WidgetKind::InputField:
        case WidgetKind::ScrollView:
        case WidgetKind::EventTrigger:
            return true;
        default:
            return !w.operation.empty();
    }
}

// Panels and images that draw something stop a pointer from reaching what
// lies beneath them (a modal panel over the pad), as a player would expect.
bool blocksPointer(const Widget& w) {
    if (takesInput(w)) return true;
    if (w.kind != WidgetKind::Panel && w.kind != WidgetKind::Image) return false;
    return (w.sprite >= 0 || w.fill) && w.color.a > 0.01f;
}

// The nearest ancestor that is a widget.
GameObject* widgetParent(const GameObject& obj) {
    for (GameObject* p = obj.parent(); p; p = p->parent())
        if (p->widgetIf()) return p;
    return nullptr;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a size of zero, never a negative one: x from 0 to 10
    // against x from 20 to 30 gives x 20 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Number of characters (code points) in a UTF-8 text.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Bytes go from the end until a lead byte has gone, so one call removes a whole character
        // and never leaves half of one. An empty text stays empty.
        if ((c & 0xC0) != 0x80) break;
    }
}

// Appends as much of `add` as the limit allows (0 = no limit).
void appendLimited(std::string& text, const std::string& add, int limit) {
    size_t have = utf8Length(text);
    for (size_t i = 0; i < add.size();) {
        unsigned char c = static_cast<unsigned char>(add[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray byte
        // counts as one, which keeps the loop moving on malformed text; a character cut short at
        // the end is appended as far as it goes.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (limit > 0 && have >= size_t(limit)) return;
        if (c >= 0x20) {  // control characters are not text
            text.append(add, i, len);
            ++have;
        }
        i += len;
    }
}

constexpr float kDragThreshold = 12;           // reference px before a press becomes a drag
constexpr float kFlingKeepPerSecond = 0.135f;  // share of fling speed left after one second
constexpr float kFlingStop = 5;                // reference px per second

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    // This capacity is also the limit on pointers: down() turns a new one away rather than let the
    // vector grow, so Pointer addresses do not move when one is added.
    pointers_.reserve(11);
    order_.reserve(256);
}

// The smaller of the two ratios wins, so the canvas is never narrower than kMinCanvasWidth. A
// window 2 x kRefHeight tall but 1.5 x kMinCanvasWidth wide gets scale 1.5; its canvas is then
// kMinCanvasWidth wide and 1.33 x kRefHeight high, and rectOf spreads the extra height.
float UiSystem::scaleFor(int pixelWidth, int pixelHeight) {
    if (pixelHeight <= 0) return 1.0f;
    const float byHeight = float(pixelHeight) / kRefHeight;
    return pixelWidth > 0 ? std::min(byHeight, float(pixelWidth) / kMinCanvasWidth) : byHeight;
}

float UiSystem::scale() const { return scaleFor(engine_.camera().pixelWidth, engine_.camera().pixelHeight); }

float UiSystem::canvasWidth() const { return std::max(kRefHeight * engine_.camera().aspect(), kMinCanvasWidth); }

float UiSystem::canvasHeight() const {
    const Camera& cam = engine_.camera();
    return cam.pixelHeight > 0 ? std::max(kRefHeight, float(cam.pixelHeight) / scale()) : kRefHeight;
}

Insets UiSystem::safeArea() const {
    const float k = 1.0f / scale();
    return {safePixels_.left * k, safePixels_.top * k, safePixels_.right * k, safePixels_.bottom * k};
}

// Works up through the widget ancestors by recursion: a widget's place is an offset from its
// parent's centre times the parent's scale, while its size takes its own full scale. The result
// has its corner at the lowest x and y, with y growing upwards.
Rect UiSystem::rectOf(const GameObject& obj) const {
    const Widget* w = obj.widgetIf();
    if (!w) return {};
    Vec3 s = obj.lossyScale();
    float width = w->w * std::fabs(s.x), height = w->h * std::fabs(s.y);
    float px, py;
    if (GameObject* parent = widgetParent(obj)) {
        Rect pr = rectOf(*parent);
        const Widget& pw = *parent->widgetIf();
        float cx = pr.x + pr.w * 0.5f, cy = pr.y + pr.h * 0.5f;
        if (pw.kind == WidgetKind::ScrollView) {
            // Children of a scroll view sit on its content, which slides with the value.
            float contentW = std::max(pw.contentWidth * std::fabs(parent->lossyScale().x), pr.w);
            // Value 0 lines up the left edges of content and view, value 1 the right edges. For a
            // view at x 0, 400 wide, with content 1000 wide, the content's centre is at 500, 200
            // and -100 for values 0, 0.5 and 1.
            cx = pr.x + contentW * 0.5f - pw.value * (contentW - pr.w);
        }
        Vec3 ps = parent->lossyScale();
        px = cx + w->x * ps.x;
        py = cy + w->y * ps.y;
    } else if (w->anchor == HAnchor::Center) {
        // On a taller canvas a centred widget keeps to the top bar, the bottom bar or the middle.
        const float extra = canvasHeight() - kRefHeight;
        px = canvasWidth() * 0.5f + w->x;
        // With 200 of extra height, a widget in the top bar moves up by 200, one in the bottom bar
        // stays, and the rest move by 100.
        py = w->y + (w->y >= kRefHeight - kEdgeBar ? extra : w->y <= kEdgeBar ? 0 : extra * 0.5f);
    } else {
        const Insets safe = safeArea();
        px = (w->anchor == HAnchor::Left ? safe.left : canvasWidth() - safe.right) + w->x;
        // Widgets anchored to a side keep their distance from the nearer edge, inside the safe
        // area: with 200 of extra height and a top inset of 40, one in the upper half moves up by
        // 160, while one in the lower half rises by the bottom inset.
        py = w->y + (w->y > kRefHeight * 0.5f ? canvasHeight() - kRefHeight - safe.top : safe.bottom);
    }
    return {px - w->pivot.x * width, py - w->pivot.y * height, width, height};
}

// The part of the canvas where this widget can be seen: the canvas cut by
// every scroll view it sits in.
static Rect clipRect(const UiSystem& ui, const GameObject& obj) {
    Rect clip{0, 0, ui.canvasWidth(), ui.canvasHeight()};
    for (GameObject* p = widgetParent(obj); p; p = widgetParent(*p))
        if (p->widgetIf()->kind == WidgetKind::ScrollView) clip = intersect(clip, ui.rectOf(*p));
    return clip;
}

// Any sliver left after clipping counts as visible. Colour and alpha are not looked at, and
// neither is whether another widget lies on top; reachable() answers that.
bool UiSystem::visible(const GameObject& obj) const {
    if (!obj.widgetIf() || obj.isTemplate() || obj.destroyed() || !obj.activeInHierarchy()) return false;
    Rect r = intersect(rectOf(obj), clipRect(*this, obj));
    Rect own = rectOf(obj);
    if (own.w <= 0 || own.h <= 0) return r.x >= 0 && r.x <= canvasWidth() && r.y >= 0 && r.y <= canvasHeight();
    return r.w > 0 && r.h > 0;
}

Vec2 UiSystem::screenToCanvas(Vec2 screen) const {
    float s = scale();
    return {screen.x / s, screen.y / s};
}

Vec2 UiSystem::canvasToScreen(Vec2 canvas) const {
    float s = scale();
    return {canvas.x * s, canvas.y * s};
}

// The widget a pointer at this canvas point reaches: the top-most one that
// stops pointers (later in scene order is on top), then up to the input
// widget it belongs to (an icon on a button presses the button).
static GameObject* pointerTarget(const UiSystem& ui, const Engine& engine, Vec2 p) {
    const auto& objs = const_cast<Engine&>(engine).objects();
    for (size_t i = objs.size(); i-- > 0;) {
        GameObject& o = *objs[i];
        const Widget* w = o.widgetIf();
        if (!w || !blocksPointer(*w) || !ui.visible(o)) continue;
        Rect r = ui.rectOf(o);
        // The clip test is needed as well, because a widget scrolled partly out of its view keeps
        // its full rectangle.
        if (!r.contains(p.x, p.y) || !clipRect(ui, o).contains(p.x, p.y)) continue;
        // The climb starts at the widget itself and passes through widgets only, so widgetIf() is
        // never null here. A disabled input widget is returned too; hit() and usable() sort those
        // out.
        for (GameObject* t = &o; t; t = widgetParent(*t))
            if (takesInput(*t->widgetIf())) return t;
        return nullptr;  // a panel over whatever lies below
    }
    return nullptr;
}

GameObject* UiSystem::hit(Vec2 canvasPoint) const {
    GameObject* t = pointerTarget(*this, engine_, canvasPoint);
    return t && t->widgetIf()->interactable ? t : nullptr;
}

// Asks only whether some input widget lies under the point. Unlike hit(), it ignores plain panels
// and stacking order and accepts disabled widgets.
bool UiSystem::overWidget(Vec2 screen) const {
    Vec2 p = screenToCanvas(screen);
    for (const auto& up : engine_.objects()) {
        const GameObject& o = *up;
        const Widget* w = o.widgetIf();
        if (!w || !takesInput(*w) || !visible(o)) continue;
        if (rectOf(o).contains(p.x, p.y) && clipRect(*this, o).contains(p.x, p.y)) return true;
    }
    return false;
}

// Whether a widget may react; logs why not.
static bool usable(Engine& engine, GameObject& obj) {
    Widget* w = obj.widgetIf();
    if (!w) return false;
    if (obj.isTemplate() || obj.destroyed() || !obj.activeInHierarchy()) {
        engine.log().info("click ignored: " + obj.name() + " (inactive)");
        return false;
    }
    if (!w->interactable) {
        engine.log().info("click ignored: " + obj.name() + " (not interactable)");
        return false;
    }
    return true;
}

// Whether a pointer at the centre of a shown widget reaches it (or a widget it
// belongs to) rather than something on top of it (a modal panel); `top` gets
// what it reaches.
static bool reachable(const UiSystem& ui, const GameObject& obj, GameObject*& top) {
    top = nullptr;
    // A widget that cannot be seen has no point to test and is not treated as covered; for a
    // click, usable() alone then decides.
    if (!ui.visible(obj)) return true;
    Rect r = ui.rectOf(obj);
    top = ui.hit({r.x + r.w / 2, r.y + r.h / 2});
    // Two climbs: from what was hit up to this widget, as when a button lies over the middle of
    // its scroll view, then from this widget up to what was hit, as for a label on a button.
    for (GameObject* t = top; t; t = t->parent())
        if (t == &obj) return true;
    for (GameObject* p = obj.parent(); p; p = p->parent())
        if (p == top) return true;
    return false;
}

// A shown widget whose centre lies under another one (a modal panel) cannot be
// reached by a pointer; the log says so, as for a hidden one.
static bool covered(const UiSystem& ui, Engine& engine, GameObject& obj) {
    GameObject* top = nullptr;
    if (reachable(ui, obj, top)) return false;
    // hit() gives null both for a plain panel and for a disabled widget, so the log has no name to
    // show in either case.
    engine.log().info("click ignored: " + obj.name() + " (covered by " + (top ? top->name() : std::string("a panel")) +
                      ")");
    return true;
}

// Sends the same press and release as a real pointer, so triggers, toggles and text fields react
// alike. True means the press was delivered, not that an operation was found or succeeded.
bool UiSystem::click(GameObject& obj) {
    if (!usable(engine_, obj) || covered(*this, engine_, obj)) return false;
    pointerDown(obj);
    // The press may have changed the widget (an operation that hides it).
    if (obj.widgetIf()) pointerUp(obj, true);
    return true;
}

void UiSystem::pointerDown(GameObject& obj) {
    if (!usable(engine_, obj)) return;
    Widget& w = *obj.widgetIf();
    w.pressed = true;
    if (w.kind == WidgetKind::ScrollView) w.velocity = 0;
    if (w.kind == WidgetKind::InputField && !w.focused) {
        // Moving from one field to another finishes the old edit by running its operation. For a
        // real press down() has already done so; this serves direct calls such as click(). The old
        // focus is cleared first, so the operation does not find that field still being edited.
        if (GameObject* old = focused_.get(); old && old != &obj) {
            focused_ = ObjectRef();
            if (Widget* ow = old->widgetIf(); ow && ow->focused) {
                ow->focused = false;
                runOperation(*old, ow->operation, ow->arg.empty() ? ow->text : ow->arg);
            }
        }
        w.focused = true;
        focused_ = ObjectRef(&obj);
        engine_.video().startTextInput();
    }
    if (w.triggerEnabled && !w.downOperation.empty()) runOperation(obj, w.downOperation, w.arg);
}

void UiSystem::pointerUp(GameObject& obj, bool inside) {
    Widget* wp = obj.widgetIf();
    if (!wp) return;
    Widget& w = *wp;
    bool wasPressed = w.pressed;
    w.pressed = false;
    // A release counts only after a press that still holds. A drag clears the flag on the widget
    // it began on, so that widget gets no click.
    if (!wasPressed) return;
    if (w.triggerEnabled && !w.upOperation.empty()) runOperation(obj, w.upOperation, w.arg);
    // The up operation above runs even when the pointer was let go outside. It may also have
    // hidden or disabled the widget, hence the checks before the main operation.
    if (!inside || !obj.activeInHierarchy() || !w.interactable) return;
    switch (w.kind) {
        case WidgetKind::Toggle:
            w.ticked = !w.ticked;
            // The tick flips first, so without a fixed argument the operation receives the new
            // state.
            runOperation(obj, w.operation, w.arg.empty() ? (w.ticked ? "1" : "0") : w.arg);
            break;
        case WidgetKind::InputField:
        case WidgetKind::ScrollView:
            break;  // focus and dragging are their whole reaction
        default:
            runOperation(obj, w.operation, w.arg);
            break;
    }
}

// Replaces the whole text as if it had been typed and confirmed: the character limit applies, the
// edit is closed before the operation runs, and the operation runs even when the new text is
// empty.
bool UiSystem::type(GameObject& obj, const std::string& text) {
    Widget* w = obj.widgetIf();
    if (!w || w->kind != WidgetKind::InputField) return false;
    if (!usable(engine_, obj)) return false;
    w->focused = true;
    w->text.clear();
    appendLimited(w->text, text, w->characterLimit);
    w->focused = false;
    if (focused_.get() == &obj) {
        focused_ = ObjectRef();
        engine_.video().stopTextInput();
    }
    runOperation(obj, w->operation, w->arg.empty() ? w->text : w->arg);
    return true;
}

bool UiSystem::scrollTo(GameObject& obj, float pos) {
    Widget* w = obj.widgetIf();
    if (!w || w->kind != WidgetKind::ScrollView) return false;
    if (!usable(engine_, obj)) return false;
    // Positions past either end are clamped, so callers such as scrollIntoView may pass a sum that
    // overshoots.
    w->value = std::clamp(pos, 0.0f, 1.0f);
    w->velocity = 0;
    if (!w->operation.empty()) runOperation(obj, w->operation, w->arg);
    return true;
}

// Takes "Class.Op" or a bare "Op", split at the first dot: "OverlayAction.Close" gives class
// OverlayAction and op Close. An empty operation is a quiet false, while a name that leads nowhere
// is also logged as an error.
bool UiSystem::runOperation(GameObject& widget, const std::string& operation, const std::string& arg) {
    if (operation.empty()) return false;
    const Widget* w = widget.widgetIf();
    size_t dot = operation.find('.');
    std::string cls = dot == std::string::npos ? std::string() : operation.substr(0, dot);
    std::string op = dot == std::string::npos ? operation : operation.substr(dot + 1);
    Behaviour* b = nullptr;
    GameObject* target = nullptr;
    if (w && !w->target.empty()) target = engine_.find(w->target);
    if (!target && w && !w->target.empty()) target = engine_.findAny(w->target);
    if (cls.empty()) {
        // A bare operation runs on the target's (or the widget's own) behaviours.
        GameObject* where = target ? target : &widget;
        for (const auto& bh : where->behaviours())
            if (bh->classInfo().findOp(op)) {
                b = bh.get();
                break;
            }
    } else {
        // The named target comes first, so that with several objects of one class the widget
        // reaches its own. The class's live instance and then the engine's search are used only
        // when the target does not have the class.
        if (target) b = target->behaviourByClass(cls);
        if (!b)
            if (const ClassInfo* c = ClassInfo::byName(cls)) b = c->liveInstance();
        if (!b) b = engine_.findBehaviour(cls);
    }
    if (!b) {
        engine_.log().error("widget " + widget.name() + ": nothing runs " + operation);
        return false;
    }
    if (!b->runOperation(op, arg)) {
        engine_.log().error("widget " + widget.name() + ": " + b->classInfo().name() + " has no operation " + op);
        return false;
    }
    return true;
}

GameObject* UiSystem::findBound(const std::string& operation) const {
    GameObject* fallback = nullptr;
    for (const auto& up : engine_.objects()) {
        GameObject& o = *up;
        const Widget* w = o.widgetIf();
        if (!w || o.isTemplate() || o.destroyed()) continue;
        const std::string& op = w->operation;
        // Matches the full text or the part after a dot: "Close" finds "OverlayAction.Close" but
        // not "Menu.ReClose", because the character before the match must be the dot.
        bool bound = op == operation || (op.size() > operation.size() + 1 &&
                                         op.compare(op.size() - operation.size(), operation.size(), operation) == 0 &&
                                         op[op.size() - operation.size() - 1] == '.');
        if (!bound) continue;
        if (o.activeInHierarchy() && w->interactable) return &o;
        // The first active, interactable widget wins at once. Failing that, one that is active but
        // disabled is preferred to a hidden one, and otherwise the earliest in scene order stays.
        if (!fallback || (o.activeInHierarchy() && !fallback->activeInHierarchy())) fallback = &o;
    }
    return fallback;
}

void UiSystem::handleInput(Input& input) {
    const float dt = engine_.unscaledDeltaTime();

    // Typing into the focused field.
    bool editEnded = false;
    if (GameObject* f = focused_.get()) {
        Widget* w = f->widgetIf();
        // A field hidden in the middle of an edit is dropped without running its operation; only
        // Enter, lost window focus or a press elsewhere commits the text.
        if (!w || !w->focused || !f->activeInHierarchy()) {
            if (w) w->focused = false;
            focused_ = ObjectRef();
            engine_.video().stopTextInput();
        } else {
            if (!input.textTyped.empty()) appendLimited(w->text, input.textTyped, w->characterLimit);
            if (input.getKeyDown(Key::Backspace)) utf8PopBack(w->text);
            if (input.getKeyDown(Key::Enter) || input.focusLost) {
                // Tells navigate() that this frame's Enter belonged to the field. By default
                // Return is also Confirm, so without the flag the same key press would go on to
                // press the focused widget.
                editEnded = true;
                w->focused = false;
                focused_ = ObjectRef();
                engine_.video().stopTextInput();
                runOperation(*f, w->operation, w->arg.empty() ? w->text : w->arg);
            }
        }
    }

    navigate(input, editEnded);

    auto findPointer = [this](int id) -> Pointer* {
        for (Pointer& p : pointers_)
            if (p.id == id) return &p;
        return nullptr;
    };

    auto down = [&](int id, Vec2 screen) {
        Vec2 c = screenToCanvas(screen);
        Pointer* p = findPointer(id);
        if (!p) {
            if (pointers_.size() >= pointers_.capacity()) return;
            pointers_.push_back({});
            p = &pointers_.back();
        }
        p->id = id;
        p->start = p->last = c;
        p->dragging = false;
        p->pressed = ObjectRef();
        // Found before the edit is ended below, because a press on the field being edited must not
        // close it.
        GameObject* t = pointerTarget(*this, engine_, c);
        // Touching anywhere but the focused field ends its edit.
        if (GameObject* f = focused_.get(); f && f != t) {
            Widget* fw = f->widgetIf();
            focused_ = ObjectRef();
            engine_.video().stopTextInput();
            if (fw && fw->focused) {
                fw->focused = false;
                runOperation(*f, fw->operation, fw->arg.empty() ? fw->text : fw->arg);
            }
        }
        if (!t) return;
        pointerDown(*t);
        // Remembered only if the press took: pointerDown refuses disabled widgets, and its
        // operation may have changed the widget. The pointer stays listed without a target, so its
        // later moves and lift do nothing.
        if (t->widgetIf() && t->widgetIf()->pressed) p->pressed = ObjectRef(t);
    };

    auto move = [&](int id, Vec2 screen) {
        Pointer* p = findPointer(id);
        if (!p) return;
        Vec2 c = screenToCanvas(screen);
        GameObject* pressed = p->pressed.get();
        // Distance is the sum of both axes: 7 across and 6 up make 13, which is over the threshold
        // of 12.
        if (pressed && !p->dragging && std::fabs(c.x - p->start.x) + std::fabs(c.y - p->start.y) > kDragThreshold) {
            // A press that travels becomes a drag of the scroll view it is in.
            GameObject* view = pressed;
            while (view && view->widgetIf()->kind != WidgetKind::ScrollView) view = widgetParent(*view);
            // Without a scroll view around it, the press stays a press however far it travels, and
            // still clicks if let go inside the widget.
            if (view && view->widgetIf()->interactable) {
                if (view != pressed) pressed->widgetIf()->pressed = false;
                view->widgetIf()->pressed = true;
                view->widgetIf()->velocity = 0;
                p->pressed = ObjectRef(view);
                p->dragging = true;
                pressed = view;
            }
        }
        if (p->dragging && pressed) {
            Widget& w = *pressed->widgetIf();
            Rect r = rectOf(*pressed);
            // The range is the width of content that does not fit the view. With content 1000 wide
            // in a view of 400 it is 600, so dragging 60 to the left raises the value by 0.1 and
            // the content follows the pointer.
            float range = std::max(w.contentWidth * std::fabs(pressed->lossyScale().x), r.w) - r.w;
            float dx = c.x - p->last.x;
            if (range > 0) w.value = std::clamp(w.value - dx / range, 0.0f, 1.0f);
            float v = dx / dt;
            // Averaging with the previous speed evens out jumps between frames. The sign is the
            // pointer's direction, which is why step() subtracts it.
            w.velocity = w.velocity * 0.5f + v * 0.5f;
        }
        p->last = c;
    };

    auto up = [&](int id, Vec2 screen, bool tap) {
        Pointer* p = findPointer(id);
        if (!p) {
            // A finger's tap shorter than a frame arrives as a lift only: press it first.
            if (!tap) return;
            down(id, screen);
            p = findPointer(id);
            if (!p) return;
        }
        Vec2 at = screenToCanvas(screen);
        // The last stretch of travel is applied before the lift, so a quick swipe can still become
        // a drag instead of a click.
        if (at.x != p->last.x || at.y != p->last.y) move(id, screen);
        GameObject* pressed = p->pressed.get();
        bool dragging = p->dragging;
        // The pointer is marked and erased before any operation runs. What is still needed from it
        // was copied above, since p no longer refers to it after the erase.
        p->id = -1000;
        p->pressed = ObjectRef();
        std::erase_if(pointers_, [](const Pointer& q) { return q.id == -1000; });
        if (!pressed) return;
        if (dragging) {
            pressed->widgetIf()->pressed = false;  // the fling carries on in step()
            return;
        }
        Vec2 c = screenToCanvas(screen);
        bool inside = rectOf(*pressed).contains(c.x, c.y) && clipRect(*this, *pressed).contains(c.x, c.y);
        pointerUp(*pressed, inside);
    };

    for (const Touch& t : input.touches) {
        switch (t.phase) {
            case Touch::Phase::Began:
                down(t.id, t.position);
                break;
            case Touch::Phase::Moved:
                move(t.id, t.position);
                break;
            case Touch::Phase::Ended:
                up(t.id, t.position, true);
                break;
            case Touch::Phase::Stationary:
                break;
        }
    }
    // The mouse is one more pointer with an id of its own. Press and lift are tested separately,
    // so a click that starts and ends within one frame gets both.
    constexpr int kMouse = -1;
    if (input.getMouseButtonDown(0))
        down(kMouse, input.mousePosition);
    else if (input.getMouseButton(0))
        move(kMouse, input.mousePosition);
    if (input.getMouseButtonUp(0)) up(kMouse, input.mousePosition, false);
}

void UiSystem::step(float realDt) {
    for (const auto& up : engine_.objects()) {
        GameObject& o = *up;
        Widget* w = o.widgetIf();
        // A view held by a pointer is left alone; its fling starts when the drag's lift clears
        // pressed.
        if (!w || w->kind != WidgetKind::ScrollView || w->pressed || w->velocity == 0) continue;
        if (o.isTemplate() || !o.activeInHierarchy()) continue;
        Rect r = rectOf(o);
        float range = std::max(w->contentWidth * std::fabs(o.lossyScale().x), r.w) - r.w;
        if (range <= 0) {
            w->velocity = 0;
            continue;
        }
        // Speed is in reference pixels per second: 1200 over 1/60 s is 20 pixels, which with a
        // range of 600 moves the value by 0.033.
        w->value -= w->velocity * realDt / range;
        if (w->value <= 0 || w->value >= 1) {
            w->value = std::clamp(w->value, 0.0f, 1.0f);
            w->velocity = 0;
            continue;
        }
        // Raising the share to the power of the elapsed time makes the slowing independent of
        // frame rate: 1000 falls to 135 after one second and below the stopping speed after about
        // 2.7.
        w->velocity *= std::pow(kFlingKeepPerSecond, realDt);
        if (std::fabs(w->velocity) < kFlingStop) w->velocity = 0;
    }
}

}  // namespace sv

namespace sv {

// --- Keyboard and gamepad focus ----------------------------------------------------

namespace {
// The scroll view a widget sits in, or nullptr.
GameObject* scrollViewOf(const GameObject& obj) {
    for (GameObject* p = widgetParent(obj); p; p = widgetParent(*p))
        if (p->widgetIf()->kind == WidgetKind::ScrollView) return p;
    return nullptr;
}

bool focusKind(const Widget& w) {
    switch (w.kind) {
        case WidgetKind::Button:
        case WidgetKind::Toggle:
        case WidgetKind::InputField:
            return true;
        case WidgetKind::EventTrigger:
            return !w.operation.empty() || !w.downOperation.empty() || !w.upOperation.empty();
        // Other kinds get no key focus, even those with an operation that a pointer can press. For
        // a scroll view the focus goes to the widgets inside it.
        default:
            return false;
    }
}

Vec2 centreOf(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
}  // namespace

bool UiSystem::focusable(const GameObject& obj) const {
    const Widget* w = obj.widgetIf();
    if (!w || !focusKind(*w) || !w->focusable || !w->interactable) return false;
    if (obj.isTemplate() || obj.destroyed() || !obj.activeInHierarchy()) return false;
    GameObject* top = nullptr;
    // Scrolled out of sight is still reachable: the view scrolls it in. What
    // counts then is whether the view itself can be reached.
    if (GameObject* view = scrollViewOf(obj); view && !visible(obj))
        return visible(*view) && reachable(*this, *view, top);
    return visible(obj) && reachable(*this, obj, top);
}

void UiSystem::gatherFocusable() {
    // The list holds plain pointers that are good only until objects go away, so it is rebuilt
    // before each use. defaultFocus, resumeFocus and nearestTo read it and need this call first.
    candidates_.clear();
    for (const auto& up : engine_.objects()) {
        GameObject& o = *up;
        if (o.widgetIf() && focusable(o)) candidates_.push_back(&o);
    }
}

bool UiSystem::anyFocusable() {
    gatherFocusable();
    return !candidates_.empty();
}

GameObject* UiSystem::defaultFocus() const { return nearestTo({canvasWidth() / 2, canvasHeight() / 2}); }

GameObject* UiSystem::resumeFocus() {
    GameObject* was = covered_.get();
    // The remembered widget is used up here, so it brings the focus back once.
    covered_ = ObjectRef();
    if (!was || !was->activeInHierarchy()) return defaultFocus();
    if (focusable(*was)) return was;
    // Height differences weigh four times as much in the squared distance: a button 100 to the
    // side scores 10000 and beats one 60 above, which scores 14400.
    GameObject* beside = nearestTo(centreOf(rectOf(*was)), 4);  // its own row first
    return beside ? beside : defaultFocus();
}

GameObject* UiSystem::nearestTo(Vec2 mid, float rowWeight) const {
    GameObject* best = nullptr;
    float bestD = 0;
    for (GameObject* c : candidates_) {
        Vec2 p = centreOf(rectOf(*c));
        float d = (p.x - mid.x) * (p.x - mid.x) + rowWeight * (p.y - mid.y) * (p.y - mid.y);
        // The small margin lets the earlier widget in scene order keep a tie, so rounding noise
        // does not make the choice flicker.
        if (!best || d < bestD - 1e-3f) {
            best = c;
            bestD = d;
        }
    }
    return best;
}

bool UiSystem::tookKeys() const { return tookKeysFrame_ == engine_.frameCount(); }

GameObject* UiSystem::keyFocus() const {
    GameObject* f = keyFocus_.get();
    // While a pointer was the last device used no focus is reported, but the widget is kept, so
    // the focus reappears there when keys are used again.
    return keyed_ && f && f->activeInHierarchy() ? f : nullptr;
}

void UiSystem::setKeyFocus(GameObject* obj) {
    keyFocus_ = obj ? ObjectRef(obj) : ObjectRef();
    if (obj) scrollIntoView(*obj);
}

void UiSystem::scrollIntoView(GameObject& obj) {
    GameObject* view = scrollViewOf(obj);
    if (!view) return;
    Widget& vw = *view->widgetIf();
    Rect vr = rectOf(*view), r = rectOf(obj);
    float range = std::max(vw.contentWidth * std::fabs(view->lossyScale().x), vr.w) - vr.w;
    if (range <= 0) return;
    constexpr float kMargin = 16;
    float shift = 0;
    // Brings the widget 16 inside the nearer edge. In a view from 0 to 400 a widget ending at 480
    // gives a shift of 480 - 384 = 96, which with a range of 600 adds 0.16 to the value.
    if (r.x < vr.x + kMargin)
        shift = r.x - vr.x - kMargin;
    else if (r.x + r.w > vr.x + vr.w - kMargin)
        shift = r.x + r.w - (vr.x + vr.w - kMargin);
    if (shift != 0) scrollTo(*view, vw.value + shift / range);
}

bool UiSystem::moveFocus(Action dir) {
    gatherFocusable();
    GameObject* cur = keyFocus_.get();
    // A focus that is gone or out of reach cannot serve as a starting point, so the default widget
    // takes it and the direction is not applied.
    if (!cur || std::find(candidates_.begin(), candidates_.end(), cur) == candidates_.end()) {
        setKeyFocus(defaultFocus());
        return keyFocus_.get() != nullptr;
    }
    Vec2 from = centreOf(rectOf(*cur));
    const float dx = dir == Action::Right ? 1.f : dir == Action::Left ? -1.f : 0.f;
    const float dy = dir == Action::Up ? 1.f : dir == Action::Down ? -1.f : 0.f;
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* c : candidates_) {
        if (c == cur) continue;
        Vec2 p = centreOf(rectOf(*c));
        float ox = p.x - from.x, oy = p.y - from.y;
        float along = ox * dx + oy * dy;              // how far that way
        float across = std::fabs(ox * dy - oy * dx);  // how far off the line
        if (along <= 1) continue;
        // Being off the line costs double. Pressing Right, a widget 100 straight ahead scores 100
        // and beats one 60 ahead and 30 up, which scores 120.
        float score = along + 2 * across;
        if (!best || score < bestScore - 1e-3f) {
            best = c;
            bestScore = score;
        }
    }
    // Nothing lies that way, so the focus stays where it is; it does not wrap round.
    if (!best) return false;
    setKeyFocus(best);
    return true;
}

void UiSystem::navigate(Input& input, bool editEnded) {
    keyed_ = input.lastDevice != Device::Pointer;
    if (focused_.get() || editEnded) return;  // a field is being typed into: keys are text
    const Action dirs[4] = {Action::Up, Action::Down, Action::Left, Action::Right};
    bool dirPressed = false;
    for (Action a : dirs) dirPressed = dirPressed || input.pressed(a);
    const bool confirm = input.pressed(Action::Confirm), cancel = input.pressed(Action::Cancel);
    GameObject* cur = keyFocus_.get();
    const bool curOk = cur && focusable(*cur);
    // Still shown but out of reach: a panel opened over it. The panel's buttons take
    // the focus now; when the panel closes it comes back there, or beside it when that
    // button is spent (a level just bought).
    const bool covered = cur && !curOk && cur->activeInHierarchy();
    if (covered) covered_ = ObjectRef(cur);
    if (!dirPressed && !confirm && !cancel) {
        // Nothing pressed: keep a valid focus; otherwise look for one now and then
        // (a panel that just opened takes the focus without a key press).
        if (!keyed_ || curOk) return;
        // A scan hit-tests the focusable widgets against the whole scene, so after each one the
        // next ten frames only count down.
        if (rescanCountdown_ > 0) {
            --rescanCountdown_;
            return;
        }
        rescanCountdown_ = 10;
        gatherFocusable();
        // While the old widget is covered, the focus goes to what is reachable now. Once it is
        // not, resumeFocus() tries to return to the remembered one.
        setKeyFocus(covered ? defaultFocus() : resumeFocus());
        return;
    }
    gatherFocusable();
    if (candidates_.empty()) {
        keyFocus_ = ObjectRef();
        return;  // nothing to focus: a run's keys belong to the flight and the pad
    }
    // From here on the frame's keys belong to the UI, and tookKeys() says so until the frame count
    // moves on.
    tookKeysFrame_ = engine_.frameCount();
    // Passes Cancel on as a press of the Back key for code that reads the keys later in the frame.
    // It stands before the focus check, so it works even when no widget has the focus yet.
    if (cancel) input.keyDown[int(Key::Back)] = true;
    if (!curOk) {
        setKeyFocus(covered ? defaultFocus() : resumeFocus());
        return;  // the first key shows where the focus is
    }
    for (Action a : dirs)
        if (input.pressed(a)) moveFocus(a);
    if (!confirm) return;
    // Read again because a direction pressed in the same frame may have moved the focus; Confirm
    // then acts on the new widget.
    GameObject* f = keyFocus_.get();
    if (!f) return;
    // For a text field the press alone starts the edit, and a release would add nothing.
    if (f->widgetIf()->kind == WidgetKind::InputField)
        pointerDown(*f);
    else
        click(*f);
}

}  // namespace sv
