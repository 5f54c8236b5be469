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


def look_texture(name, w, h, shape, colour, labelled=True):
    """About one texel per two units, more on small looks so the name fits; at most 256 a side."""
    k = max(0.5, (64.0 if labelled else 16.0) / w)
    tw = min(256, int(round(w * k)))
    th = min(256, max(8, int(round(h * k))))
    img = Image(tw, th)
    SHAPES[shape](img, colour)
    if labelled:
        s = img.fit_scale(name, tw - 4, th - 4, 2)
        if text_width(name, s) <= tw - 4 and text_height(s) <= th - 4:
            img.text_centered(tw // 2, th // 2, name, s, (255, 255, 255, 200), shadow=(0, 0, 0, 160))
    rel = "Level/%s.png" % name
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
      seting=SETING, alpha=1, dz=0.0):
    """seting and alpha: the look's material; dz moves the look off the model's origin (a stream
    grows from its origin)."""
    return {"model": model, "hit": hit, "w": w, "h": h, "x": x, "z": z, "y": y, "shape": shape,
            "colour": rgba(colour), "hitbox": hitbox, "label": label, "seting": seting, "alpha": alpha, "dz": dz}


def hog_pieces(task, places):
    """The pieces of a hidden-object task: piece i is drawn by HK_<task>_0i and hit through THK_<task>_0i
    (the names the word list switches and the hint search looks for)."""
    return [E("HK_%s_%02d" % (task, i), "THK_%s_%02d" % (task, i), 56, 44, x, z, shape="disc", colour="d050c0")
            for i, (x, z) in enumerate(places, 1)]


