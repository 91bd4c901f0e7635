"""Stormvane art: the tileable backdrops (1920 x 1000) and the clouds in front of them."""
import math
import os
import random
import subprocess

from artkit import (
    ASSETS, CYAN, GOLD, GREEN, INK, RED, SKY, SVG, WHITE, bolt_pts, cel, cel_ell, circle, el, ellipse, f, fillpath,
    flat, glow, light, limb, line, mix, path_d, rock, star_pts, strokepath)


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
        """The height of the wave sum at x."""
        v = sum(a * math.cos(2 * math.pi * k * x / BGW + p) for k, a, p in waves)
        return v + b * math.sin(w1 * x)
    return fn


def ridge_pts(fn, base, step=16):
    """The ridge line of height function fn above base, every step units across the picture."""
    return [(float(x), base - fn(x)) for x in range(0, BGW + 1, step)]


def silhouette(s, fn, base, fill, edge=None, ew=4, step=16, opacity=None):
    """A silhouette filled down to the bottom edge below a ridge line, with an optional edge stroke."""
    pts = ridge_pts(fn, base, step)
    d = path_d(pts, False, True) + ' L%d %d L0 %d Z' % (BGW, BGH, BGH)
    fillpath(s, d, fill, opacity=opacity)
    if edge:
        strokepath(s, path_d(pts, False, True), edge, ew)


def sky(s, top, mid, bottom, horizon=GROUND):
    """The sky gradient down to the horizon."""
    g = s.linear(0, 0, 0, horizon, [(0, top, 1), (0.6, mid, 1), (1, bottom, 1)])
    el(s, 'rect', x='0', y='0', width=str(BGW), height=str(BGH), fill=g)


def ground_band(s, fn, top, base, shade, hl=None, ink=INK):
    """The ground band: its base fill, a darker lower layer and an optional highlight along the top."""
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
    """bg1, day plains: hills, trees, flowers."""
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
    """bg2, desert canyon: mesas, striped red walls, cacti."""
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
    """bg3, night city: stars, moon, lit towers, street lamps."""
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
    """bg4, ice: aurora, icy peaks, ice spires, snow."""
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
    """bg5, volcano: erupting cone, smoke, lava river, embers."""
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
    """bg6, storm sea: storm clouds, lightning, wave bands."""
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
    """Writes the six backdrops."""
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
    """The three puffy clouds (world/cloud0..2) drawn in front of the backdrops."""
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
