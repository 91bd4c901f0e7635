#!/usr/bin/env python3
"""Stormvane art generator: enemies, bosses, pickups, backdrops, clouds and UI.

The drawing kit (palette, SVG canvas, geometry, cel shading, lettering) is artkit.py;
each subject has a module of its own: enemies.py, pickups.py, bosses.py (with
bosses_bronze.py, bosses_silver.py, bosses_gold.py), backdrops.py (and the clouds)
and ui_art.py. This script draws them all.

Usage: python3 tools/art/world.py            (writes every picture under assets/)
       python3 tools/art/world.py --sheets   (also renders contact sheets to /tmp/artB)
       python3 tools/art/world.py --check    (also checks that each backdrop's edges meet)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artkit import sheet  # noqa: E402
from backdrops import backdrops, clouds, seam_check, seam_sheet  # noqa: E402
from bosses import BOSSES, avatars, bosses  # noqa: E402
from enemies import dark_dragon, enemy_fire0, enemy_fire1, enemy_fly0, enemy_fly1, enemy_fly2, enemy_shots  # noqa: E402
from pickups import beans, coins  # noqa: E402
from ui_art import ui  # noqa: E402


def main():
    """Writes every picture, then the checks and contact sheets the command line asks for."""
    enemy_fly0(); enemy_fly1(); enemy_fly2(); enemy_fire0(); enemy_fire1(); enemy_shots(); dark_dragon()
    coins(); beans()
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


if __name__ == '__main__':
    main()
