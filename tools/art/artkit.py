"""Stormvane art kit: the palette, the SVG canvas, geometry and the drawing helpers
every art generator shares (world.py's subjects, screens.py, services.py).

Everything is drawn in the "storm-cel" look: thick ink outlines with round joins,
a base colour with one darker shade and one small highlight, soft radial glows.
Only the SVG features the game's rasteriser reads are used (paths, basic shapes,
groups with transforms, linear/radial gradients); no text, filters or clipping.

Cel shading without clipping: a shape is filled with its SHADE colour and inked,
then the same outline, shrunk towards a point offset to the upper left (the light
comes from the upper left), is filled with the BASE colour on top, and a much
smaller copy near the lit rim is the highlight.  Blobs made of several circles
get one common outline by drawing every circle's ink first, then every fill.
Lettering is paths too: a small stroke alphabet on a unit grid.
"""
import math
import os
import random
import subprocess

from svgmin import minify

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, '..', '..', 'assets'))

# Palette anchors
INK = '#1a1530'
SKY = '#7ec8f0'
VIOLET = '#5b3fa8'
GOLD = '#ffd23f'
CYAN = '#4de8ff'
RED = '#ff4d5e'
GREEN = '#5fd068'
WHITE = '#fff8f0'

BW = 8  # boss outline weight

WRITTEN = []


def f(v):
    """Compact number formatting for coordinates."""
    s = '%.1f' % v
    if s.endswith('.0'):
        s = s[:-2]
    if s == '-0':
        s = '0'
    return s


def mix(c1, c2, t):
    """Blend two #rrggbb colours, t = 0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02x%02x%02x' % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def dark(c, t=0.3):
    """The colour mixed towards the ink by t."""
    return mix(c, INK, t)


def light(c, t=0.5):
    """The colour mixed towards the warm white by t."""
    return mix(c, WHITE, t)


class SVG:
    """A picture being drawn: its gradients and its body, written minified by save()."""

    def __init__(self, w, h):
        """An empty w x h drawing."""
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def add(self, s):
        """Appends raw SVG markup to the body."""
        self.body.append(s)

    def _id(self):
        """A fresh gradient id."""
        self.n += 1
        return 'g%d' % self.n

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        """Defines a radial gradient from (offset, colour, opacity) stops; returns its url() for a fill."""
        gid = self._id()
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a) if a != 1 else '1')
                     for o, c, a in stops)
        foc = ''
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), foc, st))
        return 'url(#%s)' % gid

    def linear(self, x1, y1, x2, y2, stops):
        """Defines a linear gradient from (x1, y1) to (x2, y2); returns its url() for a fill."""
        gid = self._id()
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (('%.3f' % o).rstrip('0').rstrip('.') or '0', c, f(a) if a != 1 else '1')
                     for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), st))
        return 'url(#%s)' % gid

    def text(self):
        """The whole SVG document."""
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append('<defs>' + ''.join(self.defs) + '</defs>')
        out.extend(self.body)
        out.append('</svg>')
        return '\n'.join(out) + '\n'

    def save(self, rel):
        """Writes the picture, minified, to assets/<rel>.svg and notes it in WRITTEN."""
        path = os.path.join(ASSETS, rel + '.svg')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as fh:
            fh.write(minify(self.text()))
        WRITTEN.append(rel)


# ---------------------------------------------------------------- geometry

def path_d(pts, closed=True, smooth=True, tension=1.0):
    """Path data through points; smooth uses Catmull-Rom segments as cubics."""
    if not smooth or len(pts) < 3:
        d = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts)
        return d + (' Z' if closed else '')
    n = len(pts)
    d = ['M%s %s' % (f(pts[0][0]), f(pts[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[(i + 1) % n]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        d.append('C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append('Z')
    return ' '.join(d)


def ell_pts(cx, cy, rx, ry, n=16, rot=0.0, start=0.0):
    """n points round an ellipse centred at (cx, cy), turned by rot degrees, from angle start (radians)."""
    r = math.radians(rot)
    out = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)))
    return out


def centroid(pts):
    """The mean of the points."""
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def bbox(pts):
    """The points' bounding box as (x0, y0, x1, y1)."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def scale_about(pts, cx, cy, k, ky=None):
    """The points scaled about (cx, cy) by k (and ky vertically, when given)."""
    ky = k if ky is None else ky
    return [(cx + (x - cx) * k, cy + (y - cy) * ky) for x, y in pts]


