"""Stormvane fighter art: the player weapon sprites, all flying right (ki blasts, beams,
swords, summons), and the table of them."""
import math

from fighter_kit import (
    CYAN, GOLD, GREEN, INK, OUT, RED, cel_blob, f, light, limb, polar, pts_d, scale_pts, shade, smooth_d, star)
from fighter_auras import bolt


# ---------------------------------------------------------------- player weapons (all fly right)

KI = ("#2f8cff", CYAN, "#f4ffff")          # blue-cyan ki
GOLDKI = ("#ff9a1a", GOLD, "#fffbe0")
LIME = ("#1f9a3a", "#8dff5a", "#f4ffe0")
VIOL = ("#7a3aff", "#c08cff", "#ffffff")


def energy_ball(svg, cx, cy, r, pal, glow=1.7, rim=True):
    """A ki ball of radius r in a palette (outer, mid, core), with its glow and an optional rim."""
    outer, mid, core = pal
    svg.circle(cx, cy, r * glow, fill=svg.radial([(0, mid, 0.7), (0.55, outer, 0.35), (1, outer, 0)]))
    svg.circle(cx, cy, r, fill=svg.radial([(0, core, 1), (0.45, mid, 1), (1, outer, 1)], cx=0.6, cy=0.45, r=0.6))
    if rim:
        svg.circle(cx, cy, r, fill=None, stroke=shade(outer, 0.35), sw=max(2.5, r * 0.12))
    svg.circle(cx + r * 0.22, cy - r * 0.1, r * 0.45, fill=core, op=0.9)
    svg.ellipse(cx + r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12, fill="#ffffff", rot=-20)


def comet_tail(svg, cx, cy, r, x_end, pal, op=0.85):
    """A comet tail from the ball at (cx, cy) back to x_end."""
    outer, mid, core = pal
    g = svg.linear([(0, mid, 0), (0.7, mid, op * 0.7), (1, core, op)], x_end, cy, cx, cy)
    svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx), f(cy - r), f((cx + x_end) / 2), f(cy - r * 0.5), f(x_end), f(cy),
                                                    f((cx + x_end) / 2), f(cy + r * 0.5), f(cx), f(cy + r)), fill=g)
    for dy in (-0.45, 0.45):
        svg.line([(cx - r * 0.8, cy + r * dy), (x_end + (cx - x_end) * 0.35, cy + r * dy * 0.4)], core, 2.2, op=0.6)


def beam_band(svg, x0, x1, cy, h, pal, op=1.0):
    """A horizontal beam body of height h, the same along x (so it can be stretched)."""
    outer, mid, core = pal
    y0 = cy - h / 2
    g = svg.linear([(0, mid, 0), (0.1, mid, 0.45 * op), (0.2, outer, op), (0.34, mid, op), (0.44, core, op),
                    (0.56, core, op), (0.66, mid, op), (0.8, outer, op), (0.9, mid, 0.45 * op), (1, mid, 0)], 0, y0, 0, y0 + h)
    svg.rect(x0, y0, x1 - x0, h, fill=g)


def kiblast(svg):
    """kiblast: a blue-cyan ki ball with a comet tail."""
    comet_tail(svg, 54, 24, 13, 4, KI)
    energy_ball(svg, 54, 24, 14, KI, glow=1.6)


def conkameha(svg):
    """conkameha: a small oval cyan bolt with a tail (one shot of the burst)."""
    comet_tail(svg, 48, 18, 10, 2, KI)
    svg.ellipse(46, 18, 24, 15, fill=svg.radial([(0, CYAN, 0.7), (1, KI[0], 0)]))
    svg.ellipse(48, 18, 16, 10, fill=svg.radial([(0, "#ffffff", 1), (0.5, CYAN, 1), (1, KI[0], 1)], cx=0.6), stroke=shade(KI[0], 0.3), sw=2.5)
    svg.ellipse(52, 15, 7, 3.5, fill="#ffffff")


def kameha_start(svg):
    """kameha_start: the charging orb, a cyan ball in a star flare with inward streaks."""
    cx, cy = 70, 70
    svg.circle(cx, cy, 70, fill=svg.radial([(0, CYAN, 0.6), (0.6, KI[0], 0.25), (1, KI[0], 0)]))
    rng = __import__("random").Random(11)
    for i in range(14):
        a = i * 360 / 14.0 + rng.uniform(-6, 6)
        p1, p2 = polar(cx, cy, rng.uniform(52, 66), a), polar(cx, cy, 36, a + 8)
        svg.line([p1, p2], "#ffffff", 3, op=0.8)
        svg.line([p1, p2], CYAN, 7, op=0.3)
    svg.poly(star(cx, cy, 46, 30, 10, -90), fill=CYAN, op=0.55)
    energy_ball(svg, cx, cy, 28, KI, glow=1.3)
    svg.circle(cx, cy, 38, fill=None, stroke="#ffffff", sw=3, op=0.7)


