#!/usr/bin/env python3
"""Stormvane art generator: the menu screens' pieces.

Glyph icons for the round buttons (gift, gear, trophy, medal, power, lock,
arrows, close, cart) and the help pages' touching hand, the stage row's tile and its selection ring, in the storm-cel look of artkit.py, whose
helpers it reuses (ink outlines, two tones and a highlight, soft glows).

Usage: python3 tools/art/screens.py            (writes its pictures under assets/)
       python3 tools/art/screens.py --sheets   (also renders a contact sheet to /tmp/artB)
"""
import math
import sys

from artkit import (INK, GOLD, CYAN, RED, WHITE, SVG, path_d, rrect_d, fillpath, strokepath, circle, glow, cel,
                    star_pts, _arc, flat, sheet)
from pickups import coin_face


def glyph(s, d, w=8):
    """A white glyph shape with an ink outline."""
    fillpath(s, d, WHITE, stroke=INK, sw=w)


def stroke_glyph(s, pts, w=12, smooth=False, closed=False):
    """A white stroked glyph with an ink band."""
    d = path_d(pts, closed, smooth)
    strokepath(s, d, INK, w + 12)
    strokepath(s, d, WHITE, w)


def icon_gift():
    """The free coins button: a gift box with a red ribbon."""
    s = SVG(96, 96)
    glyph(s, rrect_d(14, 40, 68, 44, 6))
    glyph(s, rrect_d(8, 28, 80, 18, 5))
    fillpath(s, rrect_d(41, 28, 14, 56, 2), RED, stroke=INK, sw=4)
    for sx in (-1, 1):
        loop = [(48, 28), (48 + sx * 10, 12), (48 + sx * 26, 10), (48 + sx * 22, 24)]
        fillpath(s, path_d(loop, True, True), RED, stroke=INK, sw=5)
    s.save('ui/icon_gift')


def icon_gear():
    """The settings button: a gear."""
    s = SVG(96, 96)
    pts = []
    for i in range(8):
        a0 = math.radians(i * 45 - 12)
        a1 = math.radians(i * 45 + 12)
        a2 = math.radians(i * 45 + 22.5 - 10)
        a3 = math.radians(i * 45 + 22.5 + 10)
        pts += [(48 + 40 * math.cos(a0), 48 + 40 * math.sin(a0)), (48 + 40 * math.cos(a1), 48 + 40 * math.sin(a1)),
                (48 + 29 * math.cos(a2), 48 + 29 * math.sin(a2)), (48 + 29 * math.cos(a3), 48 + 29 * math.sin(a3))]
    glyph(s, path_d(pts, True, False), 7)
    circle(s, 48, 48, 12, '#7a5ad8', 6)
    s.save('ui/icon_gear')


def icon_trophy():
    """The leaderboard button: a gold trophy."""
    s = SVG(96, 96)
    cup = [(22, 12), (74, 12), (72, 34), (62, 50), (54, 56), (54, 66), (42, 66), (42, 56), (34, 50), (24, 34)]
    for sx in (-1, 1):
        h = _arc(48 + sx * 27, 28, 13, 12, -90 if sx > 0 else 270, 90 if sx > 0 else 90, 10)
        strokepath(s, path_d(h, False, True), INK, 16)
        strokepath(s, path_d(h, False, True), GOLD, 6)
    cel(s, cup, GOLD, '#e09a1a', '#fff2b0', sw=6, smooth=False, k=0.8)
    fillpath(s, rrect_d(28, 66, 40, 18, 4), '#c98a1a', stroke=INK, sw=6)
    flat(s, star_pts(48, 30, 11, 5, 5), WHITE, 3, smooth=False)
    s.save('ui/icon_trophy')


def icon_medal():
    """The achievements button: a medal on two ribbons."""
    s = SVG(96, 96)
    for x0, col in ((30, RED), (54, CYAN)):
        fillpath(s, path_d([(x0 - 10, 6), (x0 + 12, 6), (x0 + 12 + (8 if x0 < 48 else -8), 44), (x0 - 10 + (8 if x0 < 48 else -8), 44)], True, False),
                 col, stroke=INK, sw=5)
    circle(s, 48, 60, 26, '#e09a1a', 6)
    circle(s, 46, 58, 20, GOLD)
    flat(s, star_pts(48, 61, 14, 6, 5), WHITE, 3, smooth=False)
    s.save('ui/icon_medal')


def icon_power():
    """The quit button: the power sign."""
    s = SVG(96, 96)
    arc = _arc(48, 52, 30, 30, -60, 240, 20)
    stroke_glyph(s, arc, 12, True)
    stroke_glyph(s, [(48, 12), (48, 48)], 12)
    s.save('ui/icon_power')


