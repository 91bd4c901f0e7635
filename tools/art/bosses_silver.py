"""Stormvane art: bosses five to nine (silver avatar frames), each facing LEFT.

Each boss function draws into a canvas and returns the head centre and radius.
"""
import math

from artkit import (
    BW, CYAN, GOLD, INK, RED, WHITE, bolt_pts, cel, cel_ell, circle, dark, ellipse, eye_mean, fillpath, flat, glow,
    glow_ell, lightning, limb, line, rock, rotate, star_pts, taper)


def boss5(s):
    """Thundrox: a horned thunder ogre with a storm-stone club."""
    sk, sh, hl = '#6a8ae0', '#4258a8', '#b8ccff'
    fur, fsh = '#8a5a34', '#5a3820'
    bone, bsh = '#f4ead0', '#c0b08a'
    glow(s, 60, 80, 90, CYAN, 0.25)
    # back arm
    limb(s, [(236, 140), (266, 190), (254, 230)], 36, sh, dark(sh, 0.3), sw=BW)
    circle(s, 252, 236, 24, sh, BW)
    # legs
    for (x0, x1) in ((150, 138), (214, 226)):
        limb(s, [(x0, 246), (x1, 286)], 38, sk, sh, sw=BW)
        cel_ell(s, x1 - 6, 298, 30, 14, sh, dark(sh, 0.3), sw=BW)
    # belly
    cel_ell(s, 186, 188, 82, 72, sk, sh, hl, sw=BW)
    ellipse(s, 170, 200, 44, 38, hl, opacity=0.35)
    # loincloth
    cel(s, [(112, 222), (262, 222), (252, 262), (226, 252), (200, 270), (172, 252), (144, 268), (120, 252)], fur, fsh, '#c08a5a', sw=BW, smooth=False)
    line(s, [(108, 224), (266, 224)], INK, 18)
    line(s, [(108, 224), (266, 224)], bone, 8)
    # horns
    cel(s, [(124, 76), (98, 48), (92, 20), (112, 40), (140, 70)], bone, bsh, WHITE, sw=BW, smooth=True)
    cel(s, [(166, 70), (190, 40), (214, 24), (204, 50), (182, 80)], bone, bsh, sw=BW, smooth=True)
    # head
    cel_ell(s, 148, 110, 48, 44, sk, sh, hl, sw=BW)
    flat(s, [(102, 92), (132, 84), (172, 90), (170, 100), (132, 96), (104, 102)], dark(sh, 0.2), 0)
    eye_mean(s, 120, 104, 9, 6, GOLD, 1.0, sw=3.5, glow_r=12)
    eye_mean(s, 150, 102, 8, 5, GOLD, 1.0, sw=3.5, glow_r=10)
    fillpath(s, 'M104 128 Q134 150 170 128 Q136 136 104 128 Z', '#2a1a40', stroke=INK, sw=5)
    for x in (112, 160):
        cel(s, [(x - 6, 134), (x, 110), (x + 6, 134)], bone, bsh, sw=4, smooth=False)
    # hair tuft
    cel(s, [(150, 66), (160, 44), (170, 64), (184, 52), (182, 76)], '#2a2a60', INK, sw=6, smooth=False)
    # storm-stone club in the raised front hand
    club = [(86, 152), (66, 100), (42, 60), (38, 26), (64, 12), (92, 30), (96, 70), (100, 146)]
    cel(s, club, '#7a6a8a', '#4a3f5c', '#b0a0c8', sw=BW, smooth=True, k=0.82)
    for (x, y) in ((44, 34), (70, 16), (92, 44), (48, 64)):
        cel(s, [(x - 7, y + 4), (x - 14, y - 10), (x + 4, y - 4)], bone, bsh, sw=4, smooth=False)
    lightning(s, bolt_pts(60, 40, 20, 100, 4, 10, 5), CYAN, 5)
    lightning(s, bolt_pts(80, 30, 120, 4, 3, 8, 6), CYAN, 4)
    lightning(s, bolt_pts(100, 150, 60, 200, 3, 8, 7), CYAN, 4)
    limb(s, [(118, 150), (92, 176), (90, 150)], 30, sk, sh, sw=BW)
    circle(s, 92, 146, 18, sk, BW)
    return (148, 106, 54)