def kameha_head(svg):
    """kameha_head: the beam's head, a big white-cyan blob at the end of the band."""
    beam_band(svg, 0, 100, 60, 60, KI)
    cx, cy = 104, 60
    svg.circle(cx, cy, 56, fill=svg.radial([(0, CYAN, 0.8), (0.6, KI[0], 0.35), (1, KI[0], 0)]))
    svg.ellipse(cx, cy, 44, 40, fill=svg.radial([(0, "#ffffff", 1), (0.45, CYAN, 1), (1, KI[0], 1)], cx=0.55))
    svg.ellipse(cx + 4, cy, 28, 24, fill="#f4ffff", op=0.95)
    for i in range(8):
        a = -70 + i * 20
        svg.line([polar(cx, cy, 44, a), polar(cx, cy, 54, a)], "#ffffff", 3, op=0.8)
    svg.ellipse(cx + 14, cy - 16, 10, 5, fill="#ffffff", rot=-25)


def kameha_body(svg):
    """kameha_body: the beam band alone, the same all along x so it stretches."""
    beam_band(svg, 0, 100, 30, 60, KI)


def big_beam(svg, w, h, pal, helix=None, rings=None, jag=True):
    """A long beam w x h in a palette, with an optional helix or rings and crackling edges."""
    cy = h / 2
    outer, mid, core = pal
    beam_band(svg, 30, w - 70, cy, h * 0.78, pal)
    if jag:
        rng = __import__("random").Random(w + len(outer))
        for sgn in (-1, 1):
            pts = []
            x = 40
            while x < w - 80:
                pts.append((x, cy + sgn * (h * 0.3 + rng.uniform(0, h * 0.1))))
                x += rng.uniform(14, 24)
            svg.line(pts, mid, 3, op=0.8)
    if helix:
        for ph, col in ((0, helix), (math.pi, light(helix, 0.3))):
            pts = [(x, cy + math.sin(x / 26.0 + ph) * h * 0.26) for x in range(40, w - 70, 6)]
            svg.line(pts, col, 5, op=0.85)
    if rings:
        for x in range(90, w - 90, 110):
            svg.ellipse(x, cy, 12, h * 0.44, fill=None, stroke=rings, sw=5, op=0.8)
            svg.ellipse(x, cy, 12, h * 0.44, fill=None, stroke="#ffffff", sw=2, op=0.9)
    # muzzle at the fighter's hands
    svg.circle(32, cy, h * 0.42, fill=svg.radial([(0, core, 1), (0.5, mid, 0.8), (1, outer, 0)]))
    # head
    hx = w - 62
    svg.circle(hx, cy, 60, fill=svg.radial([(0, mid, 0.85), (0.6, outer, 0.35), (1, outer, 0)]))
    svg.ellipse(hx, cy, 48, 46, fill=svg.radial([(0, core, 1), (0.5, mid, 1), (1, outer, 1)], cx=0.58))
    svg.ellipse(hx + 6, cy, 30, 28, fill=core, op=0.95)
    for i in range(9):
        a = -80 + i * 20
        svg.line([polar(hx, cy, 48, a), polar(hx, cy, 58, a)], core, 3, op=0.85)
    svg.ellipse(hx + 16, cy - 20, 12, 5, fill="#ffffff", rot=-25)


def finalflash(svg):
    """finalflash: a gold beam with energy rings."""
    big_beam(svg, 600, 120, GOLDKI, helix=None, rings="#ffe36a")


def gogeta_beam(svg):
    """gogeta_beam: a violet beam with a cyan double helix."""
    big_beam(svg, 600, 120, VIOL, helix=CYAN)


def gohan_beam(svg):
    """gohan_beam: a cyan beam with a gold double helix and smooth edges."""
    big_beam(svg, 600, 120, ("#1fb0c8", "#6ff0ff", "#f4ffff"), helix=GOLD, jag=False)


