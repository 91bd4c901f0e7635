#pragma once
// The scrolling backdrop: two tiles of the same picture, one always just right
// of the other, sliding left while a run plays. Whichever tile passes x = 0
// pulls its partner to its right, so the pair covers the screen endlessly
// without ever drifting apart. A window that changes shape gets tiles fitted to
// its view.
#include "platform/core/engine.h"

class BackGround : public sv::BehaviourOf<BackGround> {
public:
    static sv::Handle<BackGround> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef bg;         // first tile
    sv::ObjectRef bg1;        // second tile
    int maxBackground = 2;    // number of pictures "bg1".."bgN" (at least 1)
    float distanceX = 19.1f;  // distance between the tiles' x positions
    int currentBg = 1;        // picture last chosen by changeBackground

    // Claims the instance and looks up the tiles' renderers.
    void awake() override;
    // Shows the stage's picture.
    void start() override;
    // Settles the stage's picture on the first frame; while playing, slides the tiles and leapfrogs them.
    void update() override;

    // Shows picture (bgIndex mod maxBackground) + 1 on both tiles.
    void setBgByIndex(int bgIndex);
    // Advances to the next picture cyclically and shows it on both tiles.
    void changeBackground();

    // Slides a pair of tiles left by `d`; whichever passes x = 0 pulls its partner to its right.
    static void slide(sv::GameObject& a, sv::GameObject& b, float d, float distanceX);
    // The pictures' scale on a window of this shape (width / height): drawn larger than their
    // 19.2 x 10 units they span the run's view (framed a little lower and wider than the
    // picture) up to 21:9 at any point of the scroll, and grow with the taller view of a
    // window squarer than 16:9.
    static float pictureScale(float aspect);
    // Fits a pair of tiles to a window of this shape: that scale, the ground on the view's
    // floor and the right one a picture's width (less a hair) right of the left one, which
    // keeps its place. Returns that distance.
    static float fitPair(sv::GameObject& a, sv::GameObject& b, float aspect);
    static const sv::ClassInfo& describe();

private:
    // Puts picture "bg<number>" on both tiles (a missing picture blanks them).
    void showPicture(int number);
    // maxBackground, but never below 1.
    int pictureCount() const { return maxBackground < 1 ? 1 : maxBackground; }
    // The tiles' renderers, looked up when the object wakes (used only while the tile lives).
    sv::SpriteRenderer* sbg = nullptr;
    sv::SpriteRenderer* sbg1 = nullptr;
    bool stagePicked_ = false;  // the scene has started: changes now show the pictures in turn
    float fittedAspect_ = 0;    // the window shape the tiles were fitted to
};