def boss6(s):
    """Sandscourge: a desert knight with a scorpion's tail and pincer arm."""
    ar, ash, ahl = '#e0b860', '#a87a3a', '#fff0c0'
    un, ush = '#7a4a2a', '#50301c'
    venom = '#9cff5a'
    # segmented tail arching over the back, stinger above the head
    pts = [(244, 236), (284, 206), (302, 158), (296, 108), (272, 68), (234, 40), (194, 28), (160, 30)]
    taper(s, pts, 46, 26, ar, ash, sw=BW, hl=ahl)
    for i in range(1, len(pts) - 1):
        (x0, y0), (x1, y1) = pts[i - 1], pts[i + 1]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln, dx / ln
        w = (46 - i * 3) * 0.5 + 6
        x, y = pts[i]
        line(s, [(x + nx * w, y + ny * w), (x - nx * w, y - ny * w)], INK, 5)
    glow(s, 132, 40, 28, venom, 0.8)
    cel(s, [(166, 20), (160, 44), (142, 52), (114, 62), (132, 40), (146, 24)], '#3a2a20', INK, sw=6, smooth=False)
    flat(s, [(116, 60), (136, 46), (132, 54)], venom, 0, smooth=False)
    # back arm
    limb(s, [(222, 142), (246, 186), (236, 212)], 22, un, ush, sw=BW)
    # legs
    for (x0, x1, y1) in ((142, 126, 290), (192, 204, 294)):
        limb(s, [(x0, 232), (x1, y1)], 26, un, ush, sw=BW)
        cel_ell(s, (x0 + x1) / 2.0, 262, 18, 14, ar, ash, ahl, sw=6)
        cel(s, [(x1 - 24, y1 - 4), (x1 + 20, y1 - 6), (x1 + 18, y1 + 16), (x1 - 26, y1 + 16)], ash, dark(ash, 0.3), sw=BW, smooth=False)
    # torso armour
    cel(s, [(118, 132), (220, 126), (232, 186), (210, 240), (130, 242), (108, 190)], ar, ash, ahl, sw=BW, smooth=False)
    for y in (178, 200, 222):
        line(s, [(122, y), (222, y - 4)], ash, 5)
    glow(s, 168, 156, 14, venom, 0.8)
    flat(s, [(160, 148), (176, 148), (168, 166)], venom, 4, smooth=False)
    # helmet with a visor slit and crest fin
    cel(s, [(112, 112), (114, 74), (146, 56), (188, 62), (200, 100), (190, 132), (130, 134)], ar, ash, ahl, sw=BW, k=0.82)
    flat(s, [(110, 92), (168, 88), (166, 104), (112, 106)], INK, 4, smooth=False)
    glow_ell(s, 134, 97, 30, 10, RED, 0.8)
    flat(s, [(116, 95), (152, 93), (150, 99), (118, 100)], RED, 0, smooth=False)
    for x in (124, 140, 156):
        line(s, [(x, 112), (x, 126)], ash, 4)
    cel_ell(s, 210, 132, 26, 20, ar, ash, ahl, sw=BW)
    # pincer arm
    limb(s, [(124, 146), (94, 170), (74, 156)], 24, un, ush, sw=BW)
    cel_ell(s, 118, 140, 22, 18, ar, ash, ahl, sw=BW)
    cel(s, [(80, 160), (50, 132), (30, 128), (44, 142), (62, 148), (72, 168)], ar, ash, ahl, sw=BW, smooth=True)
    cel(s, [(78, 168), (48, 186), (28, 180), (46, 172), (62, 164)], ar, ash, sw=BW, smooth=True)
    cel_ell(s, 80, 162, 18, 16, ar, ash, ahl, sw=BW)
    return (156, 96, 52)


