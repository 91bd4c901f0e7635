"""Stormvane art: bosses ten to fourteen (gold avatar frames), each facing LEFT.

Each boss function draws into a canvas and returns the head centre and radius.
"""
import math

from artkit import (
    BW, CYAN, GOLD, INK, VIOLET, WHITE, bolt_pts, cel, cel_ell, circle, dark, el, ell_pts, ellipse, eye_mean, flat,
    glow, glow_ell, lightning, limb, line, taper)


def curl(x, y, ang, length, bend, n=10):
    """Points of a curling tentacle: heading `ang` degrees, turning by `bend` degrees in total."""
    pts = [(x, y)]
    a = math.radians(ang)
    step = length / n
    for i in range(n):
        a += math.radians(bend) / n * (0.5 + i / n)
        x += step * math.cos(a)
        y += step * math.sin(a)
        pts.append((x, y))
    return pts


def boss10(s):
    """Maelstrix: a storm kraken with one great eye and lightning-wrapped tentacles."""
    b, bsh, bhl = '#2f8f9a', '#1f5a6e', '#8ff0e0'
    suck = '#ff9ab4'
    glow(s, 180, 160, 170, '#7a3fd0', 0.3)
    lightning(s, bolt_pts(20, 40, 90, 120, 5, 12, 11), CYAN, 4)
    lightning(s, bolt_pts(340, 60, 280, 150, 4, 12, 12), CYAN, 4)
    # back tentacles
    for (x, y, a, L, bd) in ((230, 210, 30, 150, 160), (150, 220, 150, 140, -170), (200, 226, 90, 110, 120)):
        taper(s, curl(x, y, a, L, bd), 34, 10, bsh, dark(bsh, 0.3), sw=BW)
    # mantle
    mantle = [(120, 150), (126, 96), (160, 50), (214, 18), (262, 10), (248, 48), (262, 84), (250, 140), (226, 200), (150, 210)]
    cel(s, mantle, b, bsh, bhl, sw=BW, k=0.84)
    cel(s, [(248, 48), (300, 30), (282, 70), (262, 84)], bsh, dark(bsh, 0.3), sw=6, smooth=False)
    for (x, y, r) in ((200, 60, 8), (222, 90, 6), (186, 110, 7), (232, 130, 5)):
        circle(s, x, y, r, bhl, 0, opacity=0.6)
    # the great eye
    glow(s, 156, 140, 50, GOLD, 0.6)
    cel_ell(s, 156, 142, 34, 30, '#ffe9a0', '#e0a83a', sw=BW, k=0.86)
    ellipse(s, 146, 142, 8, 24, INK)
    circle(s, 142, 130, 5, WHITE)
    flat(s, [(116, 118), (160, 102), (200, 116), (196, 126), (160, 114), (120, 128)], dark(bsh, 0.3), 5)
    # front tentacles
    for (x, y, a, L, bd) in ((140, 200, 160, 150, 200), (170, 212, 120, 150, -150), (210, 210, 70, 130, -200)):
        pts = curl(x, y, a, L, bd)
        taper(s, pts, 40, 12, b, bsh, sw=BW, hl=bhl)
        for i in range(1, len(pts) - 2, 2):
            px, py = pts[i]
            circle(s, px + 4, py + 6, 6 - i * 0.4, suck, 3)
    # beak
    cel(s, [(150, 202), (178, 206), (164, 226)], '#3a2a20', INK, sw=6, smooth=False)
    return (170, 120, 66)


