"""Stormvane art: the first five bosses (bronze avatar frames), each facing LEFT.

Each boss function draws into a canvas and returns the head centre and radius, which
the avatar uses to frame a portrait bust of the same drawing.
"""
import math

from artkit import (
    BW, CYAN, GOLD, GREEN, INK, RED, VIOLET, WHITE, blob, brow, cel, cel_ell, circle, dark, ell_pts, ellipse,
    eye_friendly, eye_mean, fillpath, flat, glow, glow_ell, limb, line, rock, rotate, star_pts)


def boss0(s):
    """Puffgrub: the tutorial's round, friendly sprout blob."""
    base, shade, hl = '#9be37e', '#56b060', '#e8ffd0'
    cel_ell(s, 118, 232, 24, 14, shade, dark(shade, 0.3), sw=BW)
    cel_ell(s, 182, 232, 24, 14, shade, dark(shade, 0.3), sw=BW)
    limb(s, [(212, 160), (238, 136), (246, 112)], 22, base, shade, sw=BW)
    circle(s, 247, 108, 14, base, BW)
    blob(s, [(150, 146, 82), (104, 180, 46), (196, 180, 46)], base, shade, hl, sw=BW)
    ellipse(s, 144, 188, 52, 36, '#f2ffd8', opacity=0.85)
    # sprout
    line(s, [(150, 66), (148, 44), (156, 30)], INK, 12, smooth=True)
    line(s, [(150, 66), (148, 44), (156, 30)], '#3e9a3a', 5, smooth=True)
    cel(s, [(156, 30), (178, 14), (196, 22), (176, 36)], GREEN, dark(GREEN, 0.3), '#e6ffc8', sw=5, k=0.8)
    cel(s, [(152, 34), (134, 16), (116, 22), (134, 38)], GREEN, dark(GREEN, 0.3), sw=5, k=0.8)
    # face (looking left)
    eye_friendly(s, 116, 128, 21, '#2a3a80', -0.25, sw=5)
    eye_friendly(s, 166, 126, 19, '#2a3a80', -0.25, sw=5)
    ellipse(s, 96, 160, 13, 8, '#ff8fa3', opacity=0.7)
    ellipse(s, 184, 158, 12, 7, '#ff8fa3', opacity=0.7)
    fillpath(s, 'M118 160 Q140 190 162 160 Q140 168 118 160 Z', '#7a2a48', stroke=INK, sw=5)
    ellipse(s, 140, 172, 9, 5, '#ff8fa3')
    # waving front arm
    limb(s, [(84, 170), (58, 150), (52, 124)], 22, base, shade, sw=BW)
    circle(s, 52, 118, 15, base, BW)
    ellipse(s, 48, 113, 5, 3, hl)
    return (148, 140, 84)


