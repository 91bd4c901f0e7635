"""Stormvane fighter art: the roster (each fighter's build, hair, face and colours), the
looks of the level bands, the outfits and the two poses (flying and worn out)."""


# ---------------------------------------------------------------- the roster
# Angles are in SVG degrees around the head centre: 0 right (the way the
# fighter faces), -90 up, 180 back.  Spike = (angle, length, half-width in
# degrees), lengths in head radii.

FIGHTERS = [
    dict(  # 0: the storm runner: swept-back spikes, long red scarf, jade gi with a gold sash
        name="Zor.O", scale=1.0, bulk=1.0,
        skin="#ffd0a6", hair="#26306e", eye="#7a4a24",
        suit="#1f9a78", suit2="#f6f1e6", trim="#ffc13a", boots="#f2ece0", glove="#f6f1e6",
        spikes=[(-112, 0.75, 13), (-140, 1.05, 14), (-165, 1.15, 13), (170, 1.0, 12), (148, 0.7, 11)],
        fringe=[(0.55, -0.55), (0.62, -0.05), (0.35, -0.42), (0.2, 0.05), (0.02, -0.4), (-0.22, -0.1), (-0.45, -0.45)],
        crest=None, scarf="#e8343f", pauldrons=None, earring=None, sword=False, cyberarm=False,
        goggles=None, beard=False, ponytail=False, mouth="grin", brow=0.9,
    ),
    dict(  # 1: the rival: tall flame crest, black-violet suit with silver breastplate and magenta trim
        name="Duzav.E", scale=1.0, bulk=1.0,
        skin="#f6d4bd", hair="#2a1733", eye="#2fbf6a",
        suit="#c42c48", suit2="#67628a", trim="#ffc13a", boots="#f2ece0", glove="#f2ece0",
        spikes=[(-150, 0.6, 14), (-175, 0.55, 12), (160, 0.4, 10)],
        fringe=[(0.62, -0.5), (0.5, -0.2), (0.3, -0.52), (0.05, -0.62), (-0.3, -0.55), (-0.55, -0.35)],
        crest=[(-95, 1.25, 10), (-115, 1.1, 11), (-130, 0.95, 11), (-78, 0.9, 9)],
        scarf=None, pauldrons="#67628a", earring=None, sword=False, cyberarm=False,
        goggles=None, beard=False, ponytail=False, mouth="smirk", brow=1.25,
    ),
    dict(  # 2: the fusion of the two: crest and swept spikes, violet vest, white trousers, gold hoop
        name="Zordu.X", scale=1.03, bulk=1.05,
        skin="#fbd2b0", hair="#2b2160", eye="#1fb0a0",
        suit="#4a2f8c", suit2="#f6f1e6", trim="#ffc13a", boots="#1f9a78", glove="#1f9a78",
        spikes=[(-130, 1.0, 13), (-158, 1.15, 13), (178, 1.05, 12), (155, 0.75, 11)],
        fringe=[(0.58, -0.55), (0.66, -0.08), (0.38, -0.45), (0.22, 0.0), (0.0, -0.45), (-0.3, -0.2), (-0.5, -0.45)],
        crest=[(-95, 1.15, 10), (-112, 1.0, 10)],
        scarf="#e8367e", pauldrons=None, earring="#ffd23f", sword=False, cyberarm=False,
        goggles=None, beard=False, ponytail=False, mouth="grin", brow=1.05,
    ),
    dict(  # 3: the blade: long ponytail, cyber arm, sword on the back, green coat
        name="Ryvel.K", scale=0.98, bulk=0.92,
        skin="#f3c9a3", hair="#6b2a5e", eye="#e0428a",
        suit="#3d9d4c", suit2="#56607e", trim="#4de8ff", boots="#dde3ee", glove="#56607e",
        spikes=[(-150, 0.45, 15), (-175, 0.45, 14), (158, 0.5, 12)],
        fringe=[(0.6, -0.45), (0.7, 0.15), (0.42, -0.4), (0.3, 0.2), (0.05, -0.42), (-0.3, -0.3), (-0.55, -0.4)],
        crest=None, scarf=None, pauldrons=None, earring=None, sword=True, cyberarm=True,
        goggles=None, beard=False, ponytail=True, mouth="calm", brow=0.8,
    ),
    dict(  # 4: the kid: big round curls, flight goggles, sunny hoodie
        name="Piko.M", scale=0.9, bulk=0.95,
        skin="#ffdcb6", hair="#8c4a22", eye="#3a7ad8",
        suit="#ffb52e", suit2="#6a4bc8", trim="#6a4bc8", boots="#e8343f", glove="#ffb52e",
        spikes=[(-110, 0.5, 20), (-145, 0.55, 20), (-178, 0.5, 20), (150, 0.42, 18)],
        fringe=[(0.6, -0.5), (0.62, -0.15), (0.4, -0.3), (0.25, -0.05), (0.05, -0.3), (-0.25, -0.15), (-0.5, -0.4)],
        crest=None, scarf=None, pauldrons=None, earring=None, sword=False, cyberarm=False,
        goggles="#4de8ff", beard=False, ponytail=False, mouth="open", brow=0.7, round_hair=True,
    ),
    dict(  # 5: the brute: mohawk and beard, iron bracers, rust vest, huge frame
        name="Gorrum.B", scale=1.06, bulk=1.3,
        skin="#a2603c", hair="#1f2a24", eye="#ffb020",
        suit="#d2622a", suit2="#e8cf98", trim="#8a90a0", boots="#6f7890", glove="#8a90a0", belt="#7a3a1e", boot_top=0.68,
        spikes=[(-100, 0.7, 9), (-122, 0.8, 9), (-144, 0.75, 9), (-166, 0.6, 9)],
        fringe=[(0.6, -0.6), (0.3, -0.7), (0.0, -0.72), (-0.3, -0.62), (-0.55, -0.45)],
        crest=None, scarf=None, pauldrons=None, earring="#ffd23f", sword=False, cyberarm=False,
        goggles=None, beard=True, ponytail=False, mouth="roar", brow=1.35,
    ),
]