def boss11(s):
    """Hollowking: a crowned lich in a tattered hood, burning with green soul fire."""
    r, rsh, rhl = '#3a2a5a', '#22163a', '#6a5a9a'
    bone, bsh = '#e8e2d0', '#a8a090'
    soul = '#7dffb0'
    glow(s, 170, 160, 170, soul, 0.25)
    # soul flames drifting around
    for (x, y, h) in ((40, 220, 30), (300, 90, 26), (290, 260, 34), (60, 70, 22)):
        glow(s, x, y, h, soul, 0.6)
        flat(s, [(x, y - h), (x + h * 0.4, y), (x, y + h * 0.4), (x - h * 0.4, y)], soul, 4, smooth=True)
        circle(s, x, y, h * 0.16, WHITE)
    # robe falling into tatters
    robe = [(130, 120), (220, 112), (250, 200), (272, 300), (244, 284), (232, 326), (208, 292), (186, 330), (166, 290), (140, 320), (130, 282), (98, 300), (112, 200)]
    cel(s, robe, r, rsh, rhl, sw=BW, smooth=False, k=0.86)
    # ribcage in the robe's opening
    flat(s, [(146, 150), (200, 146), (196, 230), (150, 234)], '#120c20', 5, smooth=True)
    for y in (166, 184, 202):
        line(s, [(154, y), (172, y + 6), (190, y)], bone, 6, smooth=True)
    glow(s, 172, 200, 16, soul, 0.9)
    # back arm casting a soul orb
    limb(s, [(222, 140), (258, 150), (276, 120)], 12, bone, bsh, sw=6)
    glow(s, 282, 104, 34, soul, 0.9, WHITE)
    circle(s, 282, 104, 12, soul, 5)
    # hood
    hood = [(112, 140), (110, 90), (140, 48), (186, 40), (224, 66), (236, 120), (216, 150)]
    cel(s, hood, r, rsh, rhl, sw=BW)
    flat(s, [(124, 138), (126, 92), (150, 68), (192, 66), (212, 100), (206, 140)], '#120c20', 0)
    # skull
    cel_ell(s, 164, 106, 34, 34, bone, bsh, WHITE, sw=BW)
    cel(s, [(140, 122), (184, 122), (180, 146), (144, 146)], bone, bsh, sw=BW, smooth=False)
    for x in (150, 160, 170):
        line(s, [(x, 126), (x, 144)], INK, 3)
    for (x, rr) in ((148, 11), (178, 10)):
        flat(s, ell_pts(x, 102, rr, rr * 0.9, 10), INK, 0)
        glow(s, x, 102, 18, soul, 0.9)
        circle(s, x, 102, 4, WHITE)
    flat(s, [(160, 112), (156, 122), (164, 122)], INK, 0, smooth=False)
    # crown over the hood
    crown = [(132, 58), (130, 24), (146, 40), (160, 14), (174, 38), (190, 18), (196, 56)]
    cel(s, crown, GOLD, '#c98a1a', WHITE, sw=6, smooth=False)
    circle(s, 162, 46, 6, soul, 3)
    # staff with a horned skull, in the front hand
    line(s, [(86, 300), (70, 60)], INK, 16)
    line(s, [(86, 300), (70, 60)], '#5a4a3a', 7)
    glow(s, 68, 44, 44, soul, 0.7)
    cel(s, [(54, 40), (40, 16), (60, 30)], bone, bsh, sw=5, smooth=False)
    cel(s, [(84, 40), (98, 16), (78, 30)], bone, bsh, sw=5, smooth=False)
    cel_ell(s, 68, 46, 18, 16, bone, bsh, sw=6)
    circle(s, 62, 46, 4, soul)
    circle(s, 74, 46, 4, soul)
    limb(s, [(136, 150), (106, 180), (82, 170)], 12, bone, bsh, sw=6)
    for a in (-40, -10, 20):
        line(s, [(80, 168), (80 - 14 * math.cos(math.radians(a)), 168 + 14 * math.sin(math.radians(a)))], INK, 9)
        line(s, [(80, 168), (80 - 14 * math.cos(math.radians(a)), 168 + 14 * math.sin(math.radians(a)))], bone, 4)
    return (164, 104, 56)


