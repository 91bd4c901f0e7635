#!/usr/bin/env python3
"""Stormvane art generator: the house advertisement cards and the achievement icons.

Same storm-cel look as world.py (the drawing helpers of artkit.py): ink outlines with
round joins, two-tone cel shading with one highlight, soft radial glows. The cards
carry no text: the game writes the title and the line under each card.

Usage: python3 tools/art/services.py     (writes assets/services/*.svg)
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artkit import (SVG, INK, VIOLET, GOLD, CYAN, RED, GREEN, WHITE, WRITTEN, dark,  # noqa: E402
                    fillpath, cel, cel_ell, flat, blob, glow, glow_ell, circle, ellipse, line, star_pts, rrect_d,
                    word_strokes, lettering)

W, H = 800, 450


def frame(s, top, bottom):
    """Rounded card with a vertical sky gradient and an ink rim."""
    g = s.linear(0, 0, 0, H, [(0, top, 1), (1, bottom, 1)])
    fillpath(s, rrect_d(4, 4, W - 8, H - 8, 34), g)


def rim(s):
    """The card's ink rim and its thin inner line."""
    fillpath(s, rrect_d(4, 4, W - 8, H - 8, 34), 'none', stroke=INK, sw=8)
    fillpath(s, rrect_d(16, 16, W - 32, H - 32, 24), 'none', stroke=WHITE, sw=2)


def sparkles(s, seed, n, color, area=(30, 30, W - 30, H - 30)):
    """n seeded four-point sparkles over an area of the card."""
    rng = random.Random(seed)
    for _ in range(n):
        x, y = rng.uniform(area[0], area[2]), rng.uniform(area[1], area[3])
        r = rng.uniform(4, 9)
        flat(s, star_pts(x, y, r, r * 0.35, 4, rot=0), color, smooth=False, opacity=rng.uniform(0.5, 0.9))


# ---------------------------------------------------------------- cards

def card_gridmoth():
    """A night grid in perspective, glowing cyan, with a big friendly moth over it."""
    s = SVG(W, H)
    frame(s, '#141038', '#2a1f5e')
    sparkles(s, 7, 26, WHITE, (30, 24, W - 30, 200))
    hy = 250
    x0, x1, y1 = 40, W - 40, H - 40  # the grid stays inside the card's rounded rim
    for i in range(-8, 9):  # lines to the vanishing point, cut at the card's edges
        ax, bx = 400 + i * 18, 400 + i * 110
        t = 1.0
        if bx < x0:
            t = (x0 - ax) / float(bx - ax)
        elif bx > x1:
            t = (x1 - ax) / float(bx - ax)
        t = min(t, (y1 - hy) / float(H - hy))
        line(s, [(ax, hy), (ax + (bx - ax) * t, hy + (H - hy) * t)], CYAN, 3, opacity=0.55)
    for k in range(7):  # cross lines, closer together near the horizon
        y = hy + (y1 - hy) * (k / 6.0) ** 1.8
        line(s, [(x0, y), (x1, y)], CYAN, 3, opacity=0.55)
    glow_ell(s, 400, hy, 380, 40, CYAN, 0.45)
    glow(s, 400, 170, 170, GOLD, 0.35)
    cx, cy = 400, 178
    for side in (-1, 1):  # wings: a big upper pair and a smaller lower pair
        up = [(cx, cy - 10), (cx + side * 60, cy - 96), (cx + side * 170, cy - 110), (cx + side * 200, cy - 50),
              (cx + side * 150, cy + 4), (cx + side * 40, cy + 10)]
        cel(s, up, '#9a7aff', '#5b3fa8', '#e0d0ff', sw=7)
        circle(s, cx + side * 128, cy - 58, 26, GOLD, 5)
        circle(s, cx + side * 128, cy - 58, 11, INK)
        lo = [(cx, cy + 6), (cx + side * 110, cy + 20), (cx + side * 130, cy + 80), (cx + side * 70, cy + 100),
              (cx + side * 18, cy + 44)]
        cel(s, lo, '#c9a8ff', '#7a5ad8', None, sw=7)
    cel_ell(s, cx, cy + 10, 28, 70, '#ffe08a', '#c98a1a', '#fff8d0', sw=7)  # body
    cel_ell(s, cx, cy - 70, 32, 30, '#ffe08a', '#c98a1a', '#fff8d0', sw=7)  # head
    for side in (-1, 1):
        circle(s, cx + side * 12, cy - 72, 9, WHITE, 4)
        circle(s, cx + side * 11, cy - 72, 4.5, INK)
        line(s, [(cx + side * 10, cy - 98), (cx + side * 34, cy - 140), (cx + side * 58, cy - 146)], INK, 5, smooth=True)
        circle(s, cx + side * 58, cy - 146, 7, GOLD, 4)
    line(s, [(cx - 9, cy - 56), (cx, cy - 51), (cx + 9, cy - 56)], INK, 4, smooth=True)
    rim(s)
    s.save('services/ad_gridmoth')


