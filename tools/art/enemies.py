"""Stormvane art: the enemies (storm bats, fire imps, their shots, the dark dragon).

All face LEFT, in the storm-cel look of artkit.py.
"""
import math

from artkit import (
    CYAN, GOLD, GREEN, INK, RED, SVG, VIOLET, WHITE, cel, cel_ell, circle, dark, ell_pts, eye_mean, fillpath, flat,
    glow, glow_ell, light, limb, line, shift, star_pts, taper)


# ================================================================ enemies (face LEFT)

def enemy_fly0():
    """Storm bat: a round violet imp on ragged bat wings."""
    s = SVG(120, 120)
    body, shade = '#8a5ad8', '#5b3fa8'
    wing, wshade = '#4a2f8c', '#352070'
    # far wing (behind, up and to the right)
    far = [(66, 52), (84, 22), (98, 8), (112, 30), (104, 36), (110, 52), (96, 52), (98, 66), (80, 62)]
    cel(s, far, dark(wing, 0.15), dark(wshade, 0.2), sw=5, smooth=False, k=0.8)
    # near wing
    near = [(58, 56), (50, 26), (58, 6), (78, 24), (76, 32), (92, 36), (84, 48), (94, 58), (72, 66)]
    cel(s, near, wing, wshade, '#7a5ccc', sw=5, smooth=False, k=0.82)
    for a, b in [((58, 8), (64, 50)), ((78, 26), (66, 52)), ((92, 37), (70, 56))]:
        line(s, [a, b], INK, 3)
    # tail
    taper(s, [(78, 80), (94, 90), (106, 86), (112, 96)], 9, 4, body, shade, sw=4)
    cel(s, [(108, 92), (118, 98), (108, 104), (104, 97)], RED, dark(RED, 0.3), sw=3, smooth=False)
    # body
    cel_ell(s, 56, 72, 30, 28, body, shade, light(body, 0.5), sw=6)
    # horns
    cel(s, [(40, 50), (30, 30), (48, 46)], GOLD, dark(GOLD, 0.3), sw=4, smooth=False)
    cel(s, [(58, 46), (60, 26), (68, 48)], GOLD, dark(GOLD, 0.3), sw=4, smooth=False)
    # face to the left
    eye_mean(s, 40, 66, 9, 8, GOLD, 1.0, sw=3.5)
    eye_mean(s, 60, 64, 7, 7, GOLD, 1.0, sw=3.5)
    fillpath(s, 'M30 82 Q42 90 56 82 Q44 86 30 82 Z', INK, stroke=INK, sw=4)
    flat(s, [(36, 84), (39, 90), (42, 85)], WHITE, 0, smooth=False)
    flat(s, [(47, 85), (50, 91), (52, 85)], WHITE, 0, smooth=False)
    # little claws
    limb(s, [(48, 98), (44, 108)], 7, body, shade, sw=4)
    limb(s, [(64, 98), (64, 108)], 7, body, shade, sw=4)
    s.save('enemies/fly0')


def enemy_fly1():
    """Iron mine: a riveted steel ball with spikes, a red eye and a jet."""
    s = SVG(120, 120)
    steel, sshade = '#9aa3b8', '#5e6680'
    glow(s, 110, 62, 16, '#ff9a3f', 0.8, GOLD)
    flat(s, [(96, 52), (116, 62), (96, 72)], '#ff9a3f', 0, smooth=False, opacity=0.9)
    flat(s, [(96, 56), (110, 62), (96, 68)], GOLD, 0, smooth=False)
    cel(s, [(88, 50), (102, 54), (102, 70), (88, 74)], sshade, dark(sshade, 0.3), sw=5, smooth=False)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        cx, cy = 58 + 36 * math.cos(a), 62 + 36 * math.sin(a)
        bx = [(58 + 26 * math.cos(a + 0.25), 62 + 26 * math.sin(a + 0.25)), (cx + 10 * math.cos(a), cy + 10 * math.sin(a)),
              (58 + 26 * math.cos(a - 0.25), 62 + 26 * math.sin(a - 0.25))]
        cel(s, bx, '#c9cfdc', sshade, sw=4, smooth=False)
    cel_ell(s, 58, 62, 34, 34, steel, sshade, WHITE, sw=6)
    line(s, [(26, 62), (90, 62)], dark(sshade, 0.2), 4)
    for a in (200, 230, 310, 340, 130, 50):
        r = math.radians(a)
        circle(s, 58 + 27 * math.cos(r), 62 + 27 * math.sin(r), 2.6, dark(sshade, 0.3))
    # visor eye looking left
    flat(s, [(28, 52), (56, 50), (58, 72), (30, 72)], INK, 4, smooth=True)
    glow(s, 40, 61, 16, RED, 0.7)
    eye_mean(s, 40, 62, 10, 7, RED, 0.8, sw=0, pupil=False)
    circle(s, 36, 60, 2.5, WHITE)
    s.save('enemies/fly1')


