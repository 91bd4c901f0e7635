"""Stormvane fighter art: the skill button icons, made from the weapon painters."""
import math

from fighter_kit import CYAN, GOLD, GREEN, INK, Svg, f, light, polar, shade
from fighter_weapons import (
    GOLDKI, VIOL, beam_band, bigki, broly_kiblast, conkameha, consword, dragon, energy_ball, kameha_head, kameha_start,
    kiblast, monkey)


# ---------------------------------------------------------------- skill buttons

def put(svg, paint, w, h, box=84, cx=64, cy=64, sc=None):
    """Draws a painter made for a w x h canvas, scaled to fit a box around (cx, cy)."""
    k = sc or min(box / float(w), box / float(h))
    svg.group("translate(%s %s) scale(%s) translate(%s %s)" % (f(cx), f(cy), "%.4f" % k, f(-w / 2.0), f(-h / 2.0)))
    paint(svg)
    svg.end()


def beam_glyph(svg, pal, helix=None, rings=None):
    """A beam icon: the band with an optional helix or rings."""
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
    """A sword icon (a neon glow for the cyber sword)."""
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
    """The transformation icon: gold chevrons under a lightning bolt."""
    for i, y in enumerate((82, 62, 42)):
        svg.path("M30 %d L64 %d L98 %d L98 %d L64 %d L30 %d Z" % (y + 12, y - 12, y + 12, y + 26, y + 2, y + 26),
                 fill=GOLD if i != 1 else "#fff3b0", stroke=INK, sw=4.5)
    svg.poly([(72, 14), (54, 44), (66, 44), (58, 70), (82, 36), (70, 36), (78, 14)], fill="#ffffff", stroke=INK, sw=3.5)


def triple(paint, w, h, sc):
    """A painter that puts three copies of another painter in a column."""
    def p(svg):
        """Paints the three copies."""
        for dx, dy in ((-12, -22), (10, 0), (-12, 22)):
            put(svg, paint, w, h, cx=64 + dx, cy=64 + dy, sc=sc)
    return p


def cyberbigki(svg):
    """The cyber big ki: a magenta ball ringed by data blocks."""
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
    """The skill button of a name: a coloured round button with its glyph and a shine."""
    col, glyph = ICONS[name]
    svg = Svg(128, 128)
    svg.circle(64, 67, 58, fill=shade(col, 0.5))                       # drop edge
    svg.circle(64, 62, 58, fill=svg.radial([(0, light(col, 0.45), 1), (0.7, col, 1), (1, shade(col, 0.2), 1)], cx=0.45, cy=0.3, r=0.8))
    svg.circle(64, 62, 47, fill=None, stroke=shade(col, 0.25), sw=3, op=0.7)
    glyph(svg)
    svg.path("M24 48 A44 44 0 0 1 100 30", stroke="#ffffff", sw=5, op=0.35)
    svg.circle(64, 62, 58, fill=None, stroke=INK, sw=7)
    return svg