def icon_lock():
    """A gold padlock (also the locked stage mark)."""
    s = SVG(96, 96)
    shackle = _arc(48, 40, 20, 22, 180, 360, 12)
    shackle = [(28, 46)] + shackle + [(68, 46)]
    strokepath(s, path_d(shackle, False, True), INK, 22)
    strokepath(s, path_d(shackle, False, True), '#c8c4dc', 9)
    cel(s, [(18, 44), (78, 44), (78, 86), (18, 86)], GOLD, '#c98a1a', '#fff2b0', sw=6, smooth=False, k=0.86)
    circle(s, 48, 60, 7, INK)
    fillpath(s, rrect_d(45, 62, 6, 14, 3), INK)
    s.save('ui/icon_lock')


def icon_arrows():
    """The left and right arrows."""
    for name, pts in (('icon_left', [(62, 14), (26, 48), (62, 82)]), ('icon_right', [(34, 14), (70, 48), (34, 82)])):
        s = SVG(96, 96)
        stroke_glyph(s, pts, 14)
        s.save('ui/' + name)


def icon_close():
    """The close button: a cross."""
    s = SVG(96, 96)
    stroke_glyph(s, [(24, 24), (72, 72)], 13)
    stroke_glyph(s, [(72, 24), (24, 72)], 13)
    strokepath(s, path_d([(24, 24), (72, 72)], False, False), WHITE, 13)
    s.save('ui/icon_close')


def icon_cart():
    """The store button: a cart with a coin."""
    s = SVG(96, 96)
    stroke_glyph(s, [(6, 18), (20, 18), (30, 62), (76, 62)], 8)
    glyph(s, path_d([(22, 28), (86, 28), (78, 54), (28, 54)], True, False), 6)
    for x in (36, 70):
        circle(s, x, 76, 9, WHITE, 6)
    coin_face(s, 56, 20, 13, 4)
    s.save('ui/icon_cart')


def icon_touch():
    """The help pages' touching hand."""
    s = SVG(96, 96)
    for r, op in ((30, 0.35), (20, 0.6)):
        strokepath(s, path_d(_arc(36, 30, r, r, 200, 340, 10), False, True), WHITE, 5, opacity=op)
    finger = [(30, 30), (30, 62), (22, 56), (14, 60), (28, 82), (40, 90), (66, 90), (76, 76), (76, 54),
              (70, 48), (62, 50), (58, 46), (50, 46), (44, 48), (42, 30), (36, 24)]
    glyph(s, path_d(finger, True, True), 6)
    s.save('ui/icon_touch')


def stage_button():
    """The stage row's tile."""
    s = SVG(120, 140)
    fillpath(s, rrect_d(6, 12, 108, 124, 20), '#2a1f5a', stroke=INK, sw=6)
    g = s.linear(0, 6, 0, 130, [(0, '#6a52c8', 1), (0.55, '#3e2f8a', 1), (1, '#2a1f5a', 1)])
    fillpath(s, rrect_d(6, 6, 108, 124, 20), g, stroke=INK, sw=6)
    fillpath(s, rrect_d(16, 14, 88, 88, 14), '#1a1538', opacity=0.7)
    fillpath(s, rrect_d(20, 10, 70, 6, 3), WHITE, opacity=0.45)
    s.save('ui/stage_button')


def stage_select():
    """The selection ring round the chosen stage tile."""
    s = SVG(138, 158)
    glow(s, 69, 79, 80, GOLD, 0.45)
    fillpath(s, rrect_d(6, 6, 126, 146, 24), 'none', stroke=INK, sw=12)
    fillpath(s, rrect_d(6, 6, 126, 146, 24), 'none', stroke=GOLD, sw=6)
    for x, y in ((12, 12), (126, 12), (12, 146), (126, 146)):
        flat(s, star_pts(x, y, 11, 4, 4), WHITE, 3, smooth=False)
    s.save('ui/stage_select')


def ui():
    """Writes every menu piece."""
    icon_gift(); icon_gear(); icon_trophy(); icon_medal(); icon_power(); icon_lock(); icon_arrows()
    icon_close(); icon_cart(); icon_touch(); stage_button(); stage_select()


ICONS = ['ui/icon_gift', 'ui/icon_gear', 'ui/icon_trophy', 'ui/icon_medal', 'ui/icon_power', 'ui/icon_lock',
         'ui/icon_left', 'ui/icon_right', 'ui/icon_close', 'ui/icon_cart', 'ui/icon_touch', 'ui/stage_button', 'ui/stage_select']

if __name__ == '__main__':
    ui()
    if '--sheets' in sys.argv:
        print(sheet(ICONS, 'screens_ui', tile=160, cols=6))