# ---------------------------------------------------------------- level looks

BANDS = {
    # band: (aura outer, aura inner, core, hair, eye)
    "gold": ("#ffb21f", "#ffe36a", "#fff6c8", "#ffd83a", "#2fd0c0"),
    "red": ("#ff3a4a", "#ff8a4a", "#ffe0c0", "#ff5a78", "#ff3a4a"),
    "blue": ("#2f7bff", "#4de8ff", "#e6fbff", "#5fd8ff", "#4de8ff"),
    "silver": ("#9a7cff", "#d8d4ff", "#ffffff", "#dcdcf0", "#b07cff"),
    "white": ("#ffc21f", "#fffbe8", "#ffffff", "#fff8e8", "#ffe066"),
    "dark": ("#2a0f4a", "#5b3fa8", "#120826", "#241238", "#ff3ad0"),
}


def look_for(level):
    """Everything that changes with the transformation level."""
    L = dict(level=level, band=None, sub=0, aura=0.0, bolts=0, sparks=0, pips=0, ring=False,
             prism=False, tired=False, hair=None, eye=None, lift=0.0)
    if level == -1:
        L["tired"] = True
        return L
    if level == 0:
        return L
    if level <= 20:
        band = ["gold", "gold", "red", "blue", "silver"][(level - 1) // 4]
        sub = (level - 1) % 4 + 1
        L.update(band=band, sub=sub, pips=sub, bolts=(sub + 1) if 5 <= level <= 8 else 0)
        if 13 <= level <= 20:
            L["bolts"] = sub // 2
        L["aura"] = 0.86 + 0.42 * (level - 1) / 19.0
        L["lift"] = 0.04 + 0.2 * (level - 1) / 19.0
    elif level == 21:
        L.update(band="white", sub=0, aura=1.3, ring=True, sparks=12, bolts=3, lift=0.26)
    else:
        L.update(band="dark", sub=0, aura=1.32, prism=True, sparks=8, bolts=4, lift=0.3)
    L["hair"] = BANDS[L["band"]][3]
    L["eye"] = BANDS[L["band"]][4]
    return L

OUTFIT = {
    # top, upper arm, forearm, fist, wrist band, thigh, shin, boot  (colour keys or literal colours)
    0: dict(top="gi", arm_u="suit", arm_l="skin", fist="skin", wrist="#e8343f", thigh="suit", shin="suit", boot="boots", sash=True),
    1: dict(top="armor", arm_u="suit", arm_l="suit", fist="glove", wrist="glove", thigh="suit", shin="suit", boot="boots", sash=False),
    2: dict(top="vest", arm_u="skin", arm_l="skin", fist="glove", wrist="glove", thigh="suit2", shin="suit2", boot="boots", sash=True),
    3: dict(top="coat", arm_u="suit", arm_l="suit", fist="glove", wrist="trim", thigh="suit2", shin="suit2", boot="boots", sash=False),
    4: dict(top="hoodie", arm_u="suit", arm_l="suit", fist="skin", wrist="trim", thigh="suit2", shin="skin", boot="boots", sash=False),
    5: dict(top="fur", arm_u="skin", arm_l="skin", fist="skin", wrist="trim", thigh="suit2", shin="suit2", boot="boots", sash=True),
}

POSE_FLY = dict(
    head=(130, 60), tilt=0,
    sh_f=(120, 94), el_f=(142, 106), fist_f=(165, 98),
    sh_b=(106, 88), el_b=(87, 89), fist_b=(67, 91),
    chest=(110, 97), pelvis=(88, 120),
    hip_f=(90, 122), kn_f=(64, 134), an_f=(40, 138), toe_f=(26, 142),
    hip_b=(84, 118), kn_b=(64, 127), an_b=(60, 152), toe_b=(47, 161),
)
POSE_TIRED = dict(
    head=(126, 72), tilt=22,
    sh_f=(116, 99), el_f=(124, 121), fist_f=(124, 141),
    sh_b=(104, 93), el_b=(98, 115), fist_b=(94, 134),
    chest=(108, 102), pelvis=(88, 126),
    hip_f=(92, 128), kn_f=(84, 150), an_f=(76, 170), toe_f=(64, 176),
    hip_b=(84, 124), kn_b=(72, 144), an_b=(62, 162), toe_b=(50, 166),
)


def col_of(F, key, L=None):
    """A colour given as a fighter colour key, or a literal #rrggbb."""
    if key.startswith("#"):
        return key
    return F[key]


def hair_col(F, L):
    """The hair colour of the look (the fighter's own outside the bands)."""
    return L["hair"] or F["hair"]


def eye_col(F, L):
    """The eye colour of the look (the fighter's own outside the bands)."""
    return L["eye"] or F["eye"]
