#!/usr/bin/env python3
"""Writes the sample game's rooms into data/sample/ (standard library only).

    python3 tools/make_sample_scenes.py

One table per room (ROOMS) gives its entries with their placeholder looks, its interaction groups
and its companions; from it the script writes, so that names never drift apart:

- Data/Models/<Room>.QELM (drawn models) and <Room>.QELT (hit models), textures under
  Data/Textures/Level;
- Data/Level/<Room>.xml (the description) and its twin <Room>.dat (tools/make_scene_twin.py);
- Data/Level/<Room>_anim.xml, <Room>_form.xml, <Room>_path.xml, and the particle effects they name
  under Data/Particles.

Group records name their entries by model name; the entry indexes are counted here. The output is
deterministic and committed; run this again after changing a table.
"""
import math
import colorsys
import math
import os
import sys

sys.dont_write_bytecode = True

from make_scene_twin import twin_bytes  # noqa: E402
from sample_art_lib import Container, Image, mix, png, rgba, text_height, text_width, write_files  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sample"))

SETING = "MT_TEXTURE_ALPHA_CULL_NONE"
INK = rgba("0a0f14")
FOAM = rgba("e8f4f0")
WHITE = (255, 255, 255, 255)

FILES = {}


def out(path, data):
    if path in FILES:
        raise ValueError("%s written twice" % path)
    FILES[path] = data


def xml_attr(value):
    return (str(value).replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
            .replace(">", "&gt;"))


def attrs(**kv):
    return " ".join('%s="%s"' % (k, xml_attr(v)) for k, v in kv.items() if v is not None)