def enemy_fly2():
    """Raider ship: a small swept-wing fighter, nose to the left."""
    s = SVG(130, 110)
    hull, hshade = '#d8dde8', '#8c93a8'
    glow_ell(s, 118, 56, 16, 9, '#ff9a3f', 0.9)
    flat(s, [(106, 50), (128, 56), (106, 62)], GOLD, 0, smooth=False)
    # far wing
    cel(s, [(70, 52), (92, 18), (104, 18), (94, 50)], dark(VIOLET, 0.1), dark(VIOLET, 0.4), sw=5, smooth=False)
    # fuselage
    hullp = [(6, 58), (30, 48), (70, 44), (104, 46), (110, 56), (104, 66), (70, 68), (30, 66)]
    cel(s, hullp, hull, hshade, WHITE, sw=6, smooth=False, k=0.8)
    line(s, [(30, 62), (100, 62)], RED, 5)
    # canopy
    cel(s, [(34, 49), (50, 38), (66, 40), (68, 48)], CYAN, '#2a8fb8', WHITE, sw=4, smooth=True)
    # near wing
    cel(s, [(58, 62), (90, 96), (104, 96), (94, 62)], VIOLET, dark(VIOLET, 0.35), light(VIOLET, 0.4), sw=5, smooth=False)
    cel(s, [(92, 46), (106, 26), (114, 26), (108, 48)], RED, dark(RED, 0.3), sw=4, smooth=False)
    # cannon tip
    line(s, [(4, 60), (20, 60)], INK, 4)
    circle(s, 5, 60, 3.5, RED, 2)
    s.save('enemies/fly2')


def enemy_fire0():
    """Cannon pod: an orange hovering pod with a barrel pointing left."""
    s = SVG(120, 120)
    body, shade = '#ff8a3d', '#c24f2a'
    glow_ell(s, 62, 106, 26, 8, CYAN, 0.8)
    for x in (46, 78):
        cel(s, [(x - 8, 86), (x + 8, 86), (x + 5, 100), (x - 5, 100)], '#6b6f88', '#454860', sw=4, smooth=False)
        glow(s, x, 104, 9, CYAN, 0.9, WHITE)
    # barrel
    cel(s, [(4, 52), (40, 50), (40, 72), (4, 70)], '#6b6f88', '#454860', '#a9aec4', sw=5, smooth=False)
    cel(s, [(2, 46), (14, 46), (14, 76), (2, 76)], '#454860', dark('#454860', 0.3), sw=5, smooth=False)
    # body
    cel_ell(s, 64, 64, 38, 30, body, shade, light(body, 0.55), sw=6)
    line(s, [(30, 76), (98, 76)], dark(shade, 0.2), 4)
    # dome eye
    cel_ell(s, 60, 40, 20, 16, '#3a3f5c', INK, sw=5)
    glow(s, 54, 42, 14, GOLD, 0.6)
    eye_mean(s, 54, 42, 9, 6, GOLD, 0.9, sw=3)
    # spikes on the back
    for y in (48, 64):
        cel(s, [(98, y - 6), (114, y), (98, y + 6)], '#ffd23f', dark(GOLD, 0.35), sw=4, smooth=False)
    s.save('enemies/fire0')


