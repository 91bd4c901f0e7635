#!/usr/bin/env python3
"""Stormvane art generator: enemies, bosses, pickups, backdrops, clouds and UI.

Everything is drawn in the "storm-cel" look: thick ink outlines with round joins,
a base colour with one darker shade and one small highlight, soft radial glows.
Only the SVG features the game's rasteriser reads are used (paths, basic shapes,
groups with transforms, linear/radial gradients); no text, filters or clipping.

Cel shading without clipping: a shape is filled with its SHADE colour and inked,
then the same outline, shrunk towards a point offset to the upper left (the light
comes from the upper left), is filled with the BASE colour on top, and a much
smaller copy near the lit rim is the highlight.  Blobs made of several circles
get one common outline by drawing every circle's ink first, then every fill.

Usage: python3 tools/art/world.py            (writes every picture under assets/)
       python3 tools/art/world.py --sheets   (also renders contact sheets to /tmp/artB)
       python3 tools/art/world.py --check    (also checks that each backdrop's edges meet)
"""
import math
import os
import random
import shutil
import subprocess
import sys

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
    return mix(c, INK, t)


def light(c, t=0.5):
    return mix(c, WHITE, t)


class SVG:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def add(self, s):
        self.body.append(s)

    def _id(self):
        self.n += 1
        return 'g%d' % self.n

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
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
        gid = self._id()
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (('%.3f' % o).rstrip('0').rstrip('.') or '0', c, f(a) if a != 1 else '1')
                     for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), st))
        return 'url(#%s)' % gid

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append('<defs>' + ''.join(self.defs) + '</defs>')
        out.extend(self.body)
        out.append('</svg>')
        return '\n'.join(out) + '\n'

    def save(self, rel):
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
    r = math.radians(rot)
    out = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)))
    return out


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def scale_about(pts, cx, cy, k, ky=None):
    ky = k if ky is None else ky
    return [(cx + (x - cx) * k, cy + (y - cy) * ky) for x, y in pts]


def mirror_x(pts, axis):
    return [(2 * axis - x, y) for x, y in pts]


