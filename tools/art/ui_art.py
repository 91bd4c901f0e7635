"""Stormvane art: the in-game UI (panel, buttons, bars, icons, star, logo, result banners, app icon)."""
import math

from artkit import (
    CYAN, GOLD, GREEN, INK, RED, SVG, VIOLET, WHITE, _arc, cel, circle, dark, ellipse, fillpath, flat, glow, glow_ell,
    lettering, light, line, path_d, rrect_d, star_pts, strokepath, word_strokes)
from pickups import coin_face


# ================================================================ UI

def ui_panel():
    """The dialog panel: a violet rounded card with an inner rim and a shine."""
    s = SVG(600, 400)
    fillpath(s, rrect_d(8, 14, 584, 380, 40), INK, opacity=0.5)
    g = s.linear(0, 0, 0, 400, [(0, '#3a2f7a', 0.92), (1, '#1a1538', 0.92)])
    fillpath(s, rrect_d(6, 6, 588, 380, 40), g, stroke=INK, sw=8)
    fillpath(s, rrect_d(20, 20, 560, 352, 28), 'none', stroke='#8a6ad0', sw=3)
    fillpath(s, 'M60 22 H540', 'none', stroke=WHITE, sw=4)
    s.save('ui/panel')


def ui_button():
    """The buttons: the gold pill and the small round one."""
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
    """The bar frame and the power, life and boss fills."""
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
    """The coin icon and the white button glyphs (pause, play, replay, home, sound, music)."""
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
    """A star not yet earned: the star's outline on a dim, flat fill."""
    s = SVG(100, 100)
    flat(s, star_pts(50, 54, 44, 20, 5), '#a69ccf', 7, smooth=False, opacity=0.6)
    s.save('ui/star_slot')


def ui_logo():
    """The STORMVANE logo: gold stroke letters over a cyan bolt, a vane arrow underneath."""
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
    """The result ribbons: VICTORY and DEFEAT."""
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
    """The program's icon for desktops and menus: the logo's lightning vane on a violet tile, legible from 16 to 512 pixels."""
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
    """Writes every UI picture."""
    ui_panel(); ui_button(); ui_bars(); ui_icons(); ui_logo(); ui_banners(); ui_app_icon()