def enemy_fire1():
    """Storm saucer: a UFO with a glass dome, rim lights and a belly gun."""
    s = SVG(130, 110)
    rim, rshade = '#b9c1d6', '#6f7892'
    glow_ell(s, 65, 96, 40, 10, GREEN, 0.6)
    # belly gun
    cel(s, [(44, 66), (60, 66), (58, 84), (22, 84), (22, 76), (44, 74)], '#4a4e68', INK, sw=5, smooth=False)
    # dome
    cel(s, [(36, 52), (40, 30), (56, 18), (76, 18), (92, 30), (96, 52)], '#9ff3ff', '#45b8d8', WHITE, sw=6, k=0.82)
    # alien inside
    cel_ell(s, 64, 40, 15, 14, GREEN, dark(GREEN, 0.3), sw=4)
    eye_mean(s, 57, 40, 6, 5, RED, 0.8, sw=2.5)
    eye_mean(s, 68, 40, 5, 4, RED, 0.8, sw=2.5)
    # saucer disk
    disk = ell_pts(65, 60, 60, 16, 24)
    cel(s, disk, rim, rshade, WHITE, sw=6, smooth=True, k=0.86, ly=-0.8)
    cel_ell(s, 65, 66, 40, 8, '#4a4e68', INK, sw=4)
    for i, x in enumerate((18, 38, 64, 90, 112)):
        c = [GOLD, RED, CYAN, RED, GOLD][i]
        glow(s, x, 60, 9, c, 0.8)
        circle(s, x, 60, 4, c, 2.5)
    s.save('enemies/fire1')


def enemy_shots():
    """The four enemy shots: red plasma comet, violet spiked orb, fireball, dark crescent blade."""
    # shot0: red plasma comet
    s = SVG(60, 44)
    glow_ell(s, 38, 22, 24, 10, RED, 0.7)
    flat(s, [(20, 12), (58, 22), (20, 32)], RED, 0, smooth=True, opacity=0.6)
    cel_ell(s, 20, 22, 13, 13, RED, dark(RED, 0.3), WHITE, sw=4)
    circle(s, 18, 21, 5, '#ffd0d5')
    s.save('enemies/shot0')
    # shot1: violet spiked orb
    s = SVG(56, 56)
    glow(s, 28, 28, 27, '#b46bff', 0.7)
    cel(s, star_pts(28, 28, 22, 11, 8, -90), '#b46bff', VIOLET, WHITE, sw=4, smooth=False, k=0.8)
    circle(s, 28, 28, 7, WHITE)
    circle(s, 28, 28, 4, '#e6c8ff')
    s.save('enemies/shot1')
    # shot2: fireball with a flame tail
    s = SVG(64, 44)
    glow_ell(s, 32, 22, 30, 16, '#ff8a3d', 0.7)
    tail = [(18, 10), (40, 6), (52, 12), (62, 8), (56, 20), (64, 26), (52, 30), (58, 38), (38, 36), (18, 34)]
    cel(s, tail, '#ff8a3d', '#e0432f', GOLD, sw=4, smooth=True, k=0.78, lx=0.2, ly=0)
    cel_ell(s, 20, 22, 14, 13, GOLD, '#ff8a3d', WHITE, sw=4)
    s.save('enemies/shot2')
    # shot3: dark crescent blade with a red core
    s = SVG(60, 60)
    glow(s, 30, 30, 29, RED, 0.5)
    blade = [(12, 30), (26, 6), (48, 2), (34, 14), (30, 30), (34, 46), (48, 58), (26, 54)]
    cel(s, blade, '#4a2f8c', '#2a1a55', '#9c7cf0', sw=4, smooth=True, k=0.8)
    glow(s, 22, 30, 10, RED, 0.9, WHITE)
    circle(s, 22, 30, 4, WHITE)
    s.save('enemies/shot3')