def shift(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def rotate(pts, cx, cy, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


# ---------------------------------------------------------------- drawing helpers

def el(s, tag, **attrs):
    parts = []
    for k, v in attrs.items():
        k = k.rstrip('_').replace('_', '-')
        if isinstance(v, float):
            v = f(v)
        parts.append('%s="%s"' % (k, v))
    s.add('<%s %s/>' % (tag, ' '.join(parts)))


def fillpath(s, d, fill, opacity=None, stroke=None, sw=0, cap='round'):
    a = 'd="%s" fill="%s"' % (d, fill)
    if opacity is not None and opacity < 1:
        a += ' fill-opacity="%s"' % f(opacity) if opacity >= 0.1 else ' fill-opacity="%.2f"' % opacity
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"' % (stroke, f(sw), cap)
    s.add('<path %s/>' % a)


def strokepath(s, d, color, w, opacity=None, cap='round'):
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
    cel(s, ell_pts(cx, cy, rx, ry, 16, rot), base, shade, hl, sw, True, **kw)


def flat(s, pts, fill, sw=0, smooth=True, opacity=None, ink=INK):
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
    g = s.radial(cx, cy, r, [(0, core or color, op), (0.35, color, op * 0.55), (1, color, 0)])
    el(s, 'circle', cx=float(cx), cy=float(cy), r=float(r), fill=g)


def glow_ell(s, cx, cy, rx, ry, color, op=0.8, rot=0):
    """Elliptic soft glow: a round gradient disc squashed by its group transform."""
    g = s.radial(0, 0, ry, [(0, color, op), (0.4, color, op * 0.5), (1, color, 0)])
    s.add('<g transform="translate(%s %s) rotate(%s) scale(%.3f 1)"><circle cx="0" cy="0" r="%s" fill="%s"/></g>'
          % (f(cx), f(cy), f(rot), rx / float(ry), f(ry), g))


def circle(s, cx, cy, r, fill, sw=0, opacity=None, ink=INK):
    a = dict(cx=float(cx), cy=float(cy), r=float(r), fill=fill)
    if sw:
        a.update(stroke=ink, stroke_width=float(sw))
    if opacity is not None:
        a['fill_opacity'] = '%.2f' % opacity
    el(s, 'circle', **a)


def ellipse(s, cx, cy, rx, ry, fill, sw=0, opacity=None, rot=0, ink=INK):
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
    strokepath(s, path_d(pts, False, smooth), color, w, opacity)


def inked_line(s, pts, color, w, sw=6, smooth=False):
    d = path_d(pts, False, smooth)
    strokepath(s, d, INK, w + 2 * sw)
    strokepath(s, d, color, w)


def bolt_pts(x0, y0, x1, y1, n=5, amp=10, seed=1):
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
    strokepath(s, path_d(pts, False, False), color, w * 3.2, opacity=glow_op)
    strokepath(s, path_d(pts, False, False), color, w)
    strokepath(s, path_d(pts, False, False), WHITE, w * 0.4)


def star_pts(cx, cy, r0, r1, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r0 if i % 2 == 0 else r1
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- faces

def eye_friendly(s, cx, cy, r, iris='#3a2a70', look=-0.25, sw=5):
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
    line(s, [(x0, y0), (x1, y1)], INK, w)


# ---------------------------------------------------------------- output helpers

def render(rel, w, out):
    subprocess.run(['rsvg-convert', '-w', str(w), os.path.join(ASSETS, rel + '.svg'), '-o', out], check=True)


def sheet(rels, name, tile=240, cols=5, bg='#7ec8f0'):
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


# ================================================================ pickups

def coin_face(s, cx, cy, r, sw):
    glow(s, cx, cy, r * 1.05, GOLD, 0.5)
    cel_ell(s, cx, cy, r * 0.86, r * 0.86, GOLD, '#e09a1a', None, sw=sw, k=0.88)
    circle(s, cx, cy, r * 0.62, '#f2b42a')
    circle(s, cx - r * 0.04, cy - r * 0.05, r * 0.56, GOLD)
    cel(s, star_pts(cx, cy, r * 0.44, r * 0.2, 5), '#fff2b0', '#e09a1a', sw=sw * 0.6, smooth=False, k=0.8)
    ellipse(s, cx - r * 0.42, cy - r * 0.42, r * 0.16, r * 0.09, WHITE, rot=-45)


def coins():
    s = SVG(60, 60)
    coin_face(s, 30, 30, 29, 4)
    s.save('items/coin')
    s = SVG(50, 50)
    coin_face(s, 25, 25, 22, 3.5)
    flat(s, star_pts(40, 9, 8, 2, 4, 0), WHITE, 0, smooth=False)
    s.save('items/coin_reward')


BEAN_BADGES = [  # mode order: both gauges, life, power, double summon, ten coins, magnet, unlimited life, unlimited power
    ('both', '#ffffff'), ('life', RED), ('power', CYAN), ('summon', '#b46bff'),
    ('coins', GOLD), ('magnet', '#ff8a3d'), ('ulife', GREEN), ('upower', GOLD)]


def badge_glyph(s, kind, cx, cy, r):
    """Tiny white-on-colour glyph inside a bean badge."""
    if kind == 'both':
        fillpath(s, 'M%s %s A%s %s 0 0 1 %s %s Z' % (f(cx), f(cy - r), f(r), f(r), f(cx), f(cy + r)), CYAN)
        fillpath(s, 'M%s %s A%s %s 0 0 0 %s %s Z' % (f(cx), f(cy - r), f(r), f(r), f(cx), f(cy + r)), RED)
        line(s, [(cx - r * 0.5, cy), (cx + r * 0.5, cy)], WHITE, r * 0.3)
        line(s, [(cx, cy - r * 0.5), (cx, cy + r * 0.5)], WHITE, r * 0.3)
    elif kind == 'life':
        line(s, [(cx - r * 0.5, cy), (cx + r * 0.5, cy)], WHITE, r * 0.34)
        line(s, [(cx, cy - r * 0.5), (cx, cy + r * 0.5)], WHITE, r * 0.34)
    elif kind in ('power', 'upower'):
        flat(s, [(cx + r * 0.1, cy - r * 0.65), (cx - r * 0.4, cy + r * 0.1), (cx, cy + r * 0.05), (cx - r * 0.1, cy + r * 0.65),
                 (cx + r * 0.4, cy - r * 0.1), (cx, cy - r * 0.05)], WHITE if kind == 'power' else INK, 0, smooth=False)
    elif kind == 'summon':
        for dx in (-0.25, 0.2):
            line(s, [(cx + (dx - 0.2) * r, cy - r * 0.45), (cx + (dx + 0.15) * r, cy), (cx + (dx - 0.2) * r, cy + r * 0.45)], WHITE, r * 0.22)
    elif kind == 'coins':
        circle(s, cx, cy, r * 0.5, '#fff2b0', 1.5)
        line(s, [(cx, cy - r * 0.3), (cx, cy + r * 0.3)], '#e09a1a', r * 0.16)
    elif kind == 'magnet':
        line(s, [(cx - r * 0.4, cy - r * 0.5), (cx - r * 0.4, cy + r * 0.05), (cx, cy + r * 0.45), (cx + r * 0.4, cy + r * 0.05),
                 (cx + r * 0.4, cy - r * 0.5)], WHITE, r * 0.3, smooth=True)
    elif kind == 'ulife':
        # a heart: life that does not run out while the timer ring lasts
        heart = [(cx, cy + r * 0.62), (cx - r * 0.62, cy + r * 0.02), (cx - r * 0.58, cy - r * 0.42), (cx - r * 0.26, cy - r * 0.6),
                 (cx, cy - r * 0.3), (cx + r * 0.26, cy - r * 0.6), (cx + r * 0.58, cy - r * 0.42), (cx + r * 0.62, cy + r * 0.02)]
        flat(s, heart, WHITE, 0, smooth=True)


BEAN_PTS = rotate([(14, 30), (22, 14), (38, 10), (54, 16), (58, 30), (50, 40), (44, 52), (30, 58), (16, 50)], 35, 35, -10)


def timed_badge(s, kind, col, bx, by):
    """Badge of the timed modes: a spiky burst instead of a disc, with a timer ring
    (three quarters of a circle and a tick at its end) inside the spikes."""
    flat(s, star_pts(bx, by, 18.5, 13.5, 10, -90), light(col, 0.25), 3, smooth=False)
    circle(s, bx, by, 11.5, '#2a1f52')
    r = 9.6
    arc = 'M%s %s A%s %s 0 1 1 %s %s' % (f(bx), f(by - r), f(r), f(r), f(bx - r), f(by))
    strokepath(s, arc, WHITE, 2.2)
    circle(s, bx - r, by, 2, WHITE)
    if kind == 'upower':
        flat(s, [(bx + 2, by - 7), (bx - 4.6, by + 1), (bx - 0.4, by + 0.7), (bx - 2, by + 7), (bx + 4.6, by - 1),
                 (bx + 0.4, by - 0.7)], GOLD, 0, smooth=False)
    else:
        heart = [(bx, by + 5.6), (bx - 5.6, by + 0.2), (bx - 5.2, by - 3.8), (bx - 2.4, by - 5.4), (bx, by - 2.7),
                 (bx + 2.4, by - 5.4), (bx + 5.2, by - 3.8), (bx + 5.6, by + 0.2)]
        flat(s, heart, '#9dff8a', 0, smooth=True)


def beans():
    """The healing beans, one picture a mode: a bright green bean with a thick ink
    outline over a light rim and a pale halo (so it reads on green hills as well as
    on a night sky), and a badge in its lower right naming the mode. The two timed
    modes (unlimited life, unlimited power) have a spiky badge with a timer ring and
    a coloured aura; the refills have a round badge."""
    for i, (kind, col) in enumerate(BEAN_BADGES):
        s = SVG(70, 70)
        aura = {'ulife': GREEN, 'upower': GOLD}.get(kind)
        glow(s, 35, 34, 35, '#fffbe0', 0.7, core=WHITE)
        if aura:
            glow(s, 35, 34, 35, aura, 0.75)
        d = path_d(BEAN_PTS, True, True)
        strokepath(s, d, '#fffbe0', 15)          # light rim outside the ink line
        strokepath(s, d, INK, 9)
        cel(s, BEAN_PTS, '#8cf25a', '#2f8f2e', '#f0ffd8', sw=5, smooth=True, k=0.8)
        line(s, [(22, 30), (30, 24), (40, 22)], '#2f8f2e', 3, smooth=True)
        bx, by = 50, 50
        if aura:
            timed_badge(s, kind, col, bx - 1, by - 1)
        else:
            br = 14
            circle(s, bx, by, br + 3, INK)
            circle(s, bx, by, br, col if kind != 'both' else WHITE)
            badge_glyph(s, kind, bx, by, br - 1)
        s.save('Sprites/dragonbean/%d' % i)


# ================================================================ bosses (face LEFT, menace grows with the index)
# Each boss function draws into a canvas and returns the head centre and radius, which
# the avatar uses to frame a portrait bust of the same drawing.

BW = 8  # boss outline weight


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


def rock(cx, cy, rx, ry, seed, n=9, jag=0.18):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rnd.uniform(-0.15, 0.15)
        k = 1 + rnd.uniform(-jag, jag)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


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

BOSSES = [boss0, boss1, boss2, boss3, boss4]
BOSS_CANVAS = [(300, 260), (300, 290), (320, 300), (320, 310), (320, 310)]


BOSS_SHIFT = {12: (0, 18), 13: (0, 22), 14: (8, 40)}
BOSS_HEADS = {}


def bosses():
    for i, fn in enumerate(BOSSES):
        w, h = BOSS_CANVAS[i]
        s = SVG(w, h)
        dx, dy = BOSS_SHIFT.get(i, (0, 0))
        if dx or dy:
            s.add('<g transform="translate(%d %d)">' % (dx, dy))
        hx, hy, hr = fn(s)
        if dx or dy:
            s.add('</g>')
        BOSS_HEADS[i] = (fn, w, h, dx, dy, hx + dx, hy + dy, hr)
        s.save('bosses/boss%d' % i)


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

BOSSES += [boss5, boss6, boss7, boss8, boss9]
BOSS_CANVAS += [(340, 320), (330, 330), (320, 330), (340, 330), (330, 340)]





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

BOSSES += [boss10, boss11, boss12, boss13, boss14]
BOSS_CANVAS += [(350, 340), (340, 340), (370, 360), (370, 362), (420, 410)]


BOSS_THEME = [GREEN, '#f0a868', '#c8b89a', RED, CYAN, '#6a8ae0', '#e0b860', '#9ff3ff', '#ff7a2a', '#d8314a',
              '#2f8f9a', '#7dffb0', '#9a6aff', '#ff5a2a', '#8a6aff']


def rrect_d(x, y, w, h, r, ccw=False):
    """Rounded rectangle path; ccw reverses the winding so it cuts a hole in a clockwise shape."""
    if not ccw:
        return ('M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z'
                % tuple(map(f, (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
                                y + r, r, r, x + r, y))))
    return ('M%s %s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 0 %s %s H%s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 0 %s %s Z'
            % tuple(map(f, (x + r, y, r, r, x, y + r, y + h - r, r, r, x + r, y + h, x + w - r, r, r, x + w, y + h - r,
                            y + r, r, r, x + w - r, y))))


def frame_colours(i):
    if i < 5:
        return '#d89a5a', '#9a5a2a', '#ffd8a8'     # bronze
    if i < 10:
        return '#c9cfdc', '#7a8298', WHITE          # silver
    return GOLD, '#c98a1a', '#fff2b0'               # gold


def avatars():
    for i in range(len(BOSSES)):
        fn, w, h, dx, dy, hx, hy, hr = BOSS_HEADS[i]
        s = SVG(200, 200)
        th = BOSS_THEME[i]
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


# ================================================================ backdrops (1920 x 1000, tileable)
# Every silhouette is a sum of waves whose period is exactly the picture width, so the
# right edge continues into the left edge.  Each wave set is also given zero slope at the
# edges, so the 10-unit overlap of two tiles shows no step.  Discrete features (sun, trees,
# buildings, stars) stay clear of the outer 60 units on each side.

BGW, BGH = 1920, 1000
GROUND = 850   # top of the ground band (bottom 15 %)


def periodic(seed, terms):
    """f(x) with period BGW and f'(0) = 0: cosines with random phases plus one sine that
    cancels their slope at the edge.  terms: list of (harmonic, amplitude)."""
    rnd = random.Random(seed)
    waves = [(k, a, rnd.uniform(0, 2 * math.pi)) for k, a in terms]
    w1 = 2 * math.pi * terms[0][0] / BGW
    slope = sum(-a * (2 * math.pi * k / BGW) * math.sin(p) for k, a, p in waves)
    b = -slope / w1

    def fn(x):
        v = sum(a * math.cos(2 * math.pi * k * x / BGW + p) for k, a, p in waves)
        return v + b * math.sin(w1 * x)
    return fn


def ridge_pts(fn, base, step=16):
    return [(float(x), base - fn(x)) for x in range(0, BGW + 1, step)]


def silhouette(s, fn, base, fill, edge=None, ew=4, step=16, opacity=None):
    pts = ridge_pts(fn, base, step)
    d = path_d(pts, False, True) + ' L%d %d L0 %d Z' % (BGW, BGH, BGH)
    fillpath(s, d, fill, opacity=opacity)
    if edge:
        strokepath(s, path_d(pts, False, True), edge, ew)


def sky(s, top, mid, bottom, horizon=GROUND):
    g = s.linear(0, 0, 0, horizon, [(0, top, 1), (0.6, mid, 1), (1, bottom, 1)])
    el(s, 'rect', x='0', y='0', width=str(BGW), height=str(BGH), fill=g)


def ground_band(s, fn, top, base, shade, hl=None, ink=INK):
    pts = ridge_pts(fn, top)
    d = path_d(pts, False, True) + ' L%d %d L0 %d Z' % (BGW, BGH, BGH)
    fillpath(s, d, base)
    lower = [(x, y + 46) for x, y in pts]
    fillpath(s, path_d(lower, False, True) + ' L%d %d L0 %d Z' % (BGW, BGH, BGH), shade)
    if hl:
        strokepath(s, path_d([(x, y + 9) for x, y in pts], False, True), hl, 6, opacity=0.8)
    strokepath(s, path_d(pts, False, True), ink, 6)


def places(seed, n, lo=80, hi=BGW - 80, mind=60):
    """n x positions inside [lo, hi], at least mind apart where possible."""
    rnd = random.Random(seed)
    out = []
    tries = 0
    while len(out) < n and tries < 5000:
        tries += 1
        x = rnd.uniform(lo, hi)
        if all(abs(x - o) >= mind for o in out):
            out.append(x)
    return sorted(out)


def far_cloud(s, x, y, w, color, shade):
    """A flat distant cloud: puffs in the shade colour, the same puffs a little higher in the main colour."""
    puffs = ((-0.35, 0.1, 0.22), (-0.1, -0.12, 0.3), (0.2, -0.02, 0.26), (0.4, 0.12, 0.18), (0, 0.15, 0.25))
    for (dx, dy, r) in puffs:
        circle(s, x + dx * w, y + dy * w, r * w, shade)
    for (dx, dy, r) in puffs:
        circle(s, x + dx * w - 3, y + dy * w - 0.05 * w, r * w * 0.96, color)


def far_split(s, name):
    """Everything drawn so far (sky, sun, the farthest shapes) becomes the slow far layer
    `<name>_far`; the picture goes on from an empty, see-through canvas for the near tile."""
    s.save(name + '_far')
    s.body = []
    s.defs = []


def bg_plains():
    s = SVG(BGW, BGH)
    sky(s, '#4fa8e8', SKY, '#d8f2ff')
    glow(s, 560, 220, 260, '#fff6c8', 0.7)
    circle(s, 560, 220, 70, '#fff6c8')
    for i, x in enumerate(places(1, 6, 120, 1800, 220)):
        far_cloud(s, x, 140 + (i * 97) % 260, 180 + (i * 53) % 120, '#f4fbff', '#c8e2f4')
    silhouette(s, periodic(11, [(2, 90), (3, 50), (7, 24)]), 560, '#9cc8e8', '#86b4d8', 3)
    far_split(s, 'bg1')
    silhouette(s, periodic(12, [(3, 60), (5, 30), (9, 12)]), 680, '#7cc0a0', '#5ea888', 4)
    silhouette(s, periodic(13, [(2, 40), (4, 26), (11, 8)]), 760, '#6cc46a', '#4fa858', 4)
    # trees on the near hills
    fh = periodic(13, [(2, 40), (4, 26), (11, 8)])
    for x in places(2, 14, 90, 1830, 70):
        y = 760 - fh(x)
        line(s, [(x, y + 6), (x, y - 20)], '#6b4a2a', 8)
        cel_ell(s, x, y - 40, 26, 30, '#4fb85a', '#3a9048', '#a8e890', sw=4)
    ground_band(s, periodic(14, [(4, 10), (9, 5)]), GROUND, '#7fd45a', '#5ab048', '#b8f08a')
    for x in places(3, 40, 70, 1850, 30):
        y = GROUND + 30 + (int(x) * 7) % 90
        c = [GOLD, WHITE, '#ff8fa3'][int(x) % 3]
        circle(s, x, y, 6, c, 2)
    s.save('bg1')


def bg_canyon():
    s = SVG(BGW, BGH)
    sky(s, '#f0a050', '#ffd08a', '#fff0c8')
    glow(s, 1300, 300, 300, '#fff0a0', 0.6)
    circle(s, 1300, 300, 80, '#fff6d0')
    mesa = periodic(21, [(3, 110), (5, 60), (8, 20)])
    silhouette(s, lambda x: min(mesa(x), 60) + 40, 600, '#e0a070', '#c88858', 3)
    far_split(s, 'bg2')
    walls = periodic(22, [(2, 120), (4, 60), (7, 24)])
    wall = lambda x: min(walls(x), 90) + 40
    silhouette(s, wall, 740, '#d86a3a', '#b04e2a', 5)
    for k in range(1, 4):
        strokepath(s, path_d(ridge_pts(lambda x: wall(x) - 40 * k if wall(x) - 40 * k > -60 else -60, 740), False, True), '#b8552e', 4, opacity=0.6)
    ground_band(s, periodic(23, [(3, 14), (7, 6)]), GROUND, '#f0c878', '#d8a85a', '#fff0b8')
    for x in places(4, 7, 120, 1800, 200):
        y = GROUND + 10
        limb(s, [(x, y + 40), (x, y - 60)], 22, GREEN, '#3e9a3a', sw=5)
        limb(s, [(x - 10, y - 10), (x - 30, y - 14), (x - 30, y - 40)], 12, GREEN, '#3e9a3a', sw=5)
        limb(s, [(x + 10, y - 24), (x + 28, y - 28), (x + 28, y - 52)], 12, GREEN, '#3e9a3a', sw=5)
    for x in places(5, 18, 80, 1840, 70):
        cel(s, rock(x, GROUND + 100 + (int(x) % 40), 16, 10, int(x), 6), '#c8905a', '#a06a3a', sw=4, smooth=False)
    s.save('bg2')


def bg_city():
    s = SVG(BGW, BGH)
    sky(s, '#0e0a2a', '#2a2060', '#5a3a8a')
    rnd = random.Random(31)
    for x in places(6, 90, 70, 1850, 14):
        y = rnd.uniform(20, 520)
        circle(s, x, y, rnd.choice((1.5, 2, 3)), WHITE, opacity=rnd.uniform(0.4, 0.95))
    glow(s, 1400, 180, 160, '#fff0c8', 0.5)
    circle(s, 1400, 180, 60, '#fff6e0')
    circle(s, 1380, 165, 12, '#e8dcc0')
    circle(s, 1420, 200, 8, '#e8dcc0')
    # far skyline
    for x in places(7, 30, 70, 1800, 50):
        w = rnd.uniform(50, 90)
        h = rnd.uniform(160, 320)
        el(s, 'rect', x=f(x), y=f(GROUND - h), width=f(w), height=f(h), fill='#2e2a6a')
    far_split(s, 'bg3')
    # near buildings with windows
    for x in places(8, 14, 70, 1740, 120):
        w = rnd.uniform(90, 120)
        h = rnd.uniform(180, 360)
        el(s, 'rect', x=f(x), y=f(GROUND - h), width=f(w), height=f(h + 10), fill='#1e1a48', stroke='#0a0820', stroke_width='5')
        for wy in range(int(GROUND - h + 20), GROUND - 20, 34):
            for wx in range(int(x + 14), int(x + w - 20), 26):
                if rnd.random() < 0.55:
                    el(s, 'rect', x=str(wx), y=str(wy), width='12', height='18', fill=rnd.choice((GOLD, '#ffe9a0', CYAN)), fill_opacity='0.6')
        if rnd.random() < 0.5:
            line(s, [(x + w / 2, GROUND - h), (x + w / 2, GROUND - h - 40)], '#0a0820', 5)
            glow(s, x + w / 2, GROUND - h - 42, 12, RED, 0.9)
    ground_band(s, periodic(33, [(4, 2), (8, 1)]), GROUND, '#34305a', '#24204a', '#5a5490')
    for x in range(40, BGW, 120):
        el(s, 'rect', x=str(x), y=str(GROUND + 70), width='60', height='8', fill=GOLD, fill_opacity='0.7')
    for x in places(9, 9, 100, 1820, 180):
        line(s, [(x, GROUND + 4), (x, GROUND - 110)], '#0a0820', 8)
        glow(s, x, GROUND - 112, 40, '#ffe9a0', 0.5)
        circle(s, x, GROUND - 112, 9, '#ffe9a0')
    s.save('bg3')


def bg_ice():
    s = SVG(BGW, BGH)
    sky(s, '#3a7ac8', '#9ad8f0', '#e8fbff')
    for k, (c, y0, a) in enumerate(((GREEN, 170, 50), (CYAN, 230, 40), ('#b49cff', 280, 30))):
        fn = periodic(40 + k, [(2, a), (3, a * 0.6), (5, a * 0.3)])
        pts = ridge_pts(fn, y0)
        strokepath(s, path_d(pts, False, True), c, 50, opacity=0.22)
        strokepath(s, path_d(pts, False, True), c, 16, opacity=0.35)
    peaks = periodic(44, [(5, 120), (7, 60), (11, 30), (17, 12)])
    silhouette(s, lambda x: abs(peaks(x)) + 40, 660, '#b8dcf4', '#9cc4e8', 3, step=8)
    far_split(s, 'bg4')
    for x in places(10, 9, 100, 1820, 160):
        y = 660 - abs(peaks(x)) - 40
        flat(s, [(x - 30, y + 36), (x, y), (x + 30, y + 36), (x + 10, y + 26), (x - 8, y + 34)], WHITE, 0, smooth=False, opacity=0.9)
    silhouette(s, periodic(45, [(3, 40), (6, 18)]), 760, '#d8f0fc', '#a8d0ec', 4)
    for j, x in enumerate(places(11, 6, 140, 1780, 240)):
        for (dx, h, w) in ((-34, 60, 18), (30, 50, 16), (0, 100 + 20 * (j % 3), 26)):
            pts = [(x + dx - w, 806), (x + dx - w * 0.3, 806 - h), (x + dx + w * 0.2, 806 - h * 0.85), (x + dx + w, 806)]
            cel(s, pts, '#9ff3ff', '#45b8d8', WHITE, sw=4, smooth=False)
    ground_band(s, periodic(46, [(4, 10), (9, 4)]), GROUND, '#f4fbff', '#c8e4f4', WHITE)
    for x in places(12, 30, 70, 1850, 40):
        flat(s, star_pts(x, GROUND + 40 + (int(x) * 13) % 100, 7, 2, 4, 0), '#9ad8f0', 0, smooth=False)
    s.save('bg4')


def bg_volcano():
    s = SVG(BGW, BGH)
    sky(s, '#2a0e24', '#7a2a3a', '#e8603a')
    for i, x in enumerate(places(13, 7, 150, 1770, 200)):
        far_cloud(s, x, 160 + (i * 71) % 200, 220, '#5a2838', '#401a2a')
    silhouette(s, periodic(51, [(3, 70), (6, 30), (13, 10)]), 640, '#4a1f30', '#3a1626', 3)
    far_split(s, 'bg5')
    # the volcano cone
    vx = 1100
    glow(s, vx, 330, 260, '#ff7a2a', 0.6)
    cone = [(vx - 460, 860), (vx - 160, 460), (vx - 70, 350), (vx + 80, 350), (vx + 170, 470), (vx + 480, 860)]
    cel(s, cone, '#5a2a34', '#3a1a26', None, sw=6, smooth=False, k=0.9, lx=-0.5, ly=0)
    flat(s, [(vx - 70, 350), (vx - 30, 420), (vx - 50, 520), (vx - 10, 620), (vx + 20, 520), (vx + 10, 420), (vx + 80, 350)], '#ff7a2a', 0, smooth=True)
    flat(s, [(vx - 40, 356), (vx - 10, 420), (vx + 10, 400), (vx + 50, 356)], GOLD, 0, smooth=True)
    for (x, y, r) in ((vx - 30, 80, 90), (vx + 40, 170, 80), (vx - 20, 250, 60)):
        circle(s, x + 6, y + 8, r, '#2a1020')
        circle(s, x, y, r * 0.95, '#4a2232')
    silhouette(s, periodic(52, [(2, 40), (5, 20)]), 790, '#3a1a26', '#240e1a', 5)
    ground_band(s, periodic(53, [(4, 8), (9, 4)]), GROUND, '#4a2a2a', '#2e1a1e', '#7a4a3a')
    lava = ridge_pts(periodic(54, [(3, 14), (6, 6)]), GROUND + 80)
    strokepath(s, path_d(lava, False, True), '#ff7a2a', 26)
    strokepath(s, path_d(lava, False, True), GOLD, 8)
    rnd = random.Random(55)
    for x in places(14, 40, 70, 1850, 30):
        y = rnd.uniform(60, 820)
        glow(s, x, y, 10, '#ffb13f', 0.8)
    s.save('bg5')


def bg_storm_sea():
    s = SVG(BGW, BGH)
    sky(s, '#1e1840', '#4a3f7a', '#8a80b0')
    for i, x in enumerate(places(15, 8, 220, 1700, 170)):
        far_cloud(s, x, 110 + (i * 61) % 160, 260, '#3a3270', '#2a2458')
    for (x, seed) in ((520, 61), (1460, 62)):
        pts = bolt_pts(x, 200, x - 60, 640, 6, 40, seed)
        strokepath(s, path_d(pts, False, False), CYAN, 30, opacity=0.25)
        strokepath(s, path_d(pts, False, False), WHITE, 8)
    far_split(s, 'bg6')
    for k, (c, base, amps) in enumerate((('#3a4f8a', 650, [(6, 18), (11, 8)]), ('#2f6a9a', 720, [(7, 16), (13, 8)]),
                                         ('#2a7aa8', 790, [(8, 14), (15, 6)]))):
        fn = periodic(63 + k, amps)
        silhouette(s, fn, base, c, light(c, 0.3), 4, step=8)
    ground_band(s, periodic(66, [(9, 12), (16, 6)]), GROUND, '#2a8ab8', '#1f6a98', '#bff8ff')
    for x in places(16, 24, 70, 1850, 60):
        y = GROUND + 40 + (int(x) * 11) % 100
        line(s, [(x - 20, y), (x, y - 8), (x + 20, y)], WHITE, 5, smooth=True, opacity=0.7)
    s.save('bg6')


def backdrops():
    bg_plains(); bg_canyon(); bg_city(); bg_ice(); bg_volcano(); bg_storm_sea()


def seam_check():
    """Renders every backdrop at full size and compares its first and last pixel columns."""
    tmp = '/tmp/artB'
    os.makedirs(tmp, exist_ok=True)
    ok = True
    for i in range(1, 7):
        full = os.path.join(tmp, 'seam%d.png' % i)
        subprocess.run(['rsvg-convert', '-w', str(BGW), os.path.join(ASSETS, 'bg%d.svg' % i), '-o', full], check=True)
        cols = []
        for x in (0, BGW - 1):
            col = os.path.join(tmp, 'seam%d_%d.png' % (i, x))
            subprocess.run(['convert', full, '-crop', '1x%d+%d+0' % (BGH, x), '+repage', col], check=True)
            cols.append(col)
        r = subprocess.run(['compare', '-metric', 'AE', '-fuzz', '3%', cols[0], cols[1], 'null:'], capture_output=True, text=True)
        differ = int(float((r.stderr or r.stdout).split()[0]))
        ok = ok and differ == 0
        print('bg%d: %d of %d edge pixels differ' % (i, differ, BGH))
    return ok


def seam_sheet():
    """Two copies of every backdrop side by side, cropped around the join, stacked."""
    tmp = '/tmp/artB'
    rows = []
    for i in range(1, 7):
        full = os.path.join(tmp, 'bg%d.png' % i)
        subprocess.run(['rsvg-convert', '-w', '960', os.path.join(ASSETS, 'bg%d.svg' % i), '-o', full], check=True)
        pair = os.path.join(tmp, 'bgpair%d.png' % i)
        subprocess.run(['convert', full, full, '+append', '-crop', '640x500+640+0', '+repage', pair], check=True)
        rows.append(pair)
    out = os.path.join(tmp, 'sheet_seams.png')
    subprocess.run(['montage'] + rows + ['-tile', '2x', '-geometry', '+4+4', out], check=True)
    full = os.path.join(tmp, 'sheet_bgs.png')
    subprocess.run(['montage'] + [os.path.join(tmp, 'bg%d.png' % i) for i in range(1, 7)] + ['-tile', '2x', '-geometry', '480x250+4+4', full], check=True)
    return out, full


# ================================================================ clouds

def clouds():
    edge = mix(INK, SKY, 0.45)
    sets = [
        [(70, 95, 42), (120, 70, 52), (180, 62, 58), (235, 88, 44), (150, 105, 40), (95, 112, 30), (210, 112, 30)],
        [(60, 100, 34), (110, 80, 46), (170, 58, 50), (225, 80, 40), (255, 104, 28), (160, 108, 36), (90, 116, 26)],
        [(80, 92, 40), (140, 66, 50), (200, 74, 46), (240, 100, 32), (130, 110, 34), (190, 112, 32), (55, 110, 24)],
    ]
    for i, circles in enumerate(sets):
        s = SVG(300, 150)
        for cx, cy, r in circles:
            circle(s, cx, cy + 6, r + 3, edge)
        for cx, cy, r in circles:
            circle(s, cx, cy, r, '#d6e4f8')
        for cx, cy, r in circles:
            circle(s, cx - r * 0.1, cy - r * 0.14, r * 0.86, WHITE)
        for cx, cy, r in circles[:3]:
            ellipse(s, cx - r * 0.35, cy - r * 0.42, r * 0.25, r * 0.12, '#ffffff', opacity=0.9)
        s.save('world/cloud%d' % i)


# ================================================================ lettering (strokes on a unit grid, height 1)

def _arc(cx, cy, rx, ry, a0, a1, n=14):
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


# ================================================================ UI

def ui_panel():
    s = SVG(600, 400)
    fillpath(s, rrect_d(8, 14, 584, 380, 40), INK, opacity=0.5)
    g = s.linear(0, 0, 0, 400, [(0, '#3a2f7a', 0.92), (1, '#1a1538', 0.92)])
    fillpath(s, rrect_d(6, 6, 588, 380, 40), g, stroke=INK, sw=8)
    fillpath(s, rrect_d(20, 20, 560, 352, 28), 'none', stroke='#8a6ad0', sw=3)
    fillpath(s, 'M60 22 H540', 'none', stroke=WHITE, sw=4)
    s.save('ui/panel')


def ui_button():
    s = SVG(300, 90)
    fillpath(s, rrect_d(6, 12, 288, 72, 36), '#c98a1a', stroke=INK, sw=6)
    g = s.linear(0, 6, 0, 72, [(0, '#fff2b0', 1), (0.45, GOLD, 1), (1, '#f2a82a', 1)])
    fillpath(s, rrect_d(6, 4, 288, 70, 35), g, stroke=INK, sw=6)
    fillpath(s, rrect_d(28, 12, 244, 16, 8), WHITE, opacity=0.55)
    s.save('ui/button')
    s = SVG(120, 120)
    circle(s, 60, 66, 52, '#3a2878', 6)
    g = s.radial(48, 40, 70, [(0, '#a88aff', 1), (0.6, '#7a5ad8', 1), (1, VIOLET, 1)])
    circle(s, 60, 58, 52, g, 6)
    ellipse(s, 44, 34, 20, 10, WHITE, opacity=0.55, rot=-25)
    s.save('ui/button_small')


def ui_bars():
    s = SVG(400, 40)
    fillpath(s, rrect_d(4, 4, 392, 32, 16), '#1a1538', opacity=0.85, stroke=INK, sw=6)
    fillpath(s, rrect_d(10, 8, 380, 6, 3), WHITE, opacity=0.18)
    s.save('ui/bar_frame')
    for name, stops, hlc in (('bar_power', [(0, '#2a8fb8', 1), (1, CYAN, 1)], '#d8fbff'),
                             ('bar_life', [(0, RED, 1), (0.5, GOLD, 1), (1, GREEN, 1)], WHITE),
                             ('bar_boss', [(0, '#3a2878', 1), (1, '#9a6aff', 1)], '#e0d0ff')):
        s = SVG(400, 40)
        g = s.linear(0, 0, 400, 0, stops)
        fillpath(s, rrect_d(4, 4, 392, 32, 16), g)
        g2 = s.linear(0, 4, 0, 36, [(0, WHITE, 0.0), (0.7, INK, 0.0), (1, INK, 0.35)])
        fillpath(s, rrect_d(4, 4, 392, 32, 16), g2)
        fillpath(s, rrect_d(14, 9, 372, 7, 3.5), hlc, opacity=0.7)
        s.save('ui/' + name)


def glyph(s, d, w=8):
    """Icon glyph: a white shape with an ink outline."""
    fillpath(s, d, WHITE, stroke=INK, sw=w)


def ui_icons():
    s = SVG(80, 80)
    coin_face(s, 40, 40, 38, 5)
    s.save('ui/icon_coin')
    s = SVG(96, 96)
    glyph(s, rrect_d(20, 16, 20, 64, 6))
    glyph(s, rrect_d(56, 16, 20, 64, 6))
    s.save('ui/icon_pause')
    s = SVG(96, 96)
    glyph(s, path_d([(26, 14), (82, 48), (26, 82)], True, False))
    s.save('ui/icon_play')
    s = SVG(96, 96)
    arc = _arc(48, 50, 28, 28, -250, 10, 18)
    strokepath(s, path_d(arc, False, True), INK, 26)
    strokepath(s, path_d(arc, False, True), WHITE, 12)
    a = math.radians(10)
    tx, ty = 48 + 28 * math.cos(a), 50 + 28 * math.sin(a)
    dx, dy = -math.sin(a), math.cos(a)
    nx, ny = math.cos(a), math.sin(a)
    glyph(s, path_d([(tx - nx * 18, ty - ny * 18), (tx + nx * 18, ty + ny * 18), (tx + dx * 22, ty + dy * 22)], True, False), 6)
    s.save('ui/icon_replay')
    s = SVG(96, 96)
    glyph(s, path_d([(10, 48), (48, 12), (86, 48), (76, 48), (76, 84), (56, 84), (56, 62), (40, 62), (40, 84), (20, 84), (20, 48)], True, False))
    s.save('ui/icon_home')
    s = SVG(96, 96)
    glyph(s, path_d([(6, 36), (22, 36), (44, 14), (44, 82), (22, 60), (6, 60)], True, False))
    for r in (18, 34):
        a = _arc(50, 48, r, r, -50, 50, 8)
        strokepath(s, path_d(a, False, True), INK, 18)
        strokepath(s, path_d(a, False, True), WHITE, 6)
    s.save('ui/icon_sound')
    s = SVG(96, 96)
    line(s, [(36, 70), (36, 18), (80, 10), (80, 62)], INK, 20)
    line(s, [(36, 70), (36, 18), (80, 10), (80, 62)], WHITE, 7)
    for (x, y) in ((26, 72), (70, 64)):
        ellipse(s, x, y, 15, 12, WHITE, 6, rot=-20)
    s.save('ui/icon_music')
    s = SVG(100, 100)
    glow(s, 50, 52, 50, GOLD, 0.5)
    cel(s, star_pts(50, 54, 44, 20, 5), GOLD, '#e09a1a', '#fff2b0', sw=7, smooth=False, k=0.8, hk=0.35)
    s.save('ui/star')
    ui_star_slot()


def ui_star_slot():
    # A star not yet earned: the star's outline on a dim, flat fill.
    s = SVG(100, 100)
    flat(s, star_pts(50, 54, 44, 20, 5), '#a69ccf', 7, smooth=False, opacity=0.6)
    s.save('ui/star_slot')


def ui_logo():
    s = SVG(900, 300)
    glow_ell(s, 450, 150, 440, 130, VIOLET, 0.55)
    # lightning slash behind the letters
    bolt = [(560, 10), (470, 120), (530, 124), (420, 290), (610, 110), (545, 106), (640, 10)]
    glow(s, 530, 150, 150, CYAN, 0.5)
    cel(s, bolt, CYAN, '#2a8fb8', WHITE, sw=8, smooth=False, k=0.8)
    strokes, width = word_strokes('STORMVANE', 0, 0, 98, spacing=0.1, slant=0.2, wave=0.05)
    x0 = (900 - width - 20) / 2.0
    strokes = [([(x + x0, y + 92) for x, y in p], sm) for p, sm in strokes]
    g = s.linear(0, 86, 0, 200, [(0, '#fff2b0', 1), (0.5, GOLD, 1), (1, '#ff9a3f', 1)])
    lettering(s, strokes, 24, g, '#c9631a', outline=10)
    # small vane arrow under the title
    line(s, [(250, 264), (650, 264)], INK, 16)
    line(s, [(250, 264), (650, 264)], GOLD, 6)
    glyph(s, path_d([(650, 246), (690, 264), (650, 282)], True, False), 6)
    glyph(s, path_d([(250, 264), (226, 246), (236, 264), (226, 282)], True, False), 6)
    s.save('ui/logo')


def ui_banners():
    for name, word, c1, c2, c3, shade, band in (('result_win', 'VICTORY', '#fff2b0', GOLD, '#ff9a3f', '#c9631a', VIOLET),
                                                ('result_lose', 'DEFEAT', '#ffd0d8', '#ff7a8a', RED, '#8a1f36', '#3a3452')):
        s = SVG(700, 160)
        ribbon = [(20, 40), (680, 40), (650, 80), (680, 120), (20, 120), (50, 80)]
        cel(s, ribbon, band, dark(band, 0.35), light(band, 0.3), sw=7, smooth=False, k=0.9, lx=0, ly=-0.6)
        strokes, width = word_strokes(word, 0, 0, 100, spacing=0.2, slant=0.16)
        x0 = (700 - width - 16) / 2.0
        strokes = [([(x + x0, y + 30) for x, y in p], sm) for p, sm in strokes]
        g = s.linear(0, 30, 0, 130, [(0, c1, 1), (0.5, c2, 1), (1, c3, 1)])
        lettering(s, strokes, 20, g, shade, outline=8)
        if word == 'VICTORY':
            for x in (40, 660):
                flat(s, star_pts(x, 28, 20, 8, 5), GOLD, 5, smooth=False)
        s.save('ui/' + name)


def ui_app_icon():
    # The program's icon for desktops and menus: the logo's lightning vane on a
    # violet tile, legible from 16 to 512 pixels.
    s = SVG(256, 256)
    fillpath(s, rrect_d(10, 16, 236, 232, 52), INK, opacity=0.45)
    g = s.linear(0, 8, 0, 248, [(0, '#6a4bc8', 1), (1, '#2a1f5a', 1)])
    fillpath(s, rrect_d(8, 8, 240, 236, 52), g, stroke=INK, sw=8)
    glow(s, 136, 124, 100, CYAN, 0.45)
    bolt = [(160, 26), (92, 118), (136, 121), (70, 230), (196, 104), (150, 101), (204, 26)]
    cel(s, bolt, CYAN, '#2a8fb8', WHITE, sw=8, smooth=False, k=0.8)
    line(s, [(40, 214), (200, 214)], INK, 16)
    line(s, [(40, 214), (200, 214)], GOLD, 6)
    glyph(s, path_d([(198, 198), (230, 214), (198, 230)], True, False), 6)
    fillpath(s, 'M60 28 H196', 'none', stroke=WHITE, sw=4)
    s.save('ui/app_icon')


def ui():
    ui_panel(); ui_button(); ui_bars(); ui_icons(); ui_logo(); ui_banners(); ui_app_icon()


def main_part1():
    enemy_fly0(); enemy_fly1(); enemy_fly2(); enemy_fire0(); enemy_fire1(); enemy_shots(); dark_dragon()
    coins(); beans()


if __name__ == '__main__':
    main_part1()
    bosses()
    avatars()
    backdrops()
    clouds()
    ui()
    if '--check' in sys.argv and not seam_check():
        sys.exit(1)
    if '--sheets' in sys.argv:
        print(sheet(['enemies/fly0', 'enemies/fly1', 'enemies/fly2', 'enemies/fire0', 'enemies/fire1',
                     'enemies/shot0', 'enemies/shot1', 'enemies/shot2', 'enemies/shot3', 'items/coin',
                     'items/coin_reward'] + ['Sprites/dragonbean/%d' % i for i in range(8)], 'small', tile=160, cols=6))
        print(sheet(['bosses/boss%d' % i for i in range(len(BOSSES))], 'bosses', tile=320, cols=5))
        print(sheet(['fightavatars/bossavar%d' % i for i in range(len(BOSSES))], 'avatars', tile=200, cols=5))
        print(seam_sheet())
        print(sheet(['world/cloud0', 'world/cloud1', 'world/cloud2', 'ui/panel', 'ui/button', 'ui/button_small', 'ui/bar_frame',
                     'ui/bar_power', 'ui/bar_life', 'ui/bar_boss', 'ui/icon_coin', 'ui/icon_pause', 'ui/icon_play', 'ui/icon_replay',
                     'ui/icon_home', 'ui/icon_sound', 'ui/icon_music', 'ui/star'], 'ui', tile=200, cols=6))
        print(sheet(['ui/logo', 'ui/result_win', 'ui/result_lose'], 'logo', tile=700, cols=1))
        print(sheet(['enemies/darkdragon'], 'dragon', tile=600, cols=1))
