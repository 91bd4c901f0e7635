"""Stormvane fighter art: the auras of the powered-up looks (flames behind, sparks and
lightning in front) and the sweat drops of the worn-out look."""
import math

from fighter_kit import CYAN, GOLD, INK, f, hsv, lerp, polar, scale_pts, shade, smooth_d, star, unit
from fighter_looks import BANDS


# ---------------------------------------------------------------- auras

def flame_pts(cx, cy, rad, n, rng, squash=0.82, tongue=0.3, drift=-125):
    """Points of a flame-shaped aura: tongues licking up and back (the fighter flies right)."""
    out = []
    for i in range(n * 2):
        th = -180 + i * 360.0 / (n * 2) + rng.uniform(-4, 4)
        bias = 0.8 + 0.28 * math.cos(math.radians(th - drift))
        if i % 2 == 0:
            r = rad * bias * (1 + tongue * rng.uniform(0.75, 1.15))
            th2 = th + (drift - th) * 0.18 if abs(th - drift) < 150 else th
        else:
            r = rad * bias * 0.86
            th2 = th
        x, y = polar(0, 0, r, th2)
        # keep the flames (and their rim) inside the canvas
        out.append((min(max(cx + x * squash, 6.0), 194.0), min(max(cy + y, 6.0), 194.0)))
    return out


def draw_aura_back(svg, L, k, rng, cx=98, cy=104):
    """The part of a band's aura behind the fighter: the glow and the flame layers."""
    band = L["band"]
    if not band:
        return
    outer, inner, core, _, _ = BANDS[band]
    rad = 70 * L["aura"]
    n = 9 + (L["sub"] or 3)
    svg.circle(cx, cy, min(95, rad * 1.3), fill=svg.radial([(0, outer, 0.6), (0.6, outer, 0.3), (1, outer, 0)]))
    fo = flame_pts(cx, cy, rad, n, rng, tongue=0.28 + 0.04 * L["sub"])
    if L["prism"]:
        for i in range(5):
            hp = scale_pts(fo, cx, cy, 1.0 - i * 0.05)
            svg.path(smooth_d(hp, k=0.55), fill=hsv(i * 65 + 280, 0.85, 1.0), op=0.55)
        svg.path(smooth_d(scale_pts(fo, cx, cy, 0.8), k=0.55), fill=outer, op=0.85)
        svg.path(smooth_d(scale_pts(fo, cx, cy, 0.62), k=0.55), fill=inner, op=0.6)
        svg.circle(cx, cy, rad * 0.7, fill=svg.radial([(0, core, 0.9), (1, core, 0)]))
        return
    svg.path(smooth_d(fo, k=0.55), fill=outer, op=0.72 if band != "white" else 0.85)
    svg.path(smooth_d(fo, k=0.55), stroke=shade(outer, 0.12) if band != "white" else "#ff9a1a", sw=3.5, op=0.9)
    fi = flame_pts(cx + 2, cy + 2, rad * 0.8, n - 2, rng, tongue=0.24)
    svg.path(smooth_d(fi, k=0.55), fill=inner, op=0.75)
    svg.circle(cx, cy, rad * 0.62, fill=svg.radial([(0, core, 0.85), (0.6, core, 0.35), (1, core, 0)]))


def bolt(svg, p0, p1, rng, col, segs=5, jag=9, w=3.2):
    """A jagged lightning stroke from p0 to p1 with its glow."""
    pts = [p0]
    for i in range(1, segs):
        t = i / float(segs)
        x, y = lerp(p0, p1, t)
        dx, dy = unit(p0, p1)
        j = rng.uniform(-jag, jag)
        pts.append((x - dy * j, y + dx * j))
    pts.append(p1)
    svg.line(pts, col, w * 3.2, op=0.3)
    svg.line(pts, col, w)
    svg.line(pts, "#ffffff", w * 0.45)


def draw_aura_front(svg, L, k, rng, cx=98, cy=104):
    """The part of a band's aura in front of the fighter: lightning, energy pips and a ring of sparks."""
    band = L["band"]
    if not band:
        return
    outer, inner, core, _, _ = BANDS[band]
    rad = 70 * L["aura"]
    # lightning
    bcol = {"gold": CYAN, "red": "#ffe066", "blue": "#ffffff", "silver": "#e8d8ff", "white": GOLD, "dark": "#ff5ae0"}[band]
    for i in range(L["bolts"]):
        a = -160 + i * (300.0 / max(1, L["bolts"])) + rng.uniform(-20, 20)
        p0 = polar(cx, cy, rad * rng.uniform(0.35, 0.55), a)
        p1 = polar(cx, cy, rad * rng.uniform(0.95, 1.2), a + rng.uniform(-15, 15))
        p1 = (min(max(p1[0], 14.0), 186.0), min(max(p1[1], 14.0), 186.0))
        bolt(svg, p0, p1, rng, bcol, segs=4 + i % 2)
    # energy pips: one orb per step inside the band, orbiting the lower back
    for i in range(L["pips"]):
        a = 150 - i * 28
        x, y = polar(cx, cy, min(rad, 78.0), a)
        svg.circle(x, y, 11, fill=svg.radial([(0, core, 0.9), (0.5, inner, 0.6), (1, outer, 0)]))
        svg.circle(x, y, 4.6, fill="#ffffff", stroke=shade(outer, 0.2), sw=2)
    # white-hot ring of sparks
    if L["ring"]:
        svg.ellipse(cx + 2, cy, rad * 1.02, rad * 0.42, fill=None, stroke=GOLD, sw=7, op=0.45, rot=-18)
        svg.ellipse(cx + 2, cy, rad * 1.02, rad * 0.42, fill=None, stroke="#ffffff", sw=2.5, op=0.9, rot=-18)
        for i in range(L["sparks"]):
            t = math.radians(i * 360.0 / L["sparks"])
            x0, y0 = rad * 1.02 * math.cos(t), rad * 0.42 * math.sin(t)
            r18 = math.radians(-18)
            x = cx + 2 + x0 * math.cos(r18) - y0 * math.sin(r18)
            y = cy + x0 * math.sin(r18) + y0 * math.cos(r18)
            s = 7 if i % 2 == 0 else 4.5
            svg.poly(star(x, y, s, s * 0.3, 4, -90), fill="#fffbe0", stroke=GOLD, sw=1.5)
    if L["prism"]:
        for i in range(L["sparks"]):
            a = i * 360.0 / L["sparks"] + 10
            x, y = polar(cx, cy, min(rad * rng.uniform(0.85, 1.1), 82.0), a)
            s = rng.uniform(5, 8)
            svg.poly(star(x, y, s, s * 0.3, 4, -90), fill=hsv(i * 45, 0.7, 1.0), stroke=INK, sw=1.5)


def sweat(svg, x, y, s=1.0):
    """A sweat drop at (x, y), scaled by s."""
    d = "M%s %s Q%s %s %s %s A%s %s 0 1 1 %s %s Q%s %s %s %s Z" % (
        f(x), f(y - 9 * s), f(x + 5 * s), f(y - 2 * s), f(x + 5 * s), f(y + 2 * s),
        f(5 * s), f(5 * s), f(x - 5 * s), f(y + 2 * s), f(x - 5 * s), f(y - 2 * s), f(x), f(y - 9 * s))
    svg.path(d, fill="#bfe8ff", stroke=INK, sw=3)
    svg.circle(x + 1.5 * s, y + 1 * s, 1.6 * s, fill="#ffffff")
