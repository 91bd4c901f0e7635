#!/usr/bin/env python3
"""Fighter art generator for Stormvane ("storm-cel" style).

Writes every fighter look, the fighter portraits, the effect sprites, the
player weapon sprites and the skill button icons as plain SVG that the game's
rasteriser understands (paths, basic shapes, groups with transforms, linear and
radial gradients; no filters, text, clip paths or <use>).

Run from anywhere:  python3 tools/art/fighters.py [--out DIR]
"""
import argparse
import math
import os

from svgmin import minify

INK = "#1a1530"
SKY = "#7ec8f0"
VIOLET = "#5b3fa8"
GOLD = "#ffd23f"
CYAN = "#4de8ff"
RED = "#ff4d5e"
GREEN = "#5fd068"
WHITE = "#fff8f0"

LX = -1.0          # light comes from the upper left, like the rest of the game's art
OUT = 6.0          # ink band around every shape, in SVG units (figure ~140 units)
HERO_CANVAS = 200  # every fighter look uses the same canvas so switching levels never shifts it


# ---------------------------------------------------------------- colours

def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def shade(c, t=0.28):
    """Darker cel tone: towards storm violet ink, keeps the hue lively."""
    return mix(c, "#2a1850", t)


def light(c, t=0.45):
    return mix(c, "#ffffff", t)


def grey(c, t):
    r, g, b = rgb(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    return hexc((r + (y - r) * t, g + (y - g) * t, b + (y - b) * t))


def hsv(h, s, v):
    h = (h % 360) / 60.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return hexc((r * 255, g * 255, b * 255))


# ---------------------------------------------------------------- svg writer

def f(v):
    s = ("%.1f" % v)
    return s[:-2] if s.endswith(".0") else s


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.nid = 0
        self.colour_filter = None   # function colour -> colour (used for the exhausted look)

    def c(self, col):
        if col is None or col == "none":
            return "none"
        return self.colour_filter(col) if self.colour_filter else col

    def uid(self, p):
        self.nid += 1
        return "%s%d" % (p, self.nid)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        """Radial gradient over the shape's bounding box.  Written as percentages: the game's
        rasteriser reads bare numbers here as user units."""
        gid = self.uid("r")
        s = ['<radialGradient id="%s" gradientUnits="objectBoundingBox" cx="%.1f%%" cy="%.1f%%" r="%.1f%%">'
             % (gid, cx * 100, cy * 100, r * 100)]
        for off, col, op in stops:
            s.append('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (off, self.c(col), op))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def linear(self, stops, x1, y1, x2, y2, user=True):
        gid = self.uid("l")
        units = "userSpaceOnUse" if user else "objectBoundingBox"
        fmt = f if user else (lambda v: "%.3f" % v)
        s = ['<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
             % (gid, units, fmt(x1), fmt(y1), fmt(x2), fmt(y2))]
        for off, col, op in stops:
            s.append('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (off, self.c(col), op))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def _paint(self, fill, stroke, sw, op, extra):
        a = []
        if fill is not None:
            a.append('fill="%s"' % (fill if str(fill).startswith("url(") else self.c(fill)))
        else:
            a.append('fill="none"')
        if stroke:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                     % (stroke if str(stroke).startswith("url(") else self.c(stroke), f(sw)))
        if op is not None and op < 0.999:
            a.append('opacity="%.3f"' % op)
        if extra:
            a.append(extra)
        return " ".join(a)

    def add(self, s):
        self.body.append(s)

    def path(self, d, fill=None, stroke=None, sw=0, op=None, extra=""):
        self.add('<path d="%s" %s/>' % (d, self._paint(fill, stroke, sw, op, extra)))

    def circle(self, x, y, r, fill=None, stroke=None, sw=0, op=None):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(x), f(y), f(r), self._paint(fill, stroke, sw, op, "")))

    def ellipse(self, x, y, rx, ry, fill=None, stroke=None, sw=0, op=None, rot=0):
        ex = 'transform="rotate(%s %s %s)"' % (f(rot), f(x), f(y)) if rot else ""
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                 % (f(x), f(y), f(rx), f(ry), self._paint(fill, stroke, sw, op, ex)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=0, op=None):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>'
                 % (f(x), f(y), f(w), f(h), f(rx), f(rx), self._paint(fill, stroke, sw, op, "")))

    def line(self, pts, col, w, op=None):
        self.add('<polyline points="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), self._paint(None, col, w, op, "")))

    def poly(self, pts, fill=None, stroke=None, sw=0, op=None):
        self.add('<polygon points="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), self._paint(fill, stroke, sw, op, "")))

    def group(self, transform):
        self.add('<g transform="%s">' % transform)

    def end(self):
        self.add("</g>")

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))


def write(path, svg):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(minify(svg.text()))


# ---------------------------------------------------------------- geometry helpers

def pts_d(pts, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if close else "")


def smooth_d(pts, close=True, k=0.5):
    """Closed Catmull-Rom style curve through pts (rounded cartoon blobs)."""
    n = len(pts)
    if n < 3:
        return pts_d(pts, close)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + (" Z" if close else "")


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def scale_pts(pts, cx, cy, s, dx=0, dy=0):
    return [(cx + (x - cx) * s + dx, cy + (y - cy) * s + dy) for x, y in pts]


def star(cx, cy, r1, r2, n, rot=0):
    out = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        out.append(polar(cx, cy, r, rot + i * 180.0 / n))
    return out


# ---------------------------------------------------------------- cel primitives

def cel_shape(svg, d_base, col, d_shade=None, d_hi=None, hi_col=None, sw=OUT):
    """Base fill, one darker shade region, one small highlight, ink outline."""
    svg.path(d_base, fill=col)
    if d_shade:
        svg.path(d_shade, fill=shade(col))
    if d_hi:
        svg.path(d_hi, fill=hi_col or light(col, 0.55), op=0.9)
    svg.path(d_base, stroke=INK, sw=sw)


def cel_blob(svg, pts, col, cx=None, cy=None, sw=OUT, shade_amt=0.82, hi=True):
    """A rounded blob with the shade on the lower left and a highlight upper right."""
    if cx is None:
        cx = sum(p[0] for p in pts) / len(pts)
        cy = sum(p[1] for p in pts) / len(pts)
    svg.path(smooth_d(pts), fill=shade(col))
    inner = scale_pts(pts, cx, cy, shade_amt, dx=LX * (1 - shade_amt) * 9, dy=-(1 - shade_amt) * 9)
    svg.path(smooth_d(inner), fill=col)
    if hi:
        hp = scale_pts(pts, cx, cy, 0.28, dx=(1 - 0.28) * 0 + 0, dy=0)
        # highlight sits towards the lit upper corner
        bx = (max(p[0] for p in pts) if LX > 0 else min(p[0] for p in pts)) - cx
        by = min(p[1] for p in pts) - cy
        hp = [(x + bx * 0.45, y + by * 0.5) for x, y in hp]
        svg.path(smooth_d(hp), fill=light(col, 0.6), op=0.85)
    svg.path(smooth_d(pts), stroke=INK, sw=sw)


def limb(svg, pts, w, col, outline=True):
    """A limb as a round-capped stroke: ink band, shade tone, base tone and a thin highlight."""
    if outline:
        svg.line(pts, INK, w + 2 * OUT)
    svg.line(pts, shade(col), w)
    off = w * 0.16
    svg.line([(x + LX * off * 0.5, y - off) for x, y in pts], col, w * 0.62)
    svg.line([(x + LX * off * 1.2, y - w * 0.33) for x, y in pts], light(col, 0.55), max(2.0, w * 0.14), op=0.8)


def limb_ink(svg, pts, w):
    svg.line(pts, INK, w + 2 * OUT)


# ---------------------------------------------------------------- the roster
# Angles are in SVG degrees around the head centre: 0 right (the way the
# fighter faces), -90 up, 180 back.  Spike = (angle, length, half-width in
# degrees), lengths in head radii.