def boss1(s):
    """Scrapjaw: a grinning goblin tinkerer on a rattling propeller pack."""
    skin, sshade, shl = '#f0a868', '#c0703f', '#ffd8b0'
    jacket, jshade = '#6b8f3a', '#46652a'
    # propeller pack
    line(s, [(196, 112), (200, 44)], INK, 14)
    line(s, [(196, 112), (200, 44)], '#8c93a8', 6)
    ellipse(s, 200, 40, 70, 9, '#c9cfdc', BW * 0.7, opacity=0.85)
    ellipse(s, 200, 40, 40, 5, WHITE, opacity=0.6)
    circle(s, 200, 40, 9, RED, 5)
    cel(s, [(180, 110), (222, 108), (226, 170), (184, 172)], '#9aa3b8', '#5e6680', WHITE, sw=BW, smooth=False)
    glow_ell(s, 214, 190, 14, 22, '#ff8a3d', 0.9)
    cel(s, [(200, 170), (222, 170), (218, 184), (204, 184)], '#454860', INK, sw=5, smooth=False)
    # back arm
    limb(s, [(180, 160), (212, 190), (224, 178)], 20, skin, sshade, sw=BW)
    # legs
    limb(s, [(134, 214), (122, 244), (102, 252)], 22, '#7a4a2a', '#50301c', sw=BW)
    limb(s, [(170, 214), (182, 244), (172, 262)], 22, '#7a4a2a', '#50301c', sw=BW)
    cel_ell(s, 94, 256, 22, 12, '#50301c', INK, sw=BW)
    cel_ell(s, 166, 268, 22, 12, '#50301c', INK, sw=BW)
    # torso
    cel(s, [(112, 142), (178, 136), (196, 186), (178, 220), (120, 222), (100, 190)], jacket, jshade, '#a8d070', sw=BW)
    cel_ell(s, 148, 192, 30, 22, skin, sshade, sw=5)
    for y in (160, 182, 204):
        circle(s, 116 + (y - 160) * 0.1, y, 4, GOLD, 2.5)
    # ears
    cel(s, [(104, 92), (42, 64), (98, 120)], skin, sshade, sw=BW, smooth=False, k=0.78)
    cel(s, [(184, 88), (236, 58), (184, 114)], sshade, dark(sshade, 0.3), sw=BW, smooth=False, k=0.78)
    # head
    cel_ell(s, 144, 100, 48, 44, skin, sshade, shl, sw=BW)
    # goggles on the forehead
    line(s, [(100, 74), (190, 70)], INK, 10)
    line(s, [(100, 74), (190, 70)], '#7a4a2a', 5)
    for gx in (122, 154):
        circle(s, gx, 70, 14, '#c9cfdc', 6)
        circle(s, gx, 70, 8, CYAN)
        circle(s, gx - 3, 67, 3, WHITE)
    # eyes, brows, nose, grin
    eye_friendly(s, 120, 100, 10, '#7a1f30', -0.3, sw=4)
    eye_friendly(s, 150, 98, 9, '#7a1f30', -0.3, sw=4)
    brow(s, 108, 86, 128, 92, 6)
    brow(s, 142, 90, 160, 84, 6)
    cel_ell(s, 100, 114, 14, 11, sshade, dark(sshade, 0.3), sw=5)
    fillpath(s, 'M102 124 Q136 166 180 114 Q146 134 102 124 Z', '#5a1a30', stroke=INK, sw=5)
    flat(s, [(126, 130), (132, 142), (139, 131)], GOLD, 2.5, smooth=False)
    flat(s, [(152, 129), (157, 139), (163, 126)], WHITE, 2.5, smooth=False)
    # front arm with a big wrench
    line(s, [(70, 176), (52, 92)], INK, 20)
    line(s, [(70, 176), (52, 92)], '#9aa3b8', 9)
    cel(s, [(38, 96), (44, 70), (56, 66), (54, 80), (64, 84), (72, 72), (76, 92), (62, 104)], '#b8c0d4', '#6e7892', WHITE, sw=6, smooth=False)
    limb(s, [(116, 156), (88, 182), (70, 168)], 20, skin, sshade, sw=BW)
    circle(s, 68, 164, 13, skin, BW * 0.8)
    return (144, 100, 50)


def boss2(s):
    """Rockmaw: a floating boulder golem with an ember heart and moss."""
    st, sh, hl = '#b0a290', '#6e6254', '#e0d6c4'
    amber = '#ffb13f'
    glow(s, 170, 180, 130, amber, 0.18)
    for i, (x, y, r) in enumerate([(260, 96, 12), (60, 250, 10), (250, 262, 14), (172, 284, 11), (120, 272, 8)]):
        cel(s, rock(x, y, r, r * 0.8, 50 + i, 6), st, sh, sw=6, smooth=False)
    # back fist
    cel(s, rock(262, 198, 36, 32, 3), sh, dark(sh, 0.3), sw=BW, smooth=False)
    limb(s, [(214, 150), (248, 176)], 30, sh, dark(sh, 0.3), sw=BW)
    # lower body tapering into rubble
    cel(s, [(120, 210), (220, 206), (196, 250), (168, 268), (140, 248)], st, sh, sw=BW, smooth=False)
    # torso boulder
    cel(s, rock(172, 168, 74, 62, 7, 10, 0.12), st, sh, hl, sw=BW, smooth=False)
    # ember cracks
    for pts in ([(150, 140), (162, 160), (154, 176), (168, 196)], [(196, 150), (186, 170), (200, 186)]):
        line(s, pts, amber, 10, opacity=0.35)
        line(s, pts, amber, 4)
    glow(s, 170, 170, 24, amber, 0.9, WHITE)
    # crystals on the shoulder
    for (x, y, h, a) in [(214, 118, 46, 20), (228, 128, 32, 45), (200, 114, 30, -5)]:
        pts = rotate([(x - 8, y), (x - 6, y - h * 0.8), (x, y - h), (x + 6, y - h * 0.8), (x + 8, y)], x, y, a)
        cel(s, pts, '#b49cff', VIOLET, WHITE, sw=5, smooth=False)
    # moss
    flat(s, [(112, 128), (134, 112), (170, 108), (204, 114), (190, 124), (160, 120), (130, 132)], GREEN, 5)
    # head
    cel(s, rock(126, 100, 44, 36, 11, 9, 0.12), st, sh, hl, sw=BW, smooth=False)
    line(s, [(90, 88), (150, 84)], sh, 10)
    eye_mean(s, 104, 96, 10, 6, amber, 1.0, sw=4, pupil=False, glow_r=16)
    eye_mean(s, 136, 94, 9, 6, amber, 1.0, sw=4, pupil=False, glow_r=14)
    line(s, [(92, 118), (104, 114), (114, 120), (126, 114), (138, 118)], INK, 9)
    line(s, [(92, 118), (104, 114), (114, 120), (126, 114), (138, 118)], amber, 4)
    # front arm and huge fist
    cel(s, rock(104, 160, 26, 22, 21, 7), st, sh, sw=BW, smooth=False)
    cel(s, rock(82, 196, 22, 20, 22, 7), st, sh, sw=BW, smooth=False)
    cel(s, rock(66, 236, 40, 32, 23, 9), st, sh, hl, sw=BW, smooth=False)
    for x in (44, 60, 76):
        line(s, [(x, 222), (x + 4, 240)], sh, 5)
    return (126, 106, 48)