ROOMS = [
    {
        "name": "Back_1",
        "comment": "The first room: take the key and the rag, clean the mirror with the rag, gather the vase, "
                   "look into the chest, leave through the door to Back_2.",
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
            E("S_B1_chest", "T_B1_chest", 140, 90, -200, -160, shape="plate", colour="5e3c18"),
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
        ],
        # Looks that are no entries: the bell button's hover look.
        "extra_models": [E("S_B1_bell_over", None, 50, 50, 470, 280, shape="disc", colour="ffe080")],
        "simple": [
            ("find", "Key", "S_B1_key", None),
            ("find", "Rag", "S_B1_rag", None),
            ("push", "Rag", "S_B1_mirror_clean", None),
            ("region", "Chest", "S_B1_chest", None),
            ("portal", "Back_2", "S_B1_arrow_Back_2", None),
            ("click", "Scroll", "S_B1_scroll", None),
        ],
        "complex": [
            ("find", "Vase", [(1, "S_B1_vase_01", None), (2, "S_B1_vase_02", None), (3, "S_B1_vase_03", None)]),
        ],
        "anim": [
            ('PARTICLE_EFFECT', "PE_B1_candle", '<Properties fPosT="1" Infinity="1" Path="Data\\Particles\\V_B1_candle"/>'),
            ("ROTATE", "S_B1_fan", '<Properties Speed="1.5"/>'),
            ("FRAME_ANIM", "S_B1_clock", "<Properties/>"),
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
             '\n      <Veter MinSila="6" MaxSila="12"><Dir x="1" y="0" z="0"/></Veter>'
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
            # The shelf of shells opens the hidden-object scene Back_2_Hog.
            E("S_B2_shelf", "TH_B2_shelf", 110, 60, 250, -110, shape="plate", colour="c06ab0"),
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
            ("hog", "Shelf", "S_B2_shelf", None),
        ],
        "complex": [],
        "anim": [
            ("ROTATE", "S_B2_wheel", '<Properties Speed="-0.8"/>'),
            ("ANIMATION3D", "S_B2_bird", "<Properties/>"),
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
        ],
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
        "comment": "The hidden-object scene of Back_2: twelve shells and trinkets on ten word lines (two of "
                   "them wait for a free line); the thimble lies in a box that the knife of the second strip "
                   "opens.",
        "backdrop": ("S_H2_back", rgba("1e2a34"), rgba("34485a"), rgba("22302a"),
                     [("rect", (60, 40, 580, 120), rgba("3a2a1c")), ("rect", (60, 200, 580, 250), rgba("3a2a1c"))]),
        "entries": [
            # The box's zone is listed before the thimble, so that it takes the click while it is
            # pickable (ties keep the earlier entry); its closed look after it, so that it covers it.
            E("S_H2_box_open", "T_H2_box", 90, 24, 380, -40, y=26, shape="plate", colour="a8743a",
              hitbox=(90, 70, 380, -120)),
        ] + hog_pieces("Shells", [(-400, 250), (-200, 280), (20, 260), (240, 270), (380, -120), (-430, 60),
                                  (-250, 100), (-60, 80), (150, 90), (-380, -150), (-150, -200), (80, -180)]) + [
            E("S_H2_box_shut", None, 90, 70, 380, -120, y=25, shape="plate", colour="5e3c18"),
        ],
        "simple": [
            ("hpush", "Knife", "S_H2_box_open", None),
        ],
        "complex": [
            ("hog", "Shells", [(i, "HK_Shells_%02d" % i, None) for i in range(1, 13)]),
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
        ],
        "simple": [
            ("hog", "Cabinet", "S_B10_cabinet", None),
            ("find", "Lamp", "S_B10_lamp", None),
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
        ],
    },
    {
        "name": "Back_10_Hog",
        "comment": "The hidden-object scene of the hall: nine tools on nine word lines, the last one waits for "
                   "a free line.",
        "backdrop": ("S_H10_back", rgba("2a2230"), rgba("463a52"), rgba("2a2420"),
                     [("rect", (40, 60, 600, 140), rgba("3a2a1c")), ("rect", (40, 220, 600, 270), rgba("3a2a1c"))]),
        "entries": hog_pieces("Tools", [(-380, 240), (-120, 260), (140, 250), (390, 230), (-420, 20),
                                        (-150, 40), (120, 10), (380, -40), (-250, -180)]),
        "simple": [],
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
        "comment": "Inside the chest of Back_1: find the coin among the letters.",
        "backdrop": ("S_R11_back", rgba("3a2a1c"), rgba("5e3c18"), rgba("2a1a0c"),
                     [("rect", (80, 60, 300, 260), rgba("7a5a30")), ("rect", (360, 120, 560, 380), rgba("6e5640"))]),
        "backdrop_size": (600, 420),
        "entries": [
            E("S_R11_letters", None, 180, 110, -140, 40, y=10, shape="plate", colour="f0e8d0"),
            E("S_R11_box", None, 120, 90, 150, 90, y=10, shape="plate", colour="a8743a"),
            E("S_R11_coin", "T_R11_coin", 40, 40, 110, -90, y=20, shape="disc", colour="e0c040"),
        ],
        "simple": [
            ("find", "Coin", "S_R11_coin", None),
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
    """Puts the plaque of a puzzle scene on the hall's board: model S_B10_p_<scene>, hit T_B10_p_<scene>
    (a portal's zone is TPO_<scene>, the name portals are found by)."""
    x, z = hall_plaque_place(scene)
    for room in ROOMS:
        if room["name"] == "Back_10":
            model = "S_B10_p_" + scene
            hit = ("TPO_" if kind == "portal" else "T_B10_p_") + scene
            room["entries"].append(E(model, hit, 84, 34, x, z, y=30, shape="plate", colour="8a6a3a"))
            room["simple"].append((kind, scene, model, None))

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


def build_room(room):
    name = room["name"]
    folder = room.get("folder", "Level")
    models, hits = Container(), Container()
    back, top, bottom, floor, features = room["backdrop"]
    bw, bh = room.get("backdrop_size", (1280, 960))
    models.quad(back, bw, bh, SETING, backdrop_texture(back, top, bottom, floor, features))

    entries = [(back, None)]
    for e in room["entries"] + room.get("extra_models", []):
        if e["model"]:
            tex = look_texture(e["model"], e["w"], e["h"], e["shape"], e["colour"], e["label"])
            models.quad(e["model"], e["w"], e["h"], e["seting"], tex, x=e["x"], y=e["y"], z=e["z"],
                        colour=(1, 1, 1, e["alpha"]), dz=e["dz"])
        if e["hit"]:
            hw, hh, hx, hz = e["hitbox"] or (e["w"], e["h"], e["x"], e["z"])
            hits.hit(e["hit"], hw, hh, x=hx, z=hz)
    entries += [(e["model"], e["hit"]) for e in room["entries"]]
    out("Data/Models/%s.QELM" % name, models.data())
    out("Data/Models/%s.QELT" % name, hits.data())
    if room.get("points"):
        out("Data/Models/%s.QELP" % name, point_sets(room["points"]))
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
    out("Data/Level/%s_anim.xml" % name, "\n".join(anim).encode("utf-8"))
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


def main():
    for room in ROOMS + REGIONS:
        build_room(room)
    build_region_frame()
    write_files(FILES, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