def boss7(s):
    """Frostveil: an ice witch whose gown breaks into floating shards."""
    sk, ssh = '#d8ecff', '#94b8e0'
    robe, rsh, rhl = '#5a7ad8', '#3a4fa0', '#a8c8ff'
    hair, hsh = '#f4fbff', '#b0cce8'
    ice = '#9ff3ff'
    glow(s, 160, 160, 150, ice, 0.2)
    # flowing hair behind
    cel(s, [(170, 70), (230, 66), (286, 110), (300, 170), (270, 150), (260, 200), (236, 160), (214, 190), (196, 120)], hair, hsh, WHITE, sw=BW)
    # floating shards under the gown
    for i, (x, y, h, a) in enumerate([(120, 300, 30, -20), (160, 318, 36, 0), (200, 302, 28, 25), (236, 286, 22, 40)]):
        cel(s, rotate([(x - 9, y), (x, y - h / 2), (x + 9, y), (x, y + h / 2)], x, y, a), ice, '#45b8d8', WHITE, sw=5, smooth=False)
    # gown
    gown = [(140, 160), (200, 156), (226, 210), (262, 280), (226, 268), (206, 290), (180, 266), (152, 292), (134, 262), (104, 282), (116, 214)]
    cel(s, gown, robe, rsh, rhl, sw=BW, smooth=False, k=0.84)
    line(s, [(150, 170), (146, 260)], rhl, 4, opacity=0.6)
    line(s, [(186, 168), (200, 256)], rsh, 4)
    # back arm
    limb(s, [(200, 150), (226, 186), (244, 176)], 14, sk, ssh, sw=BW)
    # torso and collar of ice
    cel(s, [(140, 124), (196, 120), (204, 168), (138, 170)], robe, rsh, rhl, sw=BW, smooth=False)
    for i in range(5):
        x = 134 + i * 18
        cel(s, [(x, 128), (x + 9, 98 - (i % 2) * 10), (x + 18, 128)], ice, '#45b8d8', WHITE, sw=5, smooth=False)
    # head
    cel_ell(s, 164, 92, 38, 40, sk, ssh, WHITE, sw=BW)
    cel(s, [(128, 80), (150, 54), (196, 54), (204, 96), (188, 70), (150, 70), (130, 96)], hair, hsh, sw=6)
    eye_mean(s, 144, 94, 9, 5, CYAN, 0.8, sw=3.5, glow_r=12)
    eye_mean(s, 170, 93, 8, 5, CYAN, 0.8, sw=3.5, glow_r=10)
    line(s, [(140, 118), (158, 114)], '#5a3a90', 5)
    # crystal crown
    for (x, h) in ((138, 30), (152, 44), (168, 56), (184, 42), (198, 28)):
        cel(s, [(x - 8, 62), (x, 62 - h), (x + 8, 62)], ice, '#45b8d8', WHITE, sw=5, smooth=False)
    # staff in the front hand
    line(s, [(88, 270), (72, 60)], INK, 16)
    line(s, [(88, 270), (72, 60)], '#7a8ac8', 7)
    glow(s, 70, 44, 40, ice, 0.8, WHITE)
    cel(s, [(70, 8), (86, 40), (70, 76), (54, 40)], ice, '#45b8d8', WHITE, sw=6, smooth=False)
    limb(s, [(142, 144), (110, 164), (84, 150)], 14, sk, ssh, sw=BW)
    circle(s, 80, 148, 10, sk, 6)
    for (x, y, r) in ((40, 120, 8), (260, 60, 7), (280, 240, 9), (40, 220, 6)):
        flat(s, star_pts(x, y, r, r * 0.25, 4, 0), WHITE, 0, smooth=False)
    return (164, 92, 46)