def boss3(s):
    """Captain Gale: a hawk-headed sky pirate with a cutlass."""
    coat, cshade = '#d8414f', '#952a44'
    fe, fsh = '#f4e6c8', '#c9b48c'
    beak, bsh = GOLD, '#d08a1a'
    # feathered wings on the back
    for i in range(6):
        a = -70 + i * 16
        L = 120 - i * 8
        r = math.radians(a)
        cx, cy = 200 + L * 0.5 * math.cos(r), 140 + L * 0.5 * math.sin(r)
        c = ['#8a5430', '#965c34', '#a4683a', '#b07444', '#bc8050', '#c88c5c'][i]
        cel_ell(s, cx, cy, L * 0.5, 15, c, dark(c, 0.3), sw=6, rot=a)
    # back arm on the hip
    limb(s, [(186, 150), (210, 186), (194, 210)], 20, coat, cshade, sw=BW)
    # legs
    limb(s, [(136, 236), (124, 270), (104, 284)], 22, '#3a3f6c', '#25284a', sw=BW)
    limb(s, [(172, 236), (190, 266), (188, 290)], 22, '#3a3f6c', '#25284a', sw=BW)
    cel(s, [(80, 278), (112, 272), (118, 292), (82, 294)], '#2e2850', INK, sw=BW, smooth=False)
    cel(s, [(170, 284), (204, 280), (210, 300), (172, 302)], '#2e2850', INK, sw=BW, smooth=False)
    # coat with flapping tails
    cel(s, [(116, 142), (186, 138), (206, 200), (236, 246), (196, 244), (176, 232), (126, 240), (104, 196)], coat, cshade, '#ff8a90', sw=BW)
    flat(s, [(130, 148), (160, 146), (150, 224), (138, 224)], fe, 5)
    line(s, [(108, 200), (198, 196)], INK, 16)
    line(s, [(108, 200), (198, 196)], '#5a3a24', 8)
    cel(s, [(140, 188), (162, 188), (162, 208), (140, 208)], GOLD, bsh, sw=4, smooth=False)
    # head: feathers, tricorne, hooked beak
    cel(s, [(176, 92), (214, 80), (196, 104), (220, 110), (186, 118)], fsh, dark(fsh, 0.3), sw=6, smooth=False)
    cel_ell(s, 150, 104, 40, 38, fe, fsh, WHITE, sw=BW)
    cel(s, [(124, 92), (92, 94), (70, 108), (66, 128), (80, 124), (92, 118), (126, 124)], beak, bsh, WHITE, sw=BW, k=0.8)
    line(s, [(90, 116), (124, 112)], INK, 4)
    eye_mean(s, 134, 96, 8, 7, '#ff8a3d', 1.0, sw=3.5)
    brow(s, 122, 84, 146, 90, 7)
    line(s, [(150, 68), (176, 118)], INK, 5)
    flat(s, ell_pts(164, 100, 10, 9, 12), INK, 0)
    hat = [(96, 74), (120, 50), (150, 30), (178, 44), (206, 58), (192, 76), (150, 70)]
    cel(s, hat, '#2e2850', INK, '#5a5490', sw=BW, smooth=True, k=0.82)
    line(s, [(102, 72), (150, 66), (194, 74)], GOLD, 5, smooth=True)
    flat(s, star_pts(150, 50, 9, 4, 5), GOLD, 3, smooth=False)
    # front arm holding the cutlass up and forward
    blade = [(68, 140), (46, 100), (32, 60), (30, 40), (46, 54), (62, 96), (80, 134)]
    cel(s, blade, '#e6ecf5', '#9aa3b8', WHITE, sw=6, smooth=True, k=0.8)
    line(s, [(56, 148), (88, 134)], INK, 14)
    line(s, [(56, 148), (88, 134)], GOLD, 7)
    limb(s, [(132, 156), (106, 166), (82, 152)], 20, coat, cshade, sw=BW)
    circle(s, 76, 148, 12, fe, BW * 0.8)
    return (148, 96, 54)


