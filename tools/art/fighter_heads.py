"""Stormvane fighter art: the head, facing right (hair and its spikes, ponytail, face, eyes,
mouth, fringe and goggles)."""

from fighter_kit import INK, LX, OUT, WHITE, f, hsv, light, polar, pts_d, scale_pts, shade, smooth_d
from fighter_looks import eye_col, hair_col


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


def draw_head(svg, F, L, hx, hy, R, tired=False, spike_scale=1.0, tail_len=1.0):
    """The head at (hx, hy), radius R, facing right: ponytail, hair, face, eyes, mouth, then the fringe."""
    hc = hair_col(F, L)
    rnd = F.get("round_hair", False)
    if F["ponytail"]:
        draw_ponytail(svg, F, L, hx, hy, R, hc, tired, tail_len)
    draw_hair(svg, F, L, hx, hy, R, hc, rnd, spike_scale)
    draw_face(svg, F, hx, hy, R, hc)
    draw_eyes(svg, F, L, hx, hy, R, tired)
    draw_mouth(svg, F, hx, hy, R, tired)
    draw_fringe(svg, F, hx, hy, R, hc, rnd)


def draw_ponytail(svg, F, L, hx, hy, R, hc, tired, tail_len):
    """The ponytail, streaming back behind everything else of the head (hanging down when worn out)."""
    lift = L["lift"]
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


def draw_hair(svg, F, L, hx, hy, R, hc, rnd, spike_scale):
    """The spiky hair mass with its streak highlights (rainbow streaks on prism looks)."""
    lift = L["lift"]
    spikes = [(a, ln * spike_scale, w) for a, ln, w in list(F["spikes"]) + list(F["crest"] or [])]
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


def draw_face(svg, F, hx, hy, R, hc):
    """The face in profile, the ear (and earring) and the beard."""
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


def draw_eyes(svg, F, L, hx, hy, R, tired):
    """Both eyes and brows: the near one mid-face, the far one by the profile edge; heavy lids when worn out."""
    skin = F["skin"]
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


def draw_mouth(svg, F, hx, hy, R, tired):
    """The nose, and the mouth the fighter's look names (panting when worn out)."""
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


def draw_fringe(svg, F, hx, hy, R, hc, rnd):
    """The hair cap and fringe over the forehead, and the goggles of those who wear them."""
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