def card_pebblewing():
    """A round stone bird with a mossy wing, flying between floating pebbles in a morning sky."""
    s = SVG(W, H)
    frame(s, '#8fd4f6', '#fff0d6')
    glow(s, 640, 110, 120, '#fff2b0', 0.8)
    for (x, y, rx) in ((160, 370, 110), (410, 385, 130), (650, 372, 110)):  # soft clouds at the bottom
        blob(s, [(x - rx * 0.4, y, rx * 0.45), (x, y - 24, rx * 0.55), (x + rx * 0.45, y, rx * 0.4)], WHITE,
             '#d6e8f6', None, sw=5)
    rng = random.Random(3)
    for (x, y, r) in ((110, 130, 30), (230, 250, 20), (600, 260, 26), (700, 200, 16), (520, 90, 14)):
        pts = [(x + r * math.cos(a) * rng.uniform(0.85, 1.1), y + r * 0.78 * math.sin(a) * rng.uniform(0.85, 1.1))
               for a in [2 * math.pi * i / 9 for i in range(9)]]
        cel(s, pts, '#b8b0a8', '#7d746e', '#f2ece6', sw=5)
    cx, cy = 380, 220
    cel_ell(s, cx, cy, 120, 96, '#c4bcb2', '#857a72', '#f4eee8', sw=8)  # the pebble body
    for (x, y, r) in ((cx + 40, cy + 40, 9), (cx - 50, cy + 30, 7), (cx + 10, cy + 62, 6)):
        circle(s, x, y, r, '#a39a92')
    wing = [(cx - 60, cy - 10), (cx - 150, cy - 110), (cx - 90, cy - 120), (cx - 20, cy - 80), (cx + 20, cy - 30)]
    cel(s, wing, GREEN, '#3d8a46', '#c8f2c8', sw=7)
    for t in (0.3, 0.55, 0.8):
        a = (cx - 60 + (cx - 150 - (cx - 60)) * t, cy - 10 + (-100) * t)
        line(s, [a, (a[0] + 40, a[1] + 30)], '#3d8a46', 4)
    circle(s, cx + 56, cy - 30, 22, WHITE, 6)  # eye
    circle(s, cx + 62, cy - 30, 10, INK)
    circle(s, cx + 58, cy - 36, 4, WHITE)
    cel(s, [(cx + 104, cy - 8), (cx + 150, cy + 6), (cx + 104, cy + 22)], GOLD, '#e09a1a', None, sw=6, smooth=False)
    ellipse(s, cx + 70, cy + 8, 14, 8, '#ff9aa8', opacity=0.7)
    for side in (-12, 12):  # little feet
        line(s, [(cx + side, cy + 92), (cx + side, cy + 112)], '#e09a1a', 8)
    rim(s)
    s.save('services/ad_pebblewing')


def card_stormvane():
    """The game's own card: the title over a storm, with a bolt, coins and a star burst."""
    s = SVG(W, H)
    frame(s, '#2a1f5e', '#5b3fa8')
    glow_ell(s, 400, 190, 380, 150, VIOLET, 0.6)
    sparkles(s, 11, 22, '#e0d0ff')
    bolt = [(470, 20), (380, 170), (440, 174), (330, 420), (540, 150), (470, 146), (560, 20)]
    glow(s, 450, 210, 200, CYAN, 0.45)
    cel(s, bolt, CYAN, '#2a8fb8', WHITE, sw=8, smooth=False, k=0.8)
    strokes, width = word_strokes('STORMVANE', 0, 0, 70, spacing=0.1, slant=0.2, wave=0.05)
    x0 = (W - width - 14) / 2.0
    strokes = [([(x + x0, y + 124) for x, y in p], sm) for p, sm in strokes]
    g = s.linear(0, 118, 0, 200, [(0, '#fff2b0', 1), (0.5, GOLD, 1), (1, '#ff9a3f', 1)])
    lettering(s, strokes, 18, g, '#c9631a', outline=8)
    for i, (x, y) in enumerate(((130, 340), (170, 364), (110, 372), (660, 350), (700, 372))):
        cel_ell(s, x, y, 30, 30, GOLD, '#e09a1a', '#fff2b0', sw=6)
        circle(s, x, y, 14, 'none', 4)
    for (x, y, r) in ((250, 330, 30), (560, 320, 26)):
        cel(s, star_pts(x, y, r, r * 0.45, 5), GOLD, '#e09a1a', '#fff2b0', sw=6, smooth=False, k=0.8, hk=0.35)
    rim(s)
    s.save('services/ad_stormvane')


# ---------------------------------------------------------------- achievement icons