FIGHTERS = [
    dict(  # 0: the storm runner: swept-back spikes, long red scarf, jade gi with a gold sash
        name="Zor.O", scale=1.0, bulk=1.0,
        skin="#ffd0a6", hair="#26306e", eye="#7a4a24",
        suit="#1f9a78", suit2="#f6f1e6", trim="#ffc13a", boots="#f2ece0", glove="#f6f1e6",
        spikes=[(-112, 0.75, 13), (-140, 1.05, 14), (-165, 1.15, 13), (170, 1.0, 12), (148, 0.7, 11)],
        fringe=[(0.55, -0.55), (0.62, -0.05), (0.35, -0.42), (0.2, 0.05), (0.02, -0.4), (-0.22, -0.1), (-0.45, -0.45)],
        crest=None, scarf="#e8343f", pauldrons=None, earring=None, sword=False, cyberarm=False,
        goggles=None, beard=False, ponytail=False, mouth="grin", brow=0.9,
    ),
    dict(  # 1: the rival: tall flame crest, black-violet suit with silver breastplate and magenta trim
        name="Duzav.E", scale=1.0, bulk=1.0,
        skin="#f6d4bd", hair="#2a1733", eye="#2fbf6a",
        suit="#c42c48", suit2="#67628a", trim="#ffc13a", boots="#f2ece0", glove="#f2ece0",
        spikes=[(-150, 0.6, 14), (-175, 0.55, 12), (160, 0.4, 10)],
        fringe=[(0.62, -0.5), (0.5, -0.2), (0.3, -0.52), (0.05, -0.62), (-0.3, -0.55), (-0.55, -0.35)],
        crest=[(-95, 1.25, 10), (-115, 1.1, 11), (-130, 0.95, 11), (-78, 0.9, 9)],
        scarf=None, pauldrons="#67628a", earring=None, sword=False, cyberarm=False,
        goggles=None, beard=False, ponytail=False, mouth="smirk", brow=1.25,
    ),
    dict(  # 2: the fusion of the two: crest and swept spikes, violet vest, white trousers, gold hoop
        name="Zordu.X", scale=1.03, bulk=1.05,
        skin="#fbd2b0", hair="#2b2160", eye="#1fb0a0",
        suit="#4a2f8c", suit2="#f6f1e6", trim="#ffc13a", boots="#1f9a78", glove="#1f9a78",
        spikes=[(-130, 1.0, 13), (-158, 1.15, 13), (178, 1.05, 12), (155, 0.75, 11)],
        fringe=[(0.58, -0.55), (0.66, -0.08), (0.38, -0.45), (0.22, 0.0), (0.0, -0.45), (-0.3, -0.2), (-0.5, -0.45)],
        crest=[(-95, 1.15, 10), (-112, 1.0, 10)],
        scarf="#e8367e", pauldrons=None, earring="#ffd23f", sword=False, cyberarm=False,
        goggles=None, beard=False, ponytail=False, mouth="grin", brow=1.05,
    ),
    dict(  # 3: the blade: long ponytail, cyber arm, sword on the back, green coat
        name="Ryvel.K", scale=0.98, bulk=0.92,
        skin="#f3c9a3", hair="#6b2a5e", eye="#e0428a",
        suit="#3d9d4c", suit2="#56607e", trim="#4de8ff", boots="#dde3ee", glove="#56607e",
        spikes=[(-150, 0.45, 15), (-175, 0.45, 14), (158, 0.5, 12)],
        fringe=[(0.6, -0.45), (0.7, 0.15), (0.42, -0.4), (0.3, 0.2), (0.05, -0.42), (-0.3, -0.3), (-0.55, -0.4)],
        crest=None, scarf=None, pauldrons=None, earring=None, sword=True, cyberarm=True,
        goggles=None, beard=False, ponytail=True, mouth="calm", brow=0.8,
    ),
    dict(  # 4: the kid: big round curls, flight goggles, sunny hoodie
        name="Piko.M", scale=0.9, bulk=0.95,
        skin="#ffdcb6", hair="#8c4a22", eye="#3a7ad8",
        suit="#ffb52e", suit2="#6a4bc8", trim="#6a4bc8", boots="#e8343f", glove="#ffb52e",
        spikes=[(-110, 0.5, 20), (-145, 0.55, 20), (-178, 0.5, 20), (150, 0.42, 18)],
        fringe=[(0.6, -0.5), (0.62, -0.15), (0.4, -0.3), (0.25, -0.05), (0.05, -0.3), (-0.25, -0.15), (-0.5, -0.4)],
        crest=None, scarf=None, pauldrons=None, earring=None, sword=False, cyberarm=False,
        goggles="#4de8ff", beard=False, ponytail=False, mouth="open", brow=0.7, round_hair=True,
    ),
    dict(  # 5: the brute: mohawk and beard, iron bracers, rust vest, huge frame
        name="Gorrum.B", scale=1.06, bulk=1.3,
        skin="#a2603c", hair="#1f2a24", eye="#ffb020",
        suit="#d2622a", suit2="#e8cf98", trim="#8a90a0", boots="#6f7890", glove="#8a90a0", belt="#7a3a1e", boot_top=0.68,
        spikes=[(-100, 0.7, 9), (-122, 0.8, 9), (-144, 0.75, 9), (-166, 0.6, 9)],
        fringe=[(0.6, -0.6), (0.3, -0.7), (0.0, -0.72), (-0.3, -0.62), (-0.55, -0.45)],
        crest=None, scarf=None, pauldrons=None, earring="#ffd23f", sword=False, cyberarm=False,
        goggles=None, beard=True, ponytail=False, mouth="roar", brow=1.35,
    ),
]


# ---------------------------------------------------------------- level looks

BANDS = {
    # band: (aura outer, aura inner, core, hair, eye)
    "gold": ("#ffb21f", "#ffe36a", "#fff6c8", "#ffd83a", "#2fd0c0"),
    "red": ("#ff3a4a", "#ff8a4a", "#ffe0c0", "#ff5a78", "#ff3a4a"),
    "blue": ("#2f7bff", "#4de8ff", "#e6fbff", "#5fd8ff", "#4de8ff"),
    "silver": ("#9a7cff", "#d8d4ff", "#ffffff", "#dcdcf0", "#b07cff"),
    "white": ("#ffc21f", "#fffbe8", "#ffffff", "#fff8e8", "#ffe066"),
    "dark": ("#2a0f4a", "#5b3fa8", "#120826", "#241238", "#ff3ad0"),
}