def crescent(svg, cx, cy, r, thick, pal, a0=-70, a1=70, streaks=True, streak_len=40):
    """A slash crescent bulging to the right."""
    outer, mid, core = pal
    out_pts = [polar(cx, cy, r, a) for a in range(a0, a1 + 1, 7)]
    in_pts = [polar(cx - thick, cy, r - thick * 0.2, a) for a in range(a1, a0 - 1, -7)]
    svg.path(smooth_d(out_pts + in_pts, k=0.4), fill=mid, op=0.45, stroke=mid, sw=10)
    svg.path(smooth_d(out_pts + in_pts, k=0.4), fill=outer, stroke=shade(outer, 0.3), sw=3)
    in2 = [polar(cx - thick * 0.55, cy, r - thick * 0.05, a) for a in range(a1 - 4, a0 + 3, -7)]
    svg.path(smooth_d(out_pts[1:-1] + in2, k=0.4), fill=core)
    if streaks:
        for i, a in enumerate(range(a0 + 15, a1 - 10, 22)):
            p = polar(cx - thick, cy, r - thick * 0.6, a)
            svg.line([p, (p[0] - streak_len - i % 2 * streak_len * 0.4, p[1])], mid, 4, op=0.6)


def sword(svg):
    """sword: a wide blue-white slash crescent with long speed lines."""
    # a wide slash wave: 260x110, drawn about 2.6 x 1.1 world units
    crescent(svg, 186, 55, 64, 30, ("#4a9cff", "#bfeaff", "#ffffff"), a0=-58, a1=58, streak_len=90)
    svg.line([(60, 55), (150, 55)], "#ffffff", 5, op=0.7)


def cybersword(svg):
    """cybersword: a magenta slash crescent with data blocks and circuit lines."""
    # 250x100, drawn about 2.0 x 0.8 world units
    crescent(svg, 180, 50, 60, 30, ("#d42a9a", "#ff8ae0", "#fff0fa"), a0=-58, a1=58, streak_len=80)
    for i, a in enumerate(range(-48, 50, 16)):
        x, y = polar(180 - 10, 50, 56, a)
        svg.rect(x - 4, y - 4, 8, 8, fill=GREEN if i % 2 else CYAN, stroke=INK, sw=1.5)
    for i in range(3):
        y = 28 + i * 22
        svg.line([(40, y), (90, y), (98, y + 6)], GREEN, 2.5, op=0.8)


def consword(svg):
    """consword: a small blue slash crescent with speed lines (one shot of the burst)."""
    # 90x32, one small slash of the burst
    crescent(svg, 62, 16, 20, 10, ("#4a9cff", "#bfeaff", "#ffffff"), a0=-50, a1=50, streaks=False)
    svg.line([(8, 10), (52, 10)], "#bfeaff", 3, op=0.7)
    svg.line([(18, 16), (50, 16)], "#ffffff", 3, op=0.7)
    svg.line([(6, 22), (52, 22)], "#bfeaff", 3, op=0.7)


def broly_kiblast(svg):
    """broly_kiblast: a lime-green ki ball with sparks and a tail."""
    comet_tail(svg, 62, 40, 22, 4, LIME)
    energy_ball(svg, 62, 40, 24, LIME, glow=1.55)
    rng = __import__("random").Random(5)
    for i in range(4):
        a = -140 + i * 60
        p0 = polar(62, 40, 24, a)
        bolt(svg, p0, polar(62, 40, 36, a + 10), rng, "#d8ff6a", segs=3, jag=4, w=2)


def bigki(svg):
    """bigki: a large gold-orange ki ball with swirls."""
    energy_ball(svg, 100, 100, 62, GOLDKI, glow=1.55)
    for i in range(3):
        svg.path("M%s %s A%s %s 0 0 1 %s %s" % (f(100 - 44 + i * 6), f(100 + i * 4), f(44 - i * 10), f(44 - i * 10),
                                                 f(100 + 44 - i * 14), f(100 - i * 4)), stroke="#fffbe0", sw=4, op=0.75)
    svg.circle(100, 100, 62, fill=None, stroke="#ffb21f", sw=4, op=0.9)