def boss12(s):
    """Nullwarden: a void knight with a dark core, shard wings and a greatsword."""
    ar, ash, ahl = '#2a2644', '#15132a', '#5a4a9a'
    vio = '#9a6aff'
    glow(s, 190, 170, 180, VIOLET, 0.35)
    # shard wings
    for i in range(5):
        a = -80 + i * 22
        rr = math.radians(a)
        L = 150 - abs(i - 1.5) * 14
        x0, y0 = 226, 130
        tip = (x0 + L * math.cos(rr), y0 + L * math.sin(rr))
        side = (-math.sin(rr) * 16, math.cos(rr) * 16)
        pts = [(x0, y0), (x0 + L * 0.6 * math.cos(rr) + side[0], y0 + L * 0.6 * math.sin(rr) + side[1]), tip,
               (x0 + L * 0.6 * math.cos(rr) - side[0], y0 + L * 0.6 * math.sin(rr) - side[1])]
        glow(s, tip[0], tip[1], 20, vio, 0.6)
        cel(s, pts, '#4a3a8a', '#2a1f5a', vio, sw=6, smooth=False, k=0.75)
    # back arm
    limb(s, [(232, 152), (258, 198), (244, 230)], 26, ar, ash, sw=BW)
    # legs with knee spikes
    for (x0, x1) in ((156, 140), (206, 222)):
        limb(s, [(x0, 244), (x1, 306)], 30, ar, ash, sw=BW)
        cel(s, [((x0 + x1) / 2.0 - 16, 268), ((x0 + x1) / 2.0 - 30, 252), ((x0 + x1) / 2.0 + 8, 262)], vio, VIOLET, sw=5, smooth=False)
        cel(s, [(x1 - 30, 300), (x1 + 24, 298), (x1 + 20, 322), (x1 - 36, 324)], ash, INK, sw=BW, smooth=False)
    # torso with the void core
    cel(s, [(124, 134), (236, 128), (242, 190), (218, 250), (140, 252), (116, 192)], ar, ash, ahl, sw=BW, smooth=False)
    line(s, [(130, 136), (120, 192), (142, 250)], vio, 3, opacity=0.8)
    glow(s, 178, 184, 44, vio, 0.9)
    circle(s, 178, 184, 22, '#05030c', 5)
    el(s, 'circle', cx=178.0, cy=184.0, r=16.0, fill='none', stroke=vio, stroke_width='4')
    circle(s, 172, 178, 4, WHITE)
    # spiked pauldrons
    for (x, y) in ((232, 132), (124, 140)):
        for a in (-60, -20, 20):
            rr = math.radians(a - 90)
            cel(s, [(x - 10, y - 6), (x + 44 * math.cos(rr) * 0.9, y + 44 * math.sin(rr)), (x + 10, y - 6)], '#4a3a8a', ash, sw=5, smooth=False)
        cel_ell(s, x, y, 32, 24, ar, ash, ahl, sw=BW)
        line(s, [(x - 24, y + 10), (x + 24, y + 10)], vio, 3)
    # helmet with a T visor and back horns
    cel(s, [(196, 70), (246, 38), (270, 10), (262, 52), (214, 96)], '#4a3a8a', ash, sw=6, smooth=True)
    cel(s, [(130, 124), (126, 76), (150, 50), (196, 46), (216, 80), (214, 124), (176, 136)], ar, ash, ahl, sw=BW)
    glow_ell(s, 150, 88, 40, 14, vio, 0.8)
    flat(s, [(126, 82), (190, 80), (190, 92), (168, 92), (166, 118), (152, 118), (150, 94), (126, 94)], vio, 4, smooth=False)
    flat(s, [(132, 85), (184, 84), (184, 89), (132, 90)], WHITE, 0, smooth=False)
    # greatsword pointing forward and down
    blade = [(112, 196), (40, 222), (6, 240), (2, 236), (36, 210), (104, 176)]
    glow_ell(s, 56, 212, 64, 18, vio, 0.5, rot=-20)
    cel(s, blade, '#3a3460', '#1a1730', vio, sw=6, smooth=False, k=0.75)
    line(s, [(14, 234), (104, 186)], vio, 3)
    line(s, [(112, 168), (122, 206)], INK, 16)
    line(s, [(112, 168), (122, 206)], vio, 7)
    limb(s, [(134, 154), (122, 186), (118, 188)], 26, ar, ash, sw=BW)
    circle(s, 118, 188, 14, ash, 6)
    return (170, 92, 52)