def mirror_x(pts, axis):
    """The points mirrored in the vertical line x = axis."""
    return [(2 * axis - x, y) for x, y in pts]


def shift(pts, dx, dy):
    """The points moved by (dx, dy)."""
    return [(x + dx, y + dy) for x, y in pts]


def rotate(pts, cx, cy, deg):
    """The points turned by deg degrees about (cx, cy)."""
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


# ---------------------------------------------------------------- drawing helpers

def el(s, tag, **attrs):
    """Adds an element with the given attributes (a trailing _ is dropped, _ becomes -; floats are compacted)."""
    parts = []
    for k, v in attrs.items():
        k = k.rstrip('_').replace('_', '-')
        if isinstance(v, float):
            v = f(v)
        parts.append('%s="%s"' % (k, v))
    s.add('<%s %s/>' % (tag, ' '.join(parts)))


def fillpath(s, d, fill, opacity=None, stroke=None, sw=0, cap='round'):
    """Adds a filled path, with an optional opacity and a round-joined outline."""
    a = 'd="%s" fill="%s"' % (d, fill)
    if opacity is not None and opacity < 1:
        a += ' fill-opacity="%s"' % f(opacity) if opacity >= 0.1 else ' fill-opacity="%.2f"' % opacity
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"' % (stroke, f(sw), cap)
    s.add('<path %s/>' % a)


def strokepath(s, d, color, w, opacity=None, cap='round'):
    """Adds an unfilled path stroked with round joins."""
    a = 'd="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"' % (d, color, f(w), cap)
    if opacity is not None and opacity < 1:
        a += ' opacity="%.2f"' % opacity
    s.add('<path %s/>' % a)


def cel(s, pts, base, shade=None, hl=None, sw=7, smooth=True, k=0.84, lx=-0.35, ly=-0.45,
        hk=0.3, hl_op=0.85, ink=INK):
    """Cel-shaded inked shape: shade fill + ink, shrunk base on top, highlight."""
    shade = shade or dark(base, 0.28)
    d = path_d(pts, True, smooth)
    fillpath(s, d, shade, stroke=ink, sw=sw)
    x0, y0, x1, y1 = bbox(pts)
    cx, cy = centroid(pts)
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    ax, ay = cx + lx * hw, cy + ly * hh
    fillpath(s, path_d(scale_about(pts, ax, ay, k), True, smooth), base)
    if hl:
        bx, by = cx + lx * hw * 1.25, cy + ly * hh * 1.25
        fillpath(s, path_d(scale_about(pts, bx, by, hk), True, smooth), hl, opacity=hl_op)


def cel_ell(s, cx, cy, rx, ry, base, shade=None, hl=None, sw=7, rot=0, **kw):
    """A cel-shaded ellipse (see cel)."""
    cel(s, ell_pts(cx, cy, rx, ry, 16, rot), base, shade, hl, sw, True, **kw)


def flat(s, pts, fill, sw=0, smooth=True, opacity=None, ink=INK):
    """A shape in one flat fill, inked when sw is given."""
    fillpath(s, path_d(pts, True, smooth), fill, opacity=opacity, stroke=ink if sw else None, sw=sw)


def limb(s, pts, w, base, shade=None, sw=7, hl=None, ink=INK):
    """Round-capped tube along a polyline (arms, tails, tentacles)."""
    shade = shade or dark(base, 0.28)
    d = path_d(pts, False, len(pts) > 2)
    strokepath(s, d, ink, w + 2 * sw)
    strokepath(s, d, shade, w)
    o = w * 0.13
    strokepath(s, path_d(shift(pts, -o, -o), False, len(pts) > 2), base, w * 0.62)
    if hl:
        strokepath(s, path_d(shift(pts, -o * 2, -o * 2), False, len(pts) > 2), hl, w * 0.16, opacity=0.8)


