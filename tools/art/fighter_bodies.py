"""Stormvane fighter art: the whole fighter (limbs, boots, torso and its top, belt or sash,
sword, scarf, head), the fighter looks with their auras, and the portraits."""
import math

from fighter_kit import (
    GOLD, HERO_CANVAS, INK, LX, OUT, Svg, cel_blob, f, grey, lerp, light, limb, mix, pts_d, scale_pts, shade, smooth_d,
    unit)
from fighter_looks import FIGHTERS, OUTFIT, POSE_FLY, POSE_TIRED, col_of, look_for
from fighter_heads import draw_head
from fighter_auras import draw_aura_back, draw_aura_front, sweat


def torso_pts(P, bulk, top):
    """The torso outline from chest to pelvis, and its frame (axis, normal, top and bottom points)."""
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
    """The long scarf trailing behind the fighter (hanging down when worn out)."""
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


def outfit_col(F, O, key):
    """The colour an outfit slot names: one of the fighter's colours, or a literal #rrggbb."""
    return col_of(F, O[key]) if not O[key].startswith("#") else O[key]


def draw_fighter(svg, F, k, L, P):
    """The fighter in its flight pose (or worn-out droop), facing right, drawn from the back to the front."""
    O = OUTFIT[k]
    tired = L["tired"]
    bulk = F["bulk"]
    svg.group("translate(100 100) scale(%s) translate(-100 %s)" % (f(F["scale"]), f(-104 if tired else -91)))
    # trailing scarf behind everything
    if F["scarf"]:
        draw_scarf(svg, F, P, L, F["scarf"], tired)
    draw_far_limbs(svg, F, O, P, bulk)
    draw_near_leg(svg, F, O, P, bulk)
    frame = draw_torso(svg, F, O, P, bulk)
    draw_belt(svg, F, O, bulk, frame, tired)
    if F["sword"]:
        draw_hip_sword(svg, F, P, tired)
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
    draw_near_arm(svg, F, O, P, bulk)
    if F["pauldrons"]:
        pauldron(svg, P["sh_f"], F["pauldrons"], F["trim"], 1.0 * bulk, -20)
    svg.end()


def draw_far_limbs(svg, F, O, P, bulk):
    """The far leg and the far arm, behind the torso."""
    legw = 19 * bulk
    limb(svg, [P["hip_b"], P["kn_b"]], legw, outfit_col(F, O, "thigh"))
    limb(svg, [P["kn_b"], lerp(P["kn_b"], P["an_b"], F.get("boot_top", 0.5) + 0.05)], legw * 0.92, outfit_col(F, O, "shin"))
    draw_boot(svg, P["kn_b"], P["an_b"], P["toe_b"], legw, outfit_col(F, O, "boot"), F.get("boot_top", 0.5))
    armw = 15 * bulk
    limb(svg, [P["sh_b"], P["el_b"]], armw, outfit_col(F, O, "arm_u"))
    limb(svg, [P["el_b"], P["fist_b"]], armw * 0.92, outfit_col(F, O, "arm_l"))
    wb = lerp(P["el_b"], P["fist_b"], 0.72)
    limb(svg, [wb, lerp(P["el_b"], P["fist_b"], 0.82)], armw * 1.08, outfit_col(F, O, "wrist"))
    svg.circle(P["fist_b"][0], P["fist_b"][1], 8.5 * bulk, fill=outfit_col(F, O, "fist"), stroke=INK, sw=OUT)
    if F["pauldrons"]:
        pauldron(svg, P["sh_b"], F["pauldrons"], F["trim"], 0.85 * bulk, -30)


def draw_near_leg(svg, F, O, P, bulk):
    """The near leg, in front of the far limbs and behind the torso."""
    legw = 19 * bulk
    limb(svg, [P["hip_f"], P["kn_f"]], legw * 1.05, outfit_col(F, O, "thigh"))
    limb(svg, [P["kn_f"], lerp(P["kn_f"], P["an_f"], F.get("boot_top", 0.5) + 0.05)], legw * 0.95, outfit_col(F, O, "shin"))
    draw_boot(svg, P["kn_f"], P["an_f"], P["toe_f"], legw * 1.04, outfit_col(F, O, "boot"), F.get("boot_top", 0.5))


