#!/usr/bin/env python3
"""Fighter art generator for Stormvane ("storm-cel" style).

Writes every fighter look, the fighter portraits, the effect sprites, the
player weapon sprites and the skill button icons as plain SVG that the game's
rasteriser understands (paths, basic shapes, groups with transforms, linear and
radial gradients; no filters, text, clip paths or <use>).

The kit (palette, SVG writer, geometry, cel primitives) is fighter_kit.py; the
roster and its looks fighter_looks.py; the drawing fighter_heads.py,
fighter_bodies.py and fighter_auras.py; then fighter_effects.py,
fighter_weapons.py and fighter_icons.py.

Run from anywhere:  python3 tools/art/fighters.py [--out DIR]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fighter_kit import Svg, write  # noqa: E402
from fighter_looks import FIGHTERS  # noqa: E402
from fighter_bodies import PORTRAIT_LOOKS, hero_svg, portrait_svg  # noqa: E402
from fighter_effects import effect_svgs  # noqa: E402
from fighter_weapons import WEAPONS  # noqa: E402
from fighter_icons import ICONS, icon_svg  # noqa: E402


def main():
    """Writes every picture under --out (the assets folder by default)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    a = ap.parse_args()
    out = os.path.abspath(a.out)
    for k in range(len(FIGHTERS)):
        for lv in list(range(0, 23)) + [-1]:
            name = "lvm1" if lv == -1 else "lv%d" % lv
            write(os.path.join(out, "heroes", "hero%d" % k, name + ".svg"), hero_svg(k, lv))
        write(os.path.join(out, "fightavatars", "hero%d.svg" % k), portrait_svg(k))
        for band, lv in PORTRAIT_LOOKS:
            write(os.path.join(out, "fightavatars", "hero%d_%s.svg" % (k, band)), portrait_svg(k, lv))
    for name, (w, h, paint) in WEAPONS.items():
        svg = Svg(w, h)
        paint(svg)
        write(os.path.join(out, "weapons", name + ".svg"), svg)
    for name in ICONS:
        write(os.path.join(out, "ui", "skills", name + ".svg"), icon_svg(name))
    for name, svg in effect_svgs().items():
        write(os.path.join(out, "effects", name + ".svg"), svg)


if __name__ == "__main__":
    main()