def look_for(level):
    """Everything that changes with the transformation level."""
    L = dict(level=level, band=None, sub=0, aura=0.0, bolts=0, sparks=0, pips=0, ring=False,
             prism=False, tired=False, hair=None, eye=None, lift=0.0)
    if level == -1:
        L["tired"] = True
        return L
    if level == 0:
        return L
    if level <= 20:
        band = ["gold", "gold", "red", "blue", "silver"][(level - 1) // 4]
        sub = (level - 1) % 4 + 1
        L.update(band=band, sub=sub, pips=sub, bolts=(sub + 1) if 5 <= level <= 8 else 0)
        if 13 <= level <= 20:
            L["bolts"] = sub // 2
        L["aura"] = 0.86 + 0.42 * (level - 1) / 19.0
        L["lift"] = 0.04 + 0.2 * (level - 1) / 19.0
    elif level == 21:
        L.update(band="white", sub=0, aura=1.3, ring=True, sparks=12, bolts=3, lift=0.26)
    else:
        L.update(band="dark", sub=0, aura=1.32, prism=True, sparks=8, bolts=4, lift=0.3)
    L["hair"] = BANDS[L["band"]][3]
    L["eye"] = BANDS[L["band"]][4]
    return L

OUTFIT = {
    # top, upper arm, forearm, fist, wrist band, thigh, shin, boot  (colour keys or literal colours)
    0: dict(top="gi", arm_u="suit", arm_l="skin", fist="skin", wrist="#e8343f", thigh="suit", shin="suit", boot="boots", sash=True),
    1: dict(top="armor", arm_u="suit", arm_l="suit", fist="glove", wrist="glove", thigh="suit", shin="suit", boot="boots", sash=False),
    2: dict(top="vest", arm_u="skin", arm_l="skin", fist="glove", wrist="glove", thigh="suit2", shin="suit2", boot="boots", sash=True),
    3: dict(top="coat", arm_u="suit", arm_l="suit", fist="glove", wrist="trim", thigh="suit2", shin="suit2", boot="boots", sash=False),
    4: dict(top="hoodie", arm_u="suit", arm_l="suit", fist="skin", wrist="trim", thigh="suit2", shin="skin", boot="boots", sash=False),
    5: dict(top="fur", arm_u="skin", arm_l="skin", fist="skin", wrist="trim", thigh="suit2", shin="suit2", boot="boots", sash=True),
}

POSE_FLY = dict(
    head=(130, 60), tilt=0,
    sh_f=(120, 94), el_f=(142, 106), fist_f=(165, 98),
    sh_b=(106, 88), el_b=(87, 89), fist_b=(67, 91),
    chest=(110, 97), pelvis=(88, 120),
    hip_f=(90, 122), kn_f=(64, 134), an_f=(40, 138), toe_f=(26, 142),
    hip_b=(84, 118), kn_b=(64, 127), an_b=(60, 152), toe_b=(47, 161),
)
POSE_TIRED = dict(
    head=(126, 72), tilt=22,
    sh_f=(116, 99), el_f=(124, 121), fist_f=(124, 141),
    sh_b=(104, 93), el_b=(98, 115), fist_b=(94, 134),
    chest=(108, 102), pelvis=(88, 126),
    hip_f=(92, 128), kn_f=(84, 150), an_f=(76, 170), toe_f=(64, 176),
    hip_b=(84, 124), kn_b=(72, 144), an_b=(62, 162), toe_b=(50, 166),
)


def col_of(F, key, L=None):
    if key.startswith("#"):
        return key
    return F[key]


def hair_col(F, L):
    return L["hair"] or F["hair"]


def eye_col(F, L):
    return L["eye"] or F["eye"]


def hair_path(hx, hy, R, spikes, lift, rnd):
    """Hair silhouette: a cap over the top of the head with spikes; closed through the head centre."""
    sp = []
    for a, ln, w in spikes:
        a2 = a - 360 if a > 0 else a
        # transformed hair stands up: pull every spike towards straight up and lengthen it
        a2 = a2 + (-90 - a2) * lift * 0.55
        sp.append((a2, ln + lift * 0.5, w * (1.45 if not rnd else 1.0)))
    sp.sort(key=lambda s: -s[0])
    rb = R * 1.02
    d = "M%s %s" % tuple(map(f, polar(hx, hy, R * 1.04, -12)))
    for a, ln, w in sp:
        b1 = polar(hx, hy, rb, a + w)
        tip = polar(hx, hy, R * (1 + ln), a - 10 * (1 - lift))
        c1 = polar(hx, hy, R * (1 + ln * (1.1 if rnd else 0.55)), a + w * (0.8 if rnd else 0.7))
        c2 = polar(hx, hy, R * (1 + ln * (1.1 if rnd else 0.45)), a - w * (0.8 if rnd else 0.45))
        b2 = polar(hx, hy, rb, a - w)
        d += " L%s %s" % tuple(map(f, b1))
        d += " Q%s %s %s %s" % tuple(map(f, c1 + tip))
        d += " Q%s %s %s %s" % tuple(map(f, c2 + b2))
    last = sp[-1][0] - sp[-1][2]
    d += " L%s %s" % tuple(map(f, polar(hx, hy, R * 0.95, last - 10)))
    d += " L%s %s L%s %s Z" % (f(hx - 0.2 * R), f(hy + 0.4 * R), f(hx + 0.3 * R), f(hy))
    return d, sp


def draw_head(svg, F, L, hx, hy, R, tired=False, rng=None, spike_scale=1.0, tail_len=1.0):
    hc = hair_col(F, L)
    lift = L["lift"]
    rnd = F.get("round_hair", False)
    spikes = [(a, ln * spike_scale, w) for a, ln, w in list(F["spikes"]) + list(F["crest"] or [])]
    # ponytail streams back behind everything else of the head
    if F["ponytail"]:
        sway = 0.3 * (1 - lift)
        tail = [polar(hx, hy, R * 0.85, -150), (hx - 1.5 * R, hy - 0.95 * R + lift * -R * 0.6),
                (hx - 2.7 * R, hy - 0.45 * R - lift * R * 0.9), (hx - 3.0 * R, hy + (0.1 + sway) * R - lift * R),
                (hx - 2.2 * R, hy - 0.05 * R - lift * R * 0.4), (hx - 1.3 * R, hy + 0.1 * R),
                polar(hx, hy, R * 0.7, 170)]
        if tired:
            tail = [polar(hx, hy, R * 0.85, -150), (hx - 1.3 * R, hy - 0.5 * R), (hx - 1.9 * R, hy + 0.4 * R),
                    (hx - 2.0 * R, hy + 1.5 * R), (hx - 1.5 * R, hy + 0.8 * R), (hx - 0.9 * R, hy + 0.3 * R),
                    polar(hx, hy, R * 0.7, 170)]
        tail = scale_pts(tail, hx, hy, 1.0) if tail_len == 1.0 else [(hx + (x - hx) * tail_len, y) for x, y in tail]
        svg.path(smooth_d(tail), fill=shade(hc))
        svg.path(smooth_d(scale_pts(tail, hx - 1.4 * R * tail_len, hy - 0.2 * R, 0.75, 2 * LX, -3)), fill=hc)
        svg.path(smooth_d(tail), stroke=INK, sw=OUT)
        tie = polar(hx, hy, R * 0.95, -165)
        svg.ellipse(tie[0] - 4, tie[1], 6, 9, fill=F["trim"], stroke=INK, sw=3.5)
    d, sp = hair_path(hx, hy, R, spikes, lift, rnd)
    svg.path(d, fill=shade(hc))
    svg.group("translate(%s %s) scale(0.9) translate(%s %s)" % (f(hx + 3 * LX), f(hy - 3), f(-hx), f(-hy)))
    svg.path(d, fill=hc)
    svg.end()
    # streak highlights along a few spikes
    for a, ln, w in sp[:3]:
        p1 = polar(hx, hy, R * 1.1, a + w * 0.2)
        p2 = polar(hx, hy, R * (1 + ln * 0.6), a - 4)
        svg.line([p1, p2], light(hc, 0.6), 3.2, op=0.85)
    if L.get("prism"):
        for i, (a, ln, w) in enumerate(sp):
            p1 = polar(hx, hy, R * 1.05, a)
            p2 = polar(hx, hy, R * (1 + ln * 0.75), a - 6)
            svg.line([p1, p2], hsv(300 + i * 47, 0.8, 1.0), 3, op=0.9)
    svg.path(d, stroke=INK, sw=OUT * 0.85)

    # face
    face = [(0, -1.0), (0.8, -0.72), (1.04, -0.05), (0.92, 0.5), (0.55, 0.92), (0.05, 0.98),
            (-0.62, 0.68), (-0.95, 0.05), (-0.75, -0.68)]
    fp = [(hx + x * R, hy + y * R) for x, y in face]
    skin = F["skin"]
    svg.path(smooth_d(fp), fill=shade(skin, 0.22))
    svg.path(smooth_d(scale_pts(fp, hx, hy, 0.86, LX * R * 0.1, -R * 0.08)), fill=skin)
    svg.path(smooth_d(fp), stroke=INK, sw=OUT)
    # ear
    ex, ey = hx - 0.32 * R, hy + 0.12 * R
    svg.ellipse(ex, ey, 0.16 * R, 0.22 * R, fill=skin, stroke=INK, sw=4)
    svg.ellipse(ex + 1, ey + 1, 0.07 * R, 0.11 * R, fill=shade(skin, 0.3))
    if F["earring"]:
        svg.circle(ex - 1, ey + 0.36 * R, 0.12 * R, fill=None, stroke=INK, sw=6)
        svg.circle(ex - 1, ey + 0.36 * R, 0.12 * R, fill=None, stroke=F["earring"], sw=3)
    if F["beard"]:
        bd = [(-0.3, 0.3), (0.05, 0.62), (0.4, 0.88), (0.85, 0.86), (1.0, 0.78), (0.92, 1.12), (0.55, 1.38),
              (0.1, 1.2), (-0.4, 0.7)]
        bp = [(hx + x * R, hy + y * R) for x, y in bd]
        svg.path(smooth_d(bp), fill=shade(hc))
        svg.path(smooth_d(scale_pts(bp, hx + 0.4 * R, hy + 0.7 * R, 0.8, 3 * LX, -3)), fill=hc)
        svg.path(smooth_d(bp), stroke=INK, sw=OUT)

    # eyes: the near one in the middle of the face, the far one by the profile edge
    ec = eye_col(F, L)
    glowing = L["band"] is not None
    for (cx, cy, rx, ry, near) in ((hx + 0.36 * R, hy + 0.1 * R, 0.22 * R, 0.34 * R, True),
                                   (hx + 0.82 * R, hy + 0.08 * R, 0.12 * R, 0.3 * R, False)):
        if glowing:
            svg.ellipse(cx, cy, rx * 2.0, ry * 1.6, fill=svg.radial([(0, ec, 0.55), (1, ec, 0)]))
        white = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx - rx), f(cy - ry * 0.55), f(cx + rx * 0.2), f(cy - ry * 1.15), f(cx + rx * 1.05), f(cy - ry * 0.6),
            f(cx + rx * 1.15), f(cy + ry * 0.95), f(cx + rx * 0.1), f(cy + ry), f(cx - rx * 1.05), f(cy + ry * 0.9),
            f(cx - rx), f(cy - ry * 0.55)))
        svg.path(white, fill=WHITE)
        svg.ellipse(cx + rx * 0.3, cy + ry * 0.12, rx * 0.66, ry * 0.74, fill=ec)
        svg.ellipse(cx + rx * 0.34, cy + ry * 0.3, rx * 0.62, ry * 0.4, fill=shade(ec, 0.35))
        svg.ellipse(cx + rx * 0.38, cy + ry * 0.16, rx * 0.3, ry * 0.36, fill=INK if not glowing else light(ec, 0.7))
        svg.circle(cx + rx * 0.05, cy - ry * 0.28, max(1.8, rx * 0.3), fill="#ffffff")
        svg.circle(cx + rx * 0.62, cy + ry * 0.5, max(1.0, rx * 0.13), fill="#ffffff")
        svg.path("M%s %s Q%s %s %s %s" % (f(cx - rx * 0.7), f(cy + ry * 0.98), f(cx + rx * 0.2), f(cy + ry * 1.12),
                                            f(cx + rx * 1.0), f(cy + ry * 0.9)), stroke=INK, sw=2.2)
        if tired:
            # heavy lids
            svg.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                f(cx - rx * 1.3), f(cy + ry * 0.1), f(cx), f(cy - ry * 0.1), f(cx + rx * 1.3), f(cy + ry * 0.1),
                f(cx + rx * 1.3), f(cy - ry * 1.4), f(cx), f(cy - ry * 1.7), f(cx - rx * 1.3), f(cy - ry * 1.4)), fill=skin)
            svg.line([(cx - rx * 1.15, cy + ry * 0.12), (cx + rx * 1.15, cy + ry * 0.12)], INK, 4)
        else:
            svg.path("M%s %s Q%s %s %s %s L%s %s" % (f(cx - rx * 1.25), f(cy - ry * 0.2), f(cx + rx * 0.1), f(cy - ry * 1.35),
                                                     f(cx + rx * 1.15), f(cy - ry * 0.7), f(cx + rx * 1.3), f(cy - ry * 0.35)),
                     stroke=INK, sw=5.5 if near else 4.5)
        # brow: pulled down towards the nose when fighting, raised when worn out
        b = F["brow"]
        if tired:
            p1, p2 = (cx - rx * 1.1, cy - ry * 1.35), (cx + rx * 1.0, cy - ry * 1.75)
        else:
            p1, p2 = (cx - rx * 1.2, cy - ry * (1.35 + 0.35 * b)), (cx + rx * 1.15, cy - ry * (1.05 - 0.05 * b))
        svg.line([p1, p2], INK, 5.5 if near else 4.5)
    # nose
    svg.line([(hx + 1.0 * R, hy + 0.18 * R), (hx + 1.07 * R, hy + 0.34 * R), (hx + 0.95 * R, hy + 0.38 * R)], INK, 3)
    # mouth
    mx, my = hx + 0.66 * R, hy + 0.62 * R
    m = "pant" if tired else F["mouth"]
    if m == "grin":
        svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(mx - 0.28 * R), f(my - 0.06 * R), f(mx), f(my + 0.05 * R),
                 f(mx + 0.26 * R), f(my - 0.12 * R), f(mx + 0.05 * R), f(my + 0.3 * R), f(mx - 0.28 * R), f(my - 0.06 * R)),
                 fill="#ffffff", stroke=INK, sw=3)
    elif m == "smirk":
        svg.path("M%s %s Q%s %s %s %s" % (f(mx - 0.25 * R), f(my + 0.02 * R), f(mx + 0.05 * R), f(my + 0.08 * R),
                 f(mx + 0.25 * R), f(my - 0.12 * R)), stroke=INK, sw=3.5)
    elif m == "calm":
        svg.line([(mx - 0.18 * R, my + 0.02 * R), (mx + 0.2 * R, my - 0.02 * R)], INK, 3.5)
    elif m == "open":
        svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(mx - 0.22 * R), f(my - 0.05 * R), f(mx), f(my - 0.1 * R),
                 f(mx + 0.24 * R), f(my - 0.08 * R), f(mx + 0.02 * R), f(my + 0.38 * R), f(mx - 0.22 * R), f(my - 0.05 * R)),
                 fill="#8a2030", stroke=INK, sw=3)
        svg.ellipse(mx, my + 0.16 * R, 0.1 * R, 0.06 * R, fill="#ff7a8a")
    elif m == "roar":
        mp = "M%s %s L%s %s L%s %s L%s %s Z" % (f(mx - 0.3 * R), f(my - 0.12 * R), f(mx + 0.3 * R), f(my - 0.2 * R),
                                              f(mx + 0.22 * R), f(my + 0.3 * R), f(mx - 0.2 * R), f(my + 0.28 * R))
        svg.path(mp, fill="#6a1020", stroke=INK, sw=3.5)
        svg.poly([(mx - 0.26 * R, my - 0.1 * R), (mx + 0.28 * R, my - 0.18 * R), (mx + 0.26 * R, my - 0.04 * R), (mx - 0.24 * R, my + 0.02 * R)], fill="#ffffff")
    elif m == "pant":
        svg.ellipse(mx - 0.02 * R, my + 0.06 * R, 0.14 * R, 0.18 * R, fill="#5a1a2a", stroke=INK, sw=3)

    # the hair cap and fringe over the forehead
    fr = F["fringe"]
    cap = [polar(hx, hy, R * 0.98, a) for a in range(-160, -9, 10)]
    cap_pts = cap + [(hx + x * R, hy + y * R) for x, y in fr]
    svg.path(pts_d(cap_pts) if not rnd else smooth_d(cap_pts, k=0.6), fill=hc)
    fr_pts = [cap[-1]] + [(hx + x * R, hy + y * R) for x, y in fr] + [cap[0]]
    svg.path(pts_d(fr_pts, close=False), stroke=INK, sw=OUT * 0.8)
    svg.path("M%s %s Q%s %s %s %s" % (f(hx - 0.5 * R), f(hy - 0.72 * R), f(hx), f(hy - 1.0 * R),
                                        f(hx + 0.5 * R), f(hy - 0.78 * R)), stroke=light(hc, 0.55), sw=3.2, op=0.8)
    if F["goggles"]:
        gy = hy - 0.72 * R
        svg.path("M%s %s Q%s %s %s %s" % (f(hx - 0.9 * R), f(gy + 0.25 * R), f(hx), f(gy - 0.25 * R),
                                            f(hx + 0.95 * R), f(gy + 0.1 * R)), stroke=INK, sw=10)
        svg.path("M%s %s Q%s %s %s %s" % (f(hx - 0.9 * R), f(gy + 0.25 * R), f(hx), f(gy - 0.25 * R),
                                            f(hx + 0.95 * R), f(gy + 0.1 * R)), stroke="#6a3a20", sw=4.5)
        for gx, gr in ((hx + 0.2 * R, 0.27 * R), (hx + 0.72 * R, 0.22 * R)):
            svg.circle(gx, gy - 0.04 * R, gr, fill="#ff8a2a", stroke=INK, sw=4)
            svg.circle(gx, gy - 0.04 * R, gr * 0.68, fill=F["goggles"])
            svg.circle(gx + gr * 0.2, gy - gr * 0.3, gr * 0.22, fill="#ffffff")


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy) or 1.0
    return dx / n, dy / n