def top_gi(svg, F, a, b, ux, uy, nx, ny, bulk):
    """A gi's crossed lapel."""
    v = [(a[0] + nx * 8, a[1] + ny * 8), (a[0] - nx * 12 + ux * 4, a[1] - ny * 12 + uy * 4),
         (a[0] + ux * 26 + nx * 2, a[1] + uy * 26 + ny * 2)]
    svg.path(pts_d(v), fill=F["suit2"], stroke=INK, sw=4)


def top_armor(svg, F, a, b, ux, uy, nx, ny, bulk):
    """A breastplate with a trim line across it."""
    ar = [(a[0] + nx * 18 + ux * 2, a[1] + ny * 18 + uy * 2), (a[0] - nx * 16, a[1] - ny * 16),
          (a[0] - nx * 18 + ux * 26, a[1] - ny * 18 + uy * 26), (a[0] + nx * 4 + ux * 32, a[1] + ny * 4 + uy * 32),
          (a[0] + nx * 20 + ux * 20, a[1] + ny * 20 + uy * 20)]
    cel_blob(svg, ar, F["suit2"], shade_amt=0.8)
    m0, m1 = lerp(ar[1], ar[2], 0.75), lerp(ar[4], ar[3], 0.7)
    mid = lerp(ar[2], ar[3], 0.5)
    svg.line([m0, (mid[0] - ux * 4, mid[1] - uy * 4), m1], F["trim"], 3.5)


def top_vest(svg, F, a, b, ux, uy, nx, ny, bulk):
    """An open vest: the bare chest between its sides."""
    ch = [(a[0] + nx * 4, a[1] + ny * 4), (a[0] - nx * 10, a[1] - ny * 10),
          (a[0] - nx * 8 + ux * 30, a[1] - ny * 8 + uy * 30), (a[0] + nx * 8 + ux * 24, a[1] + ny * 8 + uy * 24)]
    svg.path(smooth_d(ch), fill=F["skin"], stroke=INK, sw=4)
    svg.line([lerp(ch[1], ch[2], 0.3), lerp(ch[0], ch[3], 0.6)], shade(F["skin"], 0.3), 3)


def top_coat(svg, F, a, b, ux, uy, nx, ny, bulk):
    """A coat's collar and its trimmed front edge."""
    svg.path(pts_d([(a[0] + nx * 12, a[1] + ny * 12), (a[0] - nx * 16, a[1] - ny * 16),
                    (a[0] - nx * 6 + ux * 12, a[1] - ny * 6 + uy * 12)]), fill=F["suit2"], stroke=INK, sw=4)
    svg.line([(a[0] + nx * 2 + ux * 10, a[1] + ny * 2 + uy * 10), (b[0] + nx * 4, b[1] + ny * 4)], F["trim"], 3.5)


def top_hoodie(svg, F, a, b, ux, uy, nx, ny, bulk):
    """A hoodie: the hood down the back, the front pocket and a drawstring bead."""
    suit = F["suit"]
    hood = [(a[0] + nx * 2 - ux * 2, a[1] + ny * 2 - uy * 2), (a[0] - nx * 24 - ux * 6, a[1] - ny * 24 - uy * 6),
            (a[0] - nx * 28 + ux * 10, a[1] - ny * 28 + uy * 10), (a[0] - nx * 8 + ux * 8, a[1] - ny * 8 + uy * 8)]
    cel_blob(svg, hood, suit, shade_amt=0.75, hi=False)
    pk = [lerp(a, b, 0.55), lerp(a, b, 0.85)]
    svg.path(pts_d([(pk[0][0] + nx * 10, pk[0][1] + ny * 10), (pk[0][0] - nx * 6, pk[0][1] - ny * 6),
                    (pk[1][0] - nx * 8, pk[1][1] - ny * 8), (pk[1][0] + nx * 12, pk[1][1] + ny * 12)]),
             fill=shade(suit, 0.15), stroke=INK, sw=3.5)
    svg.circle(a[0] + nx * 6 + ux * 8, a[1] + ny * 6 + uy * 8, 3.5, fill=F["suit2"], stroke=INK, sw=2.5)