def fmt(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


# ---------------------------------------------------------------------------------------------
# Looks: a few flat shapes, each with the object's name on it


def shape_plate(img, c):
    img.vgradient(0, 0, img.w, img.h, mix(c, WHITE, 0.25), c)
    img.frame(0, 0, img.w, img.h, 2, mix(c, INK, 0.6))


def shape_disc(img, c):
    r = min(img.w, img.h) / 2.0 - 1
    img.disc(img.w / 2.0, img.h / 2.0, r, mix(c, INK, 0.6))
    img.disc(img.w / 2.0, img.h / 2.0, r - 2, c)


def shape_ring(img, c):
    r = min(img.w, img.h) / 2.0 - 1
    img.disc(img.w / 2.0, img.h / 2.0, r, c, inner=r * 0.55)


def shape_arrow(img, c):
    """An arrow pointing up (the portal cursor turns it toward the portal)."""
    w, h = img.w, img.h
    pts = [(w * 0.5, 1), (w - 1, h * 0.5), (w * 0.68, h * 0.5), (w * 0.68, h - 1), (w * 0.32, h - 1),
           (w * 0.32, h * 0.5), (1, h * 0.5)]
    img.polygon(pts, mix(c, INK, 0.5))
    img.polygon([(x * 0.86 + w * 0.07, y * 0.86 + h * 0.07) for x, y in pts], c)


def shape_blades(img, c):
    """Four blades around a hub: a fan or a wheel that turns."""
    w, h = img.w, img.h
    cx, cy = w / 2.0, h / 2.0
    img.polygon([(cx - w * 0.08, 0), (cx + w * 0.08, 0), (cx + w * 0.08, h), (cx - w * 0.08, h)], c)
    img.polygon([(0, cy - h * 0.08), (w, cy - h * 0.08), (w, cy + h * 0.08), (0, cy + h * 0.08)], c)
    img.disc(cx, cy, min(w, h) * 0.18, mix(c, INK, 0.5))


def shape_door(img, c):
    shape_plate(img, c)
    img.frame(img.w // 6, img.h // 10, img.w - img.w // 6, img.h - img.h // 10, 2, mix(c, INK, 0.4))
    img.disc(img.w * 0.75, img.h * 0.55, max(2, img.w // 14), rgba("e0a860"))


def shape_glow(img, c):
    cx, cy = img.w / 2.0, img.h / 2.0
    for y in range(img.h):
        for x in range(img.w):
            d = ((x + 0.5 - cx) / cx) ** 2 + ((y + 0.5 - cy) / cy) ** 2
            if d < 1:
                img.put(x, y, c[:3] + (int(c[3] * (1 - d)),))


def shape_moth(img, c):
    w, h = img.w, img.h
    img.polygon([(w * 0.5, h * 0.5), (1, 1), (w * 0.2, h - 1)], c)
    img.polygon([(w * 0.5, h * 0.5), (w - 1, 1), (w * 0.8, h - 1)], c)
    img.rect(int(w * 0.45), int(h * 0.2), int(w * 0.55) + 1, int(h * 0.85), mix(c, INK, 0.6))


def shape_rays(img, c):
    """A light shaft: bright at the top, fading toward the floor and the edges."""
    for y in range(img.h):
        for x in range(img.w):
            edge = 1.0 - abs((x + 0.5) / img.w * 2.0 - 1.0)
            img.put(x, y, c[:3] + (int(c[3] * min(1.0, edge * 1.6) * (1.0 - 0.7 * y / img.h)),))


def shape_star(img, c):
    """A four-pointed glint."""
    cx, cy = img.w / 2.0, img.h / 2.0
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = abs(x + 0.5 - cx) / cx, abs(y + 0.5 - cy) / cy
            a = max(0.0, 1.0 - dx * 6.0) * (1.0 - dy) + max(0.0, 1.0 - dy * 6.0) * (1.0 - dx)
            a = max(a, max(0.0, 1.0 - (dx * dx + dy * dy) * 8.0))
            if a > 0:
                img.put(x, y, c[:3] + (int(c[3] * min(1.0, a)),))


def shape_streaks(img, c):
    """Water running down: soft streaks that repeat from the bottom edge to the top."""
    for y in range(img.h):
        for x in range(img.w):
            band = (x * 7 + (y * 3) // img.h * 5) % 11
            a = 0.55 + 0.45 * (band < 4)
            img.put(x, y, mix(c, WHITE, 0.4 * (band < 2))[:3] + (int(c[3] * a),))


SHAPES = {"plate": shape_plate, "disc": shape_disc, "ring": shape_ring, "arrow": shape_arrow,
          "blades": shape_blades, "door": shape_door, "glow": shape_glow, "moth": shape_moth,
          "rays": shape_rays, "star": shape_star, "streaks": shape_streaks}


def look_texture(name, w, h, shape, colour, labelled=True, file=None):
    """About one texel per two units, more on small looks so the name (or the text labelled gives) fits;
    at most 256 a side. The file is Level/<file or name>.png."""
    k = max(0.5, (64.0 if labelled else 16.0) / w)
    tw = min(256, int(round(w * k)))
    th = min(256, max(8, int(round(h * k))))
    img = Image(tw, th)
    SHAPES[shape](img, colour)
    if labelled:
        text = labelled if isinstance(labelled, str) else name
        s = img.fit_scale(text, tw - 4, th - 4, 2)
        if text_width(text, s) <= tw - 4 and text_height(s) <= th - 4:
            img.text_centered(tw // 2, th // 2, text, s, (255, 255, 255, 200), shadow=(0, 0, 0, 160))
    rel = "Level/%s.png" % (file or name)
    out("Data/Textures/" + rel, png(img))
    return rel


def backdrop_texture(name, top, bottom, floor, features):
    img = Image(640, 480)
    img.vgradient(0, 0, 640, 330, top, bottom)
    img.vgradient(0, 330, 640, 480, floor, mix(floor, INK, 0.5))
    for kind, box, colour in features:
        x0, y0, x1, y1 = box
        if kind == "rect":
            img.rect(x0, y0, x1, y1, colour)
            img.frame(x0, y0, x1, y1, 3, mix(colour, INK, 0.5))
        elif kind == "window":
            img.vgradient(x0, y0, x1, y1, rgba("9fd0e0"), rgba("3f8fa8"))
            img.frame(x0, y0, x1, y1, 6, colour)
            img.rect((x0 + x1) // 2 - 3, y0, (x0 + x1) // 2 + 3, y1, colour)
    img.text(10, 456, name, 2, (255, 255, 255, 150))
    rel = "Level/%s.png" % name
    out("Data/Textures/" + rel, png(img))
    return rel


# ---------------------------------------------------------------------------------------------
# The rooms. An entry: model name (or None), hit model name (or None), and where its look stands:
# size w x h, centre x, z (design pixels, z up), depth y, shape and colour. A hit model covers the
# look unless "hit" gives its own box (w, h, x, z).


def E(model, hit=None, w=64, h=64, x=0, z=0, y=20, shape="plate", colour="a8743a", hitbox=None, label=True,
      seting=SETING, alpha=1, dz=0.0, dx=0.0, yaw=0.0):
    """seting and alpha: the look's material; dx and dz move the look (and a hit model without its own
    box) off the model's origin (a stream grows from its origin); yaw turns the models about it."""
    return {"model": model, "hit": hit, "w": w, "h": h, "x": x, "z": z, "y": y, "shape": shape,
            "colour": rgba(colour), "hitbox": hitbox, "label": label, "seting": seting, "alpha": alpha, "dz": dz,
            "dx": dx, "yaw": yaw}


def hog_pieces(task, places):
    """The pieces of a hidden-object task: piece i is drawn by HK_<task>_0i and hit through THK_<task>_0i
    (the names the word list switches and the hint search looks for)."""
    return [E("HK_%s_%02d" % (task, i), "THK_%s_%02d" % (task, i), 56, 44, x, z, shape="disc", colour="d050c0")
            for i, (x, z) in enumerate(places, 1)]


ROOMS = [
    {
        "name": "Back_1",
        "comment": "The first room: look at the man, open the cupboard, take the key and the rag, clean the "
                   "mirror with the rag, gather the vase, look into the cupboard, leave through the door to "
                   "Back_2.",
        "backdrop": ("S_B1_back", rgba("4a3a2c"), rgba("6e5640"), rgba("3a2a1c"),
                     [("window", (60, 60, 200, 220), rgba("2a1a0c")), ("rect", (440, 90, 570, 330), rgba("5e3c18"))]),
        "entries": [
            E("S_B1_key", "T_B1_key", 60, 30, -260, -250, shape="plate", colour="e0c040"),
            E("S_B1_rag", "T_B1_rag", 80, 50, 150, -300, shape="plate", colour="c0b0a0"),
            E("S_B1_mirror_dusty", None, 120, 160, -60, 80, y=10, shape="plate", colour="707070"),
            E("S_B1_mirror_clean", "T_B1_mirror", 120, 160, -60, 80, y=12, shape="plate", colour="9fd0e0"),
            E("S_B1_vase_01", "TK_Vase_01", 50, 40, -420, -120, shape="disc", colour="3f8fa8"),
            E("S_B1_vase_02", "TK_Vase_02", 50, 40, 300, 200, shape="disc", colour="3f8fa8"),
            E("S_B1_vase_03", "TK_Vase_03", 50, 40, 60, -180, shape="disc", colour="3f8fa8"),
            E("S_B1_chest", None, 140, 90, -200, -160, shape="plate", colour="5e3c18"),
            E("S_B1_arrow_Back_2", "TPO_Back_2", 60, 80, 370, 60, y=40, shape="arrow", colour="e8f4f0",
              hitbox=(130, 240, 370, 60)),
            E(None, "TPOC_Back_2", hitbox=(60, 60, 370, 60)),
            E("S_B1_candle", None, 24, 60, 420, -260, shape="plate", colour="f0e0c0"),
            E("PE_B1_candle", None, 8, 8, 420, -226, y=25, shape="glow", colour="ffd080", label=False),
            E("S_B1_fan", None, 100, 100, 0, 300, y=15, shape="blades", colour="a0a0a0"),
            E("S_B1_clock", None, 70, 70, 230, 120, shape="ring", colour="e0a860"),
            E("S_B1_glint", None, 140, 160, -380, 200, y=5, shape="glow", colour="ffffff", label=False),
            E("S_B1_bell", "T_B1_bell", 50, 50, 470, 280, shape="disc", colour="e0a860"),
            E("S_B1_moth", None, 30, 24, -420, 260, y=30, shape="moth", colour="d9c08a"),
            # A collectible: the scroll counts on the panel's plate once clicked.
            E("S_B1_scroll", "T_B1_scroll", 40, 30, -430, 40, shape="plate", colour="e8f4f0"),
            # The room's effects: a flickering lamp, light shafts with dust from the window, clouds
            # past it, glints on the mirror and flecks on the chest.
            E("S_B1_lamp", None, 40, 60, 250, 300, y=26, shape="plate", colour="f0c020", label=False),
            E("S_B1_rays", None, 120, 360, -330, 120, y=10, shape="rays", colour="fff0c0", label=False,
              seting="MT_PARTICLE_OVERLAY", alpha=0.35),
            E("S_B1_sky", None, 260, 140, -380, 280, y=3, shape="plate", colour="9fd0e0", label=False),
            E("S_B1_sparkle", None, 28, 28, -60, 80, y=14, shape="star", colour="ffffff", label=False,
              seting="MT_PARTICLE_OVERLAY"),
            E("S_B1_fleck", None, 14, 14, -200, -160, y=22, shape="glow", colour="fff8e0", label=False),
            # The tutorial's first step: the first message points at the cupboard's door (the level's
            # class holds the player to it; its hit model carries the name the class asks for).
            # The inside of the cupboard, drawn under its door.
            E("S_B1_cupboard", None, 44, 64, 80, -100, y=15, shape="plate", colour="4a2e14"),
            E("S_B1_cupboard_door", "TM_B1Door", 50, 70, 80, -100, shape="door", colour="8a5a2a"),
            # The tutorial's man, looked at before the door (a "lupa" task under the name the level's
            # class asks for), where its message points.
            E("S_B1_man", "TL_B1Man", 44, 100, -215, -30, shape="door", colour="7a4a6a"),
            # The open cupboard's way into the close-up, under the name the level's class asks for
            # (listed after the door, so that the shut door takes the click).
            E(None, "TR_B1R1", hitbox=(44, 64, 80, -100)),
        ],
        # Looks that are no entries: the bell button's hover look.
        "extra_models": [E("S_B1_bell_over", None, 50, 50, 470, 280, shape="disc", colour="ffe080")],
        "simple": [
            ("find", "Key", "S_B1_key", None),
            ("find", "Rag", "S_B1_rag", None),
            ("push", "Rag", "S_B1_mirror_clean", None),
            ("region", "B1R1", "TR_B1R1", None),
            ("portal", "Back_2", "S_B1_arrow_Back_2", None),
            ("click", "Scroll", "S_B1_scroll", None),
            ("mouse", "B1Door", "S_B1_cupboard_door", None),
            ("lupa", "B1Man", "S_B1_man", None),
        ],
        "complex": [
            ("find", "Vase", [(1, "S_B1_vase_01", None), (2, "S_B1_vase_02", None), (3, "S_B1_vase_03", None)]),
        ],
        "anim": [
            ('PARTICLE_EFFECT', "PE_B1_candle", '<Properties fPosT="1" Infinity="1" Path="Data\\Particles\\V_B1_candle"/>'),
            ("ROTATE", "S_B1_fan", '<Properties Speed="1.5"/>'),
            ("PARTICLE", "S_B1_glint",
             '<Properties Play="1">\n      <Emiter Template="sea_glint" Position="-380 5 200" Rect="-60 -70 60 70"/>'
             "\n    </Properties>"),
            ("LAMPA", "S_B1_lamp",
             '<Properties NameModel="S_B1_lamp" TVisible="1" TimeVis="1.6" TimeUnVis="0.5" fRandTVis="1" '
             'fRandTUnVis="1" MinAlpha="0.7" MaxAlpha="1" TimeAddAlpha="0.15" TimeSubAlpha="0.1"/>'),
            # Dust coordinates come from camera-space positions (depth 1000 here), so the layers'
            # offsets and speeds are small.
            ("LUCHIPIL", "S_B1_rays",
             '<Properties NameModel="S_B1_rays" TexturePil="Level\\B1_dust.png">'
             '\n      <Pil su="0.004" sv="0.004" Speed="0.00003"/>'
             '\n      <Pil du="0.0004" su="0.006" sv="0.006" Speed="0.00005"/>'
             '\n      <Luchi MinDTime="1" MaxDTime="3" MinAlpha="0.2" MaxAlpha="0.5" Speed="0.2"/>'
             "\n    </Properties>"),
            ("OBLAKA", "S_B1_sky",
             '<Properties NameModel="S_B1_sky" MaxCountOblaka="4" BeginCountOblaka="2" MinDeltaTime="5" '
             'MaxDeltaTime="9" Render="MT_PARTICLE" Texture="Level\\B1_cloud.png" CountCadr="1">'
             '\n      <Veter MinSila="6" MaxSila="12"><Dir x="-1" y="0" z="0"/></Veter>'
             '\n      <Oblako W="90" H="30" MaxCountPart="7"/>'
             '\n      <Particle W="60" H="36" MinAlpha="0.35" MaxAlpha="0.6" BegRotatePart="0.3">'
             '<Scale MinX="0.8" MaxX="1.3" MinY="0.8" MaxY="1.2"/></Particle>'
             "\n    </Properties>"),
            ("BLESK", "S_B1_sparkle",
             '<Properties NameModel="S_B1_sparkle" NamePoint="Back_1.QELP" NameModelPoint="P_B1_mirror">'
             '\n      <Point BaseScale="0.2" MinScale="0.8" MaxScale="1.3" MinAlpha="0.7" MaxAlpha="1" '
             'MinDeltaTime="1.5" MaxDeltaTime="4"/>'
             '\n      <Begin MinTime="0.3" MaxTime="0.5" MinSpeed="2" MaxSpeed="3" Scale="1"/>'
             '\n      <Center MinTime="0.2" MaxTime="0.4" MinSpeed="1" MaxSpeed="2"/>'
             '\n      <End MinTime="0.3" MaxTime="0.6" MinSpeed="2" MaxSpeed="3" Scale="-1"/>'
             "\n    </Properties>"),
            ("ROBLIKI", "S_B1_fleck",
             '<Properties NameModel="S_B1_fleck" T="0.9" ProcentVisible="25" Alpha="0.9" MinScale="0.7" '
             'MaxScale="1.3"/>'),
        ],
        "form": [("B1_bell", "S_B1_bell", "S_B1_bell_over", "T_B1_bell")],
        "path": {
            "groups": ['<GroupPath Name="Moth" Infinity="1">',
                       '  <Path Name="Moth" Time="6">',
                       '    <Key T="0" X="0" Y="0" Z="0"/>',
                       '    <Key T="2" X="160" Y="0" Z="-40" Smooth="1"/>',
                       '    <Key T="4" X="320" Y="0" Z="20" Smooth="1"/>',
                       '    <Key T="6" X="0" Y="0" Z="0"/>',
                       "  </Path>",
                       "</GroupPath>"],
            "objects": [("MothFly", "Moth", [("Moth", "S_B1_moth", 'StartVisible="1" EndVisible="1"')])],
        },
        "points": {"P_B1_mirror": [(-100, 0, 130), (-25, 0, 100), (-80, 0, 40), (-20, 0, 20), (-60, 0, 150)],
                   "P_B1_fleck": [(x, 22 + i % 3, z) for i, (x, z) in
                                  enumerate((x, z) for z in (-130, -150, -170) for x in range(-260, -139, 20))]},
        "textures": {"Level/B1_dust.png": lambda: dust_texture(), "Level/B1_cloud.png": lambda: cloud_texture()},
        "effects": {"V_B1_candle": ["The candle of the first room, placed by its model.",
                                    '<Emiter Template="candle_glow" Offset="0 0 6"/>',
                                    '<Emiter Template="candle_flame" Offset="0 0 0"/>']},
    },
    {
        "name": "Back_2",
        "comment": "The second room: the locked door opens with the key from Back_1; the shelf leads to "
                   "the hidden-object scene Back_2_Hog; the way back to Back_1 is at the bottom edge.",
        "backdrop": ("S_B2_back", rgba("24323c"), rgba("4a6070"), rgba("2a3a30"),
                     [("rect", (250, 80, 390, 330), rgba("3a2a1c")), ("window", (480, 70, 600, 200), rgba("24323c"))]),
        "entries": [
            E("S_B2_door_locked", None, 140, 250, 0, 40, y=10, shape="door", colour="5e3c18"),
            E("S_B2_door_open", "T_B2_door", 140, 250, 0, 40, y=12, shape="door", colour="17506a"),
            E("S_B2_door_glow", None, 170, 280, 0, 40, y=11, shape="glow", colour="ffe080", label=False),
            # The shelf of shells opens the hidden-object scene Back_2_Hog; it stands where the
            # tutorial's message points, under the name the level's class asks for.
            E("S_B2_shelf", "TH_B2", 110, 60, -150, 0, shape="plate", colour="c06ab0"),
            E("S_B2_note", "T_B2_note", 60, 44, 330, -250, shape="plate", colour="f0e8d0"),
            E("S_B2_arrow_Back_1", "TPO_Back_1", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
              hitbox=(400, 70, 0, -340)),
            E(None, "TPOC_Back_1", hitbox=(60, 60, 0, -300)),
            E("S_B2_cart", None, 90, 50, -300, -60, y=18, shape="plate", colour="a8743a"),
            E("S_B2_wheel", None, 80, 80, 380, 180, y=15, shape="blades", colour="707070"),
            E("S_B2_bird", None, 60, 40, -250, 300, y=30, shape="moth", colour="24323c"),
            E("S_B2_lamp", None, 30, 50, 200, 220, y=25, shape="glow", colour="ffd080", label=False),
            E("PE_B2_glints", None, 8, 8, 540, 230, y=25, shape="glow", colour="ffffff", label=False),
            E("S_B2_lever", "T_B2_lever", 36, 90, -440, 20, shape="plate", colour="a0a0a0"),
            # Revealed by the zoom camera when the lever is pulled.
            E("S_B2_star", "T_B2_star", 44, 44, -380, 130, y=22, shape="ring", colour="ffe080"),
            # A stream down the wall, grown from its source at the top.
            E("S_B2_stream", None, 36, 280, -180, 300, y=14, shape="streaks", colour="7fc8e8", label=False,
              seting="MT_STRUYA", dz=-140),
            # Lightning in the window, arcs crackling between two studs of the door frame, a picture
            # that changes while nobody looks, drops falling from the stream into a rippling puddle.
            E("S_B2_flash_0", None, 160, 150, 540, 250, y=4, shape="glow", colour="e0f0ff", label=False),
            E("S_B2_flash_1", None, 30, 140, 520, 250, y=5, shape="streaks", colour="ffffff", label=False),
            E("S_B2_flash_2", None, 240, 220, 540, 250, y=3, shape="glow", colour="a0c0ff", label=False),
            E("S_B2_flash_3", None, 24, 100, 560, 230, y=6, shape="streaks", colour="ffffff", label=False),
            E("S_B2_arc_1", None, 20, 90, -110, 60, y=16, shape="streaks", colour="c0e0ff", label=False),
            E("S_B2_arc_2", None, 20, 90, -95, 60, y=16, shape="streaks", colour="e0f0ff", label=False),
            E("S_B2_arc_glow", None, 90, 120, -102, 60, y=15, shape="glow", colour="80b0ff", label=False),
            E("S_B2_picture", None, 70, 60, 130, -250, shape="plate", colour="6a8a5a"),
            E("S_B2_drip", None, 12, 12, -180, 10, y=15, shape="disc", colour="7fc8e8", label=False),
            E("S_B2_water", None, 120, 30, -180, -40, y=13, shape="streaks", colour="7fc8e8", label=False),
            # A glass lantern whose panes turn through four colours (a texture loop).
            E("S_B2_lantern", None, 60, 60, 260, -80, y=15, shape="disc", colour="c0c0c0", label=False),
        ],
        "extra_models": [E("S_B2_lever_over", None, 36, 90, -440, 20, shape="plate", colour="e0e0e0")] + [
            # The second look of the picture and the frames of the falling drop.
            E("S_B2_picture_2", None, 70, 60, 130, -250, shape="plate", colour="8a5a6a"),
        ] + [E("S_B2_drip%02d" % i, None, 12, 12, -180, 10 - 14 * (i - 1), y=15, shape="disc", colour="7fc8e8",
               label=False) for i in range(1, 5)],
        "simple": [
            ("push", "Key", "S_B2_door_open", "S_B2_door_glow"),
            ("find", "Note", "S_B2_note", None),
            ("portal", "Back_1", "S_B2_arrow_Back_1", None),
            ("find", "Star", "S_B2_star", None),
            ("hog", "B2", "S_B2_shelf", None),
        ],
        "complex": [],
        "anim": [
            ("ROTATE", "S_B2_wheel", '<Properties Speed="-0.8"/>'),
            # The bird flaps by a morph target and glides (tools/make_sample_anim.py).
            ("ANIMATION3D", "S_B2_bird",
             '<Properties NameModel="S_B2_bird" NameAnimXml="B2_bird.gltf" NameAnim="B2_bird"/>'),
            ("PARTICLE", "S_B2_lamp",
             '<Properties Play="1">\n      <Emiter Template="candle_flame" Position="200 25 210"/>'
             '\n      <Emiter Template="candle_glow" Position="200 24 214"/>\n    </Properties>'),
            ("PARTICLE_EFFECT", "PE_B2_glints", '<Properties Infinity="1" Path="Data\\Particles\\V_B2_glints"/>'),
            ("STRUYA", "S_B2_stream",
             '<Properties NameModel="S_B2_stream" State="0" TimeBegin="1.5" TimeScale="0.5" Time="5">'
             '\n      <Struya dv="0" Speed="0.6"/>\n      <Struya dv="0.5" Speed="0.9"/>\n    </Properties>'),
            # Lightning, arcs, the changing picture, the drop and the puddle.
            ("MOLNIA", "S_B2_flash_0",
             '<Properties>\n      <BaseProperties Time1="6" Time2="12" Alpha1="0.6" Alpha2="1" TimeKoef="1"/>'
             '\n      <Sound File="AS_Back_2_thunder_01"/>\n      <Sound File="AS_Back_2_thunder_02"/>'
             '\n      <Obj Model="S_B2_flash_0" Alpha="0.8"/>\n      <Obj Model="S_B2_flash_1" IsMoln="1"/>'
             '\n      <Obj Model="S_B2_flash_2" Type="Overlay" Alpha="0.5"/>\n      <Obj Model="S_B2_flash_3" IsMoln="1"/>'
             '\n    </Properties>'),
            ("MOLNII_ELEKTR", "S_B2_arc_1",
             '<Properties State="1" koef_rand="0.93" speed_unv="6" speed_unv_zasv="2" NameSound="AS_Back_2_zap">'
             '\n      <Molniya NameModel="S_B2_arc_1"/>\n      <Zasvet NameModel="S_B2_arc_glow" CountRender="1"/>'
             '\n      <Molniya NameModel="S_B2_arc_2"/>\n    </Properties>'),
            ("MORFING", "S_B2_picture", '<Properties NameModel="S_B2_picture" NameModel2="S_B2_picture_2" T1="4" T2="7"/>'),
            ("ANIM_MODEL_LOOP", "S_B2_drip",
             '<Properties NameModel="S_B2_drip" CountKadr="4" CountKadrSek="6" TimeStop1="0.5" TimeStop2="2"/>'),
            ("MOVE_TEXTURE", "S_B2_water", '<Properties NameModel="S_B2_water" Vu="0.15" Vv="0.05"/>'),
            ("ANIM_TEXTURE_LOOP", "S_B2_lantern",
             '<Properties NameModel="S_B2_lantern" TextreName="Level\\B2_lantern" TextreName2=".png" '
             'CountKadr="4" CountKadrSek="2"/>'),
        ],
        "textures": {"Level/B2_lantern%02d.png" % k: (lambda k=k: lantern_texture(k)) for k in range(1, 5)},
        "form": [("B2_lever", "S_B2_lever", "S_B2_lever_over", "T_B2_lever")],
        "path": {
            "groups": ['<GroupPath Name="Cart">',
                       '  <Path Name="Cart" Time="3">',
                       '    <Key T="0" X="0" Y="0" Z="0"/>',
                       '    <Key T="3" X="220" Y="0" Z="0"/>',
                       "  </Path>",
                       "</GroupPath>"],
            "objects": [("CartRoll", "Cart", [("Cart", "S_B2_cart", 'StartVisible="1" EndVisible="1" SaveEndPos="1"')])],
        },
        "effects": {"V_B2_glints": ["Glints on the window of the second room, at world positions.",
                                    '<Emiter Template="sea_glint" Offset="540 5 130"/>',
                                    '<Emiter Template="sea_glint" Offset="500 5 110" Delay="0.4"/>']},
    },
    {
        "name": "Back_2_Hog",
        "comment": "The hidden-object scene of Back_2: twelve shells and trinkets on ten words, eight lines at a "
                   "time (the others wait for a free line); the thimble lies in a box that the knife lying in "
                   "the scene opens. The tutorial's messages point at the button, the list, the knife and the box.",
        # Olive, not slate: the tutorial's message windows are told from the backdrop by their slate.
        "backdrop": ("S_H2_back", rgba("2a2a22"), rgba("4a4a3a"), rgba("22302a"),
                     [("rect", (60, 40, 580, 120), rgba("3a2a1c")), ("rect", (60, 200, 580, 250), rgba("3a2a1c"))]),
        "entries": [
            # The box's zone is listed before the thimble, so that it takes the click while it is
            # pickable (ties keep the earlier entry); its closed look after it, so that it covers it.
            E("S_H2_box_open", "TSP_H2Noj", 90, 24, 340, -60, y=26, shape="plate", colour="a8743a",
              hitbox=(90, 70, 340, -140)),
            # The knife, taken straight onto the cursor where the tutorial's message points.
            E("S_H2Noj", "TSF_H2Noj", 80, 22, -260, 90, y=27, shape="plate", colour="b0b8c0"),
        ] + hog_pieces("PlastikCard", [(-420, 250), (-120, 280), (-270, 270), (240, 270), (340, -140), (-430, 40),
                                       (30, 250), (-60, 80), (150, 90), (-380, -150), (-150, -200), (80, -180)]) + [
            E("S_H2_box_shut", None, 90, 70, 340, -140, y=25, shape="plate", colour="5e3c18"),
        ],
        "simple": [
            ("sfind", "H2Noj", "S_H2Noj", None),
            ("spush", "H2Noj", "S_H2_box_open", None),
        ],
        "complex": [
            ("hog", "PlastikCard", [(i, "HK_PlastikCard_%02d" % i, None) for i in range(1, 13)]),
        ],
    },
    {
        "name": "Back_10",
        "comment": "The hall of the bonus chapter: the cabinet leads to the hidden-object scene Back_10_Hog; "
                   "the lamp is the hall's own task.",
        "backdrop": ("S_B10_back", rgba("2c2440"), rgba("4a3e66"), rgba("2a2234"),
                     [("rect", (80, 60, 220, 330), rgba("5e3c18")), ("window", (400, 60, 560, 220), rgba("2c2440"))]),
        "entries": [
            E("S_B10_cabinet", "TH_B10_cabinet", 140, 180, -300, 20, shape="door", colour="c06ab0"),
            E("S_B10_lamp", "T_B10_lamp", 50, 70, 260, -200, shape="plate", colour="e0c040"),
            E("S_B10_rug", None, 360, 80, 0, -300, y=5, shape="plate", colour="6a2a2a"),
            # The hearth burns with sparks and glow, the brazier with a plain flame, rain runs past the
            # window: their looks are replaced by the objects, which take only the models' boxes.
            E("S_B10_hearth", None, 90, 110, 20, -130, y=15, shape="glow", colour="ff9040", label=False),
            E("S_B10_brazier", None, 50, 70, 470, -150, y=15, shape="glow", colour="ff9040", label=False),
            E("S_B10_rain", None, 8, 8, 320, 200, y=35, shape="glow", colour="c8dcff", label=False),
            # The keyframed bat (its frames place it) and the torch's flip-book.
            E("S_B10_keybat", None, 40, 24, 160, 110, y=32, shape="moth", colour="302838", label=False),
            E("S_B10_torch", None, 30, 60, -470, -40, y=16, shape="glow", colour="ffa040", label=False),
            # The perched bird: an idle animation list that plays its flight now and then, and at once
            # when clicked (its click task runs "AnimationList").
            E("S_B10_perch", "T_B10_perch", 60, 40, 150, -60, y=25, shape="moth", colour="5a4a3a", label=False),
        ],
        "textures": {"Level/B10_torch%02d.png" % k: (lambda k=k: torch_texture(k)) for k in range(1, 7)},
        "simple": [
            ("hog", "Cabinet", "S_B10_cabinet", None),
            ("find", "Lamp", "S_B10_lamp", None),
            ("click", "Perch", "S_B10_perch", None),
        ],
        "complex": [],
        "anim": [
            ("FIRE_PART", "S_B10_hearth",
             '<Properties Scale="1">\n      <Fire NameModel="S_B10_hearth" TSizeX="24" TSizeY="24" DeltaTime="0.03"'
             ' KoefRand="0.8" KoefUgasanie="3"/>\n      <FirePart>\n        <F x="0" y="0" z="30" Ks="0.01"/>'
             '\n        <Fire Dx="25" Dz="10" DVx="6" DVz="25" DTime="0.1"/>'
             '\n        <Overlay Dx="15" Dz="5" DVx="10" DVz="30" DTime="0.15"/>\n      </FirePart>\n    </Properties>'),
            ("FIRE", "S_B10_brazier",
             '<Properties NameModel="S_B10_brazier" TSizeX="24" TSizeY="24" DeltaTime="0.04" KoefRand="0.7" KoefUgasanie="4"/>'),
            ("RAIN", "S_B10_rain",
             '<Properties Texture="rain_streak.tga" T="0.6" dt="0.02" VzMin="-1100" VzMax="-800" VxMin="-40"'
             ' VxMax="40" Size="4" Alpha="0.6" Xmin="170" Xmax="470"/>'),
            # The bat's lap (Data/Animation/B10_bat.xml and its .anim, tools/make_sample_anim.py),
            # started by the hall's a_back_start; the torch's six frames.
            ("MAX_ANIM", "S_B10_keybat",
             '<Properties NameModel="S_B10_keybat">\n      <Anim FileAnim="Data\\Animation\\B10_bat.xml" '
             'NameAnim="B10_bat"/>\n    </Properties>'),
            ("ANIMTEXTURE3D", "S_B10_torch",
             '<Properties NameModel="S_B10_torch" BaseTexture="Level\\B10_torch" ExtTexture=".png" '
             'DeltaTime="0.08" Render="MT_PARTICLE"/>'),
            ("MODEL_ANIMATOIN_LIST", "S_B10_perch",
             '<Properties Smooth="0">\n      <Pos NameModel="S_B10_perch"/>'
             '\n      <Model NameModel="S_B10_perch" T1="2" T2="4"/>'
             '\n      <Anim Name="B2_bird" File="Data\\Animation\\B2_bird.gltf"/>'
             '\n      <Anim Name="B2_bird" File="Data\\Animation\\B2_bird.gltf" Click="2"/>\n    </Properties>'),
        ],
    },
    {
        "name": "Back_10_Hog",
        "comment": "The hidden-object scene of the hall: nine tools on nine word lines, the last one waits for "
                   "a free line; then the weight and the padlock of the panel's strip are used on the scales "
                   "and the hasp.",
        "backdrop": ("S_H10_back", rgba("2a2230"), rgba("463a52"), rgba("2a2420"),
                     [("rect", (40, 60, 600, 140), rgba("3a2a1c")), ("rect", (40, 220, 600, 270), rgba("3a2a1c"))]),
        # The used looks carry the push zones and lie under the unused looks, which cover them until
        # their item is used (as the box of Back_2_Hog).
        "entries": [
            E("S_H10_scales_weighed", "THP_H10Girka", 110, 80, 220, -170, y=26, shape="plate", colour="c8c8d0"),
            E("S_H10_hasp_locked", "THP_H10Zamok", 60, 70, -420, -180, y=26, shape="plate", colour="c8c8d0"),
        ] + hog_pieces("Tools", [(-380, 240), (-120, 260), (140, 250), (390, 230), (-420, 20),
                                 (-150, 40), (120, 10), (380, -40), (-250, -180)]) + [
            E("S_H10_scales_empty", None, 110, 80, 220, -170, y=25, shape="plate", colour="8a6a3a"),
            E("S_H10_hasp_open", None, 60, 70, -420, -180, y=25, shape="plate", colour="8a6a3a"),
        ],
        "simple": [
            ("hpush", "H10Girka", "S_H10_scales_weighed", None),
            ("hpush", "H10Zamok", "S_H10_hasp_locked", None),
        ],
        "complex": [
            ("hog", "Tools", [(i, "HK_Tools_%02d" % i, None) for i in range(1, 10)]),
        ],
    },
]


# ---------------------------------------------------------------------------------------------
# The close-up regions (scene files below Data/Regions, listed in Data/Regions/Regions.xml). A region
# is drawn over its level at full size with its centre 50 units up the screen, inside the shared
# frame of FormRegion.xml; entries as in the rooms, no companions.

REGIONS = [
    {
        "name": "Back_1_reg_1",
        "folder": "Regions",
        "comment": "Inside the cupboard of Back_1: open the latch, take the suitcase key from under it, use it "
                   "on the suitcase, find the coin among the letters.",
        "backdrop": ("S_R11_back", rgba("3a2a1c"), rgba("5e3c18"), rgba("2a1a0c"),
                     [("rect", (80, 60, 300, 260), rgba("7a5a30")), ("rect", (360, 120, 560, 380), rgba("6e5640"))]),
        "backdrop_size": (600, 420),
        "entries": [
            E("S_R11_letters", None, 180, 110, -140, 40, y=10, shape="plate", colour="f0e8d0"),
            E("S_R11_box", None, 120, 90, 150, 90, y=10, shape="plate", colour="a8743a"),
            E("S_R11_coin", "T_R11_coin", 40, 40, 110, -90, y=20, shape="disc", colour="e0c040"),
            # The tutorial's latch over the suitcase key, and the suitcase the key is used on, under
            # the names the region's class asks for; the latch is listed first, so that it takes the
            # click while it covers the key.
            E("S_R11_latch", "TM_B1Klatch", 70, 44, -120, 160, y=25, shape="plate", colour="8a5a2a"),
            E("S_R11_key", "TF_B1KluchChemodana", 44, 24, -120, 160, y=20, shape="plate", colour="e0c040"),
            # The suitcase shut; its open look is the key's push object, shown once the key is used.
            E("S_R11_case_shut", None, 140, 70, -70, -60, y=11, shape="plate", colour="4a3a5a"),
            E("S_R11_case", "T_R11_case", 140, 70, -70, -60, y=12, shape="plate", colour="6a4a8a"),
        ],
        "simple": [
            ("find", "Coin", "S_R11_coin", None),
            ("mouse", "B1Klatch", "S_R11_latch", None),
            ("find", "B1KluchChemodana", "S_R11_key", None),
            ("push", "B1KluchChemodana", "S_R11_case", None),
        ],
        "complex": [],
    },
]

# The combination lock Back_55_reg_2, opened from the lockbox of Back_2: ten digit keys, erase
# ("<") and enter ("OK") on a keypad over six display places. The keys and the digits are drawn by
# the region's class over the key shadows; each place holds the ten digit looks at one spot.
def glyph_shape(text, plate=True):
    def draw(img, c):
        if plate:
            shape_plate(img, c)
        s = img.fit_scale(text, img.w - 6, img.h - 6, 8)
        img.text_centered(img.w // 2, img.h // 2, text, s, (255, 255, 255, 235), shadow=(0, 0, 0, 180))
    return draw


LOCK_KEYS = [(n, str(n)) for n in range(1, 10)] + [(10, "<"), (11, "0"), (12, "OK")]
for _n, _text in LOCK_KEYS:
    SHAPES["b55_key_%s" % _n] = glyph_shape(_text)
for _d in range(10):
    SHAPES["b55_digit_%s" % _d] = glyph_shape(str(_d), plate=False)


def lock_region():
    entries = [E("S_B55TenjKnopki_01", None, 230, 300, 0, -65, y=5, shape="plate", colour="20140c", label=False),
               E("S_B55Display", None, 440, 100, 0, 130, y=5, shape="plate", colour="101810", label=False)]
    # Keypad rows 1 2 3 / 4 5 6 / 7 8 9 / < 0 OK.
    for n, _ in LOCK_KEYS:
        col, row = (n - 1) % 3, (n - 1) // 3
        entries.append(E("S_B55Knopka_%02d" % n, "TM_B55Kn_%02d" % n, 56, 56, -70 + 70 * col, 40 - 70 * row,
                         y=10, shape="b55_key_%d" % n, colour="7a6a50", label=False))
    for place in range(1, 7):
        for d in range(1, 11):
            entries.append(E("S_B55Cifra%d_%02d" % (place, d), None, 56, 76, -175 + 70 * (place - 1), 130, y=10,
                             shape="b55_digit_%d" % (d % 10), colour="60ff60", label=False))
    entries.append(E("S_R552_gem", "T_R552_gem", 50, 50, 210, -120, y=20, shape="ring", colour="40c0e0"))
    return {
        "name": "Back_55_reg_2",
        "folder": "Regions",
        "comment": "The lockbox of Back_2: a keypad with a six-digit display; the right code shows the gem.",
        "backdrop": ("S_R552_back", rgba("2a2018"), rgba("4a3828"), rgba("20160c"),
                     [("rect", (60, 40, 540, 380), rgba("5a4630"))]),
        "backdrop_size": (600, 420),
        "entries": entries,
        "simple": [("find", "Gem", "S_R552_gem", None)],
        "complex": [],
    }


REGIONS.append(lock_region())
# The lockbox in Back_2 that opens it.
for _room in ROOMS:
    if _room["name"] == "Back_2":
        _room["entries"].append(E("S_B2_lockbox", "T_B2_lockbox", 70, 50, -160, -230, shape="plate", colour="6e5640"))
        _room["simple"].append(("region", "Lockbox", "S_B2_lockbox", None))

# The close-up Back_2_1_reg_2 of the chart on the wall of Back_2: the tutorial's message there points at
# the panel's map button (the region's class lets nothing else answer until the map is opened).
REGIONS.append({
    "name": "Back_2_1_reg_2",
    "folder": "Regions",
    "comment": "The chart on the wall of Back_2: the places found so far are on the map of the panel.",
    "backdrop": ("S_R212_back", rgba("3a3020"), rgba("6a5a3a"), rgba("2a2010"),
                 [("rect", (80, 60, 520, 360), rgba("c8b080"))]),
    "backdrop_size": (600, 420),
    # The coast answers a click with nothing (a close-up's hit container is never empty).
    "entries": [E("S_R212_coast", "T_R212_coast", 260, 120, -40, 20, y=10, shape="plate", colour="6a8a5a")],
    "simple": [],
    "complex": [],
})
for _room in ROOMS:
    if _room["name"] == "Back_2":
        _room["entries"].append(E("S_B2_chart", "T_B2_chart", 80, 60, 230, -100, shape="plate", colour="c8b080"))
        _room["simple"].append(("region", "Chart", "S_B2_chart", None))

# The memory game Back_24_MG11, reached from the tile board of Back_2: twenty-four tiles face down
# on six columns and four rows, tile A k pairing with tile B k. Every tile is a flip-book of five
# frames (back, narrowing back, edge, narrowing face, face: FRAME_ANIM "O_plitka<A|B><k>_01" .. _05),
# its hit model "TM_MG11plitka<A|B><k>" and a glow "A_zasvet<A|B><k>" behind it; the pair's face shows
# its number on its colour. "A_effectPlitkaDone" is the slot where the class draws the tiles'
# sparkles. MG11_LAYOUT gives the tiles row by row (the automated player reads the same table).
MG11_LAYOUT = ["A1", "B5", "A7", "B2", "A10", "B12",
               "B8", "A3", "B1", "A12", "B6", "A4",
               "A9", "B10", "A5", "B3", "A2", "B11",
               "B4", "A11", "B7", "A6", "B9", "A8"]
MG11_COLOURS = ["c04030", "e08a30", "e0c040", "80b040", "30a060", "30a0a0", "3070c0", "5050c0", "8050c0",
                "b050a0", "a07050", "708090"]
MG11_TILE = 90
# Tile widths of the five frames: the tile narrows to its edge and widens again showing its face.
MG11_FRAMES = [(1, 90, "back"), (2, 56, "back"), (3, 12, "edge"), (4, 56, "face"), (5, 90, "face")]


def mg11_place(i):
    return -275 + 110 * (i % 6), 195 - 110 * (i // 6)


SHAPES["mg11_back"] = glyph_shape("?")
SHAPES["mg11_edge"] = shape_plate
for _k in range(1, 13):
    SHAPES["mg11_face_%d" % _k] = glyph_shape(str(_k))


def memory_level():
    entries, frames, anim = [], [], []
    for i, tile in enumerate(MG11_LAYOUT):
        x, z = mg11_place(i)
        entries.append(E("A_zasvet" + tile, None, 120, 120, x, z, y=15, shape="glow", colour="ffe080", label=False))
    for i, tile in enumerate(MG11_LAYOUT):
        x, z = mg11_place(i)
        pair = int(tile[1:])
        for n, w, side in MG11_FRAMES:
            shape = {"back": "mg11_back", "edge": "mg11_edge", "face": "mg11_face_%d" % pair}[side]
            colour = "5e3c18" if side != "face" else MG11_COLOURS[pair - 1]
            look = E("O_plitka%s_%02d" % (tile, n), "TM_MG11plitka" + tile if n == 1 else None, w, MG11_TILE, x, z,
                     y=20, shape=shape, colour=colour, label=False, hitbox=(MG11_TILE, MG11_TILE, x, z))
            (entries if n == 1 else frames).append(look)
        anim.append(("FRAME_ANIM", "O_plitka%s_01" % tile,
                     '<Properties TemplateModelName="O_plitka%s_" NumOfFrames="5" SetFactorSpeed="4"/>' % tile))
    entries.append(E("S_MG11_arrow_Back_2", "TPO_Back_2", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
                     hitbox=(400, 70, 0, -340)))
    entries.append(E("A_effectPlitkaDone", None, 8, 8, 0, 0, y=30, shape="glow", colour="ffffff", label=False,
                     alpha=0))
    return {
        "name": "Back_24_MG11",
        "comment": "The memory game of Back_2's tile board: twelve pairs of tiles to turn up two at a time; "
                   "the way back to Back_2 is at the bottom edge.",
        "backdrop": ("S_MG11_back", rgba("20283a"), rgba("34405a"), rgba("1c2230"),
                     [("rect", (250, 110, 1030, 590), rgba("2a2018"))]),
        "entries": entries,
        "extra_models": frames,
        "simple": [("portal", "Back_2", "S_MG11_arrow_Back_2", None)],
        "complex": [],
        "anim": anim,
    }


ROOMS.append(memory_level())
out("Data/Particles/V_B24MG11_plitka.xml", "\n".join([
    '<?xml version="1.0" encoding="utf-8"?>',
    "<!-- The sparkle of a found tile of Back_24_MG11, placed at the tile. Written by tools/make_sample_scenes.py. -->",
    "<Effect>", '  <Emiter Template="embers" Offset="0 2 -30"/>', "</Effect>", ""]).encode("utf-8"))
# The tile board in Back_2 that leads to it: a look of its own (a portal draws no model) under the
# portal's zone.
SHAPES["mg11_board"] = glyph_shape("? ?")
for _room in ROOMS:
    if _room["name"] == "Back_2":
        _room["entries"].append(E("S_B2_tiles", None, 90, 70, -400, -170, shape="mg11_board", colour="3a6a8a",
                                  label=False))
        _room["entries"].append(E(None, "TPO_Back_24_MG11", hitbox=(90, 70, -400, -170)))
        _room["simple"].append(("portal", "Back_24_MG11", "TPO_Back_24_MG11", None))

# The hall of the bonus chapter reaches every puzzle and script scene off the main route by a plaque on
# its board (eleven a row, four rows over the top of the hall). A scene's place is its index here, so a
# scene added later moves no other plaque. The plaque is a simple task of the hall ("portal" for a
# level, "region" for a close-up) named after its scene: the episode opens it in the hall's
# "a_back_beg" and answers "mc_<kind>_<scene>".
HALL_SCENES = [
    "Back_2_MG", "Back_4_MG2", "Back_4_MG", "Back_5", "Back_6", "Back_7", "Back_08_MG", "Back_9_MG",
    "Back_10_MG", "Back_12_MG17", "Back_14_MG", "Back_17_MG", "Back_18_MG9", "Back_19", "Back_24_MG15",
    "Back_25", "Back_26_MG", "Back_26_MG2", "Back_27_MG1", "Back_28_MG1", "Back_32_MG1", "Back_32_MG2",
    "Back_33_MG1", "Back_33_MG2", "Back_34", "Back_35", "Back_35_MG1", "Back_35_1", "Back_36_MG",
    "Back_37_Hog", "Back_39_MG", "Back_41_MG25", "Back_42MG1", "Back_47_MG_2", "Back_48_1", "Back_50_MG1",
    "Back_55_MG7", "Back_15_reg_4", "Back_30_reg_2", "Back_35_reg_1", "Back_35_reg_2", "Back_37_reg_1",
    "Back_45_reg_1",
]


def hall_plaque_place(scene):
    """The design point (x, z) of a scene's plaque on the hall's board."""
    i = HALL_SCENES.index(scene)
    return -450 + 90 * (i % 11), 340 - 40 * (i // 11)


def hall_plaque(scene, kind):
    """Puts the plaque of a puzzle scene on the hall's board: the task's entry S_B10_p_<scene>, hit
    T_B10_p_<scene> (a portal's zone is TPO_<scene>, the sample's name of a portal's hit model), and
    its look S_B10_plaque_<scene> just behind it (a portal's own look stays hidden)."""
    x, z = hall_plaque_place(scene)
    for room in ROOMS:
        if room["name"] == "Back_10":
            model = "S_B10_p_" + scene
            hit = ("TPO_" if kind == "portal" else "T_B10_p_") + scene
            room["entries"].append(E(model, hit, 84, 34, x, z, y=30, shape="plate", colour="8a6a3a"))
            room["entries"].append(E("S_B10_plaque_" + scene, None, 84, 34, x, z, y=29, shape="plate",
                                     colour="8a6a3a", label=scene[len("Back_"):]))
            room["simple"].append((kind, scene, model, None))


# The rope-pulling puzzle Back_5, a level off the main route (plaque on the hall's board): five ropes
# hang from the beam; the board on the wall tells the order (3 1 5 2 4, the class's order). The hit
# models stay where the ropes hang, so a pulled rope is still under the pointer; the arrow leads back
# to the hall without winning.
def shape_rope(img, c):
    img.rect(img.w // 2 - 5, 0, img.w // 2 + 5, img.h - 26, c)
    for y in range(0, img.h - 26, 8):
        img.rect(img.w // 2 - 5, y, img.w // 2 + 5, y + 3, mix(c, INK, 0.35))
    img.disc(img.w / 2.0, img.h - 14.0, 12.0, mix(c, WHITE, 0.3))


SHAPES["rope"] = shape_rope
SHAPES["b5_order"] = glyph_shape("3 1 5 2 4")


def rope_level():
    entries = [E("S_B5_beam", None, 560, 30, 0, 250, y=8, shape="plate", colour="5e3c18", label=False),
               E("S_B5_board", None, 200, 70, -330, 60, y=8, shape="b5_order", colour="3a2a1c", label=False)]
    for i in range(5):
        x = -160 + 80 * i
        entries.append(E("O_Verevka1_%02d" % (i + 1), "TM_Verevka_%02d" % (i + 1), 40, 220, x, 130, y=10,
                         shape="rope", colour="c8a060", label=False, hitbox=(44, 220, x, 130)))
    entries += [E("S_B5_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(400, 70, 0, -340)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300))]
    return {
        "name": "Back_5",
        "comment": "The rope-pulling puzzle: pull the five ropes in the order the board tells.",
        "backdrop": ("S_B5_back", rgba("2a2a34"), rgba("4a4656"), rgba("2a2420"),
                     [("rect", (40, 40, 600, 70), rgba("3a2a1c"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B5_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(rope_level())
hall_plaque("Back_5", "portal")

# The twelve stone buttons Back_08_MG, a level off the main route (plaque on the hall's board): two
# rows of six stones, each a red look with its shadow and a green look at one spot (the class shows
# one of them); the board beside them shows the pattern (the class's pattern, green first row
# G R G G R R, second row G R G R R G). The arrow leads back to the hall without winning.
B8_PATTERN = [1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1]


def shape_b8_board(img, c):
    shape_plate(img, c)
    r = min(img.w / 14.0, img.h / 5.0)
    for i, green in enumerate(B8_PATTERN):
        cx, cy = img.w * (i % 6 + 1) / 7.0, img.h * (1 + 2 * (i // 6)) / 4.0
        img.disc(cx, cy, r, rgba("40c060") if green else rgba("c04030"))


SHAPES["b8_board"] = shape_b8_board


def stone_level():
    entries = [E("S_B8_board", None, 280, 110, 0, 250, y=8, shape="b8_board", colour="3a2a1c", label=False)]
    for i in range(12):
        n, x, z = i + 1, -250 + 100 * (i % 6), 60 - 150 * (i // 6)
        entries += [E("ten_Red_%02d" % n, None, 80, 80, x + 6, z - 6, y=8, shape="disc", colour="101010", label=False),
                    E("S_Red_%02d" % n, "T_Kamen_%02d" % n, 76, 76, x, z, y=10, shape="disc", colour="c04030",
                      label=False),
                    E("S_Green_%02d" % n, None, 76, 76, x, z, y=11, shape="disc", colour="40c060", label=False)]
    entries += [E("S_B8_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(400, 70, 0, -340)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300))]
    return {
        "name": "Back_08_MG",
        "comment": "The twelve stone buttons: make the stones show the board's pattern of red and green.",
        "backdrop": ("S_B8_back", rgba("24302a"), rgba("3e5446"), rgba("22302a"),
                     [("rect", (120, 120, 520, 380), rgba("4a4a40"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B8_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(stone_level())
hall_plaque("Back_08_MG", "portal")

# The two pictures Back_39_MG, a level off the main route (plaque on the hall's board): two copies of
# a garden side by side, the right one with fifteen things changed. Each difference has a hit model
# on both copies (T_PredmL<nn> left, T_PredR_<nn> right) and a circle on each (S_SelL_, S_SelR_); the
# progress bars lie under the copies, the tick and the cross markers and the mirrored cursor are
# drawn by the class. The arrow leads back to the hall without winning.
B39_SIZE = (420, 340)
B39_LEFT, B39_RIGHT, B39_Z = -240, 240, 30
# The differences, relative to a copy's centre, with the colour of the thing on each copy (None: the
# thing is missing there).
B39_SPOTS = [((-170, 120), "e0c040", None), ((-90, 130), "c04030", "3f8fa8"), ((-10, 110), "40c060", None),
             ((80, 125), "d050c0", "e0c040"), ((165, 105), "3f8fa8", None), ((-150, 40), "a8743a", "40c060"),
             ((-60, 55), "e8f4f0", None), ((30, 30), "c04030", "d050c0"), ((120, 50), "40c060", None),
             ((180, 10), "e0c040", "c04030"), ((-175, -60), "d050c0", None), ((-80, -45), "3f8fa8", "e8f4f0"),
             ((15, -70), "e0c040", None), ((100, -50), "c04030", "40c060"), ((170, -110), "e8f4f0", None)]


def b39_picture(right):
    def draw(img, c):
        img.vgradient(0, 0, img.w, img.h, rgba("9fd0e0"), rgba("d8eef0"))
        img.vgradient(0, img.h * 3 // 5, img.w, img.h, rgba("5a8a40"), rgba("2a4a20"))
        img.frame(0, 0, img.w, img.h, 3, rgba("3a2a1c"))
        kx, kz = img.w / float(B39_SIZE[0]), img.h / float(B39_SIZE[1])
        for (dx, dz), left_colour, right_colour in B39_SPOTS:
            colour = right_colour if right else left_colour
            if colour:
                cx, cy = img.w / 2.0 + dx * kx, img.h / 2.0 - dz * kz
                img.disc(cx, cy, 13 * kx, mix(rgba(colour), INK, 0.5))
                img.disc(cx, cy, 11 * kx, rgba(colour))
    return draw


def b39_mark(text, colour):
    def draw(img, c):
        img.disc(img.w / 2.0, img.h / 2.0, img.w / 2.0 - 1, mix(rgba(colour), INK, 0.4))
        img.disc(img.w / 2.0, img.h / 2.0, img.w / 2.0 - 3, rgba(colour))
        s = img.fit_scale(text, img.w - 8, img.h - 8, 8)
        img.text_centered(img.w // 2, img.h // 2, text, s, (255, 255, 255, 240), shadow=(0, 0, 0, 160))
    return draw


SHAPES["b39_left"] = b39_picture(False)
SHAPES["b39_right"] = b39_picture(True)
SHAPES["b39_yes"] = b39_mark("V", "40c060")
SHAPES["b39_no"] = b39_mark("X", "c04030")


def pictures_level():
    w, h = B39_SIZE
    entries = [E("S_B39_picL", None, w, h, B39_LEFT, B39_Z, y=8, shape="b39_left", label=False),
               E("S_B39_picR", None, w, h, B39_RIGHT, B39_Z, y=8, shape="b39_right", label=False),
               E(None, "T_PoleLeft", hitbox=(w, h, B39_LEFT, B39_Z)),
               E(None, "T_PoleRight", hitbox=(w, h, B39_RIGHT, B39_Z))]
    for i, ((dx, dz), _, _) in enumerate(B39_SPOTS):
        n = i + 1
        entries += [E("S_SelL_%02d" % n, "T_PredmL%02d" % n, 44, 44, B39_LEFT + dx, B39_Z + dz, y=12, shape="ring",
                      colour="ff4040", label=False, hitbox=(40, 40, B39_LEFT + dx, B39_Z + dz)),
                    E("S_SelR_%02d" % n, "T_PredR_%02d" % n, 44, 44, B39_RIGHT + dx, B39_Z + dz, y=12, shape="ring",
                      colour="ff4040", label=False, hitbox=(40, 40, B39_RIGHT + dx, B39_Z + dz))]
    for i in range(15):
        for side, cx in ((1, B39_LEFT), (2, B39_RIGHT)):
            entries.append(E("S_Progress%d_%02d" % (side, i + 1), None, 20, 20, cx - 168 + 24 * i, B39_Z - h // 2 - 30,
                             y=12, shape="disc", colour="40c060", label=False))
    entries += [E("S_Yes", None, 40, 40, 0, 300, y=16, shape="b39_yes", label=False),
                E("S_Net", None, 40, 40, 0, 300, y=16, shape="b39_no", label=False),
                E("S_Kyrsor", None, 24, 24, 0, 300, y=18, shape="ring", colour="ffffff", label=False),
                E("S_B39_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(400, 70, 0, -340)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300))]
    return {
        "name": "Back_39_MG",
        "comment": "The two pictures: find the fifteen differences between the two copies of the garden.",
        "backdrop": ("S_B39_back", rgba("2c2440"), rgba("4a3e66"), rgba("2a2234"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B39_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(pictures_level())
hall_plaque("Back_39_MG", "portal")

# The press-code locks over the hall: Back_30_reg_2, four buttons pressed in an order (III I IV II),
# and Back_45_reg_1, a piano of seven keys springing back, played to a tune (C E G A G E B). Each has a
# note (a find object: only task objects are picked) that tells its order when taken. The region classes draw the buttons and keys through the
# hooked entry ("S_Knopka_01", "S_BlackStat"); the other looks are hidden from the object pass.
PRESS_BUTTONS = ["I", "II", "III", "IV"]
PIANO_KEYS = ["C", "D", "E", "F", "G", "A", "B"]
for _i, _text in enumerate(PRESS_BUTTONS):
    SHAPES["b30_button_%d" % _i] = glyph_shape(_text)
for _i, _text in enumerate(PIANO_KEYS):
    SHAPES["b45_key_%d" % _i] = glyph_shape(_text)
SHAPES["note_plate"] = glyph_shape("Note")


def press_lock_region():
    entries = []
    for i in range(4):
        x = -165 + 110 * i
        entries.append(E("S_Knopka_%02d" % (i + 1), "T_Knopka%d" % (i + 1), 80, 80, x, -40, y=10,
                         shape="b30_button_%d" % i, colour="7a6a50", label=False))
        entries.append(E("S_KnopkaPush_%02d" % (i + 1), None, 80, 80, x, -44, y=11, shape="b30_button_%d" % i,
                         colour="3a2a1c", label=False))
        entries.append(E("S_SelKnopka_%02d" % (i + 1), None, 80, 80, x, -40, y=12, shape="b30_button_%d" % i,
                         colour="e0b860", label=False))
    entries.append(E("S_R302_note", "T_R302_note", 120, 60, 0, 120, y=10, shape="note_plate", colour="e8dcc0",
                     label=False))
    return {
        "name": "Back_30_reg_2",
        "folder": "Regions",
        "comment": "A panel of four buttons over the hall: pressed in the note's order they open the lock.",
        "backdrop": ("S_R302_back", rgba("242a30"), rgba("3c4650"), rgba("1c2024"),
                     [("rect", (80, 150, 560, 330), rgba("4a4038"))]),
        "backdrop_size": (600, 420),
        "entries": entries,
        "simple": [("find", "Note_b30", "S_R302_note", None)],
        "complex": [],
    }


def piano_lock_region():
    entries = [E("S_BlackStat", None, 440, 150, 0, -50, y=5, shape="plate", colour="101010", label=False)]
    for i in range(7):
        entries.append(E("S_Klavisha_%02d" % (i + 3), "T_Klavisha_%02d" % (i + 1), 54, 140, -180 + 60 * i, -50,
                         y=10, shape="b45_key_%d" % i, colour="d8d4c8", label=False))
    entries.append(E("S_R451_note", "T_R451_note", 120, 60, 0, 120, y=10, shape="note_plate", colour="e8dcc0",
                     label=False))
    return {
        "name": "Back_45_reg_1",
        "folder": "Regions",
        "comment": "A piano of seven keys over the hall: the note's tune opens the lock.",
        "backdrop": ("S_R451_back", rgba("2a2024"), rgba("46363c"), rgba("1c1416"),
                     [("rect", (70, 170, 570, 350), rgba("5a3a2a"))]),
        "backdrop_size": (600, 420),
        "entries": entries,
        "simple": [("find", "Note_b45", "S_R451_note", None)],
        "complex": [],
    }


REGIONS.append(press_lock_region())
REGIONS.append(piano_lock_region())
hall_plaque("Back_30_reg_2", "region")
hall_plaque("Back_45_reg_1", "region")


# The grape button pattern Back_42MG1, a level reached from the hall by its plaque: ten grapes in a
# bunch (rows of 4, 3, 2, 1) that go down and up when clicked; the note tells which go down (1 3 4 7
# 9). The board "WS_Back" is the hooked entry that draws the grapes; the arrow leads back to the hall.
SHAPES["b42_note"] = glyph_shape("Note")


def grape_level():
    entries = [E("WS_Back", None, 420, 380, 0, 60, y=5, shape="plate", colour="3a4a2a", label=False)]
    n = 0
    for row, count in enumerate((4, 3, 2, 1)):
        for col in range(count):
            n += 1
            x, z = -135 + 90 * col + 45 * row, 180 - 85 * row
            SHAPES["b42_grape_%d" % n] = glyph_shape(str(n), plate=False)
            entries.append(E("S_B42MGStatKn_%02d" % n, "TM_B42Kn_%02d" % n, 76, 76, x, z, y=10,
                             shape="b42_grape_%d" % n, colour="8a3a9a", label=False))
            entries.append(E("S_B42MGNajataKn_%02d" % n, None, 68, 68, x, z - 4, y=11, shape="b42_grape_%d" % n,
                             colour="3a1a44", label=False))
    # The grape looks are discs with their number on them.
    for i in range(1, 11):
        base = SHAPES["b42_grape_%d" % i]
        SHAPES["b42_grape_%d" % i] = (lambda draw: lambda img, c: (shape_disc(img, c), draw(img, c)))(base)
    entries += [
        E("S_B42_note", "T_B42_note", 120, 60, 330, 200, y=10, shape="b42_note", colour="e8dcc0", label=False),
        E("S_B42_arrow_Back_10", "TPO_Back_10", 60, 80, -440, -100, y=40, shape="arrow", colour="e8f4f0"),
    ]
    return {
        "name": "Back_42MG1",
        "comment": "The grape button pattern off the bonus hall: ten grapes pressed into the note's pattern.",
        "backdrop": ("S_B42_back", rgba("22302a"), rgba("3a5040"), rgba("1c2a20"),
                     [("rect", (180, 40, 460, 300), rgba("4a3a28"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B42_arrow_Back_10", None),
                   ("find", "Note_b42", "S_B42_note", None)],
        "complex": [],
    }


ROOMS.append(grape_level())
hall_plaque("Back_42MG1", "portal")


# The wire joining puzzle Back_47_MG_2, a level reached from the hall by its plaque: ten wires cut in
# two, the first halves down the left, the second halves down the right in another order; each half
# has its highlight over it and each wire its whole look across the middle. The arrow leads back.
WIRE_COLOURS = ["d04030", "e08a20", "e0c040", "70b040", "30a080", "3090d0", "4060d0", "8050c0", "c050a0",
                "a0a0a0"]


def wire_level():
    entries = []
    rows = [250 - 52 * i for i in range(10)]
    for w in range(1, 11):
        colour = WIRE_COLOURS[w - 1]
        z1, z2 = rows[w - 1], rows[(w * 3) % 10]
        entries += [
            E("S_Provod%d-1" % w, "T_Provod%d-1" % w, 150, 30, -300, z1, y=10, shape="plate", colour=colour),
            E("S_Provod%d-2" % w, "T_Provod%d-2" % w, 150, 30, 300, z2, y=10, shape="plate", colour=colour),
            E("S_SelProvod%d-1" % w, None, 164, 42, -300, z1, y=9, shape="glow", colour="fff0a0", label=False),
            E("S_SelProvod%d-2" % w, None, 164, 42, 300, z2, y=9, shape="glow", colour="fff0a0", label=False),
            E("S_CeliyProvod%d" % w, None, 380, 24, 0, rows[w - 1], y=12, shape="plate", colour=colour),
        ]
    entries.append(E("S_B47_arrow_Back_10", "TPO_Back_10", 60, 80, 460, -100, y=40, shape="arrow", colour="e8f4f0"))
    return {
        "name": "Back_47_MG_2",
        "comment": "The wire joining puzzle off the bonus hall: click the two halves of each wire to join it.",
        "backdrop": ("S_B47_back", rgba("20242c"), rgba("343c48"), rgba("181c22"),
                     [("rect", (40, 40, 600, 300), rgba("2a3038"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B47_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(wire_level())
hall_plaque("Back_47_MG_2", "portal")
# Back_4_MG2, the lightning scene, reached from the hall: once its scripts start the effect, three
# bolts flicker behind the flying fluff, the sky flashes while one is lit and two shard effects glint
# (the level's class draws them, so their own entries are hidden by the scripts). The crystal ends
# the scene as the skip does; the arrow leads back to the hall without it.
ROOMS.append({
    "name": "Back_4_MG2",
    "comment": "The lightning scene: bolts flicker behind the flying fluff; the crystal ends it.",
    "backdrop": ("S_B4MG2_back", rgba("101828"), rgba("2a3450"), rgba("1a1a24"),
                 [("window", (200, 40, 440, 200), rgba("101828"))]),
    "entries": [
        E("A_Fon", None, 480, 300, 0, 190, y=2, shape="glow", colour="c8d8ff", label=False),
        E("A_Molniya_01", None, 30, 220, -130, 210, y=4, shape="streaks", colour="e8f0ff", label=False),
        E("A_Molniya_02", None, 30, 240, 10, 200, y=4, shape="streaks", colour="e8f0ff", label=False),
        E("A_Molniya_03", None, 30, 200, 140, 220, y=4, shape="streaks", colour="e8f0ff", label=False),
        E("A_effectOskolki1", None, 8, 8, -220, 40, y=20, shape="glow", colour="ffffff", label=False),
        E("A_effectOskolki2", None, 8, 8, 220, 40, y=20, shape="glow", colour="ffffff", label=False),
        E("A_PuhLetaet_03", None, 90, 60, 0, 120, y=8, shape="moth", colour="f0f0f0"),
        E("S_B4MG2_crystal", "T_B4MG2_crystal", 60, 60, 0, -150, shape="ring", colour="80e0ff"),
        # Clear of the panel, which covers the bottom edge in the puzzle's mode.
        E("S_B4MG2_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -200, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(120, 120, 430, -200)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -200)),
    ],
    "simple": [
        ("click", "B4MG2Crystal", "S_B4MG2_crystal", None),
        ("portal", "Back_10", "S_B4MG2_arrow_Back_10", None),
    ],
    "complex": [],
    "anim": [
        ("PARTICLE_EFFECT", "A_effectOskolki1",
         '<Properties fPosT="1" Infinity="1" Path="Data\\Particles\\V_B4MG2_shards"/>'),
        ("PARTICLE_EFFECT", "A_effectOskolki2",
         '<Properties fPosT="1" Infinity="1" Path="Data\\Particles\\V_B4MG2_shards"/>'),
    ],
})
# A room without companions other than its animated objects: its shards' effect is written here.
out("Data/Particles/V_B4MG2_shards.xml", "\n".join([
    '<?xml version="1.0" encoding="utf-8"?>',
    "<!-- Shards glinting in the lightning scene, placed by their models. "
    "Written by tools/make_sample_scenes.py. -->",
    "<Effect>", '  <Emiter Template="sea_glint" Offset="0 0 0"/>', "</Effect>", ""]).encode("utf-8"))
hall_plaque("Back_4_MG2", "portal")

# Back_15_reg_4, the ventilator's close-up, opened from the hall: two video loops show the lit room
# and its fan, two the dark one (Data/Videos, tools/make_sample_clips.sh), each on the quad of its
# entry's model. The switch starts the dark sequence (the region's class fades the dark loops in and
# out); the still picture and the pig to find come with its scripts.
def ventilator_region():
    def video(model, x, z, y, w, h, colour):
        return E(model, None, w, h, x, z, y=y, shape="plate", colour=colour, label=False)
    clips = [("A_VideoLigth", "B15_R4_light"), ("A_VideoVentilatorLight", "B15_R4_ventilator_light"),
             ("A_VideoDark", "B15_R4_dark"), ("A_VideoVentilatorDark", "B15_R4_ventilator_dark")]
    return {
        "name": "Back_15_reg_4",
        "folder": "Regions",
        "comment": "The ventilator: lit and dark video loops; the switch darkens the room and the pig appears.",
        "backdrop": ("S_R154_back", rgba("2a2418"), rgba("4a3e2c"), rgba("201a10"),
                     [("rect", (60, 40, 540, 300), rgba("3a2a1c"))]),
        "backdrop_size": (600, 420),
        "entries": [
            video("A_VideoLigth", -120, 50, 10, 240, 180, "e0b060"),
            video("A_VideoVentilatorLight", 160, 70, 11, 120, 120, "a0a0a0"),
            video("A_VideoDark", -120, 50, 12, 240, 180, "101828"),
            video("A_VideoVentilatorDark", 160, 70, 13, 120, 120, "404858"),
            E("S_R154_static", None, 240, 180, -120, 50, y=14, shape="plate", colour="303848"),
            E("S_R154_switch", "T_R154_switch", 50, 50, 0, -140, y=20, shape="disc", colour="a0a0a0"),
            E("S_R154_pig", "T_R154_pig", 50, 40, 180, -120, y=20, shape="disc", colour="f0a0b0"),
        ],
        # A click task: an entry without one is never picked.
        "simple": [("click", "B15_R4_switch", "S_R154_switch", None), ("find", "B15_R4_take_pig", "S_R154_pig", None)],
        "complex": [],
        "anim": [("VIDEO_OBJ", model,
                  '<Properties File="%s.ogv" Width="%d" Height="%d" Loop="1" AutoPlay="1" Model="%s"/>'
                  % (clip, 240 if "Ventilator" not in model else 120, 180 if "Ventilator" not in model else 120,
                     model))
                 for model, clip in clips],
    }


REGIONS.append(ventilator_region())
hall_plaque("Back_15_reg_4", "region")

# The balance scales Back_41_MG25 (class CLevel_41_MG25), reached from the hall by its plaque: seven
# labelled weights for the left pan, ten unmarked stones for the right one; each pan holds a copy of
# every piece at its place in the pan. The beam, the pans and the stands tilt with the masses; the
# hook entry A_PuhLetaet_03 draws the pieces. The arrow at the bottom edge leads back to the hall.
B41_WEIGHTS = [1, 2, 3, 5, 10, 15, 20]
for _m in B41_WEIGHTS:
    SHAPES["b41_weight_%d" % _m] = glyph_shape(str(_m))


def scales_room():
    entries = [
        E("A_PuhLetaet_03", None, 8, 8, -500, -370, y=2, shape="glow", colour="000000", label=False, alpha=0),
        E("S_Perekladina", None, 470, 14, 0, 60, y=12, shape="plate", colour="8a6a3a", label=False),
        E("S_Strelka", None, 10, 80, 0, 100, y=13, shape="plate", colour="d0b060", label=False),
        E("S_ChashaL", "T_ChashaL", 150, 26, -215, -20, y=14, shape="plate", colour="b08840", label=False),
        E("S_ChashaR", "T_ChashaR", 150, 26, 215, -20, y=14, shape="plate", colour="b08840", label=False),
        E("S_MebelLeft", None, 160, 14, -215, -36, y=18, shape="plate", colour="6a4a20", label=False),
        E("S_MebelRight", None, 160, 14, 215, -36, y=18, shape="plate", colour="6a4a20", label=False),
        # Two shadow sets on the wall behind the balance.
        E("S_TenPerekl_01", None, 470, 10, 10, -100, y=4, shape="plate", colour="181410", label=False),
        E("S_TenChashaL_02", None, 150, 18, -205, -150, y=4, shape="plate", colour="181410", label=False),
        E("S_TenChashaR_02", None, 150, 18, 225, -150, y=4, shape="plate", colour="181410", label=False),
        E("S_TenPerekl_02", None, 470, 10, -10, -110, y=3, shape="plate", colour="241c14", label=False),
        E("S_TenChashaL_01", None, 150, 18, -225, -160, y=3, shape="plate", colour="241c14", label=False),
        E("S_TenChashaR_01", None, 150, 18, 205, -160, y=3, shape="plate", colour="241c14", label=False),
        E("S_B41_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0"),
    ]
    for i, m in enumerate(B41_WEIGHTS):
        x = -460 + 44 * i
        entries += [E("S_TenGiri_%d" % m, None, 36, 10, x + 4, -272, y=6, shape="plate", colour="181410", label=False),
                    E("S_Girya_%d" % m, "T_Girya%d" % m, 36, 36, x, -250, y=22, shape="b41_weight_%d" % m,
                      colour="707880", label=False),
                    E("S_GiryaPlace_%d" % m, "T_GiryaPlace_%d" % m, 18, 18, -278 + 21 * i, -2, y=16,
                      shape="b41_weight_%d" % m, colour="707880", label=False)]
    for n in range(1, 11):
        x = 130 + 34 * n
        entries += [E("S_TenKamen_%02d" % n, None, 28, 8, x + 3, -270, y=6, shape="plate", colour="181410", label=False),
                    E("S_Kamen_%02d" % n, "T_Kamen_%02d" % n, 28, 24, x, -250, y=22, shape="disc",
                      colour="6a8a9a", label=False),
                    E("S_KamenChasha_%02d" % n, "T_KamenChasha_%02d" % n, 14, 12, 150 + 13 * n, -4, y=16,
                      shape="disc", colour="6a8a9a", label=False)]
    return {
        "name": "Back_41_MG25",
        "comment": "The balance scales: each pan must hold 37 and the beam come to rest level.",
        "backdrop": ("S_B41_back", rgba("2a2420"), rgba("4a3c30"), rgba("2a2018"),
                     [("rect", (60, 300, 580, 420), rgba("3a2a1c"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B41_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(scales_room())
hall_plaque("Back_41_MG25", "portal")

# The ring of ten skulls Back_24_MG15, reached from the hall's plaque: each skull is numbered like the
# place it belongs on; a lifted skull trades with the skulls four places away. The arrow leads back to
# the hall without winning.
for _k in range(1, 11):
    SHAPES["b24_skull_%d" % _k] = glyph_shape(str(_k), plate=False)
    SHAPES["b24_place_%d" % _k] = glyph_shape(str(_k))


def skull_ring_room():
    entries = []
    for k in range(10):
        a = 2 * math.pi * k / 10
        x, z = round(200 * math.cos(a)), 10 + round(200 * math.sin(a))
        entries.append(E("S_B24_place_%02d" % (k + 1), None, 76, 76, x, z, y=5, shape="b24_place_%d" % (k + 1),
                         colour="3a3040", label=False))
    for k in range(10):
        a = 2 * math.pi * k / 10
        x, z = round(200 * math.cos(a)), 10 + round(200 * math.sin(a))
        entries.append(E("S_cherepKamenniy_%02d" % (k + 1), None, 60, 60, x, z, y=10, shape="ring",
                         colour="8a8478", label=False))
        entries.append(E("A_cherepMigaet_%02d" % (k + 1), "TM_MG15cherep%d" % (k + 1), 52, 52, x, z, y=20,
                         shape="b24_skull_%d" % (k + 1), colour="c0ffb0", label=False))
    entries += [E("S_B24_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_24_MG15",
        "comment": "The ring of ten skulls: lift a skull, trade it with one four places away, until every "
                   "skull sits on its own number.",
        "backdrop": ("S_B24_back", rgba("1c1a24"), rgba("322c3c"), rgba("1a1620"),
                     [("rect", (120, 40, 520, 440), rgba("2a2434"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B24_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(skull_ring_room())
hall_plaque("Back_24_MG15", "portal")

# The discs of eighteen sectors Back_32_MG2 and Back_33_MG2, reached from the hall's plaques: every
# sector model turns about the disc's centre and faces upright (direction pi/2) on its own place,
# which goes round clockwise from the top; its colour is the one of the plate beside its place. The
# two are the same puzzle in rooms of their own colours.
def sector_hue(k):
    r, g, b = colorsys.hsv_to_rgb(k / 18.0, 0.75, 0.95)
    return "%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


for _k in range(1, 19):
    SHAPES["b32_guide_%d" % _k] = glyph_shape(str(_k))


def sector_disc_room(n=32):
    cx, cz, radius = 0, 10, 170
    disc, back, light, floor, panel = {32: ("2a2430", "1a2024", "2c3a40", "161c20", "24303a"),
                                       33: ("30242a", "241a20", "402c3a", "201618", "3a2430")}[n]
    entries = [E("S_MG2Back%d" % n, None, 420, 420, cx, cz, y=5, shape="disc", colour=disc, label=False)]
    for k in range(18):
        phi = math.pi / 2 - k * 2 * math.pi / 18
        entries.append(E("S_B%d_guide_%02d" % (n, k + 1), None, 40, 40, cx + round(255 * math.cos(phi)),
                         cz + round(255 * math.sin(phi)), y=5, shape="b32_guide_%d" % (k + 1),
                         colour=sector_hue(k), label=False))
    for k in range(18):
        phi = math.pi / 2 - k * 2 * math.pi / 18
        # Facing pi/2 the model's local x points up the screen and its local z to the left.
        dx, dz = radius * math.sin(phi), -radius * math.cos(phi)
        entries.append(E("S_Pazl_%02d" % (k + 1), "T_Pazl_%02d" % (k + 1), 52, 52, cx, cz, y=10, shape="disc",
                         colour=sector_hue(k), label=False, dx=dx, dz=dz, yaw=math.pi / 2))
        entries.append(E("S_SelPazl_%02d" % (k + 1), None, 60, 60, cx, cz, y=12, shape="ring", colour="ffffff",
                         label=False, dx=dx, dz=dz, yaw=math.pi / 2))
    arrow = "S_B%d_arrow_Back_10" % n
    entries += [E(arrow, "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_%d_MG2" % n,
        "comment": "The disc of eighteen sectors: pick two sectors to trade their places, until every sector "
                   "sits by the plate of its colour.",
        "backdrop": ("S_B%d_back" % n, rgba(back), rgba(light), rgba(floor),
                     [("rect", (100, 30, 540, 450), rgba(panel))]),
        "entries": entries,
        "simple": [("portal", "Back_10", arrow, None)],
        "complex": [],
    }


ROOMS.append(sector_disc_room())
hall_plaque("Back_32_MG2", "portal")

# The emblem rings Back_4_MG, reached from the hall's plaque: eight parts on an outer ring of four
# slots (on the circle the class turns them along) and an inner ring; a click on a slot swaps it with
# its partner in the other ring, the centre turns the outer ring. Small figures belong inside, big
# ones outside. The hit models stay on the slots.
B4_PARTS = [("S_GolubSmall", "T_GolubSmall", "dove"), ("S_ChertBig", "T_ChertBig", "DEVIL"),
            ("S_CherepSmall", "T_CherepSmall", "skull"), ("S_angelSmall", "T_angelSmall", "angel"),
            ("S_GlolubBig", "T_GlolubBig", "DOVE"), ("S_ChertSmall", "T_ChertSmall", "devil"),
            ("S_CherepBig", "T_CherepBig", "SKULL"), ("S_AngelBig", "T_AngelBig", "ANGEL")]
B4_SLOTS = [(198, 60), (-11, -149), (-220, 60), (-11, 269), (90, 60), (-11, -40), (-110, 60), (-11, 160)]
for _model, _hit, _text in B4_PARTS:
    SHAPES["b4_" + _model] = glyph_shape(_text)


def emblem_room():
    entries = [E("S_B4_ring", None, 520, 520, -11, 60, y=3, shape="ring", colour="6a5a40", label=False)]
    for p, (model, hit, _) in enumerate(B4_PARTS):
        x, z = B4_SLOTS[p + 4 if p < 4 else p - 4]
        entries.append(E(model, hit, 80 if p < 4 else 96, 60, x, z, y=10, shape="b4_" + model,
                         colour="5a7ab0" if p < 4 else "b07a5a", label=False))
    entries.append(E("S_Ctntr", "T_Centr", 60, 60, -11, 60, y=12, shape="disc", colour="e0c040"))
    entries += [E("S_B4_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_4_MG",
        "comment": "The emblem rings: swap a part with its partner in the other ring, turn the outer ring with "
                   "the centre, until the small figures are inside and the big ones outside.",
        "backdrop": ("S_B4_back", rgba("241c18"), rgba("3c3028"), rgba("1c1612"),
                     [("rect", (120, 20, 520, 460), rgba("30261e"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B4_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(emblem_room())
hall_plaque("Back_4_MG", "portal")

# The rubies and chips Back_18_MG9, reached from the hall's plaque: seven numbered chips on seven
# numbered places (a centre and six around it), six rubies between them; releasing the button over a
# ruby turns the three chips around it. The chips, rubies, glows and rays are drawn by the hook of the
# fluff "A_PuhLetaet_01", after the places.
B18_TRIANGLES = [(2, 0, 1), (2, 3, 0), (3, 4, 0), (0, 4, 5), (0, 5, 6), (1, 0, 6)]
for _k in range(1, 8):
    SHAPES["b18_chip_%d" % _k] = glyph_shape(str(_k), plate=False)
    SHAPES["b18_place_%d" % _k] = glyph_shape(str(_k))


def ruby_room():
    cx, cz = 0, 20
    slots = [(cx, cz)] + [(cx + round(160 * math.cos(math.pi / 3 * (k - 1))),
                           cz + round(160 * math.sin(math.pi / 3 * (k - 1)))) for k in range(1, 7)]
    entries = [E("S_B18_place_%02d" % (k + 1), None, 90, 90, x, z, y=3, shape="b18_place_%d" % (k + 1),
                 colour="3a3428", label=False) for k, (x, z) in enumerate(slots)]
    for k, (x, z) in enumerate(slots):
        entries.append(E("A_fishka_%02d" % (k + 1), None, 70, 70, x, z, y=10, shape="b18_chip_%d" % (k + 1),
                         colour=sector_hue(k * 2), label=False))
        entries.append(E("A_zasvetFishka_%02d" % (k + 1), None, 84, 84, x, z, y=12, shape="glow", colour="fff0a0",
                         label=False, seting="MT_PARTICLE_OVERLAY"))
    rubies = []
    for r, tri in enumerate(B18_TRIANGLES):
        x = round(sum(slots[s][0] for s in tri) / 3.0)
        z = round(sum(slots[s][1] for s in tri) / 3.0)
        rubies.append((x, z))
        entries += [E("S_rubin_%02d" % (r + 1), "TM_MG9rubin%d" % (r + 1), 36, 36, x, z, y=14, shape="disc",
                      colour="d02040", label=False),
                    E("S_rubinNajat_%02d" % (r + 1), None, 32, 32, x, z, y=14, shape="disc", colour="801020",
                      label=False),
                    E("A_zasvetRubin_%02d" % (r + 1), None, 56, 56, x, z, y=16, shape="glow", colour="ff6080",
                      label=False, seting="MT_PARTICLE_OVERLAY")]
    # Ray 3r + i runs from ruby r to the i-th place of its triangle.
    for r, tri in enumerate(B18_TRIANGLES):
        rx, rz = rubies[r]
        for i, s in enumerate(tri):
            sx, sz = slots[s]
            length = math.hypot(sx - rx, sz - rz)
            entries.append(E("A_luch_%02d" % (3 * r + i + 1), None, max(8, round(length) - 40), 6, rx, rz, y=18,
                             shape="plate", colour="ffe0a0", label=False, seting="MT_PARTICLE_OVERLAY",
                             dx=length / 2.0, yaw=math.atan2(sz - rz, sx - rx)))
    entries.append(E("A_PuhLetaet_01", None, 24, 24, -440, 300, y=5, shape="glow", colour="f0f0f0", label=False))
    entries += [E("S_B18_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_18_MG9",
        "comment": "The rubies and chips: turn the chips around a ruby until every chip lies on its number.",
        "backdrop": ("S_B18_back", rgba("20181c"), rgba("3a2c30"), rgba("1a1216"),
                     [("rect", (120, 30, 520, 450), rgba("2c2226"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B18_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(ruby_room())
hall_plaque("Back_18_MG9", "portal")

# The note sliders Back_2_MG (a level off the hall's board): six strings, a coin on each dragged between
# five levels (z 25 down to -175), the lever that plays them, a mark of each colour per note and the
# goal markers the class puts at the goal heights; the arrow at the bottom leads back to the hall.
def note_slider_level():
    entries = [E("S_Mebel1", None, 660, 300, 0, -75, y=5, shape="plate", colour="3a2a1c", label=False)]
    for n in range(1, 7):
        x = -250 + 100 * (n - 1)
        entries += [
            E("S_B2MG_string_%02d" % n, None, 6, 250, x, -75, y=8, shape="plate", colour="e0d0a0", label=False),
            E("A_EffectNoti%02d" % n, None, 30, 30, x, 0, y=9, shape="star", colour="80ff80", label=False),
            E("S_Glow_%02d" % n, None, 70, 70, x, 0, y=10, shape="glow", colour="ffe080", label=False),
            E("S_Moneta1_%02d" % n, "T_Nota_%02d" % n, 44, 44, x, 0, y=12, shape="disc", colour="e0c040",
              hitbox=(50, 40, x, 0)),
        ]
        for mark, colour in (("Red", "e04030"), ("Orange", "f0a020"), ("Green", "40d040")):
            entries.append(E("S_Nota%s_%02d" % (mark, n), None, 16, 16, x + 30, 0, y=13, shape="disc", colour=colour,
                             label=False))
    entries += [
        E("S_B2MG_lever", "T_B2MG_lever", 40, 110, 420, -60, y=12, shape="plate", colour="a0a0a0"),
        E("S_B2MG_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_2_MG",
        "comment": "The note sliders: drag the six coins to their notes and pull the lever.",
        "backdrop": ("S_B2MG_back", rgba("2a2018"), rgba("4a3828"), rgba("20160c"),
                     [("rect", (90, 100, 550, 330), rgba("5a4630"))]),
        "entries": entries,
        "simple": [("mouse", "B2Dergalka", "S_B2MG_lever", None), ("portal", "Back_10", "S_B2MG_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(note_slider_level())
hall_plaque("Back_2_MG", "portal")

# The chip path Back_10_MG (a level off the hall's board): 24 chips on a 5 x 5 template around the lit
# centre, each showing its symbol (A, B, C, D for 0 to 3, as CLevel_10_MG's tile table gives them), the
# four arrows the class puts on the last lit chip and the indicators of the symbols B, C, D.
CHIP_PATH_SYMBOLS = [2, 1, 0, 3, 2, 3, 0, 1, 2, 1, 0, 3, 3, 0, 1, 2, 1, 0, 3, 2, 3, 0, 1, 2]
for _s, _text in enumerate("ABCD"):
    SHAPES["b10mg_symbol_%d" % _s] = glyph_shape(_text)
for _name, _text in (("up", "^"), ("right", ">"), ("down", "v"), ("left", "<")):
    SHAPES["b10mg_arrow_" + _name] = glyph_shape(_text, plate=False)


def chip_path_level():
    entries = [E("S_Shablon", None, 540, 540, 0, 0, y=5, shape="plate", colour="3a3050", label=False),
               E("S_B10MG_centre", None, 80, 80, 0, 0, y=8, shape="disc", colour="ffe080", label=False)]
    cells = [(c, r) for r in range(5) for c in range(5) if (c, r) != (2, 2)]
    for t, (c, r) in enumerate(cells, 1):
        entries.append(E("A_Paz_%02d" % t, "T_Paz_%02d" % t, 80, 80, -200 + 100 * c, 200 - 100 * r, y=10,
                         shape="b10mg_symbol_%d" % CHIP_PATH_SYMBOLS[t - 1], colour="40a0e0", label=False))
    for name, model in (("up", "S_StrelkaUp"), ("right", "S_StrelkaRight"), ("down", "S_StrelkaDown"),
                        ("left", "S_StrelkaLeft")):
        entries.append(E(model, None, 40, 40, 0, 0, y=12, shape="b10mg_arrow_" + name, colour="ffffff",
                         label=False))
    for s in range(1, 4):
        entries.append(E("S_StrelkaProgres_%02d" % s, None, 60, 60, 380, 200, y=12, shape="b10mg_symbol_%d" % s,
                         colour="e0a040", label=False))
    entries += [
        E("S_B10MG_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_10_MG",
        "comment": "The chip path: light the chips A, B, C, D, A, ... each next to the one before.",
        "backdrop": ("S_B10MG_back", rgba("1e2030"), rgba("363a58"), rgba("181a28"),
                     [("rect", (150, 70, 490, 410), rgba("2a2a40"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B10MG_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(chip_path_level())
hall_plaque("Back_10_MG", "portal")

# The magnet Back_14_MG (a level off the hall's board): the magnet to carry, the nail behind a grate
# where the hand cannot reach, the ripples ("part_Krygi", started by the class at the catch) and the
# arrow back to the hall.
def magnet_level():
    out("Data/Particles/V_B14_krygi.xml",
        "\n".join(['<?xml version="1.0" encoding="utf-8"?>',
                   "<!-- The ripples where the nail of Back_14_MG is caught. Written by tools/make_sample_scenes.py. -->",
                   "<Effect>", '  <Emiter Template="sea_glint" Offset="0 0 0"/>', "</Effect>", ""]).encode("utf-8"))
    entries = [
        E("S_B14_grate", None, 200, 160, 250, -100, y=15, shape="plate", colour="303838", alpha=0.6, label=False),
        E("S_Gvozd_01", "T_Gvozd_01", 20, 70, 250, -100, y=12, shape="plate", colour="b0b0b8",
          hitbox=(60, 90, 250, -100)),
        E(None, "TFP_B14Gvozd", hitbox=(200, 160, 250, -100)),
        E("part_Krygi", None, 8, 8, 0, 0, y=14, shape="glow", colour="c0e0ff", label=False),
        E("A_Mognit", "T_Magnit", 70, 70, -300, -150, y=20, shape="ring", colour="c04030"),
        E("S_B14MG_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_14_MG",
        "comment": "The magnet: carry it over the nail behind the grate and the nail comes with it.",
        "backdrop": ("S_B14MG_back", rgba("1a2428"), rgba("34464c"), rgba("14201c"),
                     [("rect", (380, 180, 560, 330), rgba("202c30"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B14MG_arrow_Back_10", None)],
        "complex": [],
        "anim": [("PARTICLE_EFFECT", "part_Krygi", '<Properties Infinity="1" Path="Data\\Particles\\V_B14_krygi"/>')],
    }


ROOMS.append(magnet_level())
hall_plaque("Back_14_MG", "portal")

# The torn parchment Back_12_MG17 (a level off the hall's board): eighteen pieces whose models stand at
# their own places (a 6 x 3 sheet); the class scatters them at every start and draws them all by the
# first piece's hook.
def parchment_level():
    entries = [E("S_B12_frame", None, 620, 320, 0, 50, y=5, shape="plate", colour="3a2a1c", label=False)]
    for k in range(18):
        x, z = -250 + 100 * (k % 6), 150 - 100 * (k // 6)
        entries.append(E("S_Part_%02d" % (k + 1), "T_Part_%02d" % (k + 1), 96, 96, x, z, y=10 + k * 0.1,
                         shape="plate", colour="e8d8b0"))
    entries += [
        E("S_B12MG_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_12_MG17",
        "comment": "The torn parchment: put the eighteen pieces back in their places.",
        "backdrop": ("S_B12MG_back", rgba("2a2018"), rgba("4a3828"), rgba("20160c"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B12MG_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(parchment_level())
hall_plaque("Back_12_MG17", "portal")

# The cross lock Back_27_MG1 (a level off the hall's board): eight chips in four colour pairs on two
# rows of four slots (even slots below, odd ones above, so a cross's turn runs anticlockwise as its
# angle grows), three crosses with a gear at each centre between two columns. Column p, marked in its
# pair's colour, is the home of pair p. The middle gear lies beside the lock (a "click" task) and goes
# into its place when taken; the chips and crosses are drawn by the hook of "S_EffectCentr_03".
B27_PAIR_COLOURS = ["c83c30", "3c5ac8", "38a048", "d8b030"]


def shape_b27_cross(img, c):
    """Four arms pointing at the corners, where the chips of the cross lie."""
    w, h = img.w, img.h
    t = 0.11
    for (ax, ay), (bx, by) in (((0, 0), (1, 1)), ((1, 0), (0, 1))):
        nx, ny = (by - ay) * t, -(bx - ax) * t
        img.polygon([(w * (ax + nx), h * (ay + ny)), (w * (bx + nx), h * (by + ny)),
                     (w * (bx - nx), h * (by - ny)), (w * (ax - nx), h * (ay - ny))], c)
    img.disc(w / 2.0, h / 2.0, min(w, h) * 0.2, mix(c, INK, 0.4))


def shape_b27_gear(img, c):
    """A gear with one marked tooth, so that its turns show."""
    cx, cy, r = img.w / 2.0, img.h / 2.0, min(img.w, img.h) / 2.0
    for k in range(8):
        a = k * math.pi / 4
        px, py = cx + math.cos(a) * r * 0.82, cy + math.sin(a) * r * 0.82
        img.disc(px, py, r * 0.17, WHITE if k == 0 else c)
    img.disc(cx, cy, r * 0.72, mix(c, INK, 0.5))
    img.disc(cx, cy, r * 0.66, c)
    img.disc(cx, cy, r * 0.2, mix(c, INK, 0.6))


SHAPES["b27_cross"] = shape_b27_cross
SHAPES["b27_gear"] = shape_b27_gear


def b27_hex(c):
    return "%02x%02x%02x" % c[:3]


def cross_lock_level():
    def slot(s):
        return -240 + 160 * (s // 2), -60 if s % 2 == 0 else 100

    entries = []
    for s in range(8):
        x, z = slot(s)
        entries.append(E("S_B27_place_%02d" % (s + 1), None, 92, 92, x, z, y=3, shape="plate",
                         colour=b27_hex(mix(rgba(B27_PAIR_COLOURS[s // 2]), INK, 0.55)), label=False))
    for k in range(3):
        x = -160 + 160 * k
        entries += [E("S_TenKresta_%02d" % (k + 1), None, 250, 250, x, 20, y=6, shape="b27_cross", colour="101010",
                      alpha=0.5, label=False),
                    E("S_Krest_%02d" % (k + 1), None, 236, 236, x, 20, y=8, shape="b27_cross", colour="8a7a62",
                      label=False)]
    for s in range(8):
        x, z = slot(s)
        colour = B27_PAIR_COLOURS[s // 2]
        entries += [E("S_Fishka_%02d" % (s + 1), None, 64, 64, x, z, y=10, shape="disc", colour=colour,
                      label=False),
                    E("S_EffectFishka_%02d" % (s + 1), None, 64, 64, x, z, y=10, shape="disc",
                      colour=b27_hex(mix(rgba(colour), WHITE, 0.45)), label=False)]
    for k in range(3):
        x = -160 + 160 * k
        entries += [E("S_TenShesterni_%02d" % (k + 1), None, 84, 84, x + 4, 16, y=12, shape="b27_gear",
                      colour="101010", alpha=0.5, label=False),
                    E("S_Shesternya_%02d" % (k + 1), "T_Shesternya_%02d" % (k + 1), 80, 80, x, 20, y=14,
                      shape="b27_gear", colour="b08a40", label=False, hitbox=(76, 76, x, 20))]
    for k in range(3):
        entries.append(E("S_EffectCentr_%02d" % (k + 1), None, 120, 120, -160 + 160 * k, 20, y=16, shape="glow",
                         colour="fff0a0", label=False, seting="MT_PARTICLE_OVERLAY"))
    entries += [E("S_B27_part", "T_B27_part", 80, 80, -380, -250, y=14, shape="b27_gear", colour="b08a40",
                  label=False),
                E("S_B27_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_27_MG1",
        "comment": "The cross lock: put the gear in its place, then turn the crosses until every colour pair "
                   "lies in its own column.",
        "backdrop": ("S_B27_back", rgba("1c1a20"), rgba("34303a"), rgba("16141a"),
                     [("rect", (150, 120, 490, 360), rgba("26222c"))]),
        "entries": entries,
        "simple": [("click", "B27_part", "S_B27_part", None), ("portal", "Back_10", "S_B27_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(cross_lock_level())
hall_plaque("Back_27_MG1", "portal")

# The animal figures Back_50_MG1 (a level off the hall's board): eight numbered figures on nine places
# joined by paths (place k, marked with the number k + 1, is figure k's home; place 8 is where the class
# keeps the free place), one door beside each home that the scripts show open while its figure is
# home. The class starts from its own arrangement; the eagle "S_Orel" is drawn last of the figures, so
# that its hook draws the highlights and flashes over all of them.
B50_FIGURES = [("Orel", "S_SelOrel", 1), ("Medved", "S_SelMedved", 2), ("Slon", "S_SelSlon", 3),
               ("Kenguru", "S_SleKenguru", 4), ("Kit", "S_SelKit", 5), ("Pingvin", "S_SelPingvin", 6),
               ("Verblyud", "S_SelVerblyud", 8), ("Krokodil", "S_SelKrokodil", 7)]
B50_PLACES = [(-300, 150), (-60, 200), (180, 220), (330, 80), (250, -120), (40, -220), (90, 40), (-300, -100),
              (-92, -67)]
B50_PATHS = [(0, 1), (0, 7), (1, 2), (1, 6), (2, 3), (3, 4), (4, 5), (4, 6), (5, 8), (6, 8), (7, 8)]


def b50_figure_shape(text):
    """A round figure with its number on it (the number moves with the figure)."""
    number = glyph_shape(text, plate=False)

    def draw(img, c):
        shape_disc(img, c)
        number(img, c)
    return draw


for _k in range(1, 9):
    SHAPES["b50_figure_%d" % _k] = b50_figure_shape(str(_k))
    SHAPES["b50_place_%d" % _k] = glyph_shape(str(_k), plate=False)


def animal_figures_level():
    entries = []
    for a, b in B50_PATHS:
        (ax, az), (bx, bz) = B50_PLACES[a], B50_PLACES[b]
        length = math.hypot(bx - ax, bz - az)
        entries.append(E("S_B50_path_%d_%d" % (a, b), None, round(length), 14, ax, az, y=2, shape="plate",
                         colour="5a4a34", label=False, dx=length / 2.0, yaw=math.atan2(bz - az, bx - ax)))
    for p, (x, z) in enumerate(B50_PLACES):
        entries.append(E("S_B50_place_%02d" % (p + 1), None, 96, 96, x, z, y=4, shape="disc" if p == 8 else
                         "b50_place_%d" % (p + 1), colour="3a3024", label=False))
    for k, (name, _, door) in enumerate(B50_FIGURES):
        x, z = B50_PLACES[k]
        entries.append(E("S_B50_door_%02d" % door, None, 40, 56, x + 62, z + 20, y=6, shape="door", colour="f0d070",
                         label=False))
    hue = ["c84a3a", "8a5a3a", "8a8a9a", "c8964a", "3a6ac8", "3a3a4a", "d8b46a", "4a9a4a"]
    order = list(range(1, 8)) + [0]
    for k in order:
        name, highlight, _ = B50_FIGURES[k]
        x, z = B50_PLACES[k]
        entries.append(E(highlight, None, 90, 90, x, z, y=9, shape="ring", colour="fff0a0", label=False))
        entries.append(E("S_" + name, "T_" + name, 70, 70, x, z, y=10, shape="b50_figure_%d" % (k + 1),
                         colour=hue[k], label=False))
    entries += [E("S_B50_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_50_MG1",
        "comment": "The animal figures: slide the figures into the free place until each stands on its number.",
        "backdrop": ("S_B50_back", rgba("1e2418"), rgba("3a4630"), rgba("181e12"),
                     [("rect", (80, 80, 560, 460), rgba("2a3222"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B50_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(animal_figures_level())
hall_plaque("Back_50_MG1", "portal")

# The bookshelf Back_28_MG1 (a level off the hall's board): twelve numbered books whose models stand at
# their own places, over the numbers of the places; the class puts every book on another's place at
# each start and draws them by the hook of the shelf's front "S_Kusok_02". Each book has its shadow
# and its highlight overlay.
for _k in range(1, 13):
    SHAPES["b28_book_%d" % _k] = glyph_shape(str(_k))
    SHAPES["b28_place_%d" % _k] = glyph_shape(str(_k), plate=False)


def bookshelf_level():
    entries = [E("S_B28_case", None, 800, 300, 0, 0, y=2, shape="plate", colour="3a2414", label=False)]
    for k in range(12):
        x = -330 + 60 * k
        entries.append(E("S_B28_place_%02d" % (k + 1), None, 40, 40, x, -110, y=4, shape="b28_place_%d" % (k + 1),
                         colour="e0c890", label=False))
    for k in range(12):
        x = -330 + 60 * k
        entries.append(E("S_TenBook_%02d" % (k + 1), None, 50, 150, x + 6, 14, y=8, shape="plate",
                         colour="100804", alpha=0.5, label=False))
        entries.append(E("S_Book_%02d" % (k + 1), "T_Book_%02d" % (k + 1), 48, 150, x, 20, y=10,
                         shape="b28_book_%d" % (k + 1), colour=sector_hue(k * 3 % 18), label=False))
        entries.append(E("S_SelOverlay_%02d" % (k + 1), None, 56, 158, x, 20, y=12, shape="glow", colour="fff0a0",
                         label=False))
    entries += [
        E("S_Kusok_02", None, 780, 30, 0, -70, y=14, shape="plate", colour="5a3a20", label=False),
        E("S_B28MG_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_28_MG1",
        "comment": "The bookshelf: pick two books to trade their places, until every book stands over its number.",
        "backdrop": ("S_B28MG_back", rgba("241810"), rgba("3c2a1c"), rgba("1c120a"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B28MG_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(bookshelf_level())
hall_plaque("Back_28_MG1", "portal")

# The pattern strips Back_35_MG1 (a level off the hall's board): six strips, each a column of four
# letters that repeats every 308 units (four steps of 77), seen through the window of the frame
# "S_Kusok_01", which covers the rest of the screen (the class draws each strip three times, a
# period apart, under the frame). At its own setting a strip shows its letter of the word in the
# middle row; eight buttons above and below move one or two strips a step.
B35_WORD = "WINTER"
B35_OTHERS = ["KQXZ", "BHJM", "FGPY", "CLUV", "DOSA", "EKNQ"]
B35_BASE = 60
B35_BUTTONS = [("S_01", "up", -200, 230, 70), ("B_01", "up", -80, 230, 150), ("B_03", "up", 80, 230, 150),
               ("S_03", "up", 200, 230, 70), ("B_02", "down", -160, -110, 150), ("S_02", "down", -40, -110, 70),
               ("S_04", "down", 40, -110, 70), ("B_04", "down", 160, -110, 150)]


def b35_strip_shape(i):
    # Rows from the top: the letters at 154, 77, 0 (the strip's own letter) and -77 above the model's origin.
    letters = [B35_OTHERS[i][0], B35_OTHERS[i][1], B35_WORD[i], B35_OTHERS[i][2]]

    def draw(img, c):
        rows = 4
        for r, text in enumerate(letters):
            y0, y1 = img.h * r // rows, img.h * (r + 1) // rows
            colour = rgba("d8b050") if r == 2 else mix(c, WHITE, 0.15 * (r % 2))
            img.vgradient(0, y0, img.w, y1, mix(colour, WHITE, 0.2), colour)
            img.frame(0, y0, img.w, y1, 1, mix(colour, INK, 0.6))
            sc = img.fit_scale(text, img.w - 6, y1 - y0 - 6, 8)
            img.text_centered(img.w // 2, (y0 + y1) // 2, text, sc, (255, 255, 255, 235), shadow=(0, 0, 0, 180))
    return draw


def b35_frame_shape(img, c):
    """The whole screen but the window over the strips (x -240..240, three rows about the middle one)."""
    shape_plate(img, c)
    x0, x1 = int(img.w * (512 - 240) / 1024.0), int(img.w * (512 + 240) / 1024.0)
    y0 = int(img.h * (384 - B35_BASE - 115.5) / 768.0)
    y1 = int(img.h * (384 - B35_BASE + 115.5) / 768.0)
    img.frame(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 3, rgba("d8b050"))
    for y in range(y0, y1):
        i = (y * img.w + x0) * 4
        img.px[i:i + (x1 - x0) * 4] = bytes(4 * (x1 - x0))
    # The middle row's marks at both sides of the window.
    ym = (y0 + y1) // 2
    for side in (x0 - 12, x1 + 4):
        img.rect(side, ym - 3, side + 8, ym + 3, rgba("ffe080"))


for _i in range(6):
    SHAPES["b35_strip_%d" % _i] = b35_strip_shape(_i)
SHAPES["b35_frame"] = b35_frame_shape
for _d, _text in (("up", "^"), ("down", "v")):
    SHAPES["b35_" + _d] = glyph_shape(_text)


def pattern_strips_level():
    entries = []
    for i in range(6):
        entries.append(E("S_Uzor_%02d" % (i + 1), None, 70, 308, -200 + 80 * i, B35_BASE, y=8,
                         shape="b35_strip_%d" % i, colour="405060", label=False, dz=38.5))
    entries.append(E("S_Kusok_01", None, 1024, 768, 0, 0, y=10, shape="b35_frame", colour="2a3440", label=False))
    for suffix, way, x, z, w in B35_BUTTONS:
        entries.append(E("S_Knopka" + suffix, "T_Knopka" + suffix, w, 40, x, z, y=12, shape="b35_" + way,
                         colour="6a5030", label=False))
        entries.append(E("S_SelKnopka" + suffix, None, w, 40, x, z, y=12, shape="b35_" + way, colour="a08040",
                         label=False))
        entries.append(E("S_PushKnopka" + suffix, None, w, 40, x, z, y=12, shape="b35_" + way, colour="3a2a18",
                         label=False))
    entries += [
        E("S_B35MG_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_35_MG1",
        "comment": "The pattern strips: slide the six strips until the word reads across the middle row.",
        "backdrop": ("S_B35MG_back", rgba("1a2028"), rgba("2a3440"), rgba("141a20"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B35MG_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(pattern_strips_level())
hall_plaque("Back_35_MG1", "portal")

# The carved columns Back_25 (a level off the hall's board): four columns of four sections, each
# section drawn by sixteen frames of its turn (a drum of four faces seen from the front, a sixteenth
# of a turn apart); the gold face with the star is its front. The class draws one frame of each by
# the hook of the furniture "S_MebelPalm2" (a plinth under the columns); the hit models stay on the
# sections.
B25_FACES = [("*", "d8b050"), ("I", "7a6a5a"), ("II", "6a5a4a"), ("III", "5a4a3a")]


def b25_section_shape(frame):
    def draw(img, c):
        img.rect(0, 0, img.w, img.h, mix(c, INK, 0.5))
        faces = []
        for j, (text, colour) in enumerate(B25_FACES):
            a = math.radians(frame * 22.5 + j * 90.0)
            if math.cos(a) > 0.05:
                faces.append((math.cos(a), math.sin(a), text, colour))
        for depth, side, text, colour in sorted(faces):
            half = depth * img.w * 0.5
            cx = img.w * 0.5 - side * img.w * 0.5
            x0, x1 = int(round(cx - half)), int(round(cx + half))
            shade = mix(rgba(colour), INK, 0.5 * (1.0 - depth))
            img.vgradient(x0, 1, x1, img.h - 1, mix(shade, WHITE, 0.2), shade)
            img.frame(x0, 1, x1, img.h - 1, 1, mix(shade, INK, 0.6))
            if x1 - x0 > 8:
                sc = img.fit_scale(text, x1 - x0 - 4, img.h - 6, 4)
                img.text_centered((x0 + x1) // 2, img.h // 2, text, sc, (255, 255, 255, 230), shadow=(0, 0, 0, 160))
    return draw


for _f in range(16):
    SHAPES["b25_frame_%d" % _f] = b25_section_shape(_f)


def carved_columns_level():
    entries = []
    for i in range(16):
        column, section = i // 4 + 1, i % 4 + 1
        x, z = -300 + 200 * (i // 4), 150 - 100 * (i % 4)
        for f in range(16):
            entries.append(E("S_ST%d_Sec_%d_%02d" % (column, section, f + 1), None, 150, 90, x, z, y=10,
                             shape="b25_frame_%d" % f, colour="6a5038", label=False))
        entries.append(E(None, "TM_ST%d_Sec_%d" % (column, section), hitbox=(150, 90, x, z)))
    entries += [
        E("S_MebelPalm2", None, 820, 60, 0, -240, y=5, shape="plate", colour="4a3020", label=False),
        E("S_B25_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -310, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 50, 0, -330)),
        E(None, "TPOC_Back_10", hitbox=(60, 40, 0, -320)),
    ]
    return {
        "name": "Back_25",
        "comment": "The carved columns: turn every section a quarter at a time until each shows its gold face.",
        "backdrop": ("S_B25_back", rgba("201810"), rgba("3a2c20"), rgba("18100a"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B25_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(carved_columns_level())
hall_plaque("Back_25", "portal")

# The stacked sliders Back_26_MG (a level off the hall's board): five planes on five tracks, each with
# its ruby; a notch beside each track shows the plane's mark (where the scene file puts it), a bell
# hangs at each end of a track. The marks are chosen so that dragging the planes from the last in the
# stack to the first, each straight to its notch, solves the class's scrambled start.
B26_PLANES = [(4, -200, 140), (5, -100, 50), (2, 0, 120), (1, 100, 100), (3, 200, 180)]


def sliders_level():
    entries = []
    for number, x, mark in B26_PLANES:
        entries += [
            E("S_B26_track_%02d" % number, None, 8, 440, x, 70, y=5, shape="plate", colour="5a4a3a", label=False),
            E("S_B26_notch_%02d" % number, None, 60, 6, x - 50, mark, y=6, shape="plate", colour="e0c060",
              label=False),
            E("S_BybenchikVerh_%02d" % number, None, 36, 36, x, 288, y=8, shape="disc", colour="c0a040",
              label=False),
            E("S_PodsvetkaBybenhikV_%02d" % number, None, 60, 60, x, 288, y=9, shape="glow", colour="fff0a0",
              label=False, seting="MT_PARTICLE_OVERLAY"),
            E("S_BybenchikNiz_%02d" % number, None, 36, 36, x, -149, y=8, shape="disc", colour="c0a040",
              label=False),
            E("S_PodsvetkaBybenhikNiz_%02d" % number, None, 60, 60, x, -149, y=9, shape="glow", colour="fff0a0",
              label=False, seting="MT_PARTICLE_OVERLAY"),
            E("S_Samolet_%02d" % number, "TM_Samolet_%02d" % number, 70, 30, x, mark, y=12, shape="plate",
              colour="8090a8", label=False),
            E("S_PodsvetkaRubin_%02d" % number, None, 30, 30, x, mark, y=14, shape="glow", colour="ff3050",
              label=False, seting="MT_PARTICLE_OVERLAY"),
        ]
    entries += [E("S_B26_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_26_MG",
        "comment": "The stacked sliders: drag the five planes onto their notches; a plane drags every plane "
                   "to its left along.",
        "backdrop": ("S_B26_back", rgba("1c2026"), rgba("30384a"), rgba("181c22"),
                     [("rect", (170, 40, 470, 460), rgba("262c38"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B26_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(sliders_level())
hall_plaque("Back_26_MG", "portal")

# The debris pile Back_48_1 (a level off the hall's board): a key under 37 pieces of debris, which
# the player flicks aside. The pieces are numbered from the top of the pile down (piece 01 is drawn
# last and taken first); the first six lie over the key's four points.
B48_COVER = [(-320, -115, 64, 44), (-275, -125, 60, 40), (-300, -120, 70, 50), (-330, -105, 50, 50),
             (-262, -135, 56, 36), (-290, -112, 80, 30)]


def b48_piece(n):
    """Where piece n lies and its size: the first over the key, the others around it."""
    if n <= len(B48_COVER):
        return B48_COVER[n - 1]
    k = n - len(B48_COVER) - 1
    a = 2.0 * math.pi * k / 31.0
    r = 90 + 25 * (k % 4)
    return (round(-284 + r * 1.3 * math.cos(a)), round(-110 + r * 0.7 * math.sin(a)), 40 + 8 * (k % 3),
            30 + 6 * (k % 4))


def debris_level():
    entries = [E("S_B48_key", None, 90, 26, -295, -121, y=5, shape="plate", colour="e0c040", label=False)]
    for n in range(37, 0, -1):
        x, z, w, h = b48_piece(n)
        entries.append(E("S_Predmet_%02d" % n, "T_Predmet_%02d" % n, w, h, x, z, y=10 + 0.2 * (38 - n),
                         shape="plate" if n % 2 else "disc", colour=sector_hue(n % 18), label=False))
    entries += [E("A_PuhLetaet_01", None, 24, 24, 440, 300, y=5, shape="glow", colour="f0f0f0", label=False),
                E("S_B48_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_48_1",
        "comment": "The debris pile: flick the pieces aside until the key under them is free.",
        "backdrop": ("S_B48_back", rgba("2a241c"), rgba("463a2c"), rgba("221c14"),
                     [("rect", (40, 220, 400, 440), rgba("3a3024"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B48_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(debris_level())
hall_plaque("Back_48_1", "portal")

# The segment path Back_17_MG (a level off the hall's board): sixteen numbered buttons on four rings
# around the centre, joined by the 32 segments of CLevel_17_MG's table (four at every button); one line
# drawn button to button must use every segment once. The segments (their own entries hidden) are drawn
# by the hook of "S_Segment_1T16", the button highlights by that of the reset "S_Reset".
B17_SEGMENTS = [(10, 2), (3, 10), (3, 13), (13, 2), (10, 15), (9, 10), (13, 6), (2, 15), (9, 3), (7, 13), (2, 14),
                (12, 3), (6, 14), (12, 7), (6, 7), (5, 6), (7, 8), (14, 5), (8, 5), (8, 12), (14, 1), (4, 12),
                (11, 8), (15, 1), (5, 11), (4, 9), (11, 4), (1, 11), (15, 16), (16, 9), (16, 4), (1, 16)]
# (radius, degrees) of every button: the inner square 5 6 7 8, the diamond 11 to 14 facing its sides, the
# square 1 to 4 between them and the outer diamond 9, 10, 15, 16 (the order the line goes out after the win).
B17_BUTTONS = {5: (60, 225), 6: (60, 135), 7: (60, 45), 8: (60, 315), 13: (135, 90), 14: (135, 180),
               11: (135, 270), 12: (135, 0), 2: (200, 135), 3: (200, 45), 1: (200, 225), 4: (200, 315),
               10: (290, 90), 9: (290, 0), 16: (290, 270), 15: (290, 180)}
for _k in range(1, 17):
    SHAPES["b17_button_%d" % _k] = glyph_shape(str(_k), plate=False)
SHAPES["b17_reset"] = glyph_shape("RESET")


def segment_path_level():
    # Widened and flattened to keep the board above the panel.
    cx, cz = 0, 40
    at = {k: (cx + round(1.25 * r * math.cos(math.radians(a))), cz + round(0.78 * r * math.sin(math.radians(a))))
          for k, (r, a) in B17_BUTTONS.items()}
    entries = []
    for a, b in B17_SEGMENTS:
        (ax, az), (bx, bz) = at[a], at[b]
        length = math.hypot(bx - ax, bz - az)
        entries.append(E("S_Segment_%dT%d" % (a, b), None, max(8, round(length) - 30), 8, ax, az, y=6, shape="plate",
                         colour="ffd060", label=False, seting="MT_PARTICLE_OVERLAY", dx=length / 2.0,
                         yaw=math.atan2(bz - az, bx - ax)))
    for k in range(1, 17):
        x, z = at[k]
        entries += [E("S_B17_knopka_%02d" % k, "T_Knopka_%02d" % k, 44, 44, x, z, y=10, shape="disc", colour="4a6aa0",
                      label=False),
                    E("S_B17_number_%02d" % k, None, 30, 30, x, z, y=11, shape="b17_button_%d" % k,
                      colour="ffffff", label=False),
                    E("S_SelKnopka_%02d" % k, None, 64, 64, x, z, y=12, shape="glow", colour="fff0a0", label=False,
                      seting="MT_PARTICLE_OVERLAY")]
    entries += [
        E("S_ResetSel", None, 150, 70, -400, -170, y=12, shape="glow", colour="ffc080", label=False,
          seting="MT_PARTICLE_OVERLAY"),
        E("S_Reset", "TM_B17MGResetSel", 110, 44, -400, -170, y=14, shape="b17_reset", colour="8a4a2a", label=False),
        E("S_B17_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(120, 140, 430, -280)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280)),
    ]
    return {
        "name": "Back_17_MG",
        "comment": "The segment path: one line from button to button over every segment, each once.",
        "backdrop": ("S_B17_back", rgba("181c28"), rgba("2c3448"), rgba("121620"),
                     [("rect", (190, 60, 450, 380), rgba("20263a"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B17_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(segment_path_level())
hall_plaque("Back_17_MG", "portal")

# The ball track Back_9_MG (a level off the hall's board): seven numbered balls on the five tracks of
# CLevel_9_MG (three lines through the centre, two rings), the thirteen crossings where tracks meet (hit
# models "T_Prod_NN") and a ring marking each of the seven goals (the centre and the outer ring's six
# crossings). The balls are drawn by the hook of "S_Fishka_01".
B9_TRACKS = [
    (False, [(5, 345), (5, 260), (5, 160), (5, 60), (5, -40), (5, -135), (5, -225)]),
    (False, [(254, 186), (183, 151), (101, 105), (4, 54), (-91, 10), (-176, -34), (-253, -76)]),
    (False, [(254, -72), (186, -33), (101, 10), (5, 54), (-94, 110), (-179, 145), (-258, 180)]),
    (True, [(5, 264), (184, 152), (187, -34), (5, -142), (-177, -35), (-179, 144)]),
    (True, [(5, 165), (102, 106), (102, 11), (6, -49), (-91, 10), (-94, 110)]),
]
B9_CROSSINGS = {"05": (5, 54), "07": (5, 165), "08": (102, 106), "11": (102, 11), "09": (6, -49), "12": (-91, 10),
                "10": (-94, 110), "03": (5, 264), "14": (184, 152), "17": (187, -34), "16": (5, -142),
                "19": (-177, -35), "02": (-179, 144)}
B9_GOALS = ["05", "03", "14", "17", "16", "19", "02"]
B9_START = [(0, 1), (1, 1), (2, 0), (0, 6), (0, 4), (1, 5), (2, 5)]


def b9_ball_shape(text):
    number = glyph_shape(text, plate=False)

    def draw(img, c):
        shape_disc(img, c)
        number(img, c)
    return draw


for _k in range(1, 8):
    SHAPES["b9_ball_%d" % _k] = b9_ball_shape(str(_k))


def ball_track_level():
    entries = []
    for t, (closed, points) in enumerate(B9_TRACKS):
        pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
        for i, ((ax, az), (bx, bz)) in enumerate(pairs):
            length = math.hypot(bx - ax, bz - az)
            entries.append(E("S_B9_track_%d_%d" % (t, i + 1), None, round(length) + 6, 10, ax, az, y=3, shape="plate",
                             colour="6a5a40", label=False, dx=length / 2.0, yaw=math.atan2(bz - az, bx - ax)))
    for g, name in enumerate(B9_GOALS):
        x, z = B9_CROSSINGS[name]
        entries.append(E("S_B9_goal_%02d" % (g + 1), None, 60, 60, x, z, y=5, shape="ring", colour="e0c060",
                         label=False))
    for name, (x, z) in sorted(B9_CROSSINGS.items()):
        entries.append(E(None, "T_Prod_" + name, hitbox=(40, 40, x, z)))
    for k, (t, i) in enumerate(B9_START, 1):
        x, z = B9_TRACKS[t][1][i]
        entries += [E("S_Fishka_%02d" % k, "T_Podsvetka_%02d" % k, 44, 44, x, z, y=10, shape="b9_ball_%d" % k,
                      colour=sector_hue(2 * k), label=False),
                    E("A_Podsvetka_%02d" % k, None, 64, 64, x, z, y=12, shape="glow", colour="fff0a0", label=False,
                      seting="MT_PARTICLE_OVERLAY")]
    entries += [E("S_B9_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_9_MG",
        "comment": "The ball track: drag the balls along the tracks until a ball lies in each golden ring.",
        "backdrop": ("S_B9_back", rgba("1c2018"), rgba("34402c"), rgba("141810"),
                     [("rect", (230, 20, 800, 620), rgba("262c20"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B9_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(ball_track_level())
hall_plaque("Back_9_MG", "portal")

# The symbol rings Back_55_MG7 (a level off the hall's board): six symbols on six points, each point
# marked with the name of the symbol whose home it is; four buttons, each in the middle of its ring of
# three points, turn that ring (A to C, B to A, C to B). The class places the symbols on the points
# and draws them and the buttons by the background's hook; the arrow leads back to the hall.
B55_POINTS = [(0, -141), (356, -141), (182, 40), (0, 230), (-181, 42), (-353, -140)]
# Model, home point, word, colour; the class's order.
B55_SYMBOLS = [("S_Oblako", 3, "cloud", "8aa0c0"), ("S_Ship", 0, "ship", "a07040"), ("S_Delfin", 5, "dolphin", "4080b0"),
               ("S_Lodka", 1, "boat", "b09060"), ("S_Palma", 2, "palm", "40a050"), ("S_Chayka", 4, "gull", "c0c0c0")]
B55_START = [5, 3, 2, 4, 0, 1]
# Ring: its button's number and its points A, B, C.
B55_RINGS = [(2, (5, 4, 0)), (1, (4, 3, 2)), (3, (4, 2, 0)), (4, (0, 2, 1))]
for _model, _home, _word, _colour in B55_SYMBOLS:
    SHAPES["b55_symbol_" + _word] = glyph_shape(_word.upper(), plate=False)
    SHAPES["b55_home_" + _word] = glyph_shape(_word)
for _b in range(1, 5):
    SHAPES["b55_button_%d" % _b] = glyph_shape(str(_b), plate=False)


def symbol_rings_level():
    entries = [E("WS_MG7Back55", None, 860, 520, 0, 40, y=3, shape="plate", colour="1c2a34", label=False)]
    for model, home, word, colour in B55_SYMBOLS:
        x, z = B55_POINTS[home]
        entries.append(E("S_B55_home_" + word, None, 120, 120, x, z, y=4, shape="b55_home_" + word,
                         colour=colour, label=False, alpha=0.45))
    for (model, home, word, colour), at in zip(B55_SYMBOLS, B55_START):
        x, z = B55_POINTS[at]
        entries.append(E(model, None, 96, 96, x, z, y=10, shape="b55_symbol_" + word, colour=colour, label=False))
    for button, (a, b, c) in B55_RINGS:
        x = round(sum(B55_POINTS[p][0] for p in (a, b, c)) / 3.0)
        z = round(sum(B55_POINTS[p][1] for p in (a, b, c)) / 3.0)
        entries += [E("S_Knopka_%02d" % button, "TM_B55Knopka%d" % button, 50, 50, x, z, y=14,
                      shape="b55_button_%d" % button, colour="c08030", label=False),
                    E("S_KnopkaSel_%02d" % button, None, 62, 62, x, z, y=15, shape="glow", colour="ffe0a0",
                      label=False, seting="MT_PARTICLE_OVERLAY"),
                    E("S_KnopkaDown_%02d" % button, None, 46, 46, x, z, y=14, shape="b55_button_%d" % button,
                      colour="704818", label=False)]
    entries += [E("S_B55MG7_arrow_Back_10", "TPO_Back_10", 60, 80, 450, -300, y=40, shape="arrow",
                  colour="e8f4f0", hitbox=(110, 130, 450, -300)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 450, -300))]
    return {
        "name": "Back_55_MG7",
        "comment": "The symbol rings: each button turns the three symbols around it, until every symbol lies "
                   "on its own name.",
        "backdrop": ("S_B55MG7_back", rgba("141c22"), rgba("26343e"), rgba("10161a"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B55MG7_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(symbol_rings_level())
hall_plaque("Back_55_MG7", "portal")

# The ring picture Back_36_MG (a level off the hall's board): a round picture on its backing
# "S_Podlojka", cut into rings of 8, 6 and 3 parts; part i of a ring belongs i steps clockwise from the
# top, and the parts' colours make a colour wheel when every part is home (the number tells the order
# as well). Every part's model, highlight and hit model have their origin at the picture's centre, so
# the class turns them about it; the arrow leads back to the hall.
B36_RINGS = [(8, 11, 200, 92, 56), (6, 5, 130, 80, 56), (3, 2, 62, 64, 48)]
for _count, _first, _radius, _w, _h in B36_RINGS:
    for _i in range(_count):
        SHAPES["b36_part_%d" % (_first + _i)] = glyph_shape(str(_i + 1))


def ring_picture_level():
    cx, cz = 0, 10
    entries = [E("S_Podlojka", None, 500, 500, cx, cz, y=5, shape="disc", colour="2a2430", label=False)]
    for ring, (count, first, radius, w, h) in enumerate(B36_RINGS):
        for i in range(count):
            theta = math.pi / 2 - i * 2 * math.pi / count
            dx, dz = radius * math.cos(theta), radius * math.sin(theta)
            hue = sector_hue(round(18 * ((math.pi / 2 - theta) / (2 * math.pi))) % 18)
            n = first + i
            entries += [E("S_Pazl_%02d" % n, "T_Pazl_%02d" % n, w, h, cx, cz, y=10 + ring, shape="b36_part_%d" % n,
                          colour=hue, label=False, dx=dx, dz=dz),
                        E("S_SelPazl_%02d" % n, None, w + 10, h + 10, cx, cz, y=14, shape="ring", colour="ffffff",
                          label=False, dx=dx, dz=dz)]
    entries += [E("S_B36_arrow_Back_10", "TPO_Back_10", 60, 80, 430, -280, y=40, shape="arrow", colour="e8f4f0",
                  hitbox=(120, 140, 430, -280)),
                E(None, "TPOC_Back_10", hitbox=(60, 60, 430, -280))]
    return {
        "name": "Back_36_MG",
        "comment": "The ring picture: pick two parts of one ring to trade their places, until the colours go "
                   "round the picture in order.",
        "backdrop": ("S_B36_back", rgba("1c1a20"), rgba("34303c"), rgba("16141a"),
                     [("rect", (100, 30, 540, 450), rgba("26222e"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B36_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(ring_picture_level())
hall_plaque("Back_36_MG", "portal")

# The mirrors and light rays Back_26_MG2 (a level off the hall's board): the lamp's light runs right
# along the bottom; three mirrors of four states each (a clear glass that lets it through, two
# turned faces, a shutter) lead it up, right and down onto the crystal. The class reads the mirrors
# from Data/Animation/a_b26_mg2_mirrors_info.xml and draws mirrors, glows and rays by the hook of the
# ray model A_Luch_04 (lying along its local x axis, 280 long).
B26_SOURCE = (-420, -250)
B26_CRYSTAL = (250, -150)
# x, z, the angle the light comes in at, the four state angles (added to it; 99: no ray), the start
# and the win state. A click turns a mirror to its previous state.
B26_MIRRORS = [
    (-250, -250, 0.0, (0.0, math.pi / 2, -math.pi / 2, 99.0), 2, 1),
    (-250, 150, math.pi / 2, (0.0, math.pi / 2, -math.pi / 2, 99.0), 0, 2),
    (250, 150, 0.0, (0.0, math.pi / 2, -math.pi / 2, 99.0), 1, 2),
]


def mirror_level():
    entries = [E("S_B26MG2_lamp", None, 70, 70, B26_SOURCE[0] - 20, B26_SOURCE[1], y=10, shape="glow",
                 colour="fff0a0", label=False),
               E("S_B26MG2_crystal", None, 80, 80, B26_CRYSTAL[0], B26_CRYSTAL[1], y=10, shape="star",
                 colour="a0e0ff", label=False),
               E(None, "TM_B26MG2Luch04", hitbox=(70, 70) + B26_CRYSTAL)]
    mirrors = ['<?xml version="1.0" encoding="utf-8"?>',
               "<!-- The mirrors of Back_26_MG2. Written by tools/make_sample_scenes.py. -->",
               "<MirrorsInfo %s>" % attrs(IncomingRayAng=fmt(0.0), facRaySpeed=fmt(400.0),
                                          MountX=fmt(B26_SOURCE[0]), MountZ=fmt(B26_SOURCE[1]))]
    for m, (x, z, incoming, angles, state, win) in enumerate(B26_MIRRORS, 1):
        looks = {}
        for k, ang in enumerate(angles):
            model = "S_B26MG2_Mirror%d_%d" % (m, k)
            hit = "TM_B26MG2Zerkalo%d" % m if k == 0 else None
            box = (80, 80, x, z) if hit else None
            if ang >= 99:
                e = E(model, hit, 50, 50, x, z, y=12, shape="plate", colour="403838", hitbox=box, label=False)
            elif ang == 0:
                e = E(model, hit, 50, 50, x, z, y=12, shape="ring", colour="c0e8f0", hitbox=box, label=False)
            else:
                # The face lies halfway between the way in and the way out.
                e = E(model, hit, 76, 14, x, z, y=12, shape="plate", colour="e0f0ff", hitbox=box, label=False,
                      yaw=incoming + ang / 2)
            entries.append(e)
            looks["ModelName%d" % k] = model
            looks["Ang%d" % k] = "%.8g" % ang
        for k in range(1, 5):
            entries.append(E("S_Zerkalo%d_%02d" % (m, k), None, 110, 110, x, z, y=11, shape="glow",
                             colour="fff4c0", label=False))
        mirrors.append("  <Mirror %s/>" % attrs(HitModelName="TM_B26MG2Zerkalo%d" % m, State=state, WinState=win,
                                                **looks))
    mirrors += ["</MirrorsInfo>", ""]
    out("Data/Animation/a_b26_mg2_mirrors_info.xml", "\n".join(mirrors).encode("utf-8"))
    entries += [
        E("A_Luch_04", None, 280, 8, 0, 0, y=14, shape="plate", colour="fff0a0", label=False, dx=140),
        E("S_B26MG2_arrow_Back_10", "TPO_Back_10", 60, 50, 0, -289, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(400, 70, 0, -340)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 0, -300)),
    ]
    return {
        "name": "Back_26_MG2",
        "comment": "The mirrors and light rays: turn the mirrors until the lamp's light reaches the crystal.",
        "backdrop": ("S_B26MG2_back", rgba("141820"), rgba("262c3a"), rgba("10141a"), []),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_B26MG2_arrow_Back_10", None)],
        "complex": [],
    }


ROOMS.append(mirror_level())
hall_plaque("Back_26_MG2", "portal")

# Back_35_reg_1, the snake figures over the hall (class CRegion_35_1): four places on a ring, joined by
# the four curved paths P_B35R1spline1..4 of Back_35_reg_1.QELP (path k from place k - 1 to place
# k mod 4); the class puts figures 2, 3 and 1 on places 0, 2 and 3, place 1 is free. A figure next
# to the free place crawls into it when clicked; each belongs on the place of its number. The class
# draws the figures through the hooked medallion S_Kusok_01; once solved they vanish and the picture
# of the three at home (S_R351_done_N, shown by the scripts) stays.
B35R1_PLACES = [(-172, -8), (-110, 110), (-61, -13), (58, -12)]
B35R1_BENDS = [(-190, 90), (-50, 80), (0, -60), (-57, -200)]
B35R1_HOMES = {0: 1, 2: 2, 3: 3}
B35R1_START = {0: 2, 2: 3, 3: 1}
for _n in range(1, 4):
    SHAPES["b35r1_snake_%d" % _n] = glyph_shape(str(_n), plate=False)
    SHAPES["b35r1_place_%d" % _n] = glyph_shape(str(_n))


def b35r1_path(k, n=11):
    """Path k + 1: a quadratic curve of n points from place k to the next one, ending on both places."""
    (ax, az), (bx, bz), (cx, cz) = B35R1_PLACES[k], B35R1_PLACES[(k + 1) % 4], B35R1_BENDS[k]
    points = []
    for i in range(n):
        t = i / (n - 1)
        u = 1 - t
        points.append((round(u * u * ax + 2 * u * t * cx + t * t * bx, 3), 0.0,
                       round(u * u * az + 2 * u * t * cz + t * t * bz, 3)))
    return points


def snake_ring_region():
    entries = []
    for p, (x, z) in enumerate(B35R1_PLACES):
        home = B35R1_HOMES.get(p)
        entries.append(E("S_R351_place_%d" % p, None, 72, 72, x, z, y=5,
                         shape="b35r1_place_%d" % home if home else "ring", colour="4a5a40", label=False))
    for p, n in sorted(B35R1_START.items(), key=lambda i: i[1]):
        x, z = B35R1_PLACES[p]
        entries.append(E("S_Zmey_%02d" % n, "T_Zmey_%02d" % n, 56, 56, x, z, y=10, shape="b35r1_snake_%d" % n,
                         colour="7ab04a", label=False))
        entries.append(E("S_SelZmey_%02d" % n, None, 56, 56, x, z, y=11, shape="b35r1_snake_%d" % n,
                         colour="c8f080", label=False))
    for p, n in B35R1_HOMES.items():
        x, z = B35R1_PLACES[p]
        entries.append(E("S_R351_done_%d" % n, None, 56, 56, x, z, y=12, shape="b35r1_snake_%d" % n,
                         colour="d0c060", label=False))
    entries.append(E("S_Kusok_01", None, 70, 70, 190, 40, y=15, shape="star", colour="d0a040", label=False))
    return {
        "name": "Back_35_reg_1",
        "folder": "Regions",
        "comment": "Three snake figures on a ring of four places: each crawls into the free place when "
                   "clicked, until every snake rests on its number.",
        "backdrop": ("S_R351_back", rgba("1e2a1e"), rgba("34443a"), rgba("18201a"),
                     [("rect", (60, 40, 380, 400), rgba("2a3a2c"))]),
        "backdrop_size": (600, 420),
        "entries": entries,
        "simple": [],
        "complex": [],
        "points": {"P_B35R1spline%d" % (k + 1): b35r1_path(k) for k in range(4)},
    }


REGIONS.append(snake_ring_region())
hall_plaque("Back_35_reg_1", "region")


# Back_37_reg_1, the spine over the hall (class CRegion_37_1): three vertebrae, each swinging left,
# centre (where they stand here), right, centre; a click moves a vertebra and the one above it. The
# class starts them right, left, right and draws them with their glows S_Sel_NN through the first
# vertebra's hook; the line behind shows the centre.
for _n in range(1, 4):
    SHAPES["b37r1_vertebra_%d" % _n] = glyph_shape(str(_n))
B37R1_CENTRES = [(-10, 22), (-6, -54), (0, -130)]


def spine_region():
    entries = [E("S_R371_axis", None, 6, 260, -5, -55, y=3, shape="plate", colour="6a5a40", label=False)]
    for n, (x, z) in enumerate(B37R1_CENTRES, 1):
        entries.append(E("S_Pozvonok_%02d" % n, "TM_B37R1Pozvonok%d" % n, 100, 56, x, z, y=10,
                         shape="b37r1_vertebra_%d" % n, colour="d8ccb0", label=False))
        entries.append(E("S_Sel_%02d" % n, None, 112, 66, x, z, y=11, shape="glow", colour="fff0a0", label=False))
    return {
        "name": "Back_37_reg_1",
        "folder": "Regions",
        "comment": "A spine of three vertebrae: each click swings one and the one above it, until all three "
                   "stand straight.",
        "backdrop": ("S_R371_back", rgba("2a2420"), rgba("443a30"), rgba("201a16"),
                     [("rect", (180, 60, 420, 380), rgba("3a3028"))]),
        "backdrop_size": (600, 420),
        "entries": entries,
        "simple": [],
        "complex": [],
    }


REGIONS.append(spine_region())
hall_plaque("Back_37_reg_1", "region")


# Back_35_reg_2, the chip row over the hall (class CRegion_35_2): five chips in five slots, two red,
# one green, two blue; the slots ask for red red green blue blue (their marks). The class exchanges
# slots 0 and 3, 1 and 4 at every start; button 1 turns the left three chips, button 2 the right
# three. The buttons are drawn by the hook of the cabinet's doors S_MebelStvorki, above the row.
B35R2_KIND_COLOURS = ["4a70c0", "50b050", "c04a40"]
B35R2_KINDS = [2, 2, 1, 0, 0]
SHAPES["b35r2_button_1"] = glyph_shape("1")
SHAPES["b35r2_button_2"] = glyph_shape("2")


def chip_row_region():
    entries = [E("S_MebelStvorki", None, 420, 80, 0, 130, y=5, shape="door", colour="6a4a2a", label=False)]
    for s, kind in enumerate(B35R2_KINDS):
        x = -160 + 80 * s
        entries.append(E("S_R352_slot_%d" % s, None, 74, 74, x, 20, y=6, shape="ring",
                         colour=B35R2_KIND_COLOURS[kind], label=False))
    for i, kind in enumerate(B35R2_KINDS, 1):
        entries.append(E("S_Fishka_%02d" % i, None, 56, 56, -160 + 80 * (i - 1), 20, y=10, shape="disc",
                         colour=B35R2_KIND_COLOURS[kind], label=False))
    for n, x in ((1, -80), (2, 80)):
        entries += [
            E("S_Knopka_%02d" % n, "T_Knopka_%02d" % n, 70, 50, x, -110, y=10, shape="b35r2_button_%d" % n,
              colour="8a7a5a", label=False),
            E("S_SelKnopka_%02d" % n, None, 70, 50, x, -110, y=11, shape="b35r2_button_%d" % n,
              colour="e0c880", label=False),
            E("S_PushKnopka_%02d" % n, None, 70, 50, x, -114, y=12, shape="b35r2_button_%d" % n,
              colour="4a3a2a", label=False),
        ]
    return {
        "name": "Back_35_reg_2",
        "folder": "Regions",
        "comment": "Five chips in a row of five slots: two buttons turn three chips each, until every chip "
                   "lies on a slot of its colour.",
        "backdrop": ("S_R352_back", rgba("24201c"), rgba("3c342c"), rgba("1a1612"),
                     [("rect", (70, 110, 530, 330), rgba("3a2e24"))]),
        "backdrop_size": (600, 420),
        "entries": entries,
        "simple": [],
        "complex": [],
    }


REGIONS.append(chip_row_region())
hall_plaque("Back_35_reg_2", "region")

# The ponds Back_32_MG1 and Back_33_MG1 (levels off the hall's board), one layout under each scene's
# own names: ten coins on the bottom of the water, two rows of five, each under two pieces of rubbish
# (flicked away up or down, toward the middle of the pond); bobbing leaves (32) or feathers and a lily
# (33) along the middle; ten places on the ledge above the water. The border runs round the water
# counter-clockwise (the inside on its left), a point every 8 units.
POND = {"water": (0, -20, 840, 440), "coin_rows": (120, -100), "coin_x": (-280, 140), "place_z": 290,
        "place_x": (-360, 80)}


def pond_coin_place(k):
    x0, dx = POND["coin_x"]
    return x0 + dx * (k % 5), POND["coin_rows"][k // 5]


def pond_place(k):
    x0, dx = POND["place_x"]
    return x0 + dx * k, POND["place_z"]


def pond_border():
    cx, cz, w, h = POND["water"]
    x0, x1, z0, z1 = cx - w // 2, cx + w // 2, cz - h // 2, cz + h // 2
    pts = []
    for x in range(x0, x1, 8):
        pts.append((x, 0, z0))
    for z in range(z0, z1, 8):
        pts.append((x1, 0, z))
    for x in range(x1, x0, -8):
        pts.append((x, 0, z1))
    for z in range(z1, z0, -8):
        pts.append((x0, 0, z))
    return pts


def pond_level(name, coin, coin_hit, place, reflection, bobbers, border_file, border_model, ripple, extra=None):
    cx, cz, w, h = POND["water"]
    entries = [E("S_%s_water" % name, "T_KrugiGranica", w, h, cx, cz, y=2, shape="plate", colour="2a5a6a",
                 alpha=0.9, label=False)]
    if extra:
        entries.append(extra)
    for k in range(10):
        px, pz = pond_place(k)
        entries.append(E("S_%s_slot_%02d" % (name, k + 1), None, 48, 48, px, pz, y=4, shape="ring",
                         colour="4a4038", label=False))
    for k in range(10):
        x, z = pond_coin_place(k)
        entries.append(E(coin % (k + 1), coin_hit % (k + 1), 40, 40, x, z, y=8, shape="disc", colour="e0b040",
                         label=False))
    for k in range(10):
        px, pz = pond_place(k)
        entries.append(E(place % (k + 1), None, 40, 40, px, pz, y=6, shape="disc", colour="e0b040",
                         label=False))
        if reflection:
            entries.append(E(reflection % (k + 1), None, 40, 20, px, pz - 34, y=5, shape="disc", colour="e0b040",
                             alpha=0.3, label=False))
    # Two pieces over every coin, then a few loose ones.
    n = 0
    for k in range(10):
        x, z = pond_coin_place(k)
        for dx, dz, colour in ((-12, 8, "6a5a40"), (14, -12, "5a5048")):
            n += 1
            entries.append(E("S_Predmet_%02d" % n, "T_Predmet_%02d" % n, 70, 50, x + dx, z + dz, y=10 + n * 0.05,
                             shape="plate", colour=colour, label=False))
    for x, z in ((-380, 160), (380, 160), (-380, -200), (380, -200), (-70, -200), (210, 170)):
        n += 1
        entries.append(E("S_Predmet_%02d" % n, "T_Predmet_%02d" % n, 50, 36, x, z, y=10 + n * 0.05, shape="plate",
                         colour="6a6048", label=False))
    for i, (model, hit) in enumerate(bobbers):
        x = -350 + 700 * i / max(1, len(bobbers) - 1)
        entries.append(E(model, hit, 46, 30, round(x), 10, y=12, shape="disc", colour="508a40", label=False))
    bubbles = [(-320, 60), (-160, -40), (60, 60), (200, -40), (330, 60), (0, -170)]
    for i, (x, z) in enumerate(bubbles, 1):
        entries.append(E("A_puziri_effect_%02d" % i, None, 8, 8, x, z, y=14, shape="glow", colour="c0e0ff",
                         label=False))
    entries += [
        E("A_PuhLetaet_01", None, 16, 16, -470, -330, y=30, shape="glow", colour="f0f0e0", label=False),
        E("S_%s_arrow_Back_10" % name, "TPO_Back_10", 60, 80, 440, -300, y=40, shape="arrow", colour="e8f4f0",
          hitbox=(120, 140, 440, -300)),
        E(None, "TPOC_Back_10", hitbox=(60, 60, 440, -300)),
    ]
    for effect, comment in ((ripple, "The ripples where the water of %s is pressed." % name),
                            ("V_%s_puziri" % name, "The bubbles of %s." % name)):
        out("Data/Particles/%s.xml" % effect,
            "\n".join(['<?xml version="1.0" encoding="utf-8"?>',
                       "<!-- %s Written by tools/make_sample_scenes.py. -->" % comment,
                       "<Effect>", '  <Emiter Template="sea_glint" Offset="0 0 0"/>', "</Effect>", ""]).encode("utf-8"))
    room = {
        "name": name,
        "comment": "The pond: flick the floating things aside, take the ten coins from the bottom and set "
                   "them into the places on the ledge.",
        "backdrop": ("S_%s_back" % name, rgba("1a2a24"), rgba("2c4038"), rgba("16201c"),
                     [("rect", (100, 30, 540, 110), rgba("3a342c"))]),
        "entries": entries,
        "simple": [("portal", "Back_10", "S_%s_arrow_Back_10" % name, None)],
        "complex": [],
        "anim": [("PARTICLE_EFFECT", "A_puziri_effect_%02d" % i,
                  '<Properties Infinity="0" Path="Data\\Particles\\V_%s_puziri"/>' % name)
                 for i in range(1, len(bubbles) + 1)],
    }
    if border_file == name + ".QELP":
        room["points"] = {border_model: pond_border()}
    else:
        room["point_files"] = {border_file: {border_model: pond_border()}}
    return room


ROOMS.append(pond_level("Back_32_MG1", "SF_B32Moneta%d", "TSF_B32Moneta%d", "S_MonetaPlace_%02d",
                        "A_OtrajenieMonet_%02d",
                        [("A_List_%02d" % i, "T_List_%02d" % i) for i in (1, 2, 3, 6, 7, 8)],
                        "P_B32MG1granicy.QELP", "P_B32MG1granicy", "VH_B32MG_krugpush"))
hall_plaque("Back_32_MG1", "portal")
ROOMS.append(pond_level("Back_33_MG1", "SF_B33MGMoneta%d", "TSF_B33MGMoneta%d", "S_Moneta_%02d", None,
                        [("A_Pero_%02d" % i, "T_Pero_%02d" % i) for i in range(1, 10)] + [("A_Liliya", "T_Liliya")],
                        "Back_33_MG1.QELP", "P_B33MG1granica", "VH_B33MG_krugi",
                        extra=E("S_Kusok_02", None, 120, 60, -460, 120, y=3, shape="plate", colour="4a4a44",
                                label=False)))
hall_plaque("Back_33_MG1", "portal")

# The frame every region is drawn in: a border around the region and its close button "B_Close" at
# the top right. Placed around the region's own centre: the region's matrix lifts the frame with it.
REGION_FRAME = {"size": (640, 460), "border": 20, "close": (290, 200), "close_size": 44}


def shape_frame(img, c):
    b = max(2, img.w // 32)
    img.frame(0, 0, img.w, img.h, b, c)
    img.frame(0, 0, img.w, img.h, 1, mix(c, INK, 0.6))


SHAPES["frame"] = shape_frame


def build_region_frame():
    f = REGION_FRAME
    models, hits = Container(), Container()
    w, h = f["size"]
    models.quad("S_Region_frame", w, h, SETING, look_texture("S_Region_frame", w, h, "frame", rgba("a8743a"),
                                                              False), y=30)
    cx, cz = f["close"]
    cs = f["close_size"]
    for model, colour in (("S_Region_close", "c04030"), ("S_Region_close_over", "ff6040")):
        models.quad(model, cs, cs, SETING, look_texture(model, cs, cs, "disc", rgba(colour), False),
                    x=cx, y=31, z=cz)
    hits.hit("T_Region_close", cs, cs, x=cx, z=cz)
    out("Data/Models/FormRegion.QELM", models.data())
    out("Data/Models/FormRegion.QELT", hits.data())
    form = ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- The frame drawn around every close-up region, with its close button. "
            "Written by tools/make_sample_scenes.py. -->",
            "<Form %s>" % attrs(Name="FormRegion", FileModel="FormRegion.QELM", FileTriangle="FormRegion.QELT"),
            "  <Image %s/>" % attrs(Name="Frame", Model="S_Region_frame"),
            "  <Button %s/>" % attrs(Name="B_Close", Model="S_Region_close", ModelHover="S_Region_close_over",
                                     Triangle="T_Region_close"),
            "</Form>", ""]
    out("Data/Regions/FormRegion.xml", "\n".join(form).encode("utf-8"))
    regions = ['<?xml version="1.0" encoding="utf-8"?>',
               "<!-- The close-up regions, scene files below Data\\Regions. "
               "Written by tools/make_sample_scenes.py. -->", "<Regions>"]
    regions += ["  <Region %s/>" % attrs(Xml=r["name"] + ".xml") for r in REGIONS]
    regions += ["</Regions>", ""]
    out("Data/Regions/Regions.xml", "\n".join(regions).encode("utf-8"))


# ---------------------------------------------------------------------------------------------


def point_sets(sets):
    """The room's point models (a glint on each point, glints at random points)."""
    pts = Container()
    for set_name, points in sets.items():
        flat = [float(c) for p in points for c in p]
        pts.g.node(set_name, [{"attributes": {"POSITION": pts.g.accessor(flat, "VEC3")}, "mode": 0}])
    return pts.data()


def dust_texture():
    """Sparse soft motes that repeat in both directions (the light shafts' dust)."""
    img = Image(128, 128)
    for i in range(34):
        cx, cy = (i * 53 + 17) % 128, (i * 89 + 41) % 128
        r = 1.5 + (i % 3)
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = ((x - cx) ** 2 + (y - cy) ** 2) / (r * r)
                if d < 1:
                    img.put(x % 128, y % 128, (255, 240, 210, int(255 * (1 - d))))
    return img


def cloud_texture():
    """A soft white puff for the cloud particles."""
    img = Image(64, 64)
    shape_glow(img, (250, 250, 255, 230))
    return img


def torch_texture(k):
    """Frame k (1..6) of the torch's flip-book: a flame that flickers in height and leans."""
    img = Image(32, 64)
    height = (44, 52, 58, 50, 46, 55)[k - 1]
    lean = (0, 2, -1, -3, 1, 3)[k - 1]
    for y in range(64 - height, 64):
        t = (y - (64 - height)) / height  # 0 at the tip, 1 at the base
        half = 3 + 10 * math.sin(math.pi * min(t * 1.2, 1.0)) * (0.4 + 0.6 * t)
        cx = 16 + lean * (1 - t)
        for x in range(32):
            d = abs(x - cx) / max(half, 1.0)
            if d < 1:
                a = int(255 * (1 - d) * min(1.0, t * 3))
                img.put(x, y, (255, int(140 + 100 * (1 - d)), int(40 + 120 * (1 - d) * t), a))
    return img


def lantern_texture(k):
    """Frame k (1..4) of the lantern's texture loop: four coloured panes, turned by a quarter a frame."""
    panes = [(220, 60, 50), (60, 190, 80), (70, 110, 230), (240, 210, 60)]
    img = Image(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5)
            if d < 15:
                quarter = (x >= 16) + 2 * (y >= 16)
                r, g, b = panes[(quarter + k - 1) % 4]
                img.put(x, y, (r, g, b, 255) if d < 13 else (60, 50, 40, 255))
    return img


def shared_look_names():
    """The model names more than one scene draws (the scripts' fixed names repeat across scenes)."""
    seen, shared = {}, set()
    for room in ROOMS + REGIONS:
        for e in room["entries"] + room.get("extra_models", []):
            if e["model"]:
                if seen.setdefault(e["model"], room["name"]) != room["name"]:
                    shared.add(e["model"])
    return shared


def build_room(room):
    name = room["name"]
    folder = room.get("folder", "Level")
    models, hits = Container(), Container()
    back, top, bottom, floor, features = room["backdrop"]
    bw, bh = room.get("backdrop_size", (1280, 960))
    models.quad(back, bw, bh, SETING, backdrop_texture(back, top, bottom, floor, features))

    entries = [(back, None)]
    shared = shared_look_names()
    for e in room["entries"] + room.get("extra_models", []):
        if e["model"]:
            # A name two scenes give different looks gets a texture file per scene.
            file = "%s_%s" % (name, e["model"]) if e["model"] in shared else None
            tex = look_texture(e["model"], e["w"], e["h"], e["shape"], e["colour"], e["label"], file)
            models.quad(e["model"], e["w"], e["h"], e["seting"], tex, x=e["x"], y=e["y"], z=e["z"],
                        colour=(1, 1, 1, e["alpha"]), dx=e["dx"], dz=e["dz"], yaw=e["yaw"])
        if e["hit"]:
            if e["hitbox"]:
                hw, hh, hx, hz = e["hitbox"]
                hits.hit(e["hit"], hw, hh, x=hx, z=hz)
            else:
                hits.hit(e["hit"], e["w"], e["h"], x=e["x"], z=e["z"], dx=e["dx"], dz=e["dz"], yaw=e["yaw"])
    entries += [(e["model"], e["hit"]) for e in room["entries"]]
    out("Data/Models/%s.QELM" % name, models.data())
    out("Data/Models/%s.QELT" % name, hits.data())
    if room.get("points"):
        out("Data/Models/%s.QELP" % name, point_sets(room["points"]))
    for rel, sets in room.get("point_files", {}).items():  # point sets under a file name of their own
        out("Data/Models/" + rel, point_sets(sets))
    for rel, img in room.get("textures", {}).items():  # makers, called when the room is built
        out("Data/Textures/" + rel, png(img()))

    def index(model):
        for i, (m, h) in enumerate(entries):
            if model in (m, h):
                return i
        raise KeyError("%s: no entry %s" % (name, model))

    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- %s Written by tools/make_sample_scenes.py. -->" % room["comment"],
             "<Level %s>" % attrs(FileRender=name + ".QELM", FileTriangle=name + ".QELT"),
             "  <RenderObject>"]
    for m, h in entries:
        lines.append("    <Object %s/>" % attrs(NameModel=m, TriangleModel=h))
    lines += ["  </RenderObject>", "  <Info>"]
    groups = []
    for kind, obj, model, sel in room["simple"]:
        line = "<Object %s/>" % attrs(Name=obj, ind=index(model), ind_sel=index(sel) if sel else None)
        groups.append((kind, [line]))
    for kind, obj, pieces in room["complex"]:
        body = ["<Object %s>" % attrs(Name=obj)]
        for num, model, sel in pieces:
            body.append("  <Kusok %s/>" % attrs(num=num, ind=index(model), ind_sel=index(sel) if sel else None))
        body.append("</Object>")
        groups.append((kind, body))
    merged = {}
    for kind, body in groups:
        merged.setdefault(kind, []).extend(body)
    for kind, body in merged.items():
        lines.append("    <%s>" % kind)
        lines += ["      " + b for b in body]
        lines.append("    </%s>" % kind)
    lines += ["  </Info>", "</Level>", ""]
    xml = "\n".join(lines).encode("utf-8")
    out("Data/%s/%s.xml" % (folder, name), xml)
    out("Data/%s/%s.dat" % (folder, name), twin_bytes(xml))
    if "anim" not in room:
        return

    anim = ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- The animated objects of %s. Written by tools/make_sample_scenes.py. -->" % name, "<Objects>"]
    for kind, obj, props in room["anim"]:
        index(obj)
        anim += ["  <Object %s>" % attrs(Type=kind, NameObj=obj), "    " + props, "  </Object>"]
    anim += ["</Objects>", ""]
    out("Data/%s/%s_anim.xml" % (folder, name), "\n".join(anim).encode("utf-8"))
    if "form" not in room:
        return  # a room with animated objects only

    form = ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- The form objects of %s: each child draws the entry of its model. "
            "Written by tools/make_sample_scenes.py. -->" % name,
            "<Form %s>" % attrs(Name=name + "_form", FileModel=name + ".QELM", FileTriangle=name + ".QELT")]
    for child, model, hover, hit in room["form"]:
        index(model)
        form.append("  <Button %s/>" % attrs(Name=child, Model=model, ModelHover=hover, Triangle=hit))
    form += ["</Form>", ""]
    out("Data/Level/%s_form.xml" % name, "\n".join(form).encode("utf-8"))

    path = ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- The path groups of %s. Written by tools/make_sample_scenes.py. -->" % name, "<Level>",
            "  <Pathes>"]
    path += ["    " + g for g in room["path"]["groups"]]
    path.append("  </Pathes>")
    for obj, group, items in room["path"]["objects"]:
        path.append("  <PathObject %s>" % attrs(Name=obj, PathGroup=group))
        for child, model, extra in items:
            index(model)
            path.append('    <%s Obj="%s" %s/>' % (child, xml_attr(model), extra))
        path.append("  </PathObject>")
    path += ["</Level>", ""]
    out("Data/Level/%s_path.xml" % name, "\n".join(path).encode("utf-8"))

    for effect, (comment, *emiters) in room["effects"].items():
        body = ['<?xml version="1.0" encoding="utf-8"?>',
                "<!-- %s Written by tools/make_sample_scenes.py. -->" % comment, "<Effect>"]
        body += ["  " + e for e in emiters] + ["</Effect>", ""]
        out("Data/Particles/%s.xml" % effect, "\n".join(body).encode("utf-8"))


# The hall's movers and modifiers: a potted tree swaying in the draught from the window (its trunk
# carries the crown, the crown its top), a bat circling under the board, a sign
# swinging on its hook, a toy boat floating in a basin over the rippling reflection of the window,
# light rays from the window and a few leaves blown in. Branches, the sign and the bat's frames stand
# on their pivots (dz lifts or hangs the look off the model's origin).
def shape_leaf(img, c):
    """A pointed leaf with its midrib."""
    w, h = img.w, img.h
    pts = [(1, h * 0.5), (w * 0.3, 1), (w * 0.75, h * 0.15), (w - 1, h * 0.5), (w * 0.75, h * 0.85),
           (w * 0.3, h - 1)]
    img.polygon(pts, mix(c, INK, 0.35))
    img.polygon([(x * 0.85 + w * 0.075, y * 0.8 + h * 0.1) for x, y in pts], c)
    img.rect(int(w * 0.1), int(h * 0.47), int(w * 0.9), int(h * 0.53) + 1, mix(c, INK, 0.5))


SHAPES["leaf"] = shape_leaf

HALL_MOVERS_ENTRIES = [
    E("S_B10_tree", None, 26, 150, -460, -330, y=12, shape="plate", colour="6e4a2a", label=False, dz=75),
    E("S_B10_crown", None, 130, 110, -460, -200, y=13, shape="disc", colour="3f7a3a", label=False, dz=50),
    E("S_B10_crown_top", None, 80, 70, -460, -115, y=14, shape="disc", colour="5a9a48", label=False, dz=30),
    E("S_B10_bat", None, 8, 8, 0, 0, y=40, shape="glow", colour="000000", label=False),
    E("S_B10_sign_hook_8", None, 96, 40, 130, 185, y=28, shape="plate", colour="a8743a", dz=-22),
    E("S_B10_basin", None, 150, 50, -250, -262, y=10, shape="plate", colour="24323c", label=False),
    E("S_B10_reflection", None, 110, 30, -250, -262, y=11, shape="streaks", colour="9fd0e0", label=False,
      alpha=0.85),
    E("S_B10_boat", None, 50, 26, -250, -245, y=12, shape="plate", colour="e8f4f0"),
    E("S_B10_rays", None, 240, 300, 300, 60, y=8, shape="rays", colour="fff0c0", label=False,
      seting="MT_PARTICLE_OVERLAY"),
    E("S_B10_leaves", None, 8, 8, 0, 0, y=45, shape="glow", colour="000000", label=False),
]
HALL_MOVERS_MODELS = [
    E("S_B10_bat01", None, 48, 26, y=40, shape="moth", colour="2a2234", label=False),
    E("S_B10_bat02", None, 30, 30, y=40, shape="moth", colour="2a2234", label=False),
    E("S_B10_leaf1", None, 40, 24, shape="leaf", colour="d08a30", label=False),
    E("S_B10_leaf2", None, 36, 22, shape="leaf", colour="b04a20", label=False),
]
HALL_MOVERS_ANIM = [
    ("DEREVO", "S_B10_tree",
     '<Properties KoefSopr="0.01">'
     '\n      <Veter MinDTime="2" MaxDTime="5" MinTimeSila="1.5" MaxTimeSila="3" MinSila="0.001" MaxSila="0.003"'
     ' ValueReverse="0.3"><Dir x="1" y="0" z="0"/></Veter>'
     '\n      <Korni><Koren NameModel="S_B10_tree" KoefUprugosti="0.6" SilaUprugosti="4">'
     '<Child NameModel="S_B10_crown" KoefUprugosti="0.5" SilaUprugosti="3">'
     '<Child NameModel="S_B10_crown_top" KoefUprugosti="0.4" SilaUprugosti="3"/></Child></Koren></Korni>'
     "\n    </Properties>"),
    ("MOVE_SPLINE", "S_B10_bat",
     '<Properties>\n      <Model Model="S_B10_bat" CountKadr="2" TimeAnim="0.25" Spline="P_B10_bat"/>'
     '\n      <Move TimeMove="0.9" Loop="1" Rand="1" MinScale="0.8" MaxScale="1.2"/>'
     "\n    </Properties>"),
    ("KACHANIE", "S_B10_sign_hook_8", '<Properties NameModel="S_B10_sign_hook_8" Chastota="1.6"/>'),
    ("OTRAGENIE", "S_B10_reflection",
     '<Properties NameModel="S_B10_reflection" Amplituda="3" Skorost="4" StopProcent="0" Alpha="0.7"/>'),
    ("PLAVAET", "S_B10_boat",
     '<Properties NameModel="S_B10_boat">\n      <PropertiesX Amplituda="14" Chastota="0.5"/>'
     '\n      <PropertiesZ Amplituda="2" Chastota="1.3"/>\n    </Properties>'),
    ("LUCHI", "S_B10_rays", '<Properties NameModel="S_B10_rays" Time1="1.5" Time2="4" Alpha1="0.15" Alpha2="0.6"/>'),
    ("LISTOPAD", "S_B10_leaves",
     '<Properties M1="S_B10_leaf1" M2="S_B10_leaf2" Num="7" vx="35" vy="-45" dAngle="0.7" Scale="0.8"'
     ' AddScale="0.5" R="50" AddR="20" Razmah="0.8" Rot3D="0.5"/>'),
]
for _room in ROOMS:
    if _room["name"] == "Back_10":
        _room["entries"] += HALL_MOVERS_ENTRIES
        _room.setdefault("extra_models", []).extend(HALL_MOVERS_MODELS)
        _room["anim"] += HALL_MOVERS_ANIM
        # The bat's round under the board, nearer the viewer (larger y, drawn larger) at the front.
        _room.setdefault("points", {})["P_B10_bat"] = [(-380, 30, 140), (-200, 45, 100), (120, 50, 95),
                                                        (380, 35, 135), (220, 20, 180), (-160, 15, 185)]


# The scene effect levels of the bonus hall: a snow storm whose gusts sweep along three point paths
# (Back_35), a cellar whose bell shakes the camera (Back_34), a match whose flame lights a lamp
# (Back_37_Hog), floating keys with a sparkle and a shadow (Back_6) and a camera glide into a view
# (Back_19). Each has a portal back to the hall ("portal" Back_10). What the player clicks is a simple
# "click" task named after its scene ("B34_bell"), opened at the first visit; its "mc_click_<name>"
# answers 0 in Ep_Bonus, so the click takes nothing away. The match corner has a short word list.
def effect_file(name, comment, *emiters):
    body = ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- %s Written by tools/make_sample_scenes.py. -->" % comment, "<Effect>"]
    body += ["  " + e for e in emiters] + ["</Effect>", ""]
    out("Data/Particles/%s.xml" % name, "\n".join(body).encode("utf-8"))


def hall_arrow(prefix, x=460, z=0):
    """The way back: the portal Back_10 (zone TPO_Back_10) and its camera target."""
    return [E("S_%s_arrow_Back_10" % prefix, "TPO_Back_10", 70, 60, x, z, y=40, shape="arrow", colour="e8f4f0",
              hitbox=(120, 160, x, z)),
            E(None, "TPOC_Back_10", hitbox=(60, 60, x, z))]


EFFECT_ROOMS = [
    {
        "name": "Back_35",
        "comment": "A snowy pass: gusts of snow sweep along three paths at random moments.",
        "backdrop": ("S_B35_back", rgba("8a9ab0"), rgba("c8d4e0"), rgba("e8eef4"),
                     [("rect", (0, 250, 640, 480), rgba("f0f4f8")), ("rect", (380, 120, 520, 260), rgba("5a6a7a"))]),
        "entries": [E("A_metel_effect", None, 8, 8, 0, 0, y=50, shape="glow", colour="ffffff", label=False),
                    ] + hall_arrow("B35"),
        "simple": [("portal", "Back_10", "S_B35_arrow_Back_10", None)], "complex": [],
        # The gusts' paths, left to right at three heights, over y 30..50 (nearer the viewer).
        "points": {"P_metel_effect_01": [(-620, 30, 240), (-300, 40, 200), (0, 45, 220), (320, 40, 180),
                                         (620, 30, 200)],
                   "P_metel_effect_02": [(-620, 35, 40), (-200, 45, 0), (200, 50, 60), (620, 35, 20)],
                   "P_metel_effect_03": [(620, 30, -160), (250, 40, -200), (-150, 45, -150), (-620, 35, -200)]},
    },
    {
        "name": "Back_34",
        "comment": "A cellar: ringing the bell shakes the camera for three seconds.",
        "backdrop": ("S_B34_back", rgba("3a3028"), rgba("5a4a3a"), rgba("2a2018"),
                     [("rect", (100, 80, 260, 300), rgba("4a3a2a")), ("rect", (380, 60, 560, 200), rgba("6a5a4a"))]),
        "entries": [E("Model_Name", None, 8, 8, 0, 0, y=5, shape="glow", colour="000000", label=False),
                    E("S_B34_bell", "T_B34_bell", 70, 80, -120, 60, shape="disc", colour="e0a860"),
                    E("S_B34_shelf", None, 240, 40, 200, 100, shape="plate", colour="6e4a2a"),
                    ] + hall_arrow("B34"),
        "simple": [("click", "B34_bell", "S_B34_bell", None), ("portal", "Back_10", "S_B34_arrow_Back_10", None)],
        "complex": [],
    },
    {
        "name": "Back_37_Hog",
        "comment": "A dark corner: take the lit match from its box, carry its flame to the lamp, or put it back; "
                   "the short word list stands on the panel's four lines beside the second strip, whose knife "
                   "opens the chest over the spoon.",
        "backdrop": ("S_H37_back", rgba("1a1620"), rgba("2e2838"), rgba("18141c"),
                     [("rect", (60, 260, 580, 320), rgba("3a2a1c"))]),
        # The chest's zone is listed before the spoon, so that it takes the click while it is pickable;
        # its closed look after it, so that it covers it (as the box of Back_2_Hog).
        "entries": [E("S_H37_chest_open", "T_H37_chest", 90, 24, 20, 140, y=26, shape="plate", colour="a8743a",
                      hitbox=(90, 70, 20, 60)),
                    E("S_H37_box", "T_H37_box", 90, 50, -250, -150, shape="plate", colour="8a6a3a"),
                    E("SF_H37Spichka", "T_H37_match", 60, 16, -250, -110, y=25, shape="plate", colour="e0c080"),
                    E("O_OgonSvechi_01", None, 8, 8, -245, -97, y=30, shape="glow", colour="ffa040", label=False),
                    E("A_PuhLetaet_01", None, 60, 60, 100, 200, y=28, shape="glow", colour="e8e0f0", label=False),
                    E("S_H37_lamp", "T_H37_lamp", 60, 90, 250, -60, shape="plate", colour="606060"),
                    E("S_H37_lamp_lit", None, 70, 100, 250, -60, y=22, shape="glow", colour="ffd080", label=False),
                    ] + hall_arrow("H37") + hog_pieces("Corner", [(-420, 240), (20, 60), (420, 220)]) + [
                    E("S_H37_chest_shut", None, 90, 70, 20, 60, y=25, shape="plate", colour="5e3c18")],
        "simple": [("click", "H37_match", "SF_H37Spichka", None), ("click", "H37_box", "S_H37_box", None),
                   ("click", "H37_lamp", "S_H37_lamp", None), ("portal", "Back_10", "S_H37_arrow_Back_10", None),
                   ("hpush", "Knife", "S_H37_chest_open", None)],
        "complex": [("hog2", "Corner", [(i, "HK_Corner_%02d" % i, None) for i in range(1, 4)])],
        "anim": [("PARTICLE_EFFECT", "O_OgonSvechi_01",
                  '<Properties Infinity="1" Path="Data\\Particles\\V_H37_match_flame"/>')],
    },
    {
        "name": "Back_6",
        "comment": "A flooded hall: three keys float on the water; a click shows one with a sparkle and a shadow, "
                   "the fire hides them.",
        "backdrop": ("S_B6_back", rgba("203040"), rgba("304860"), rgba("183040"),
                     [("rect", (0, 300, 640, 480), rgba("204a6a"))]),
        "entries": [E("S_tenj", None, 60, 18, 0, 0, y=8, shape="disc", colour="0a1420", label=False, alpha=0.6),
                    E("A_EffectKluch2", None, 8, 8, 0, 0, y=40, shape="glow", colour="ffffff", label=False),
                    E("A_B6VideoFire", "T_B6_fire", 90, 120, 380, 120, y=15, shape="glow", colour="ff9040",
                      label=False)]
                   + [E("F_B11Klyuch%d" % k, "TF_B11Klyuch%d" % k, 60, 28, -420 + 200 * k, -200, y=12,
                        shape="plate", colour="e0c040") for k in (2, 3, 4)]
                   + hall_arrow("B6"),
        "simple": [("click", "B6_key_%d" % k, "F_B11Klyuch%d" % k, None) for k in (2, 3, 4)]
                  + [("click", "B6_fire", "A_B6VideoFire", None), ("portal", "Back_10", "S_B6_arrow_Back_10", None)],
        "complex": [],
        "anim": [("PARTICLE_EFFECT", "A_EffectKluch2", '<Properties Infinity="1" Path="Data\\Particles\\V_B6_key"/>')]
                + [("PLAVAET", "F_B11Klyuch%d" % k,
                    '<Properties NameModel="F_B11Klyuch%d">\n      <PropertiesX Amplituda="10" Chastota="0.%d"/>'
                    '\n      <PropertiesZ Amplituda="4" Chastota="0.9"/>\n    </Properties>' % (k, k + 2))
                   for k in (2, 3, 4)],
    },
    {
        "name": "Back_19",
        "comment": "An observatory: while the telescope is not found, the camera glides in from it at each visit.",
        "backdrop": ("S_B19_back", rgba("101828"), rgba("283850"), rgba("202830"),
                     [("window", (380, 40, 600, 200), rgba("0a1020")), ("rect", (40, 300, 300, 460), rgba("3a2a1c"))]),
        "entries": [E("S_B19_telescope", "T_B19_telescope", 120, 60, 263, 103, shape="plate", colour="c0a060"),
                    ] + hall_arrow("B19"),
        "simple": [("find", "B19_camera_move", "S_B19_telescope", None), ("portal", "Back_10", "S_B19_arrow_Back_10", None)],
        "complex": [],
    },
]
# Back_35_1, the snow storm's twin: another pass, with gusts of its own effect file along paths of its
# own (the class's other files).
EFFECT_ROOMS.append({
    "name": "Back_35_1",
    "comment": "A snowy ridge: gusts of snow sweep along three paths at random moments.",
    "backdrop": ("S_B35_1_back", rgba("7a8aa8"), rgba("b8c8dc"), rgba("e0e8f0"),
                 [("rect", (0, 300, 640, 480), rgba("eef2f6")), ("rect", (120, 100, 300, 300), rgba("4a5a6e"))]),
    "entries": [E("A_metel_effect", None, 8, 8, 0, 0, y=50, shape="glow", colour="ffffff", label=False),
                ] + hall_arrow("B35_1"),
    "simple": [("portal", "Back_10", "S_B35_1_arrow_Back_10", None)], "complex": [],
    "points": {"P_metel_effect_01": [(620, 30, 260), (200, 40, 220), (-200, 45, 250), (-620, 30, 210)],
               "P_metel_effect_02": [(-620, 35, 80), (-250, 45, 30), (150, 50, 90), (620, 35, 40)],
               "P_metel_effect_03": [(-620, 30, -120), (-200, 40, -180), (250, 45, -130), (620, 35, -190)]},
})
ROOMS.extend(EFFECT_ROOMS)
for _room in EFFECT_ROOMS:
    hall_plaque(_room["name"], "portal")

# The bonus map's chain past the hall (the observatory, the cellar, the flooded hall): each way is an
# arrow at the scene's left edge, the portal named after the level it leads to.
EFFECT_WAYS = [("Back_19", "B19", "Back_34", 0), ("Back_34", "B34", "Back_19", 120), ("Back_34", "B34", "Back_6", -120),
               ("Back_6", "B6", "Back_34", 0)]
for _name, _prefix, _to, _z in EFFECT_WAYS:
    _room = next(r for r in EFFECT_ROOMS if r["name"] == _name)
    _model = "S_%s_arrow_%s" % (_prefix, _to)
    _room["entries"] += [E(_model, "TPO_" + _to, 70, 60, -460, _z, y=40, shape="arrow", colour="e8f4f0",
                           hitbox=(120, 160, -460, _z)),
                         E(None, "TPOC_" + _to, hitbox=(60, 60, -460, _z))]
    _room["simple"].append(("portal", _to, _model, None))


# Back_7, the lift hall, reached from the hall: two lifts with a window over each door and a call
# button beside it. A call plays the cab's arrival in the window (the level's class draws the six lift
# videos over their entries, Data/Videos by tools/make_sample_clips.sh) and opens the lift, whose open
# cab is the portal's own look; the ride up shakes the scene under its full-view clip and leads back
# to the hall, the ride down ends with the cab breaking loose. The arrow leads back without a ride.
def lift_level():
    def video(model, x, z, y, w, h):
        return E(model, None, w, h, x, z, y=y, shape="plate", colour="202020", label=False)
    clips = [("A_lift_up_mini_video", "B7_lift_up_mini", 120, 90), ("A_LiftUp_video", "B7_lift_up", 640, 480),
             ("A_lift_down_mini_video", "B7_lift_down_mini", 120, 90), ("A_LiftDown_video", "B7_lift_down", 640, 480),
             ("A_lift_hell_down_mini_video", "B7_lift_hell_down_mini", 120, 90),
             ("A_LiftHell_video", "B7_lift_hell", 640, 480)]
    entries = []
    for door, x in (("8", -200), ("4", 200)):
        entries += [E("S_B7_shaft_" + door, None, 220, 320, x, 20, y=4, shape="plate", colour="4a4e54", label=False),
                    E("S_B7_doors_" + door, None, 190, 290, x, 20, y=6, shape="plate", colour="8a8e94", label=False),
                    E("PO_B7Back" + door, "TPO_B7Back" + door, 190, 290, x, 20, y=8, shape="door", colour="f0d890",
                      label=False),
                    E(None, "TPOC_B7Back" + door, hitbox=(60, 60, x, 20))]
    entries += [E("S_KnopkaPush1", "T_KnopkaPush1", 40, 40, -60, 20, y=10, shape="disc", colour="e0a040", label=False),
                E("S_KnopkaPush2", "T_KnopkaPush2", 40, 40, 340, 20, y=10, shape="disc", colour="e0a040", label=False)]
    entries += [video(model, (-200 if "up" in model else 200) if w < 200 else 0, 260 if w < 200 else 40,
                      12 if w < 200 else 60 + k, w, h)
                for k, (model, _clip, w, h) in enumerate(clips)]
    entries += hall_arrow("B7", 0, -300)
    return {
        "name": "Back_7",
        "comment": "The lift hall: call a lift, ride it up, or down until the cab breaks loose.",
        "backdrop": ("S_B7_back", rgba("2a2c30"), rgba("3e4248"), rgba("1e1e22"),
                     [("rect", (40, 40, 600, 80), rgba("3a2a1c"))]),
        "entries": entries,
        "simple": [("click", "B7Call8", "S_KnopkaPush1", None), ("click", "B7Call4", "S_KnopkaPush2", None),
                   ("portal", "B7Back8", "PO_B7Back8", None), ("portal", "B7Back4", "PO_B7Back4", None),
                   ("portal", "Back_10", "S_B7_arrow_Back_10", None)],
        "complex": [],
        "anim": [("VIDEO_OBJ", model, '<Properties File="%s.ogv" Width="%d" Height="%d" Model="%s"/>'
                  % (clip, w, h, model)) for model, clip, w, h in clips],
    }


ROOMS.append(lift_level())
hall_plaque("Back_7", "portal")

# Back_33_MG2, the second disc (above).
ROOMS.append(sector_disc_room(33))
hall_plaque("Back_33_MG2", "portal")


def effect_rooms_files():
    effect_file("VH_B35_metel", "A gust of snow, carried along its path by the scene.",
                '<Emiter Template="snow_gust"/>')
    effect_file("VH_B35_1_metel", "A gust of snow on the ridge, carried along its path by the scene.",
                '<Emiter Template="snow_gust" Rate="50"/>')
    effect_file("V_H37_match_flame", "The flame at the match's head, carried with it.",
                '<Emiter Template="candle_flame"/>', '<Emiter Template="candle_glow" Offset="0 0 4"/>')
    effect_file("V_B6_key", "The sparkle of the floating key that is shown.", '<Emiter Template="hint_spark" Rate="8"/>')


def main():
    for room in ROOMS + REGIONS:
        build_room(room)
    build_region_frame()
    effect_rooms_files()
    write_files(FILES, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
