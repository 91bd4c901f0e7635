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
"""
import math
import os
import random
import shutil
import subprocess
import sys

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
            fh.write(self.text())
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
        a += ' stroke-opacity="%.2f"' % opacity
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


def shot_common(s, cx, cy, r, color, core=WHITE):
    glow(s, cx, cy, r * 2.0, color, 0.55)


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
        line(s, [(cx, cy), (cx - r * 0.3, cy - r * 0.3), (cx - r * 0.6, cy), (cx - r * 0.3, cy + r * 0.3), (cx, cy),
                 (cx + r * 0.3, cy - r * 0.3), (cx + r * 0.6, cy), (cx + r * 0.3, cy + r * 0.3), (cx, cy)], WHITE, r * 0.2, smooth=True)


def beans():
    for i, (kind, col) in enumerate(BEAN_BADGES):
        s = SVG(70, 70)
        aura = {'ulife': GREEN, 'upower': GOLD}.get(kind)
        if aura:
            glow(s, 35, 35, 35, aura, 0.6)
        bean = [(14, 30), (22, 14), (38, 10), (54, 16), (58, 30), (50, 40), (44, 52), (30, 58), (16, 50)]
        bean = rotate(bean, 35, 35, -10)
        cel(s, bean, '#7fdc5a', '#3e9a3a', '#e6ffc8', sw=5, smooth=True, k=0.8)
        line(s, [(22, 30), (30, 24), (40, 22)], '#3e9a3a', 3, smooth=True)
        # badge
        bx, by, br = 50, 50, 14
        circle(s, bx, by, br + 3, INK)
        circle(s, bx, by, br, col if kind != 'both' else WHITE)
        badge_glyph(s, kind, bx, by, br - 1)
        if kind == 'upower':
            pass
        s.save('Sprites/dragonbean/%d' % i)


def main_part1():
    enemy_fly0(); enemy_fly1(); enemy_fly2(); enemy_fire0(); enemy_fire1(); enemy_shots(); dark_dragon()
    coins(); beans()


if __name__ == '__main__':
    main_part1()
    if '--sheets' in sys.argv:
        print(sheet(['enemies/fly0', 'enemies/fly1', 'enemies/fly2', 'enemies/fire0', 'enemies/fire1',
                     'enemies/shot0', 'enemies/shot1', 'enemies/shot2', 'enemies/shot3', 'items/coin',
                     'items/coin_reward'] + ['Sprites/dragonbean/%d' % i for i in range(8)], 'small', tile=160, cols=6))
        print(sheet(['enemies/darkdragon'], 'dragon', tile=600, cols=1))