def top_fur(svg, F, a, b, ux, uy, nx, ny, bulk):
    """A bare chest under a shaggy fur collar."""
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


# What each outfit's top adds over the suit, by the outfit's "top".
TOPS = {"gi": top_gi, "armor": top_armor, "vest": top_vest, "coat": top_coat, "hoodie": top_hoodie, "fur": top_fur}


def draw_torso(svg, F, O, P, bulk):
    """The torso in the suit colour and the outfit's top over it; returns the torso's frame for the belt."""
    tp, frame = torso_pts(P, bulk, O["top"])
    cel_blob(svg, tp, F["suit"], shade_amt=0.8)
    ux, uy, nx, ny, a, b = frame
    if O["top"] in TOPS:
        TOPS[O["top"]](svg, F, a, b, ux, uy, nx, ny, bulk)
    return frame


def draw_belt(svg, F, O, bulk, frame, tired):
    """The belt with its buckle, or a sash with a knot and fluttering (or hanging) tails."""
    ux, uy, nx, ny, a, b = frame
    top = O["top"]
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


def draw_hip_sword(svg, F, P, tired):
    """The sheathed sword at the hip, pointing back (down when worn out)."""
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


def draw_near_arm(svg, F, O, P, bulk):
    """The near arm punching forward (a metal one for the fighter with the cyber arm)."""
    armw = 15 * bulk
    if F["cyberarm"]:
        metal = "#9aa6bc"
        limb(svg, [P["sh_f"], P["el_f"]], armw * 0.95, metal)
        limb(svg, [P["el_f"], P["fist_f"]], armw * 0.95, metal)
        e = P["el_f"]
        svg.circle(e[0], e[1], 7, fill="#3a4258", stroke=INK, sw=3.5)
        svg.circle(e[0], e[1], 3.5, fill=F["trim"])
        svg.line([lerp(P["el_f"], P["fist_f"], 0.25), lerp(P["el_f"], P["fist_f"], 0.7)], F["trim"], 3)
        svg.circle(P["fist_f"][0], P["fist_f"][1], 10 * bulk, fill="#6a7690", stroke=INK, sw=OUT)
        svg.circle(P["fist_f"][0] + 2, P["fist_f"][1] - 3, 3.5, fill=F["trim"])
    else:
        limb(svg, [P["sh_f"], P["el_f"]], armw * 1.05, outfit_col(F, O, "arm_u"))
        limb(svg, [P["el_f"], P["fist_f"]], armw, outfit_col(F, O, "arm_l"))
        w0 = lerp(P["el_f"], P["fist_f"], 0.66)
        limb(svg, [w0, lerp(P["el_f"], P["fist_f"], 0.8)], armw * 1.12, outfit_col(F, O, "wrist"))
        fx, fy = P["fist_f"]
        fc = outfit_col(F, O, "fist")
        svg.circle(fx, fy, 10.5 * bulk, fill=shade(fc, 0.2), stroke=INK, sw=OUT)
        svg.circle(fx + 1.5 * LX, fy - 1.5, 7 * bulk, fill=fc)
        svg.line([(fx + 4 * bulk, fy - 6 * bulk), (fx + 6 * bulk, fy + 2 * bulk)], INK, 2.5)


def centroid(pts):
    """The mean of the points."""
    return sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)


def pauldron(svg, at, col, trim, s, rot):
    """A shoulder plate at `at`, scaled by s, with a trim line."""
    x, y = at
    pts = [(x - 14 * s, y + 6 * s), (x - 12 * s, y - 10 * s), (x + 2 * s, y - 16 * s), (x + 16 * s, y - 8 * s), (x + 14 * s, y + 8 * s)]
    cel_blob(svg, pts, col, shade_amt=0.78)
    svg.line([(x - 10 * s, y - 4 * s), (x + 12 * s, y - 6 * s)], trim, 3)


def draw_boot(svg, knee, ankle, toe, w, col, top_t=0.5):
    """A boot from top_t of the way down the shin to the toe, with its top edge."""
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


def hero_svg(k, level):
    """The fighter k at a level: flying in its aura, or worn out and greyed with sweat and steam (level -1)."""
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
    """The fighter k's round-cornered portrait at a level: the head and shoulders on the suit's colour."""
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