def boss13(s):
    """Hydrax: a twin-headed dragon warlord, wings spread, one head breathing fire."""
    sc, ssh, shl = '#d8344a', '#8a1f36', '#ff9aa0'
    belly = '#ffc870'
    wing, wsh = '#5a1f3a', '#38122a'
    glow(s, 190, 170, 180, '#ff5a2a', 0.3)
    # wings
    for (root, tips, c, cs) in (((230, 130), [(286, 20), (340, 60), (350, 130), (330, 190)], dark(wing, 0.15), dark(wsh, 0.2)),
                                ((200, 124), [(230, 10), (290, 6), (320, 60), (300, 150)], wing, wsh)):
        pts = [root]
        for i, t in enumerate(tips):
            pts.append(t)
            if i < len(tips) - 1:
                n = tips[i + 1]
                pts.append(((t[0] + n[0]) / 2 - 10, (t[1] + n[1]) / 2 + 16))
        pts.append((root[0] + 20, root[1] + 60))
        cel(s, pts, c, cs, sw=6, smooth=False, k=0.84)
        for t in tips:
            line(s, [root, t], INK, 5)
    # tail
    taper(s, curl(226, 236, 30, 150, -150), 34, 8, sc, ssh, sw=BW)
    # back arm
    limb(s, [(236, 150), (262, 196), (246, 222)], 26, sc, ssh, sw=BW)
    # digitigrade legs
    for (x0, k, x1) in ((160, 130, 150), (210, 230, 222)):
        limb(s, [(x0, 240), (k, 274), (x1, 306)], 30, sc, ssh, sw=BW)
        for d in (-14, 0, 14):
            cel(s, [(x1 + d - 20, 308), (x1 + d - 30, 320), (x1 + d - 10, 314)], WHITE, '#c9bfe0', sw=4, smooth=False)
    # torso
    cel(s, [(130, 132), (232, 126), (240, 190), (216, 248), (150, 250), (122, 196)], sc, ssh, shl, sw=BW, smooth=True)
    for y in (160, 182, 204, 226):
        cel(s, [(156, y), (200, y - 2), (196, y + 18), (160, y + 20)], belly, '#d8904a', sw=4, smooth=True)
    # second (upper, rear) neck and head
    taper(s, [(214, 132), (224, 96), (214, 64), (196, 46)], 36, 30, ssh, dark(ssh, 0.3), sw=BW)
    dragon_head(s, 184, 40, 0.8, ssh, dark(ssh, 0.3), shl, fire=False)
    # front neck and head breathing fire
    taper(s, [(150, 140), (130, 110), (118, 92)], 40, 34, sc, ssh, sw=BW)
    glow_ell(s, 40, 110, 50, 24, '#ff8a3d', 0.8, rot=10)
    flat(s, [(70, 100), (20, 86), (34, 104), (6, 112), (34, 120), (20, 136), (76, 114)], '#ff8a3d', 4)
    flat(s, [(70, 104), (40, 100), (48, 110), (32, 114), (70, 112)], GOLD, 0)
    dragon_head(s, 110, 96, 1.0, sc, ssh, shl, fire=True)
    # front arm with claws
    limb(s, [(134, 156), (108, 192), (92, 186)], 26, sc, ssh, sw=BW)
    for a in (-30, 0, 30):
        rr = math.radians(180 + a)
        cel(s, [(90, 180), (90 + 22 * math.cos(rr), 186 + 22 * math.sin(rr)), (92, 194)], WHITE, '#c9bfe0', sw=4, smooth=False)
    return (118, 90, 50)