def medal(s, metal, shade, hl):
    """The scalloped medal every achievement icon sits on."""
    glow(s, 64, 64, 64, metal, 0.45)
    for i in range(16):  # a scalloped rim
        a = 2 * math.pi * i / 16
        circle(s, 64 + 50 * math.cos(a), 64 + 50 * math.sin(a), 12, shade, 5)
    cel_ell(s, 64, 64, 50, 50, metal, shade, hl, sw=6)
    circle(s, 64, 64, 38, dark(metal, 0.45), 4)


def icon_stars(name, n, metal, shade, hl):
    """A medal with one or three stars."""
    s = SVG(128, 128)
    medal(s, metal, shade, hl)
    r = 26 if n == 1 else 14
    spots = [(64, 66)] if n == 1 else [(40, 72), (64, 54), (88, 72)]
    for (x, y) in spots:
        cel(s, star_pts(x, y, r, r * 0.45, 5), GOLD, '#e09a1a', '#fff2b0', sw=5, smooth=False, k=0.8, hk=0.35)
    s.save('services/' + name)


def icon_star_count(name, n, metal, shade, hl):
    """Stars earned over the campaign: a ring of small stars round a large one."""
    s = SVG(128, 128)
    medal(s, metal, shade, hl)
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        cel(s, star_pts(64 + 27 * math.cos(a), 64 + 27 * math.sin(a), 8, 3.6, 5), GOLD, '#e09a1a', None,
            sw=3, smooth=False, k=0.8)
    cel(s, star_pts(64, 66, 17, 7.6, 5), GOLD, '#e09a1a', '#fff2b0', sw=4, smooth=False, k=0.8, hk=0.35)
    s.save('services/' + name)


def icon_bolt():
    """ach_seven: a gold medal with a cyan bolt."""
    s = SVG(128, 128)
    medal(s, GOLD, '#c98a1a', '#fff2b0')
    bolt = [(72, 28), (46, 70), (62, 70), (52, 102), (84, 58), (68, 58), (80, 28)]
    cel(s, bolt, CYAN, '#2a8fb8', WHITE, sw=5, smooth=False, k=0.8)
    s.save('services/ach_seven')


def icon_crown():
    """ach_ten: a gold medal with a red crown."""
    s = SVG(128, 128)
    medal(s, GOLD, '#c98a1a', '#fff2b0')
    crown = [(34, 84), (30, 46), (48, 64), (64, 36), (80, 64), (98, 46), (94, 84)]
    cel(s, crown, RED, '#a8283a', '#ffd0d8', sw=5, smooth=False, k=0.82)
    for x in (30, 64, 98):
        circle(s, x, 46 if x != 64 else 36, 6, GOLD, 3)
    s.save('services/ach_ten')


def icon_gods():
    """ach_gods: a violet medal with a sun."""
    s = SVG(128, 128)
    medal(s, '#9a7aff', '#5b3fa8', '#e0d0ff')
    for i in range(12):
        a = 2 * math.pi * i / 12
        line(s, [(64 + 14 * math.cos(a), 64 + 14 * math.sin(a)), (64 + 32 * math.cos(a), 64 + 32 * math.sin(a))],
             GOLD, 5)
    cel_ell(s, 64, 64, 16, 16, '#fff2b0', GOLD, WHITE, sw=5)
    s.save('services/ach_gods')


def icon_god_level():
    """ach_god_level: a cyan medal with a flame."""
    s = SVG(128, 128)
    medal(s, CYAN, '#2a8fb8', '#d8fbff')
    flame = [(64, 24), (82, 52), (90, 78), (76, 100), (64, 92), (52, 100), (38, 78), (46, 52)]
    cel(s, flame, '#ff9a3f', RED, '#fff2b0', sw=5, k=0.78)
    cel(s, [(64, 52), (74, 72), (70, 90), (58, 90), (54, 72)], GOLD, '#e09a1a', None, sw=3, k=0.8)
    s.save('services/ach_god_level')


def main():
    """Writes the house-ad cards and the achievement icons."""
    card_gridmoth()
    card_pebblewing()
    card_stormvane()
    icon_stars('ach_first', 1, '#d8925a', '#8a5a2a', '#ffd8b0')
    icon_stars('ach_three', 3, '#d6dce6', '#8a94a6', WHITE)
    icon_bolt()
    icon_crown()
    icon_star_count('ach_stars_15', 3, '#d8925a', '#8a5a2a', '#ffd8b0')
    icon_star_count('ach_stars_45', 5, '#d6dce6', '#8a94a6', WHITE)
    icon_star_count('ach_stars_135', 8, '#9a7aff', '#5b3fa8', '#e0d0ff')
    icon_gods()
    icon_god_level()
    print('wrote %d pictures' % len(WRITTEN))


if __name__ == '__main__':
    main()