def taper(s, pts, w0, w1, base, shade=None, sw=7, ink=INK, hl=None):
    """Tube whose width shrinks from w0 to w1 along a polyline."""
    shade = shade or dark(base, 0.28)
    n = len(pts) - 1
    ws = [w0 + (w1 - w0) * i / max(1, n) for i in range(n + 1)]
    for i in range(n):
        strokepath(s, path_d([pts[i], pts[i + 1]], False, False), ink, ws[i] + 2 * sw)
    for i in range(n):
        strokepath(s, path_d([pts[i], pts[i + 1]], False, False), shade, ws[i])
    for i in range(n):
        o = ws[i] * 0.13
        strokepath(s, path_d(shift([pts[i], pts[i + 1]], -o, -o), False, False), base, ws[i] * 0.6)
    if hl:
        for i in range(n):
            o = ws[i] * 0.25
            strokepath(s, path_d(shift([pts[i], pts[i + 1]], -o, -o), False, False), hl, ws[i] * 0.15, opacity=0.7)


def blob(s, circles, base, shade=None, hl=None, sw=7, ink=INK, shade_dx=0.12, shade_dy=0.16):
    """Union of circles with one outline: (cx, cy, r) list."""
    shade = shade or dark(base, 0.25)
    for cx, cy, r in circles:
        el(s, 'circle', cx=float(cx), cy=float(cy), r=float(r + sw / 2.0), fill=ink)
    for cx, cy, r in circles:
        el(s, 'circle', cx=float(cx), cy=float(cy), r=float(r - sw / 2.0), fill=shade)
    for cx, cy, r in circles:
        rr = r * 0.82
        el(s, 'circle', cx=float(cx - r * shade_dx), cy=float(cy - r * shade_dy), r=float(rr - sw / 2.0), fill=base)
    if hl:
        for cx, cy, r in circles[:max(1, len(circles) // 2)]:
            el(s, 'ellipse', cx=float(cx - r * 0.4), cy=float(cy - r * 0.45), rx=float(r * 0.22), ry=float(r * 0.13),
               fill=hl, fill_opacity='0.8')


def glow(s, cx, cy, r, color, op=0.8, core=None):
    """A soft radial glow of radius r, strongest (in core, when given) at the centre."""
    g = s.radial(cx, cy, r, [(0, core or color, op), (0.35, color, op * 0.55), (1, color, 0)])
    el(s, 'circle', cx=float(cx), cy=float(cy), r=float(r), fill=g)


def glow_ell(s, cx, cy, rx, ry, color, op=0.8, rot=0):
    """Elliptic soft glow: a round gradient disc squashed by its group transform."""
    g = s.radial(0, 0, ry, [(0, color, op), (0.4, color, op * 0.5), (1, color, 0)])
    s.add('<g transform="translate(%s %s) rotate(%s) scale(%.3f 1)"><circle cx="0" cy="0" r="%s" fill="%s"/></g>'
          % (f(cx), f(cy), f(rot), rx / float(ry), f(ry), g))


def circle(s, cx, cy, r, fill, sw=0, opacity=None, ink=INK):
    """A circle, inked when sw is given."""
    a = dict(cx=float(cx), cy=float(cy), r=float(r), fill=fill)
    if sw:
        a.update(stroke=ink, stroke_width=float(sw))
    if opacity is not None:
        a['fill_opacity'] = '%.2f' % opacity
    el(s, 'circle', **a)


def ellipse(s, cx, cy, rx, ry, fill, sw=0, opacity=None, rot=0, ink=INK):
    """An ellipse, inked when sw is given and turned by rot degrees about its centre."""
    a = dict(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill)
    if sw:
        a.update(stroke=ink, stroke_width=float(sw))
    if opacity is not None:
        a['fill_opacity'] = '%.2f' % opacity
    if rot:
        s.add('<g transform="rotate(%s %s %s)">' % (f(rot), f(cx), f(cy)))
        el(s, 'ellipse', **a)
        s.add('</g>')
    else:
        el(s, 'ellipse', **a)


def line(s, pts, color, w, opacity=None, smooth=False):
    """A stroked polyline (smoothed when asked)."""
    strokepath(s, path_d(pts, False, smooth), color, w, opacity)


def inked_line(s, pts, color, w, sw=6, smooth=False):
    """A stroked line with an ink band sw wide on either side."""
    d = path_d(pts, False, smooth)
    strokepath(s, d, INK, w + 2 * sw)
    strokepath(s, d, color, w)


def bolt_pts(x0, y0, x1, y1, n=5, amp=10, seed=1):
    """A zigzag from (x0, y0) to (x1, y1) in n steps, jittered by amp with its own seed."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n + 1):
        t = i / n
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        if 0 < i < n:
            nx, ny = -(y1 - y0), (x1 - x0)
            ln = math.hypot(nx, ny) or 1
            o = amp * (1 if i % 2 else -1) * (0.6 + 0.4 * rnd.random())
            x += nx / ln * o
            y += ny / ln * o
        pts.append((x, y))
    return pts


def lightning(s, pts, color=CYAN, w=6, glow_op=0.35):
    """A lightning stroke: a wide soft glow, the colour, and a white core."""
    strokepath(s, path_d(pts, False, False), color, w * 3.2, opacity=glow_op)
    strokepath(s, path_d(pts, False, False), color, w)
    strokepath(s, path_d(pts, False, False), WHITE, w * 0.4)


def star_pts(cx, cy, r0, r1, n=5, rot=-90):
    """The corners of an n-pointed star: outer radius r0, inner r1, the first point at rot degrees."""
    out = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r0 if i % 2 == 0 else r1
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- faces

def eye_friendly(s, cx, cy, r, iris='#3a2a70', look=-0.25, sw=5):
    """A round friendly eye: white, an iris looking to one side, two catch-lights."""
    ellipse(s, cx, cy, r * 0.82, r, WHITE, sw)
    ellipse(s, cx + look * r, cy + r * 0.12, r * 0.5, r * 0.62, iris)
    circle(s, cx + look * r - r * 0.18, cy - r * 0.2, r * 0.2, WHITE)
    circle(s, cx + look * r + r * 0.18, cy + r * 0.35, r * 0.08, WHITE)


def eye_mean(s, cx, cy, w, h, color=GOLD, slant=1.0, sw=4, pupil=True, glow_r=0):
    """An angry eye facing left: a wedge whose inner (right) corner is raised by the brow."""
    if glow_r:
        glow(s, cx, cy, glow_r, color, 0.7)
    pts = [(cx - w, cy - h * 0.2 * slant), (cx + w, cy - h * slant), (cx + w * 0.8, cy + h * 0.7), (cx - w * 0.6, cy + h * 0.6)]
    flat(s, pts, color, sw, smooth=False)
    if pupil:
        ellipse(s, cx - w * 0.3, cy, w * 0.18, h * 0.5, INK)


def brow(s, x0, y0, x1, y1, w=8):
    """A thick ink brow line."""
    line(s, [(x0, y0), (x1, y1)], INK, w)


# ---------------------------------------------------------------- output helpers

def render(rel, w, out):
    """Rasterises one picture to a PNG w pixels wide (needs rsvg-convert)."""
    subprocess.run(['rsvg-convert', '-w', str(w), os.path.join(ASSETS, rel + '.svg'), '-o', out], check=True)


def sheet(rels, name, tile=240, cols=5, bg='#7ec8f0'):
    """Renders pictures into one contact sheet in /tmp/artB (needs rsvg-convert and ImageMagick); returns its path."""
    tmp = '/tmp/artB'
    os.makedirs(tmp, exist_ok=True)
    pngs = []
    for r in rels:
        p = os.path.join(tmp, r.replace('/', '_') + '.png')
        subprocess.run(['rsvg-convert', '-w', str(tile), '-h', str(tile), '--keep-aspect-ratio',
                        os.path.join(ASSETS, r + '.svg'), '-o', p], check=True)
        pngs.append(p)
    out = os.path.join(tmp, 'sheet_%s.png' % name)
    subprocess.run(['montage'] + pngs + ['-tile', '%dx' % cols, '-geometry', '%dx%d+6+6' % (tile, tile),
                                         '-background', bg, out], check=True)
    return out


def rock(cx, cy, rx, ry, seed, n=9, jag=0.18):
    """The corners of a jagged rock outline round (cx, cy), seeded so it is the same every run."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rnd.uniform(-0.15, 0.15)
        k = 1 + rnd.uniform(-jag, jag)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def rrect_d(x, y, w, h, r, ccw=False):
    """Rounded rectangle path; ccw reverses the winding so it cuts a hole in a clockwise shape."""
    if not ccw:
        return ('M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z'
                % tuple(map(f, (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
                                y + r, r, r, x + r, y))))
    return ('M%s %s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 0 %s %s H%s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 0 %s %s Z'
            % tuple(map(f, (x + r, y, r, r, x, y + r, y + h - r, r, r, x + r, y + h, x + w - r, r, r, x + w, y + h - r,
                            y + r, r, r, x + w - r, y))))


# ================================================================ lettering (strokes on a unit grid, height 1)

def _arc(cx, cy, rx, ry, a0, a1, n=14):
    """Points along an elliptical arc from a0 to a1 degrees."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)), cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
            for i in range(n + 1)]


GLYPHS = {
    # letter: (advance width, [(points, smooth), ...])
    'S': (0.78, [([(0.74, 0.16), (0.5, 0.02), (0.18, 0.08), (0.1, 0.3), (0.38, 0.48), (0.66, 0.58), (0.74, 0.8),
                   (0.5, 0.98), (0.16, 0.9)], True)]),
    'T': (0.8, [([(0.02, 0.02), (0.78, 0.02)], False), ([(0.4, 0.02), (0.4, 1)], False)]),
    'O': (0.9, [(_arc(0.44, 0.5, 0.38, 0.48, 0, 360, 24), True)]),
    'R': (0.8, [([(0.06, 1), (0.06, 0.02), (0.46, 0.02), (0.68, 0.1), (0.72, 0.28), (0.62, 0.46), (0.38, 0.52), (0.06, 0.52)], False),
                ([(0.4, 0.52), (0.74, 1)], False)]),
    'M': (1.0, [([(0.06, 1), (0.08, 0.02), (0.48, 0.62), (0.88, 0.02), (0.9, 1)], False)]),
    'V': (0.9, [([(0.04, 0.02), (0.44, 1), (0.84, 0.02)], False)]),
    'A': (0.9, [([(0.04, 1), (0.44, 0.02), (0.84, 1)], False), ([(0.2, 0.66), (0.68, 0.66)], False)]),
    'N': (0.84, [([(0.06, 1), (0.06, 0.02), (0.74, 1), (0.74, 0.02)], False)]),
    'E': (0.72, [([(0.66, 0.02), (0.06, 0.02), (0.06, 1), (0.66, 1)], False), ([(0.06, 0.5), (0.54, 0.5)], False)]),
    'I': (0.34, [([(0.14, 0.02), (0.14, 1)], False)]),
    'C': (0.8, [(_arc(0.46, 0.5, 0.38, 0.48, -40, -320, 18), True)]),
    'Y': (0.84, [([(0.04, 0.02), (0.4, 0.52), (0.76, 0.02)], False), ([(0.4, 0.52), (0.4, 1)], False)]),
    'D': (0.84, [([(0.06, 0.02), (0.06, 1), (0.36, 1)] + _arc(0.36, 0.51, 0.4, 0.49, 90, -90, 12)[1:-1] + [(0.36, 0.02), (0.06, 0.02)], False)]),
    'F': (0.72, [([(0.66, 0.02), (0.06, 0.02), (0.06, 1)], False), ([(0.06, 0.5), (0.54, 0.5)], False)]),
}


def word_strokes(word, x, y, h, spacing=0.16, slant=0.18, wave=0.0):
    """Polylines of a word whose top-left is (x, y), letters h tall; returns (strokes, total width)."""
    out = []
    cx = x
    for i, ch in enumerate(word):
        if ch == ' ':
            cx += 0.4 * h
            continue
        adv, parts = GLYPHS[ch]
        dy = wave * h * math.sin(i * 0.9)
        for pts, smooth in parts:
            p = [(cx + px * h + slant * (1 - py) * h, y + dy + py * h) for px, py in pts]
            out.append((p, smooth))
        cx += (adv + spacing) * h
    return out, cx - x - spacing * h


def lettering(s, strokes, w, fill, shade, ink=INK, outline=None, hl=WHITE):
    """Thick cel letters: ink outline, shade, lit fill shifted up-left, thin highlight."""
    outline = outline or w * 0.45
    ds = [path_d(p, False, sm) for p, sm in strokes]
    for d in ds:
        strokepath(s, d, ink, w + 2 * outline)
    for d in ds:
        strokepath(s, d, shade, w)
    for (p, sm) in strokes:
        strokepath(s, path_d(shift(p, -w * 0.1, -w * 0.14), False, sm), fill, w * 0.62)
    if hl:
        for (p, sm) in strokes:
            strokepath(s, path_d(shift(p, -w * 0.2, -w * 0.26), False, sm), hl, w * 0.14, opacity=0.75)