def dragon_head(s, x, y, k, base, shade, hl, fire=False):
    """A horned dragon head facing left, its jaw hinge at (x, y)."""
    def P(pts):
        """The points moved to the head's place and scaled by k."""
        return [(x + px * k, y + py * k) for px, py in pts]
    cel(s, P([(10, -20), (40, -62), (30, -24)]), '#f4ead0', '#c0b08a', sw=5, smooth=False)
    cel(s, P([(-4, -22), (16, -66), (16, -22)]), '#f4ead0', '#c0b08a', sw=5, smooth=False)
    cel(s, P([(20, -24), (-20, -30), (-56, -18), (-70, -4), (-60, 4), (-20, 2), (24, 10)]), base, shade, hl, sw=BW)
    jaw = P([(18, 6), (-20, 6), (-54, 14) if not fire else (-62, 24), (-20, 24), (20, 20)])
    cel(s, jaw, shade, dark(shade, 0.3), sw=BW)
    for i in range(3):
        tx = -50 + i * 12
        flat(s, P([(tx, 2), (tx + 4, 10), (tx + 8, 2)]), WHITE, 2.5, smooth=False)
    eye_mean(s, x - 22 * k, y - 16 * k, 9 * k, 5 * k, GOLD, 1.0, sw=3, pupil=True, glow_r=14 * k)