def torso_pts(P, bulk, top):
    c, p = P["chest"], P["pelvis"]
    ux, uy = unit(c, p)
    nx, ny = -uy, ux
    ws, ww = 44 * bulk, 32 * bulk
    if top == "fur":
        ws, ww = 48 * bulk, 34 * bulk
    a = (c[0] - ux * 15, c[1] - uy * 15)
    b = (p[0] + ux * 3, p[1] + uy * 3)
    return [(a[0] + nx * ws / 2, a[1] + ny * ws / 2), (a[0] - nx * ws * 0.45, a[1] - ny * ws * 0.45),
            ((a[0] + b[0]) / 2 - nx * ws * 0.5, (a[1] + b[1]) / 2 - ny * ws * 0.5),
            (b[0] - nx * ww / 2, b[1] - ny * ww / 2), (b[0] + nx * ww / 2, b[1] + ny * ww / 2),
            ((a[0] + b[0]) / 2 + nx * ws * 0.5, (a[1] + b[1]) / 2 + ny * ws * 0.5)], (ux, uy, nx, ny, a, b)


def draw_scarf(svg, F, P, L, col, tired):
    n = P["chest"]
    x0, y0 = n[0] + 4, n[1] - 12
    wav = 1 - L["lift"] * 0.5
    if tired:
        cl = [(x0, y0), (x0 - 14, y0 + 10), (x0 - 22, y0 + 30), (x0 - 26, y0 + 52), (x0 - 32, y0 + 70)]
    else:
        cl = [(x0, y0 - 6), (x0 - 18, y0 - 22), (x0 - 38, y0 - 24 * wav), (x0 - 58, y0 - 36 * wav), (x0 - 76, y0 - 32), (x0 - 90, y0 - 44)]
    w0, w1 = 11, 7
    top, bot = [], []
    for i, (x, y) in enumerate(cl):
        t = i / (len(cl) - 1)
        w = w0 + (w1 - w0) * t
        if i == 0:
            dx, dy = unit(cl[0], cl[1])
        else:
            dx, dy = unit(cl[i - 1], cl[i])
        top.append((x - dy * w, y + dx * w))
        bot.append((x + dy * w, y - dx * w))
    tip = cl[-1]
    d = smooth_d(top + [(tip[0] - 8, tip[1] + 10), (tip[0] - 12, tip[1] + 2), (tip[0] - 10, tip[1] - 8)] + bot[::-1], close=True, k=0.4)
    svg.path(d, fill=shade(col))
    svg.path(smooth_d([lerp(a, b, 0.35) for a, b in zip(top, bot)], close=False), stroke=col, sw=9)
    svg.path(d, stroke=INK, sw=OUT)