def dark_dragon():
    """The summoned dark dragon.  Drawn facing RIGHT: it mirrors itself when it wakes."""
    s = SVG(440, 200)
    body, shade, belly = '#4a2f8c', '#2a1a55', '#8a6ad0'
    glow_ell(s, 240, 100, 220, 80, '#7a3fd0', 0.35)
    # serpentine spine from the tail (left) to the neck (right)
    spine = []
    for i in range(15):
        t = i / 14
        x = 14 + t * 306
        y = 104 + 40 * math.sin(t * 3.0 * math.pi + 0.5) * (0.55 + 0.45 * t)
        spine.append((x, y))
    # back spikes
    for i in range(2, 14, 2):
        x, y = spine[i]
        w = 8 + i * 0.8
        cel(s, [(x - w, y - 10), (x + w * 0.2, y - 18 - i * 1.8), (x + w, y - 8)], RED, dark(RED, 0.35), sw=4, smooth=False)
    taper(s, spine, 14, 44, body, shade, sw=6)
    # belly stripe
    line(s, shift(spine[1:-1], 0, 9), belly, 7, opacity=0.85, smooth=True)
    # claws
    for i in (6, 11):
        x, y = spine[i]
        limb(s, [(x, y + 10), (x + 12, y + 34), (x + 26, y + 38)], 10, body, shade, sw=5)
        for k in range(3):
            cel(s, [(x + 24, y + 32 + k * 4), (x + 36, y + 36 + k * 5), (x + 24, y + 40 + k * 3)], WHITE, '#c9bfe0', sw=3, smooth=False)
    # head with a flame mane behind it
    hx, hy = spine[-1]
    mane = [(hx - 40, hy - 10), (hx - 30, hy - 44), (hx - 14, hy - 30), (hx - 6, hy - 66), (hx + 12, hy - 40),
            (hx + 24, hy - 70), (hx + 30, hy - 30), (hx + 10, hy + 10), (hx - 20, hy + 30), (hx - 44, hy + 40), (hx - 30, hy + 14)]
    cel(s, mane, '#c0306a', '#7a1f58', '#ff8aa8', sw=5, smooth=True, k=0.78)
    cel(s, [(hx - 10, hy - 12), (hx + 30, hy - 58), (hx + 18, hy - 26)], '#c9bfe0', '#8c82a8', sw=5, smooth=False)
    cel(s, [(hx + 4, hy - 20), (hx + 58, hy - 62), (hx + 36, hy - 20)], '#e6def5', '#8c82a8', sw=5, smooth=False)
    head = [(hx - 20, hy - 26), (hx + 30, hy - 34), (hx + 74, hy - 22), (hx + 104, hy - 10), (hx + 100, hy + 2),
            (hx + 60, hy + 4), (hx + 20, hy + 22), (hx - 20, hy + 20)]
    cel(s, head, body, shade, belly, sw=6, smooth=True, k=0.8)
    jaw = [(hx + 10, hy + 10), (hx + 60, hy + 8), (hx + 96, hy + 22), (hx + 56, hy + 34), (hx + 6, hy + 28)]
    cel(s, jaw, shade, dark(shade, 0.3), sw=6, smooth=True, k=0.8)
    for k in range(4):
        x = hx + 50 + k * 11
        flat(s, [(x, hy + 4), (x + 5, hy + 14), (x + 9, hy + 4)], WHITE, 2.5, smooth=False)
    glow(s, hx + 44, hy - 16, 22, RED, 0.8)
    eye_mean(s, hx + 44, hy - 16, -11, 6, RED, 1.0, sw=3, pupil=False)
    circle(s, hx + 50, hy - 17, 3, WHITE)
    # whiskers
    line(s, [(hx + 92, hy - 6), (hx + 110, hy - 30), (hx + 100, hy - 52)], '#b49cff', 4, smooth=True)
    line(s, [(hx + 90, hy + 18), (hx + 112, hy + 36), (hx + 104, hy + 56)], '#b49cff', 4, smooth=True)
    s.save('enemies/darkdragon')
