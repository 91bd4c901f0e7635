"""Stormvane art: the pickups (coins and the dragon beans with their mode badges)."""

from artkit import (
    CYAN, GOLD, GREEN, INK, RED, SVG, WHITE, cel, cel_ell, circle, ellipse, f, fillpath, flat, glow, light, line,
    path_d, rotate, star_pts, strokepath)


# ================================================================ pickups

def coin_face(s, cx, cy, r, sw):
    """A gold coin with a star on its face, radius r, outlined sw wide."""
    glow(s, cx, cy, r * 1.05, GOLD, 0.5)
    cel_ell(s, cx, cy, r * 0.86, r * 0.86, GOLD, '#e09a1a', None, sw=sw, k=0.88)
    circle(s, cx, cy, r * 0.62, '#f2b42a')
    circle(s, cx - r * 0.04, cy - r * 0.05, r * 0.56, GOLD)
    cel(s, star_pts(cx, cy, r * 0.44, r * 0.2, 5), '#fff2b0', '#e09a1a', sw=sw * 0.6, smooth=False, k=0.8)
    ellipse(s, cx - r * 0.42, cy - r * 0.42, r * 0.16, r * 0.09, WHITE, rot=-45)


def coins():
    """The coin and the reward coin (with a sparkle)."""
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