def draw_fighter(svg, F, k, L, P):
    """The fighter in its flight pose (or worn-out droop), facing right."""
    O = OUTFIT[k]
    tired = L["tired"]
    bulk = F["bulk"]
    rng = __import__("random").Random(k * 100 + L["level"])

    def C(key):
        return col_of(F, O[key]) if not O[key].startswith("#") else O[key]

    def limb_w(base):
        return base * bulk

    svg.group("translate(100 100) scale(%s) translate(-100 %s)" % (f(F["scale"]), f(-104 if tired else -91)))
    # trailing scarf behind everything
    if F["scarf"]:
        draw_scarf(svg, F, P, L, F["scarf"], tired)
    # far arm and far leg
    legw = limb_w(19)
    limb(svg, [P["hip_b"], P["kn_b"]], legw, C("thigh"))
    limb(svg, [P["kn_b"], lerp(P["kn_b"], P["an_b"], F.get("boot_top", 0.5) + 0.05)], legw * 0.92, C("shin"))
    bt = F.get("boot_top", 0.5)
    draw_boot(svg, P["kn_b"], P["an_b"], P["toe_b"], legw, C("boot"), bt)
    armw = limb_w(15)
    limb(svg, [P["sh_b"], P["el_b"]], armw, C("arm_u"))
    limb(svg, [P["el_b"], P["fist_b"]], armw * 0.92, C("arm_l"))
    wb = lerp(P["el_b"], P["fist_b"], 0.72)
    limb(svg, [wb, lerp(P["el_b"], P["fist_b"], 0.82)], armw * 1.08, C("wrist"))
    svg.circle(P["fist_b"][0], P["fist_b"][1], 8.5 * bulk, fill=C("fist"), stroke=INK, sw=OUT)
    if F["pauldrons"]:
        pauldron(svg, P["sh_b"], F["pauldrons"], F["trim"], 0.85 * bulk, -30)
    # near leg
    limb(svg, [P["hip_f"], P["kn_f"]], legw * 1.05, C("thigh"))
    limb(svg, [P["kn_f"], lerp(P["kn_f"], P["an_f"], F.get("boot_top", 0.5) + 0.05)], legw * 0.95, C("shin"))
    draw_boot(svg, P["kn_f"], P["an_f"], P["toe_f"], legw * 1.04, C("boot"), bt)
    # torso
    tp, (ux, uy, nx, ny, a, b) = torso_pts(P, bulk, O["top"])
    suit = F["suit"]
    cel_blob(svg, tp, suit, shade_amt=0.8)
    top = O["top"]
    if top == "gi":
        v = [(a[0] + nx * 8, a[1] + ny * 8), (a[0] - nx * 12 + ux * 4, a[1] - ny * 12 + uy * 4),
             (a[0] + ux * 26 + nx * 2, a[1] + uy * 26 + ny * 2)]
        svg.path(pts_d(v), fill=F["suit2"], stroke=INK, sw=4)
    elif top == "armor":
        ar = [(a[0] + nx * 18 + ux * 2, a[1] + ny * 18 + uy * 2), (a[0] - nx * 16, a[1] - ny * 16),
              (a[0] - nx * 18 + ux * 26, a[1] - ny * 18 + uy * 26), (a[0] + nx * 4 + ux * 32, a[1] + ny * 4 + uy * 32),
              (a[0] + nx * 20 + ux * 20, a[1] + ny * 20 + uy * 20)]
        cel_blob(svg, ar, F["suit2"], shade_amt=0.8)
        m0, m1 = lerp(ar[1], ar[2], 0.75), lerp(ar[4], ar[3], 0.7)
        mid = lerp(ar[2], ar[3], 0.5)
        svg.line([m0, (mid[0] - ux * 4, mid[1] - uy * 4), m1], F["trim"], 3.5)
    elif top == "vest":
        ch = [(a[0] + nx * 4, a[1] + ny * 4), (a[0] - nx * 10, a[1] - ny * 10),
              (a[0] - nx * 8 + ux * 30, a[1] - ny * 8 + uy * 30), (a[0] + nx * 8 + ux * 24, a[1] + ny * 8 + uy * 24)]
        svg.path(smooth_d(ch), fill=F["skin"], stroke=INK, sw=4)
        svg.line([lerp(ch[1], ch[2], 0.3), lerp(ch[0], ch[3], 0.6)], shade(F["skin"], 0.3), 3)
    elif top == "coat":
        svg.path(pts_d([(a[0] + nx * 12, a[1] + ny * 12), (a[0] - nx * 16, a[1] - ny * 16),
                        (a[0] - nx * 6 + ux * 12, a[1] - ny * 6 + uy * 12)]), fill=F["suit2"], stroke=INK, sw=4)
        svg.line([(a[0] + nx * 2 + ux * 10, a[1] + ny * 2 + uy * 10), (b[0] + nx * 4, b[1] + ny * 4)], F["trim"], 3.5)
    elif top == "hoodie":
        hood = [(a[0] + nx * 2 - ux * 2, a[1] + ny * 2 - uy * 2), (a[0] - nx * 24 - ux * 6, a[1] - ny * 24 - uy * 6),
                (a[0] - nx * 28 + ux * 10, a[1] - ny * 28 + uy * 10), (a[0] - nx * 8 + ux * 8, a[1] - ny * 8 + uy * 8)]
        cel_blob(svg, hood, suit, shade_amt=0.75, hi=False)
        pk = [lerp(a, b, 0.55), lerp(a, b, 0.85)]
        svg.path(pts_d([(pk[0][0] + nx * 10, pk[0][1] + ny * 10), (pk[0][0] - nx * 6, pk[0][1] - ny * 6),
                        (pk[1][0] - nx * 8, pk[1][1] - ny * 8), (pk[1][0] + nx * 12, pk[1][1] + ny * 12)]),
                 fill=shade(suit, 0.15), stroke=INK, sw=3.5)
        svg.circle(a[0] + nx * 6 + ux * 8, a[1] + ny * 6 + uy * 8, 3.5, fill=F["suit2"], stroke=INK, sw=2.5)
    elif top == "fur":
        ch = [(a[0] + nx * 10, a[1] + ny * 10), (a[0] - nx * 6, a[1] - ny * 6),
              (a[0] - nx * 4 + ux * 34, a[1] - ny * 4 + uy * 34), (a[0] + nx * 12 + ux * 30, a[1] + ny * 12 + uy * 30)]
        svg.path(smooth_d(ch), fill=F["skin"], stroke=INK, sw=4)
        svg.line([lerp(ch[1], ch[2], 0.35), lerp(ch[0], ch[3], 0.5)], shade(F["skin"], 0.35), 3)
        fur = []
        for i in range(9):
            t = i / 8.0
            base = (a[0] + nx * (22 - 46 * t) * bulk - ux * 2, a[1] + ny * (22 - 46 * t) * bulk - uy * 2)
            r = 9 if i % 2 == 0 else 5
            fur.append((base[0] - ux * r, base[1] - uy * r))
        fur += [(a[0] - nx * 26 * bulk + ux * 8, a[1] - ny * 26 * bulk + uy * 8), (a[0] + nx * 24 * bulk + ux * 8, a[1] + ny * 24 * bulk + uy * 8)]
        svg.path(smooth_d(fur, k=0.3), fill="#e8dcc0", stroke=INK, sw=4.5)
    # belt / sash with fluttering tails
    bl = [(b[0] + nx * 16 * bulk - ux * 6, b[1] + ny * 16 * bulk - uy * 6), (b[0] - nx * 16 * bulk - ux * 6, b[1] - ny * 16 * bulk - uy * 6)]
    beltc = F.get("belt") or (F["trim"] if O["sash"] else shade(F["suit2"] if top != "armor" else F["suit"], 0.2))
    svg.line(bl, INK, 8 + 2 * 4.5)
    svg.line(bl, beltc, 8)
    if O["sash"]:
        knot = bl[1]
        if tired:
            tails = [[knot, (knot[0] - 4, knot[1] + 14), (knot[0] - 8, knot[1] + 26)],
                     [knot, (knot[0] + 4, knot[1] + 12), (knot[0] + 2, knot[1] + 24)]]
        else:
            tails = [[knot, (knot[0] - 10, knot[1] - 4), (knot[0] - 22, knot[1] - 2)]]
        for t in tails:
            svg.line(t, INK, 6 + 2 * 4)
            svg.line(t, beltc, 6)
        svg.circle(knot[0], knot[1], 6, fill=beltc, stroke=INK, sw=4)
    else:
        bk = lerp(bl[0], bl[1], 0.45)
        svg.rect(bk[0] - 6, bk[1] - 6, 12, 12, rx=3, fill=F["trim"], stroke=INK, sw=3.5)
    if F["sword"]:
        s0 = (P["pelvis"][0] + 8, P["pelvis"][1] - 6)
        s1 = (s0[0] - 66, s0[1] - 16) if not tired else (s0[0] - 30, s0[1] + 50)
        hilt = (s0[0] + 16, s0[1] + 6) if not tired else (s0[0] + 10, s0[1] - 12)
        svg.line([s0, s1], INK, 8 + 2 * OUT)
        svg.line([s0, s1], "#4a2c5e", 8)
        svg.line([lerp(s0, s1, 0.05), lerp(s0, s1, 0.9)], "#7a4a8e", 2.5)
        svg.line([lerp(s0, s1, 0.92), s1], "#c8d4e8", 8)
        svg.line([s0, hilt], INK, 6 + 2 * OUT)
        svg.line([s0, hilt], F["trim"], 6)
        dx, dy = unit(s1, s0)
        svg.line([(s0[0] - dy * 9, s0[1] + dx * 9), (s0[0] + dy * 9, s0[1] - dx * 9)], INK, 5 + 2 * 3.5)
        svg.line([(s0[0] - dy * 9, s0[1] + dx * 9), (s0[0] + dy * 9, s0[1] - dx * 9)], "#ffc13a", 5)
    if F["scarf"]:
        nk = (P["chest"][0] + 5, P["chest"][1] - 12)
        svg.ellipse(nk[0], nk[1], 15, 10, fill=F["scarf"], stroke=INK, sw=OUT, rot=-35)
        svg.ellipse(nk[0] + 2, nk[1] - 2, 9, 4, fill=light(F["scarf"], 0.35), rot=-35)
    # head (tilted down when worn out)
    hx, hy = P["head"]
    R = 26.0 * (1.06 if k == 4 else 1.0)
    if P["tilt"]:
        svg.group("rotate(%s %s %s)" % (f(P["tilt"]), f(hx - 10), f(hy + 20)))
    draw_head(svg, F, L, hx, hy, R, tired=tired)
    if P["tilt"]:
        svg.end()
    # near arm, punching forward
    if F["cyberarm"]:
        metal = "#9aa6bc"
        limb(svg, [P["sh_f"], P["el_f"]], armw * 0.95, metal)
        limb(svg, [P["el_f"], P["fist_f"]], armw * 0.95, metal)
        e = P["el_f"]
        svg.circle(e[0], e[1], 7, fill="#3a4258", stroke=INK, sw=3.5)
        svg.circle(e[0], e[1], 3.5, fill=F["trim"])
        m = lerp(P["el_f"], P["fist_f"], 0.5)
        svg.line([lerp(P["el_f"], P["fist_f"], 0.25), lerp(P["el_f"], P["fist_f"], 0.7)], F["trim"], 3)
        svg.circle(P["fist_f"][0], P["fist_f"][1], 10 * bulk, fill="#6a7690", stroke=INK, sw=OUT)
        svg.circle(P["fist_f"][0] + 2, P["fist_f"][1] - 3, 3.5, fill=F["trim"])
    else:
        limb(svg, [P["sh_f"], P["el_f"]], armw * 1.05, C("arm_u"))
        limb(svg, [P["el_f"], P["fist_f"]], armw, C("arm_l"))
        w0 = lerp(P["el_f"], P["fist_f"], 0.66)
        limb(svg, [w0, lerp(P["el_f"], P["fist_f"], 0.8)], armw * 1.12, C("wrist"))
        fx, fy = P["fist_f"]
        fc = C("fist")
        svg.circle(fx, fy, 10.5 * bulk, fill=shade(fc, 0.2), stroke=INK, sw=OUT)
        svg.circle(fx + 1.5 * LX, fy - 1.5, 7 * bulk, fill=fc)
        svg.line([(fx + 4 * bulk, fy - 6 * bulk), (fx + 6 * bulk, fy + 2 * bulk)], INK, 2.5)
    if F["pauldrons"]:
        pauldron(svg, P["sh_f"], F["pauldrons"], F["trim"], 1.0 * bulk, -20)
    svg.end()