def boss8(s):
    """Magmor: a hunched magma titan, cracked and glowing."""
    b, bsh, bhl = '#5a4652', '#33283a', '#8a7484'
    lava, lhot = '#ff7a2a', GOLD
    glow(s, 180, 170, 170, lava, 0.3)
    # back arm
    limb(s, [(262, 120), (300, 180), (288, 230)], 44, bsh, dark(bsh, 0.3), sw=BW)
    cel(s, rock(288, 250, 34, 30, 81), bsh, dark(bsh, 0.3), sw=BW, smooth=False)
    # legs
    for (x0, x1) in ((160, 148), (232, 244)):
        limb(s, [(x0, 250), (x1, 294)], 42, b, bsh, sw=BW)
        cel(s, [(x1 - 32, 290), (x1 + 30, 288), (x1 + 26, 316), (x1 - 34, 316)], bsh, dark(bsh, 0.3), sw=BW, smooth=False)
    # torso
    torso = rock(200, 176, 100, 86, 88, 11, 0.1)
    cel(s, torso, b, bsh, bhl, sw=BW, smooth=False)
    for pts in ([(150, 120), (170, 150), (160, 178), (182, 206), (176, 240)], [(236, 110), (222, 150), (246, 178), (232, 220)],
                [(200, 140), (206, 172)], [(120, 190), (146, 206), (140, 232)]):
        line(s, pts, lava, 14, opacity=0.35)
        line(s, pts, lava, 6)
        line(s, pts, lhot, 2)
    glow(s, 196, 190, 36, lava, 0.9, lhot)
    circle(s, 196, 190, 14, lhot, 5)
    # flame crest
    flame = [(110, 80), (116, 40), (132, 56), (140, 12), (160, 46), (176, 20), (184, 62), (200, 48), (196, 92)]
    glow(s, 154, 56, 60, lava, 0.6)
    cel(s, flame, lava, '#d8431f', lhot, sw=BW, smooth=True, k=0.8, ly=0.3)
    # head sunk between the shoulders
    cel(s, rock(142, 108, 52, 42, 91, 9, 0.1), b, bsh, bhl, sw=BW, smooth=False)
    eye_mean(s, 114, 100, 11, 6, lhot, 1.1, sw=4, pupil=False, glow_r=18)
    eye_mean(s, 146, 98, 10, 6, lhot, 1.1, sw=4, pupil=False, glow_r=16)
    fillpath(s, 'M102 124 L170 122 L164 138 L108 140 Z', lava, stroke=INK, sw=5)
    glow_ell(s, 136, 130, 40, 12, lhot, 0.7)
    for x in (112, 128, 144, 158):
        flat(s, [(x, 122), (x + 6, 132), (x + 12, 122)], '#2a1a20', 0, smooth=False)
    # shoulders
    cel(s, rock(246, 112, 40, 30, 93), b, bsh, bhl, sw=BW, smooth=False)
    cel(s, rock(110, 150, 36, 30, 94), b, bsh, bhl, sw=BW, smooth=False)
    # front arm and molten fist
    limb(s, [(106, 160), (78, 206)], 40, b, bsh, sw=BW)
    cel(s, rock(66, 236, 44, 38, 95), b, bsh, bhl, sw=BW, smooth=False)
    for x in (42, 60, 78):
        line(s, [(x, 222), (x + 4, 246)], lava, 6)
    glow(s, 60, 280, 20, lava, 0.8)
    flat(s, [(52, 268), (60, 296), (68, 268)], lava, 4)
    return (142, 104, 56)


