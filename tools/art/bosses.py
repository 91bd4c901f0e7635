"""Stormvane art: the boss pictures and their portrait avatars, from the table of bosses.

Menace grows with the index. The drawings are in bosses_bronze.py, bosses_silver.py
and bosses_gold.py; the avatar frames a bust of the very same drawing.
"""
import math

from artkit import CYAN, GOLD, GREEN, INK, RED, SVG, WHITE, circle, dark, f, fillpath, flat, light, rrect_d, star_pts
from bosses_bronze import boss0, boss1, boss2, boss3, boss4
from bosses_silver import boss5, boss6, boss7, boss8, boss9
from bosses_gold import boss10, boss11, boss12, boss13, boss14


# Every boss in stage order: its drawing, its canvas (width, height), the shift
# (x, y) of the drawing inside that canvas and the theme colour behind its avatar.
BOSSES = [
    (boss0, 300, 260, 0, 0, GREEN),
    (boss1, 300, 290, 0, 0, '#f0a868'),
    (boss2, 320, 300, 0, 0, '#c8b89a'),
    (boss3, 320, 310, 0, 0, RED),
    (boss4, 320, 310, 0, 0, CYAN),
    (boss5, 340, 320, 0, 0, '#6a8ae0'),
    (boss6, 330, 330, 0, 0, '#e0b860'),
    (boss7, 320, 330, 0, 0, '#9ff3ff'),
    (boss8, 340, 330, 0, 0, '#ff7a2a'),
    (boss9, 330, 340, 0, 0, '#d8314a'),
    (boss10, 350, 340, 0, 0, '#2f8f9a'),
    (boss11, 340, 340, 0, 0, '#7dffb0'),
    (boss12, 370, 360, 0, 18, '#9a6aff'),
    (boss13, 370, 362, 0, 22, '#ff5a2a'),
    (boss14, 420, 410, 8, 40, '#8a6aff'),
]
# Where bosses() found each boss's head (in canvas units), for its avatar.
BOSS_HEADS = {}


def bosses():
    """Draws every boss on its canvas and notes where its head is."""
    for i, (fn, w, h, dx, dy, _theme) in enumerate(BOSSES):
        s = SVG(w, h)
        if dx or dy:
            s.add('<g transform="translate(%d %d)">' % (dx, dy))
        hx, hy, hr = fn(s)
        if dx or dy:
            s.add('</g>')
        BOSS_HEADS[i] = (hx + dx, hy + dy, hr)
        s.save('bosses/boss%d' % i)


def frame_colours(i):
    """The avatar frame's metal (base, shade, highlight) for boss i: bronze, silver, then gold."""
    if i < 5:
        return '#d89a5a', '#9a5a2a', '#ffd8a8'     # bronze
    if i < 10:
        return '#c9cfdc', '#7a8298', WHITE          # silver
    return GOLD, '#c98a1a', '#fff2b0'               # gold


def avatars():
    """A portrait bust of every boss, cut from its drawing, in a metal frame (after bosses())."""
    for i, (fn, _w, _h, dx, dy, th) in enumerate(BOSSES):
        hx, hy, hr = BOSS_HEADS[i]
        s = SVG(200, 200)
        g = s.radial(100, 90, 130, [(0, light(th, 0.35), 1), (0.6, dark(th, 0.35), 1), (1, dark(th, 0.7), 1)])
        fillpath(s, rrect_d(10, 10, 180, 180, 24), g)
        for k in range(8):
            a = math.radians(k * 45 + 22)
            flat(s, [(100, 96), (100 + 150 * math.cos(a - 0.12), 96 + 150 * math.sin(a - 0.12)),
                     (100 + 150 * math.cos(a + 0.12), 96 + 150 * math.sin(a + 0.12))], WHITE, 0, smooth=False, opacity=0.08)
        k = 50.0 / hr
        s.add('<g transform="translate(%s %s) scale(%.4f)">' % (f(100 - hx * k), f(96 - hy * k), k))
        if dx or dy:
            s.add('<g transform="translate(%d %d)">' % (dx, dy))
        fn(s)
        if dx or dy:
            s.add('</g>')
        s.add('</g>')
        fc, fsh, fhl = frame_colours(i)
        plate = rrect_d(0, 0, 200, 200, 13) + ' ' + rrect_d(14, 14, 172, 172, 22, ccw=True)
        fillpath(s, plate, fc)
        fillpath(s, rrect_d(3, 3, 194, 194, 10), 'none', stroke=INK, sw=6)
        fillpath(s, rrect_d(14, 14, 172, 172, 22), 'none', stroke=INK, sw=6)
        fillpath(s, rrect_d(8.5, 8.5, 183, 183, 16), 'none', stroke=fsh, sw=3)
        for (x, y) in ((14, 14), (186, 14), (14, 186), (186, 186)):
            circle(s, x, y, 7, fhl, 3)
        if i >= 10:
            flat(s, star_pts(100, 10, 12, 5, 5), GOLD, 3, smooth=False)
        s.save('fightavatars/bossavar%d' % i)