def centroid(pts):
    return sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)


def pauldron(svg, at, col, trim, s, rot):
    x, y = at
    pts = [(x - 14 * s, y + 6 * s), (x - 12 * s, y - 10 * s), (x + 2 * s, y - 16 * s), (x + 16 * s, y - 8 * s), (x + 14 * s, y + 8 * s)]
    cel_blob(svg, pts, col, shade_amt=0.78)
    svg.line([(x - 10 * s, y - 4 * s), (x + 12 * s, y - 6 * s)], trim, 3)


def draw_boot(svg, knee, ankle, toe, w, col, top_t=0.5):
    top = lerp(knee, ankle, top_t)
    dx, dy = unit(ankle, toe)
    nx, ny = -dy, dx
    # the foot: wide at the ankle, tapering to a rounded toe; sole on the lower side
    ln = math.hypot(toe[0] - ankle[0], toe[1] - ankle[1])
    tip = (toe[0] + dx * 3, toe[1] + dy * 3)
    foot = [(ankle[0] + nx * w * 0.55 - dx * 3, ankle[1] + ny * w * 0.55 - dy * 3),
            (ankle[0] + nx * w * 0.42 + dx * ln * 0.6, ankle[1] + ny * w * 0.42 + dy * ln * 0.6),
            tip,
            (ankle[0] - nx * w * 0.42 + dx * ln * 0.7, ankle[1] - ny * w * 0.42 + dy * ln * 0.7),
            (ankle[0] - nx * w * 0.55 - dx * 3, ankle[1] - ny * w * 0.55 - dy * 3)]
    svg.line([top, ankle], INK, w * 1.1 + 2 * OUT)
    svg.path(smooth_d(foot, k=0.6), fill=INK, stroke=INK, sw=OUT * 1.6)
    svg.line([top, ankle], shade(col), w * 1.1)
    svg.path(smooth_d(foot, k=0.6), fill=shade(col))
    svg.line([(x + LX, y - w * 0.18) for x, y in (top, ankle)], col, w * 0.6)
    svg.path(smooth_d(scale_pts(foot, *centroid(foot), 0.6, LX, -3), k=0.6), fill=col)
    svg.line([(top[0] + 2 * LX, top[1] - w * 0.38), (ankle[0] + 2 * LX, ankle[1] - w * 0.38)], light(col, 0.55), 2.4, op=0.8)
    # the boot's top edge
    kx, ky = unit(knee, ankle)
    c = lerp(knee, ankle, top_t + 0.02)
    svg.line([(c[0] - ky * w * 0.62, c[1] + kx * w * 0.62), (c[0] + ky * w * 0.62, c[1] - kx * w * 0.62)], INK, 4)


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
    d = "M%s %s Q%s %s %s %s A%s %s 0 1 1 %s %s Q%s %s %s %s Z" % (
        f(x), f(y - 9 * s), f(x + 5 * s), f(y - 2 * s), f(x + 5 * s), f(y + 2 * s),
        f(5 * s), f(5 * s), f(x - 5 * s), f(y + 2 * s), f(x - 5 * s), f(y - 2 * s), f(x), f(y - 9 * s))
    svg.path(d, fill="#bfe8ff", stroke=INK, sw=3)
    svg.circle(x + 1.5 * s, y + 1 * s, 1.6 * s, fill="#ffffff")


def hero_svg(k, level):
    F = FIGHTERS[k]
    L = look_for(level)
    svg = Svg(HERO_CANVAS, HERO_CANVAS)
    rng = __import__("random").Random(1000 + k * 37 + level)
    if L["tired"]:
        svg.colour_filter = lambda c: grey(mix(c, "#7a7a9a", 0.15), 0.7) if c.lower() != INK else c
        draw_fighter(svg, F, k, L, POSE_TIRED)
        svg.colour_filter = None
        for (x, y, s) in ((164, 58, 1.2), (156, 40, 0.9), (170, 78, 0.8)):
            sweat(svg, x, y, s)
        for i in range(3):
            x = 70 + i * 14
            svg.path("M%s %s q4 -6 0 -12 q-4 -6 0 -12" % (f(x), f(34 - i * 3)), stroke="#9a9ab0", sw=3, op=0.7)
        return svg
    draw_aura_back(svg, L, k, rng)
    draw_fighter(svg, F, k, L, POSE_FLY)
    draw_aura_front(svg, L, k, rng)
    return svg


# ---------------------------------------------------------------- portraits

# The portrait's look for each band of levels: the hair and eyes change with
# the band, so one portrait per band follows the fighter through its levels.
PORTRAIT_LOOKS = [("lvm1", -1), ("gold", 1), ("red", 9), ("blue", 13), ("silver", 17), ("white", 21), ("dark", 22)]


def portrait_svg(k, level=0):
    F = FIGHTERS[k]
    O = OUTFIT[k]
    L = look_for(level)
    svg = Svg(200, 200)
    bg = svg.radial([(0, light(F["suit"], 0.55), 1), (0.7, F["suit"], 1), (1, shade(F["suit"], 0.3), 1)], cx=0.4, cy=0.35, r=0.8)
    svg.rect(8, 8, 184, 184, rx=30, fill=bg)
    # storm streaks behind the bust
    for i in range(5):
        y = 30 + i * 32
        svg.path("M20 %d L180 %d" % (y + 20, y - 10), stroke="#ffffff", sw=6, op=0.12)
    hx, hy, R = 96, 100, 44
    # shoulders
    sh = [(34, 190), (36, 168), (62, 150), (100, 146), (140, 152), (166, 170), (168, 190)]
    top = O["top"]
    body = F["suit"] if top not in ("vest", "fur") else F["suit"]
    svg.path(smooth_d(sh, k=0.5), fill=shade(body))
    svg.path(smooth_d(scale_pts(sh, 110, 190, 0.86, 6, 0), k=0.5), fill=body)
    if top in ("vest", "fur"):
        svg.path(smooth_d([(80, 196), (76, 160), (100, 150), (126, 160), (122, 196)]), fill=F["skin"], stroke=INK, sw=4)
    elif top == "gi":
        svg.poly([(82, 150), (100, 184), (120, 150)], fill=F["suit2"], stroke=INK, sw=4)
    elif top == "armor":
        svg.path(smooth_d([(50, 196), (56, 160), (100, 152), (146, 160), (152, 196)]), fill=F["suit2"], stroke=INK, sw=4)
        svg.path("M60 176 Q100 164 142 176", stroke=F["trim"], sw=4)
    elif top == "coat":
        svg.poly([(76, 148), (100, 176), (96, 196), (70, 196)], fill=F["suit2"], stroke=INK, sw=4)
        svg.line([(108, 160), (112, 196)], F["trim"], 4)
    elif top == "hoodie":
        svg.path(smooth_d([(40, 170), (60, 146), (100, 150), (140, 146), (160, 170), (130, 168), (100, 172), (70, 168)]),
                 fill=shade(F["suit"], 0.15), stroke=INK, sw=4)
    svg.path(smooth_d(sh, k=0.5), stroke=INK, sw=OUT)
    if top == "fur":
        fur = [(40, 158), (52, 146), (64, 154), (78, 142), (92, 152), (108, 142), (122, 152), (136, 142), (150, 154), (162, 148), (166, 166), (40, 170)]
        svg.path(smooth_d(fur, k=0.3), fill="#e8dcc0", stroke=INK, sw=4.5)
    if F["pauldrons"]:
        for x, s_ in ((46, -1), (154, 1)):
            pts = [(x - 26, 172), (x - 22, 148), (x, 138), (x + 22, 148), (x + 26, 172)]
            cel_blob(svg, pts, F["pauldrons"], shade_amt=0.8)
    if F["scarf"]:
        svg.ellipse(100, 150, 38, 14, fill=F["scarf"], stroke=INK, sw=OUT)
        svg.ellipse(108, 146, 22, 5, fill=light(F["scarf"], 0.35))
        svg.path("M70 152 Q56 170 44 168 L50 182 Q66 180 80 160 Z", fill=shade(F["scarf"]), stroke=INK, sw=4.5)
    if F["sword"]:
        svg.line([(40, 130), (64, 158)], INK, 8 + 2 * OUT)
        svg.line([(40, 130), (64, 158)], "#5a3a6a", 8)
        svg.line([(56, 162), (72, 146)], INK, 6 + 8)
        svg.line([(56, 162), (72, 146)], GOLD, 6)
    # neck
    svg.rect(84, 128, 26, 24, rx=6, fill=shade(F["skin"], 0.25), stroke=INK, sw=4)
    draw_head(svg, F, L, hx, hy, R, tired=L["tired"], spike_scale=0.78, tail_len=0.6)
    svg.rect(8, 8, 184, 184, rx=30, fill=None, stroke=INK, sw=8)
    svg.rect(15, 15, 170, 170, rx=24, fill=None, stroke="#ffffff", sw=3, op=0.45)
    return svg