def dragon(svg, gold=False):
    """dragon: the jade spirit dragon in an S curve (gold, with orange fins and a cyan eye, when gold)."""
    body = GOLD if gold else "#3fc8b0"
    belly = "#fff3c0" if gold else "#d8fff0"
    fin = "#e0801a" if gold else "#1f7f8f"
    eye = CYAN if gold else RED
    glowc = "#ffe36a" if gold else "#8ff8e0"
    # the body: an S curve from the tail (left) up to the neck (right), thicker towards the head
    pts = [(18 + t * 2.2, 124 - t * 0.4 + math.sin(t / 16.0) * 16) for t in range(0, 101, 4)]
    n = len(pts)
    wid = [12 + 30 * i / (n - 1) for i in range(n)]
    svg.line(pts, glowc, 62, op=0.22)
    for i in range(n - 1):
        svg.line([pts[i], pts[i + 1]], INK, wid[i] + 2 * OUT)
    for i in range(n - 1):
        svg.line([pts[i], pts[i + 1]], shade(body), wid[i])
    for i in range(n - 1):
        w = wid[i]
        svg.line([(pts[i][0] + 1, pts[i][1] - w * 0.15), (pts[i + 1][0] + 1, pts[i + 1][1] - w * 0.15)], body, w * 0.6)
    for i in range(n - 1):
        w = wid[i]
        svg.line([(pts[i][0], pts[i][1] + w * 0.3), (pts[i + 1][0], pts[i + 1][1] + w * 0.3)], belly, w * 0.2)
    if gold:
        rng = __import__("random").Random(21)
        for i in range(1, n - 1, 2):
            x, y = pts[i]
            svg.poly(star(x + rng.uniform(-10, 10), y - rng.uniform(24, 34), 6, 1.8, 4, -90), fill="#fffbe0", op=0.9)
    # dorsal fins
    for i in range(2, n - 3, 3):
        x, y = pts[i]
        w = wid[i]
        svg.poly([(x - 8, y - w * 0.45), (x - 16, y - w * 0.45 - 15), (x + 7, y - w * 0.42)], fill=fin, stroke=INK, sw=3.5)
    # tail tuft
    tx, ty = pts[0]
    svg.poly([(tx + 8, ty - 6), (tx - 12, ty - 22), (tx - 4, ty - 2), (tx - 16, ty + 14), (tx + 8, ty + 6)], fill=fin, stroke=INK, sw=3.5)
    # claws reaching forward
    for j, dx in ((n - 6, 0), (n - 11, -4)):
        cx, cy = pts[j]
        arm = [(cx, cy + 10), (cx + 12, cy + 28), (cx + 26, cy + 28)]
        svg.line(arm, INK, 9 + 2 * OUT)
        svg.line(arm, body, 9)
        for d in (-5, 1, 7):
            svg.line([(cx + 26, cy + 28), (cx + 35, cy + 26 + d)], INK, 3.5)
    # head
    hx, hy = pts[-1][0] + 12, pts[-1][1] - 6
    for (ox, oy, ln) in ((-18, -16, 44), (-6, -22, 38)):
        horn = [(hx + ox, hy + oy), (hx + ox - ln * 0.5, hy + oy - ln * 0.45), (hx + ox - ln, hy + oy - ln * 0.5)]
        svg.line(horn, INK, 7 + 2 * 3.5)
        svg.line(horn, belly, 7)
    mane = [(hx - 24, hy - 14), (hx - 46, hy - 22), (hx - 34, hy - 4), (hx - 54, hy + 2), (hx - 34, hy + 10), (hx - 46, hy + 24), (hx - 20, hy + 16)]
    svg.path(pts_d(mane), fill=fin, stroke=INK, sw=3.5)
    head = [(hx - 26, hy - 16), (hx - 6, hy - 26), (hx + 18, hy - 22), (hx + 44, hy - 12), (hx + 60, hy - 6), (hx + 60, hy + 2),
            (hx + 30, hy + 4), (hx + 54, hy + 14), (hx + 48, hy + 22), (hx + 8, hy + 22), (hx - 22, hy + 16)]
    svg.path(smooth_d(head, k=0.25), fill=shade(body))
    svg.path(smooth_d(scale_pts(head, hx + 10, hy - 4, 0.8, 3, -3), k=0.25), fill=body)
    svg.path(smooth_d(head, k=0.25), stroke=INK, sw=OUT)
    for tx0 in (hx + 32, hx + 42, hx + 52):
        svg.poly([(tx0, hy + 3), (tx0 + 4, hy + 10), (tx0 + 8, hy + 3)], fill="#ffffff", stroke=INK, sw=1.5)
    svg.ellipse(hx + 12, hy - 10, 7.5, 5.5, fill=eye, stroke=INK, sw=2.5)
    svg.circle(hx + 14, hy - 11, 2, fill="#ffffff")
    svg.line([(hx - 2, hy - 19), (hx + 24, hy - 15)], INK, 4.5)
    svg.circle(hx + 54, hy - 6, 2.5, fill=INK)
    # whiskers flowing back
    svg.path("M%s %s Q%s %s %s %s" % (f(hx + 52), f(hy), f(hx + 16), f(hy + 44), f(hx - 40), f(hy + 40)), stroke=belly, sw=3.5)
    svg.path("M%s %s Q%s %s %s %s" % (f(hx + 54), f(hy - 8), f(hx + 30), f(hy - 44), f(hx - 24), f(hy - 54)), stroke=belly, sw=3)