def boss4(s):
    """Warden-7: a steel sentry mech with an arm cannon and jet boots."""
    st, sh, hl = '#b8c0d4', '#6e7892', WHITE
    yel, ysh = '#ffc83f', '#c98a1a'
    for x in (120, 186):
        glow_ell(s, x, 292, 16, 26, CYAN, 0.9)
        flat(s, [(x - 10, 276), (x, 306), (x + 10, 276)], WHITE, 0, smooth=False, opacity=0.8)
    # back arm: claw
    limb(s, [(214, 136), (240, 176), (236, 206)], 22, sh, dark(sh, 0.3), sw=BW)
    for a in (-30, 20):
        cel(s, rotate([(232, 204), (226, 232), (240, 226)], 236, 206, a), sh, dark(sh, 0.3), sw=5, smooth=False)
    # legs
    for x0, x1 in ((136, 122), (178, 186)):
        limb(s, [(x0, 216), (x1, 246)], 30, st, sh, sw=BW)
        circle(s, (x0 + x1) / 2.0, 232, 11, yel, 5)
        cel(s, [(x1 - 20, 246), (x1 + 20, 246), (x1 + 16, 278), (x1 - 16, 278)], st, sh, hl, sw=BW, smooth=False)
    # torso
    torso = [(108, 118), (214, 114), (222, 172), (196, 220), (122, 222), (100, 172)]
    cel(s, torso, st, sh, hl, sw=BW, smooth=False)
    for i in range(4):
        x = 128 + i * 18
        flat(s, [(x, 196), (x + 10, 196), (x + 20, 212), (x + 10, 212)], INK if i % 2 else yel, 0, smooth=False)
    glow(s, 160, 160, 28, CYAN, 0.8, WHITE)
    circle(s, 160, 160, 14, CYAN, 5)
    circle(s, 156, 156, 4, WHITE)
    # the unit number "7" as a stencil
    line(s, [(188, 140), (204, 140), (194, 166)], INK, 5)
    # shoulders
    cel_ell(s, 208, 116, 28, 22, yel, ysh, WHITE, sw=BW)
    # head dome with a visor
    cel(s, [(126, 112), (128, 72), (160, 56), (196, 66), (200, 112)], st, sh, hl, sw=BW, k=0.82)
    line(s, [(180, 58), (190, 26)], INK, 6)
    circle(s, 191, 24, 7, RED, 4)
    flat(s, [(122, 84), (178, 82), (176, 100), (124, 102)], INK, 4, smooth=False)
    glow_ell(s, 142, 92, 30, 12, CYAN, 0.9)
    flat(s, [(126, 88), (164, 87), (162, 96), (128, 97)], CYAN, 0, smooth=False)
    # arm cannon pointing left
    cel_ell(s, 114, 120, 26, 22, yel, ysh, WHITE, sw=BW)
    cel(s, [(40, 146), (124, 140), (128, 186), (40, 184)], st, sh, hl, sw=BW, smooth=False)
    cel(s, [(22, 138), (46, 138), (46, 192), (22, 192)], '#454860', INK, sw=BW, smooth=False)
    glow(s, 20, 165, 26, CYAN, 0.8, WHITE)
    for x in (64, 86, 108):
        line(s, [(x, 148), (x, 180)], sh, 4)
    return (162, 88, 48)