def boss14(s):
    """Tempestarch: the storm emperor, four-winged and crowned with lightning."""
    ar, ash, ahl = '#5b3fa8', '#3a2878', '#a88aff'
    gold, gsh = GOLD, '#c98a1a'
    cape, csh = '#2a1a55', '#170d33'
    cx = 200
    glow(s, cx, 170, 200, VIOLET, 0.5)
    glow(s, cx, 110, 110, CYAN, 0.3)
    # halo ring of lightning behind the head
    el(s, 'circle', cx=float(cx - 6), cy=96.0, r=84.0, fill='none', stroke=CYAN, stroke_width='16', opacity='0.25')
    el(s, 'circle', cx=float(cx - 6), cy=96.0, r=84.0, fill='none', stroke=CYAN, stroke_width='4')
    for i in range(8):
        a = math.radians(i * 45 + 10)
        lightning(s, bolt_pts(cx - 6 + 70 * math.cos(a), 96 + 70 * math.sin(a), cx - 6 + 104 * math.cos(a), 96 + 104 * math.sin(a), 3, 6, 30 + i), CYAN, 3)
    # four wings of storm blades, fanned out behind the shoulders
    def blade(x0, y0, deg, L, c, trim):
        a = math.radians(deg)
        tip = (x0 + L * math.cos(a), y0 + L * math.sin(a))
        nx, ny = -math.sin(a) * 18, math.cos(a) * 18
        pts = [(x0, y0), (x0 + L * 0.55 * math.cos(a) + nx, y0 + L * 0.55 * math.sin(a) + ny), tip,
               (x0 + L * 0.5 * math.cos(a) - nx * 0.4, y0 + L * 0.5 * math.sin(a) - ny * 0.4)]
        cel(s, pts, c, dark(c, 0.3), ahl, sw=6, smooth=False, k=0.78)
        if trim:
            line(s, [(x0 + L * 0.3 * math.cos(a), y0 + L * 0.3 * math.sin(a)), tip], gold, 3, opacity=0.9)
    for deg, L in ((10, 100), (30, 84)):
        blade(cx + 40, 150, deg, L, '#3a2370', False)
        blade(cx - 40, 150, 180 - deg, L, '#3a2370', False)
    for deg, L in ((-10, 130), (-30, 150), (-50, 160), (-70, 150)):
        blade(cx + 40, 140, deg, L, '#4a2f8c', True)
        blade(cx - 40, 140, 180 - deg, L, '#4a2f8c', True)
    # cape
    cel(s, [(150, 140), (256, 134), (300, 250), (318, 350), (280, 330), (250, 358), (220, 330), (186, 356), (160, 326)], cape, csh, '#4a3a8a', sw=BW, smooth=False)
    # back arm raising a storm spear
    line(s, [(300, 330), (276, 20)], INK, 16)
    line(s, [(300, 330), (276, 20)], gold, 7)
    cel(s, [(262, 34), (270, -4), (276, 22), (284, -6), (292, 30), (278, 44)], gold, gsh, WHITE, sw=6, smooth=False)
    lightning(s, bolt_pts(280, 10, 330, 40, 3, 8, 41), CYAN, 3)
    limb(s, [(246, 150), (276, 160), (282, 120)], 28, ar, ash, sw=BW)
    circle(s, 282, 118, 16, gold, BW)
    # legs
    for (x0, x1) in ((170, 154), (224, 238)):
        limb(s, [(x0, 256), (x1, 318)], 34, ar, ash, sw=BW)
        cel_ell(s, (x0 + x1) / 2.0, 286, 20, 15, gold, gsh, WHITE, sw=6)
        cel(s, [(x1 - 32, 312), (x1 + 26, 310), (x1 + 22, 336), (x1 - 38, 338)], ash, INK, sw=BW, smooth=False)
    # torso: ornate armour with a storm gem
    cel(s, [(134, 136), (254, 130), (262, 196), (236, 262), (156, 264), (126, 198)], ar, ash, ahl, sw=BW, smooth=False)
    cel(s, [(150, 150), (238, 146), (232, 196), (196, 224), (156, 198)], gold, gsh, WHITE, sw=6, smooth=False)
    glow(s, 194, 182, 36, CYAN, 0.9, WHITE)
    cel(s, [(194, 160), (210, 182), (194, 204), (178, 182)], CYAN, '#2a8fb8', WHITE, sw=5, smooth=False)
    line(s, [(144, 232), (248, 228)], gold, 8)
    # pauldrons
    for (x, y) in ((252, 136), (132, 142)):
        cel_ell(s, x, y, 38, 28, ar, ash, ahl, sw=BW)
        el(s, 'ellipse', cx=float(x), cy=float(y + 6), rx=30.0, ry=18.0, fill='none', stroke=gold, stroke_width='5')
        cel(s, [(x - 12, y - 22), (x, y - 54), (x + 12, y - 22)], gold, gsh, sw=5, smooth=False)
    # head: dark face, cyan eyes, crown of lightning spikes
    cel(s, [(160, 128), (154, 84), (174, 58), (214, 54), (236, 82), (232, 126), (196, 140)], ar, ash, ahl, sw=BW)
    flat(s, [(160, 98), (222, 94), (220, 124), (196, 134), (166, 124)], '#140c2a', 5, smooth=True)
    eye_mean(s, 176, 106, 11, 6, CYAN, 1.0, sw=3, pupil=False, glow_r=20)
    eye_mean(s, 206, 104, 10, 6, CYAN, 1.0, sw=3, pupil=False, glow_r=18)
    line(s, [(174, 124), (194, 128), (212, 122)], CYAN, 3, opacity=0.8)
    for (x, h) in ((158, 34), (176, 56), (196, 70), (216, 54), (232, 34)):
        cel(s, [(x - 9, 66), (x, 66 - h), (x + 9, 66)], gold, gsh, WHITE, sw=5, smooth=False)
    lightning(s, bolt_pts(196, -2, 196, 30, 3, 6, 51), CYAN, 3)
    # front arm holding a lightning orb
    limb(s, [(140, 156), (104, 176), (80, 160)], 28, ar, ash, sw=BW)
    circle(s, 78, 156, 16, gold, BW)
    glow(s, 60, 124, 50, CYAN, 0.9, WHITE)
    circle(s, 60, 124, 20, '#bff8ff', 5)
    for i in range(5):
        a = math.radians(i * 72 + 20)
        lightning(s, bolt_pts(60, 124, 60 + 44 * math.cos(a), 124 + 44 * math.sin(a), 3, 5, 60 + i), CYAN, 2.5)
    return (196, 100, 52)
