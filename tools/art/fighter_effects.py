"""Stormvane fighter art: the effect sprites (explosion core, flash, sparks, rings...)."""

from fighter_kit import CYAN, GOLD, GREEN, INK, Svg, polar, smooth_d, star


# ---------------------------------------------------------------- effects

def soft(svg, x, y, r, col, a=0.9, mid=0.4):
    """A soft radial glow of radius r."""
    svg.circle(x, y, r, fill=svg.radial([(0, col, a), (0.5, col, a * mid), (1, col, 0)]))


def effect_svgs():
    """Every effect sprite, by name."""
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