def boss9(s):
    """Kurogane: a dark samurai warlord with crescent horns and a long blade."""
    ar, ash, ahl = '#3a2f4a', '#231a30', '#6e5a8a'
    red, rsh = '#d8314a', '#8a1f36'
    glow(s, 170, 170, 170, '#a02050', 0.25)
    # tattered cape
    cape = [(150, 120), (230, 110), (300, 220), (310, 310), (284, 290), (270, 320), (246, 296), (224, 326), (206, 290), (184, 300)]
    cel(s, cape, red, rsh, sw=BW, smooth=False, k=0.86)
    # back arm
    limb(s, [(222, 150), (248, 196), (232, 226)], 24, ar, ash, sw=BW)
    # legs and armoured skirt
    for (x0, x1) in ((148, 132), (196, 210)):
        limb(s, [(x0, 250), (x1, 300)], 26, ar, ash, sw=BW)
        cel(s, [(x1 - 26, 296), (x1 + 22, 294), (x1 + 20, 316), (x1 - 30, 318)], ash, INK, sw=BW, smooth=False)
    for i, x in enumerate((122, 156, 190)):
        cel(s, [(x, 216), (x + 36, 214), (x + 42, 262), (x - 4, 264)], ar, ash, ahl, sw=6, smooth=False)
        line(s, [(x + 2, 232), (x + 38, 230)], red, 4)
        line(s, [(x + 1, 248), (x + 40, 246)], red, 4)
    # torso
    cel(s, [(122, 132), (218, 126), (226, 180), (208, 222), (134, 224), (114, 180)], ar, ash, ahl, sw=BW, smooth=False)
    for y in (150, 170, 190):
        line(s, [(128, y), (214, y - 4)], red, 5)
    # shoulder plates
    for (x, y, sgn) in ((214, 130, 1), (116, 136, -1)):
        for k in range(3):
            pts = [(x - 30, y + k * 16), (x + 30, y - 4 + k * 16), (x + 34 * 1, y + 14 + k * 16), (x - 32, y + 18 + k * 16)]
            cel(s, pts, ar if k % 2 == 0 else ash, ash, ahl if k == 0 else None, sw=6, smooth=False)
    # helmet, mask and crescent horns
    glow(s, 130, 42, 50, GOLD, 0.3)
    cel(s, [(150, 70), (120, 40), (96, 10), (124, 20), (158, 52), (186, 18), (214, 10), (196, 44), (170, 72)], GOLD, '#c98a1a', WHITE, sw=6, smooth=True)
    cel(s, [(112, 96), (118, 64), (160, 50), (206, 64), (214, 100), (196, 86), (130, 88)], ar, ash, ahl, sw=BW)
    cel(s, [(118, 88), (196, 86), (202, 112), (184, 134), (130, 136), (114, 114)], '#1a1424', INK, sw=BW, smooth=False)
    eye_mean(s, 136, 98, 10, 5, RED, 1.0, sw=3, pupil=False, glow_r=16)
    eye_mean(s, 166, 97, 9, 5, RED, 1.0, sw=3, pupil=False, glow_r=14)
    for x in (128, 142, 156, 170):
        flat(s, [(x, 116), (x + 5, 126), (x + 10, 116)], WHITE, 0, smooth=False)
    cel(s, [(200, 90), (236, 110), (230, 132), (200, 118)], ar, ash, sw=6, smooth=False)
    # katana held forward and up
    blade = [(86, 170), (46, 112), (16, 58), (10, 38), (26, 52), (58, 104), (96, 164)]
    glow_ell(s, 50, 110, 20, 70, RED, 0.4, rot=-32)
    cel(s, blade, '#e6ecf5', '#9aa3b8', WHITE, sw=6, smooth=False)
    line(s, [(24, 60), (80, 156)], RED, 2.5, opacity=0.8)
    line(s, [(76, 184), (96, 166)], INK, 14)
    line(s, [(70, 176), (102, 174)], INK, 10)
    line(s, [(70, 176), (102, 174)], GOLD, 5)
    line(s, [(96, 196), (84, 178)], INK, 14)
    line(s, [(96, 196), (84, 178)], red, 6)
    limb(s, [(128, 152), (104, 186), (90, 180)], 22, ar, ash, sw=BW)
    circle(s, 88, 178, 12, ash, 6)
    return (160, 96, 52)