# ---------------------------------------------------------------- effects

def soft(svg, x, y, r, col, a=0.9, mid=0.4):
    svg.circle(x, y, r, fill=svg.radial([(0, col, a), (0.5, col, a * mid), (1, col, 0)]))


def effect_svgs():
    out = {}
    # powerup: a ring rising off the fighter with upward sparks
    svg = Svg(200, 200)
    soft(svg, 100, 120, 90, GOLD, 0.45)
    for i, (y, rx, op) in enumerate(((150, 78, 0.5), (110, 66, 0.75), (70, 52, 1.0))):
        svg.ellipse(100, y, rx, rx * 0.3, fill=None, stroke=GOLD, sw=14, op=op * 0.45)
        svg.ellipse(100, y, rx, rx * 0.3, fill=None, stroke="#fff3b0", sw=5, op=op)
    for x, h in ((40, 50), (70, 70), (130, 64), (160, 46), (100, 84)):
        svg.line([(x, 170), (x, 170 - h)], "#fff3b0", 5, op=0.8)
        svg.poly([(x - 8, 176 - h), (x, 162 - h), (x + 8, 176 - h)], fill="#fff3b0", op=0.9)
    out["powerup"] = svg
    # transform_a: the flash at the heart of the burst
    svg = Svg(256, 256)
    soft(svg, 128, 128, 128, "#fff6c8", 0.95, 0.55)
    rng = __import__("random").Random(7)
    for i in range(16):
        a = i * 22.5 + rng.uniform(-5, 5)
        ln = rng.uniform(95, 124)
        p1 = polar(128, 128, ln, a)
        l1 = polar(128, 128, 18, a - 7)
        l2 = polar(128, 128, 18, a + 7)
        svg.poly([l1, p1, l2], fill=GOLD if i % 2 else "#ffffff", op=0.85)
    svg.poly(star(128, 128, 64, 22, 8, -90), fill="#ffffff", op=0.95)
    soft(svg, 128, 128, 50, "#ffffff", 1.0, 0.8)
    out["transform_a"] = svg
    # transform_b: the shock ring with flying shards
    svg = Svg(256, 256)
    svg.circle(128, 128, 104, fill=svg.radial([(0, CYAN, 0), (0.72, CYAN, 0), (0.86, "#ffffff", 0.9), (0.94, CYAN, 0.55), (1, CYAN, 0)]))
    svg.circle(128, 128, 92, fill=None, stroke="#ffffff", sw=5, op=0.9)
    for i in range(12):
        a = i * 30 + 12
        c = polar(128, 128, 112, a)
        p1, p2, p3 = polar(c[0], c[1], 11, a), polar(c[0], c[1], 5, a + 100), polar(c[0], c[1], 5, a - 100)
        svg.poly([p1, p2, polar(c[0], c[1], 7, a + 180), p3], fill=GOLD if i % 2 else "#ffffff", stroke=INK, sw=2)
    out["transform_b"] = svg
    # the two unlimited rings: a flaming halo drawn around the fighter
    for name, col, lite, glyph in (("unlimited_power", GOLD, "#fff3b0", "bolt"), ("unlimited_life", GREEN, "#d8ffd0", "plus")):
        svg = Svg(220, 220)
        svg.circle(110, 110, 108, fill=svg.radial([(0, col, 0), (0.62, col, 0), (0.8, col, 0.55), (0.9, lite, 0.7), (1, col, 0)]))
        rng = __import__("random").Random(3 if glyph == "bolt" else 4)
        pts = []
        for i in range(36):
            a = i * 10
            r = 98 if i % 2 == 0 else 86
            pts.append(polar(110, 110, r + rng.uniform(-3, 3), a))
        svg.path(smooth_d(pts, k=0.5), fill=None, stroke=col, sw=6, op=0.8)
        svg.circle(110, 110, 80, fill=None, stroke=lite, sw=4, op=0.9)
        for i in range(6):
            x, y = polar(110, 110, 92, i * 60 - 90)
            if glyph == "bolt":
                svg.poly([(x + 2, y - 11), (x - 6, y + 2), (x, y + 2), (x - 2, y + 11), (x + 6, y - 2), (x, y - 2)], fill="#ffffff", stroke=INK, sw=2)
            else:
                svg.rect(x - 3.5, y - 10, 7, 20, rx=2, fill="#ffffff", stroke=INK, sw=2)
                svg.rect(x - 10, y - 3.5, 20, 7, rx=2, fill="#ffffff", stroke=INK, sw=2)
                svg.rect(x - 2.5, y - 9, 5, 18, fill="#ffffff")
        out[name] = svg
    # spark: a four-point star
    svg = Svg(48, 48)
    soft(svg, 24, 24, 24, GOLD, 0.7)
    svg.poly(star(24, 24, 22, 5, 4, -90), fill="#fffbe0")
    svg.poly(star(24, 24, 12, 3, 4, -45), fill="#ffffff", op=0.8)
    out["spark"] = svg
    # glow: a soft white dot used by particles
    svg = Svg(64, 64)
    svg.circle(32, 32, 32, fill=svg.radial([(0, "#ffffff", 1), (0.35, "#ffffff", 0.7), (1, "#ffffff", 0)]))
    out["glow"] = svg
    # ring: a bright, soft-edged circle
    svg = Svg(128, 128)
    svg.circle(64, 64, 64, fill=svg.radial([(0, "#ffffff", 0), (0.62, "#ffffff", 0), (0.8, "#ffffff", 1), (0.88, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    out["ring"] = svg
    return out


# ---------------------------------------------------------------- player weapons (all fly right)

KI = ("#2f8cff", CYAN, "#f4ffff")          # blue-cyan ki
GOLDKI = ("#ff9a1a", GOLD, "#fffbe0")
LIME = ("#1f9a3a", "#8dff5a", "#f4ffe0")
VIOL = ("#7a3aff", "#c08cff", "#ffffff")


def energy_ball(svg, cx, cy, r, pal, glow=1.7, rim=True):
    outer, mid, core = pal
    svg.circle(cx, cy, r * glow, fill=svg.radial([(0, mid, 0.7), (0.55, outer, 0.35), (1, outer, 0)]))
    svg.circle(cx, cy, r, fill=svg.radial([(0, core, 1), (0.45, mid, 1), (1, outer, 1)], cx=0.6, cy=0.45, r=0.6))
    if rim:
        svg.circle(cx, cy, r, fill=None, stroke=shade(outer, 0.35), sw=max(2.5, r * 0.12))
    svg.circle(cx + r * 0.22, cy - r * 0.1, r * 0.45, fill=core, op=0.9)
    svg.ellipse(cx + r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12, fill="#ffffff", rot=-20)


def comet_tail(svg, cx, cy, r, x_end, pal, op=0.85):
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
    comet_tail(svg, 54, 24, 13, 4, KI)
    energy_ball(svg, 54, 24, 14, KI, glow=1.6)


def conkameha(svg):
    comet_tail(svg, 48, 18, 10, 2, KI)
    svg.ellipse(46, 18, 24, 15, fill=svg.radial([(0, CYAN, 0.7), (1, KI[0], 0)]))
    svg.ellipse(48, 18, 16, 10, fill=svg.radial([(0, "#ffffff", 1), (0.5, CYAN, 1), (1, KI[0], 1)], cx=0.6), stroke=shade(KI[0], 0.3), sw=2.5)
    svg.ellipse(52, 15, 7, 3.5, fill="#ffffff")


def kameha_start(svg):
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
    beam_band(svg, 0, 100, 30, 60, KI)


def big_beam(svg, w, h, pal, helix=None, rings=None, jag=True):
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
    big_beam(svg, 600, 120, GOLDKI, helix=None, rings="#ffe36a")


def gogeta_beam(svg):
    big_beam(svg, 600, 120, VIOL, helix=CYAN)


def gohan_beam(svg):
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
    # a wide slash wave: 260x110, drawn about 2.6 x 1.1 world units
    crescent(svg, 186, 55, 64, 30, ("#4a9cff", "#bfeaff", "#ffffff"), a0=-58, a1=58, streak_len=90)
    svg.line([(60, 55), (150, 55)], "#ffffff", 5, op=0.7)


def cybersword(svg):
    # 250x100, drawn about 2.0 x 0.8 world units
    crescent(svg, 180, 50, 60, 30, ("#d42a9a", "#ff8ae0", "#fff0fa"), a0=-58, a1=58, streak_len=80)
    for i, a in enumerate(range(-48, 50, 16)):
        x, y = polar(180 - 10, 50, 56, a)
        svg.rect(x - 4, y - 4, 8, 8, fill=GREEN if i % 2 else CYAN, stroke=INK, sw=1.5)
    for i in range(3):
        y = 28 + i * 22
        svg.line([(40, y), (90, y), (98, y + 6)], GREEN, 2.5, op=0.8)


def consword(svg):
    # 90x32, one small slash of the burst
    crescent(svg, 62, 16, 20, 10, ("#4a9cff", "#bfeaff", "#ffffff"), a0=-50, a1=50, streaks=False)
    svg.line([(8, 10), (52, 10)], "#bfeaff", 3, op=0.7)
    svg.line([(18, 16), (50, 16)], "#ffffff", 3, op=0.7)
    svg.line([(6, 22), (52, 22)], "#bfeaff", 3, op=0.7)


def broly_kiblast(svg):
    comet_tail(svg, 62, 40, 22, 4, LIME)
    energy_ball(svg, 62, 40, 24, LIME, glow=1.55)
    rng = __import__("random").Random(5)
    for i in range(4):
        a = -140 + i * 60
        p0 = polar(62, 40, 24, a)
        bolt(svg, p0, polar(62, 40, 36, a + 10), rng, "#d8ff6a", segs=3, jag=4, w=2)


def bigki(svg):
    energy_ball(svg, 100, 100, 62, GOLDKI, glow=1.55)
    for i in range(3):
        svg.path("M%s %s A%s %s 0 0 1 %s %s" % (f(100 - 44 + i * 6), f(100 + i * 4), f(44 - i * 10), f(44 - i * 10),
                                                 f(100 + 44 - i * 14), f(100 - i * 4)), stroke="#fffbe0", sw=4, op=0.75)
    svg.circle(100, 100, 62, fill=None, stroke="#ffb21f", sw=4, op=0.9)


def dragon(svg, gold=False):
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


# ---------------------------------------------------------------- skill buttons

def put(svg, paint, w, h, box=84, cx=64, cy=64, sc=None):
    """Draws a painter made for a w x h canvas, scaled to fit a box around (cx, cy)."""
    k = sc or min(box / float(w), box / float(h))
    svg.group("translate(%s %s) scale(%s) translate(%s %s)" % (f(cx), f(cy), "%.4f" % k, f(-w / 2.0), f(-h / 2.0)))
    paint(svg)
    svg.end()


def beam_glyph(svg, pal, helix=None, rings=None):
    outer, mid, core = pal
    beam_band(svg, 16, 80, 64, 34, pal)
    if helix:
        svg.line([(x, 64 + math.sin(x / 7.0) * 9) for x in range(18, 80, 3)], helix, 3.5, op=0.9)
    if rings:
        for x in (34, 58):
            svg.ellipse(x, 64, 5, 17, fill=None, stroke=rings, sw=3.5)
    svg.circle(88, 64, 30, fill=svg.radial([(0, mid, 0.9), (1, outer, 0)]))
    svg.circle(88, 64, 20, fill=svg.radial([(0, core, 1), (0.6, mid, 1), (1, outer, 1)]), stroke=shade(outer, 0.3), sw=2.5)
    svg.ellipse(93, 57, 6, 3.5, fill="#ffffff", rot=-25)


def sword_glyph(svg, blade="#e8f0ff", edge="#4a9cff", hilt="#5a3a6a", neon=False):
    if neon:
        svg.line([(40, 88), (96, 32)], blade, 16, op=0.35)
    svg.poly([(40, 94), (34, 88), (92, 30), (102, 26), (98, 36)], fill=blade, stroke=INK, sw=4)
    svg.line([(42, 86), (94, 34)], edge, 3)
    svg.line([(26, 82), (48, 104)], INK, 7 + 6)
    svg.line([(26, 82), (48, 104)], GOLD, 7)
    svg.line([(36, 94), (20, 110)], INK, 8 + 6)
    svg.line([(36, 94), (20, 110)], hilt, 8)
    svg.circle(18, 112, 5, fill=GOLD, stroke=INK, sw=3)


def transform_glyph(svg):
    for i, y in enumerate((82, 62, 42)):
        svg.path("M30 %d L64 %d L98 %d L98 %d L64 %d L30 %d Z" % (y + 12, y - 12, y + 12, y + 26, y + 2, y + 26),
                 fill=GOLD if i != 1 else "#fff3b0", stroke=INK, sw=4.5)
    svg.poly([(72, 14), (54, 44), (66, 44), (58, 70), (82, 36), (70, 36), (78, 14)], fill="#ffffff", stroke=INK, sw=3.5)


def triple(paint, w, h, sc):
    def p(svg):
        for dx, dy in ((-12, -22), (10, 0), (-12, 22)):
            put(svg, paint, w, h, cx=64 + dx, cy=64 + dy, sc=sc)
    return p


def cyberbigki(svg):
    energy_ball(svg, 100, 100, 60, ("#b02ad8", "#ff8ae0", "#fff0fa"), glow=1.55)
    for i in range(8):
        x, y = polar(100, 100, 44, i * 45)
        svg.rect(x - 6, y - 6, 12, 12, fill=GREEN if i % 2 else CYAN, stroke=INK, sw=2)


ICONS = {
    # name: (button colour, glyph painter)
    "kiblast": ("#2f6fd8", lambda s: put(s, kiblast, 80, 48, box=112)),
    "conkameha": ("#2f6fd8", triple(conkameha, 72, 36, 0.9)),
    "kameha": ("#2450c0", lambda s: put(s, kameha_head, 160, 120, box=100)),
    "kameha_start": ("#2450c0", lambda s: put(s, kameha_start, 140, 140, box=92)),
    "kameha_head": ("#2450c0", lambda s: put(s, kameha_head, 160, 120, box=100)),
    "kameha_body": ("#2450c0", lambda s: put(s, kameha_head, 160, 120, box=100)),
    "dragon": ("#1f8f80", lambda s: put(s, lambda t: dragon(t, False), 320, 180, box=104)),
    "dragon_golden": ("#d86a1a", lambda s: put(s, lambda t: dragon(t, True), 320, 180, box=104)),
    "monkey": ("#c8782a", lambda s: put(s, monkey, 220, 200, box=92)),
    "finalflash": ("#e08a10", lambda s: beam_glyph(s, GOLDKI, rings="#fff3b0")),
    "gogeta_beam": ("#5b3fa8", lambda s: beam_glyph(s, VIOL, helix=CYAN)),
    "gohan_beam": ("#1a8aa0", lambda s: beam_glyph(s, ("#1fb0c8", "#6ff0ff", "#f4ffff"), helix=GOLD)),
    "sword": ("#3a62b0", lambda s: sword_glyph(s)),
    "cybersword": ("#b0288a", lambda s: sword_glyph(s, blade="#ffd0f4", edge="#ff3ad0", hilt="#2a2f40", neon=True)),
    "consword": ("#3a62b0", triple(consword, 90, 32, 0.85)),
    "broly_kiblast": ("#2a9a3a", lambda s: put(s, broly_kiblast, 100, 80, box=96)),
    "bigki": ("#e0641a", lambda s: put(s, bigki, 200, 200, box=112)),
    "cyberbigki": ("#8a2ab0", lambda s: put(s, cyberbigki, 200, 200, box=112)),
    "conbigki": ("#e0641a", triple(bigki, 200, 200, 0.22)),
    "transform": ("#5b3fa8", transform_glyph),
    "summon": ("#1f8f80", lambda s: put(s, lambda t: dragon(t, False), 320, 180, box=104)),
}


def icon_svg(name):
    col, glyph = ICONS[name]
    svg = Svg(128, 128)
    svg.circle(64, 67, 58, fill=shade(col, 0.5))                       # drop edge
    svg.circle(64, 62, 58, fill=svg.radial([(0, light(col, 0.45), 1), (0.7, col, 1), (1, shade(col, 0.2), 1)], cx=0.45, cy=0.3, r=0.8))
    svg.circle(64, 62, 47, fill=None, stroke=shade(col, 0.25), sw=3, op=0.7)
    glyph(svg)
    svg.path("M24 48 A44 44 0 0 1 100 30", stroke="#ffffff", sw=5, op=0.35)
    svg.circle(64, 62, 58, fill=None, stroke=INK, sw=7)
    return svg


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    a = ap.parse_args()
    out = os.path.abspath(a.out)
    for k in range(len(FIGHTERS)):
        for lv in list(range(0, 23)) + [-1]:
            name = "lvm1" if lv == -1 else "lv%d" % lv
            write(os.path.join(out, "heroes", "hero%d" % k, name + ".svg"), hero_svg(k, lv))
        write(os.path.join(out, "fightavatars", "hero%d.svg" % k), portrait_svg(k))
        for band, lv in PORTRAIT_LOOKS:
            write(os.path.join(out, "fightavatars", "hero%d_%s.svg" % (k, band)), portrait_svg(k, lv))
    for name, (w, h, paint) in WEAPONS.items():
        svg = Svg(w, h)
        paint(svg)
        write(os.path.join(out, "weapons", name + ".svg"), svg)
    for name in ICONS:
        write(os.path.join(out, "ui", "skills", name + ".svg"), icon_svg(name))
    for name, svg in effect_svgs().items():
        write(os.path.join(out, "effects", name + ".svg"), svg)


if __name__ == "__main__":
    main()