def monkey(svg):
    """monkey: the monkey in a red headband punching forward from a yellow cloud."""
    fur, face = "#9a5a2e", "#f2c898"
    # cloud mount
    cl = [(30, 168), (44, 150), (70, 148), (90, 140), (120, 146), (150, 140), (180, 152), (196, 168), (160, 184), (100, 186), (50, 184)]
    cel_blob(svg, cl, "#ffe36a", shade_amt=0.8)
    # tail curling up behind
    svg.path("M70 130 Q30 120 34 88 Q38 62 60 70 Q72 76 62 86", stroke=INK, sw=10 + 2 * OUT)
    svg.path("M70 130 Q30 120 34 88 Q38 62 60 70 Q72 76 62 86", stroke=fur, sw=10)
    # body
    body = [(66, 140), (70, 104), (96, 88), (128, 92), (140, 120), (128, 148), (94, 152)]
    cel_blob(svg, body, fur, shade_amt=0.8)
    svg.path(smooth_d([(86, 140), (88, 112), (110, 104), (124, 120), (116, 144)]), fill=face)
    # legs tucked on the cloud
    limb(svg, [(80, 146), (64, 156)], 18, fur)
    limb(svg, [(118, 148), (140, 156)], 18, fur)
    # punching arm
    limb(svg, [(120, 104), (150, 106), (176, 100)], 17, fur)
    svg.circle(184, 99, 13, fill=face, stroke=INK, sw=OUT)
    svg.line([(188, 92), (190, 104)], INK, 2.5)
    # head
    hx, hy = 118, 60
    for ex in (hx - 34, hx + 26):
        svg.circle(ex, hy + 2, 12, fill=fur, stroke=INK, sw=OUT)
        svg.circle(ex, hy + 2, 6, fill=face)
    svg.circle(hx, hy, 34, fill=shade(fur), stroke=None)
    svg.circle(hx + 3, hy - 3, 30, fill=fur)
    svg.circle(hx, hy, 34, fill=None, stroke=INK, sw=OUT)
    mask = [(hx - 22, hy - 4), (hx - 10, hy - 16), (hx + 2, hy - 6), (hx + 14, hy - 16), (hx + 28, hy - 2), (hx + 26, hy + 18),
            (hx + 2, hy + 28), (hx - 20, hy + 18)]
    svg.path(smooth_d(mask, k=0.5), fill=face, stroke=INK, sw=3.5)
    for ex in (hx - 9, hx + 13):
        svg.ellipse(ex, hy - 2, 5, 7, fill=INK)
        svg.circle(ex + 1.5, hy - 5, 2, fill="#ffffff")
    svg.path("M%s %s Q%s %s %s %s Z" % (f(hx - 10), f(hy + 10), f(hx + 4), f(hy + 26), f(hx + 20), f(hy + 8)), fill="#ffffff", stroke=INK, sw=3)
    # headband with trailing tails
    svg.path("M%s %s Q%s %s %s %s" % (f(hx - 32), f(hy - 14), f(hx), f(hy - 28), f(hx + 32), f(hy - 12)), stroke=INK, sw=8 + 6)
    svg.path("M%s %s Q%s %s %s %s" % (f(hx - 32), f(hy - 14), f(hx), f(hy - 28), f(hx + 32), f(hy - 12)), stroke=RED, sw=8)
    svg.line([(hx - 32, hy - 14), (hx - 52, hy - 24), (hx - 66, hy - 18)], INK, 6 + 6)
    svg.line([(hx - 32, hy - 14), (hx - 52, hy - 24), (hx - 66, hy - 18)], RED, 6)


WEAPONS = {
    # name: (width, height, painter)
    "kiblast": (80, 48, kiblast),
    "conkameha": (72, 36, conkameha),
    "kameha_start": (140, 140, kameha_start),
    "kameha_head": (160, 120, kameha_head),
    "kameha_body": (100, 60, kameha_body),
    "dragon": (320, 180, lambda s: dragon(s, False)),
    "dragon_golden": (320, 180, lambda s: dragon(s, True)),
    "monkey": (220, 200, monkey),
    "finalflash": (600, 120, finalflash),
    "gogeta_beam": (600, 120, gogeta_beam),
    "gohan_beam": (600, 120, gohan_beam),
    "sword": (260, 110, sword),
    "cybersword": (250, 100, cybersword),
    "consword": (90, 32, consword),
    "broly_kiblast": (100, 80, broly_kiblast),
    "bigki": (200, 200, bigki),
}
