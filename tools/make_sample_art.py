#!/usr/bin/env python3
"""Writes the placeholder art of the sample game into data/sample/ (standard library only).

    python3 tools/make_sample_art.py

Everything here is drawn from flat shapes, gradients and pixel-font labels that name the object
(the glyphs of tools/make_font.py). The output is deterministic and committed; run this again after
changing a table below. It writes:

- textures (PNG; TGA where the game asks for .tga) under Data/Textures, and the localised ones
  (labels in the language) under DataLoc/<Lang>/Textures;
- the logos DataLoc/Logo/Logo001.tga ...;
- model containers (.QELM drawn models, .QELT hit models, .QELP point sets) under Data/Models: the
  loading screen, the letterbox and pause overlays, the main menu, one pair per window of the menu
  set, and the in-game panel's V_GP pair (with the dimmer, the zoom frame and the standard portal
  zone) and its morph overlay, collectible plate and dialog bars;
- the menu forms Data/Interface/<Form>.xml. A window's looks, its hit models and the form children
  that name them come from one table (WINDOWS), so they never drift apart.
"""
import os
import sys

sys.dont_write_bytecode = True  # the tools folder stays free of caches

from sample_art_lib import Container, Image, mix, png, rgba, text_height, text_width, write_files, tga

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sample"))

LANGS = ("En", "Ru")

# Render settings the interface models use (defined in Data/RenderSetings.xml and BaseSetings.xml).
UI = "MT_INTERFACE"
UI_ADD = "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY"
GLINT = "MT_TEXTURE_ALPHA_SMOOTH_SECONDTEX_MULTALPHA"

# Palette.
SEA_DEEP = rgba("0b2a36")
SEA = rgba("17506a")
SEA_LIGHT = rgba("3f8fa8")
FOAM = rgba("e8f4f0")
SAND = rgba("d9c08a")
BRONZE = rgba("a8743a")
BRONZE_LIGHT = rgba("e0a860")
BRONZE_DARK = rgba("5e3c18")
SLATE = rgba("24323c")
SLATE_LIGHT = rgba("4a6070")
INK = rgba("0a0f14")
GREY = rgba("707070")
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)

FILES = {}


def out(path, data):
    if path in FILES:
        raise ValueError("%s written twice" % path)
    FILES[path] = data


def texture(rel, img, fmt="png"):
    """A texture under Data/Textures; answers the name the models use."""
    out("Data/Textures/" + rel, png(img) if fmt == "png" else tga(img))
    return rel


def loc_texture(rel, draw):
    """A texture drawn once per language (draw(lang) -> Image) under DataLoc/<Lang>/Textures."""
    for lang in LANGS:
        out("DataLoc/%s/Textures/%s" % (lang, rel), png(draw(lang)))
    return rel


def label(img, text, colour=None, scale=1, corner=True, top=False):
    """The object's name, small, in the bottom-left (or top-left) corner, or centred."""
    colour = colour or (255, 255, 255, 140)
    if corner:
        y = 5 * scale if top else img.h - text_height(scale) - 3 * scale
        img.text(5 * scale, y, text, scale, colour)
    else:
        img.text_centered(img.w // 2, img.h // 2, text, scale, colour)
    return img


# ---------------------------------------------------------------------------------------------
# Shared interface looks


def plate(w, h, top, bottom, border, name=None, inset=False):
    img = Image(w, h)
    img.vgradient(0, 0, w, h, top, bottom)
    img.frame(0, 0, w, h, 2, border)
    img.frame(2, 2, w - 2, h - 2, 1, mix(bottom, INK, 0.5) if inset else mix(top, WHITE, 0.4))
    if name:
        label(img, name)
    return img


BUTTON_STATES = {
    # look suffix: (top, bottom, border, inset)
    "": (BRONZE_LIGHT, BRONZE, BRONZE_DARK, False),
    "_over": (mix(BRONZE_LIGHT, WHITE, 0.35), BRONZE_LIGHT, BRONZE_DARK, False),
    "_down": (BRONZE, BRONZE_DARK, INK, True),
    "_dis": (rgba("9a9a9a"), rgba("606060"), rgba("404040"), False),
}

BUTTON_KINDS = {
    # kind: (texture size, model size, glyph drawn on the plate)
    "wide": ((192, 48), (200, 44), None),
    "small": ((128, 40), (132, 38), None),
    "tab": ((160, 40), (156, 38), None),
    "left": ((48, 48), (40, 40), "<"),
    "right": ((48, 48), (40, 40), ">"),
    "close": ((48, 48), (36, 36), "X"),
    "round": ((48, 48), (36, 36), None),
}


def make_button_textures():
    names = {}
    for kind, ((tw, th), _, mark) in BUTTON_KINDS.items():
        for suffix, (top, bottom, border, inset) in BUTTON_STATES.items():
            img = plate(tw, th, top, bottom, border, inset=inset)
            if mark:
                img.text_centered(tw // 2, th // 2, mark, 3, INK)
            names[(kind, suffix)] = texture("Interface/btn_%s%s.png" % (kind, suffix), img)
    return names


def make_widget_textures():
    t = {}
    for suffix, fill in (("", SLATE_LIGHT), ("_over", mix(SLATE_LIGHT, WHITE, 0.3)), ("_dis", GREY)):
        img = plate(40, 40, mix(fill, WHITE, 0.2), fill, INK)
        t["check" + suffix] = texture("Interface/check%s.png" % suffix, img)
        img = plate(40, 40, mix(fill, WHITE, 0.2), fill, INK)
        img.polygon([(9, 20), (16, 28), (31, 11), (34, 14), (16, 34), (6, 23)], FOAM)
        t["check_on" + suffix] = texture("Interface/check_on%s.png" % suffix, img)
    img = Image(256, 16)
    img.rect(0, 5, 256, 11, INK)
    img.hgradient(1, 6, 255, 10, SEA, SEA_LIGHT)
    t["track"] = texture("Interface/slider_track.png", img)
    for suffix, (top, bottom, border, inset) in BUTTON_STATES.items():
        if suffix == "_dis":
            continue
        t["knob" + suffix] = texture("Interface/slider_knob%s.png" % suffix,
                                     plate(24, 36, top, bottom, border, inset=inset))
    img = Image(256, 128)
    img.rect(0, 0, 256, 128, (10, 20, 26, 200))
    img.frame(0, 0, 256, 128, 2, SAND)
    t["box"] = texture("Interface/box.png", img)
    img = Image(16, 16, (255, 230, 170, 90))
    t["select"] = texture("Interface/list_select.png", img)
    img = Image(256, 24)
    img.rect(0, 0, 256, 24, INK)
    img.frame(0, 0, 256, 24, 2, SAND)
    t["bar_back"] = texture("Interface/bar_back.png", img)
    img = Image(256, 24)
    img.hgradient(0, 0, 256, 24, SEA_LIGHT, FOAM)
    t["bar_fill"] = texture("Interface/bar_fill.png", img)
    return t


# Windows whose panels carry no name: the player sees them as finished menus.
PLAIN_PANELS = {
    "UserMenu", "UserNameMenu", "UserDeleteMenu", "UserDestroyMenu", "UserExistMenu", "UserNameMenuMnogo",
    "SelectDifficultyMenu", "EscMenu", "ExitMenu", "PlayMenu", "WarningMenu", "WinMenu", "NoSound",
    "BadWindowMode", "BeyondMenu", "BonusDisable", "WallpaperOkMenu", "GameMessageWindow",
    "MainMenu", "OptionsMenu", "SaveOptionsMenu", "CreditsMenu", "ExtrasMenuExt",
}


def panel_texture(name, w, h):
    """A window panel: slate gradient, bronze frame, the window's name in the corner (not on the
    plain panels)."""
    # About two screen pixels per texel, so the name in the corner reads the same on every panel.
    tw = max(128, min(512, int(w) // 2))
    th = max(32, int(round(tw * h / float(w))))
    img = Image(tw, th)
    img.vgradient(0, 0, tw, th, SLATE_LIGHT, SLATE)
    img.frame(0, 0, tw, th, 3, BRONZE)
    img.frame(3, 3, tw - 3, th - 3, 1, BRONZE_DARK)
    if name not in PLAIN_PANELS:
        label(img, name, top=True)
    return texture("Interface/panel_%s.png" % name, img)


def scene_texture(name, w, h, top, bottom, shapes=None, labelled=True):
    """A full-screen backdrop drawn at half size: gradient, a few flat shapes, its name."""
    img = Image(w, h)
    img.vgradient(0, 0, w, h, top, bottom)
    for shape in shapes or ():
        shape(img)
    if labelled:
        label(img, name, scale=2)
    return img


# ---------------------------------------------------------------------------------------------
# Loading screen, logos, overlays, dimmer, cursors


def make_loading_screen():
    def hills(img):
        img.polygon([(0, 400), (120, 330), (260, 380), (420, 300), (640, 360), (640, 480), (0, 480)],
                    mix(SEA_DEEP, INK, 0.4))
        img.disc(500, 110, 40, (240, 236, 210, 255))

    back = texture("Interface/lp_back.png", scene_texture("LP_Back", 640, 480, SEA_DEEP, SEA, [hills]))
    img = Image(256, 16)
    img.hgradient(0, 0, 256, 16, BRONZE, BRONZE_LIGHT)
    img.rect(0, 0, 256, 3, (255, 255, 255, 90))
    bar = texture("Interface/lp_bar.png", img)
    img = Image(280, 40)
    img.frame(0, 0, 280, 40, 4, SAND)
    img.frame(4, 4, 276, 36, 2, BRONZE_DARK)
    frame = texture("Interface/lp_frame.png", img)

    def loading_text(lang):
        text = {"En": "LOADING...", "Ru": "ЗАГРУЗКА..."}[lang]
        img = Image(320, 48)
        img.text_centered(160, 24, text, 3, FOAM, shadow=(0, 0, 0, 160))
        return img

    text = loc_texture("Interface/lp_text.png", loading_text)
    img = Image(64, 32)
    for y in range(32):
        for x in range(64):
            d = ((x - 31.5) / 32.0) ** 2 + ((y - 15.5) / 16.0) ** 2
            img.put(x, y, (255, 220, 150, max(0, int(160 * (1 - d)))))
    glow = texture("Interface/lp_glow.png", img)

    c = Container()
    c.quad("LP_Back", 1280, 960, UI, back)
    # The bar's mask grows from the bar's right end: scaled along x it uncovers the bar from the left.
    c.model("LP_Bar_Mask", [c.rect_primitive(520, 28, c.material(UI), dx=-260)], x=260, y=10, z=-300)
    c.quad("LP_Text", 320, 48, UI, text, y=15, z=-250)
    c.quad("LP_Text_Glow", 400, 80, UI_ADD, glow, y=14, z=-250)
    c.quad("LP_Bar", 512, 20, UI, bar, y=5, z=-300)
    c.quad("LP_Frame", 540, 44, UI, frame, y=20, z=-300)
    out("Data/Models/LoadProgress.QELM", c.data())


def make_logos():
    for n, (title, sub, colour) in enumerate((("MERROW", "Logo001", SEA_LIGHT),
                                              ("SAMPLE GAME", "Logo002", BRONZE_LIGHT)), 1):
        img = Image(512, 256)
        img.disc(256, 128, 120, mix(colour, INK, 0.6))
        img.disc(256, 128, 120, colour, inner=114)
        s = img.fit_scale(title, 440, 80, 7)
        img.text_centered(256, 118, title, s, FOAM, shadow=(0, 0, 0, 200))
        img.text_centered(256, 190, sub, 2, (255, 255, 255, 150))
        out("DataLoc/Logo/Logo%03d.tga" % n, tga(img))


def make_overlays():
    # Letterbox: black bars around the 1280 x 960 graphics area, far enough out for any screen.
    c = Container()
    black = c.material(UI, colour=(0, 0, 0, 1))
    bars = [c.rect_primitive(6400, 2000, black, dz=480 + 1000), c.rect_primitive(6400, 2000, black, dz=-480 - 1000),
            c.rect_primitive(2000, 960, black, dx=640 + 1000), c.rect_primitive(2000, 960, black, dx=-640 - 1000)]
    c.model("obrezka_screen", bars)
    out("Data/Models/obrezka_screen.QELM", c.data())

    def pause_label(lang):
        text = {"En": "PAUSE", "Ru": "ПАУЗА"}[lang]
        img = Image(256, 64)
        img.text_centered(128, 32, text, 5, FOAM, shadow=(0, 0, 0, 200))
        return img

    tex = loc_texture("Interface/pause_label.png", pause_label)
    c = Container()
    shade = c.material(UI, colour=(0.02, 0.06, 0.08, 0.6))
    c.model("V_Pause", [c.rect_primitive(1280, 960, shade),
                        c.rect_primitive(256, 64, c.material(UI, tex), dz=40)])
    out("Data/Models/V_Pause.QELM", c.data())

    # The dimmer, the zoom frame and the portal zone live in the panel's files (game_panel).


def make_cursors():
    def cursor(draw, size=32):
        img = Image(size, size)
        draw(img)
        return img

    def arrow(img):
        pts = [(1, 1), (1, 24), (7, 18), (11, 28), (15, 26), (11, 17), (19, 17)]
        img.polygon([(x + 1, y + 1) for x, y in pts], (0, 0, 0, 120))
        img.polygon(pts, INK)
        img.polygon([(3, 5), (3, 19), (7, 15), (11, 24), (12, 23), (9, 15), (15, 15)], FOAM)

    def hand(img, closed=False):
        top = 10 if closed else 2
        for i, x in enumerate((9, 14, 19, 24)):
            img.rect(x - 1, top + (3 if i in (0, 3) else 0) - 1, x + 4, 20, INK)
            img.rect(x, top + (3 if i in (0, 3) else 0), x + 3, 20, SAND)
        img.rect(5, 13, 9, 24, INK)
        img.rect(6, 14, 9, 23, SAND)
        img.rect(8, 17, 28, 30, INK)
        img.rect(9, 18, 27, 29, SAND)

    def gear(img, phase):
        import math
        for k in range(8):
            a = (k + phase / 4.0) * math.pi / 4
            cx, cy = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
            img.disc(cx, cy, 4, INK)
        img.disc(16, 16, 12, INK)
        img.disc(16, 16, 10, BRONZE_LIGHT)
        img.disc(16, 16, 4, INK)

    def eye(img):
        img.polygon([(1, 16), (9, 8), (23, 8), (31, 16), (23, 24), (9, 24)], INK)
        img.polygon([(4, 16), (10, 10), (22, 10), (28, 16), (22, 22), (10, 22)], FOAM)
        img.disc(16, 16, 5, SEA)
        img.disc(16, 16, 2, INK)

    def lupa(img):
        img.disc(13, 13, 11, INK)
        img.disc(13, 13, 8, (200, 235, 245, 200))
        img.polygon([(20, 22), (23, 19), (31, 27), (28, 30)], BRONZE_DARK)

    looks = {
        "cur_def": cursor(arrow),
        "cur_click": cursor(hand),
        "cur_vzat": cursor(lambda img: hand(img, closed=True)),
        "cur_glaz": cursor(eye),
        "cur_lupa": cursor(lupa),
    }
    for name, img in looks.items():
        texture("Cursors/%s.png" % name, img)
    # The gear turns: a strip of four frames.
    strip = Image(128, 32)
    for f in range(4):
        frame = cursor(lambda img: gear(img, f))
        strip.paste(frame, 32 * f, 0)
    texture("Cursors/cur_shesternya.png", strip)


# ---------------------------------------------------------------------------------------------
# Windows (menus, dialogs, notices): looks, hit models and forms from one table


def xml_attr(value):
    return (str(value).replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
            .replace(">", "&gt;"))


def fmt(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


class Window:
    """Collects the models, hit models and form elements of one window."""

    def __init__(self, form, model_file, table):
        self.form = form
        self.model_file = model_file
        self.table = table
        self.models = Container()
        self.hits = Container()
        self.lines = []

    def el(self, text, depth=1):
        self.lines.append("  " * depth + text)

    def attrs(self, **kv):
        return " ".join('%s="%s"' % (k, xml_attr(v)) for k, v in kv.items() if v is not None)

    def panel(self, name, w, h, x=0, z=0):
        tex = panel_texture(self.form, w, h)
        self.models.quad(name, w, h, UI, tex, x=x, z=z)
        self.el("<Image %s/>" % self.attrs(Name=name, Model=name))

    def image(self, name, w, h, tex, x=0, z=0, seting=UI, visible=None):
        self.models.quad(name, w, h, seting, tex, x=x, z=z)
        self.el("<Image %s/>" % self.attrs(Name=name, Model=name, Visible=visible))

    def label(self, name, x, z, w=0, h=0, key=None, table=None, font="Main", halign=None, wrap=None,
              colour=None, visible=None, text=None):
        self.el("<Label %s/>" % self.attrs(
            Name=name, X=fmt(x), Z=fmt(z), Width=fmt(w) if w else None, Height=fmt(h) if h else None,
            KeyText=table if key and table else None, NameText=key, Text=text, Font=font,
            HAlign=halign, Wrap=wrap, Color=colour, Visible=visible))

    def looks(self, name, kind, x, z, textures, states=BUTTON_STATES):
        (_, (mw, mh), _) = BUTTON_KINDS[kind]
        for suffix in states:
            self.models.quad(name + suffix, mw, mh, UI, textures[(kind, suffix)], x=x, z=z)
        self.hits.hit(name + "_T", mw, mh, x=x, z=z)

    def button(self, name, x, z, command=None, key=None, table="k_common", kind="wide", textures=None,
               visible=None, enable=None, font="Main"):
        self.looks(name, kind, x, z, textures)
        head = "<Button %s" % self.attrs(
            Name=name, Model=name, ModelHover=name + "_over", ModelPressed=name + "_down",
            ModelDisable=name + "_dis", Triangle=name + "_T", Command=command, Visible=visible, Enable=enable)
        if key:
            self.el(head + ">")
            self.el("<Caption %s/>" % self.attrs(KeyText=table, NameText=key, Font=font), 2)
            self.el("</Button>")
        else:
            self.el(head + "/>")

    def check(self, name, x, z, widgets, key=None, table=None, command=None, disabled_command=None):
        m = self.models
        for suffix, tex in (("", "check"), ("_over", "check_over"), ("_dis", "check_dis"),
                            ("_on", "check_on"), ("_on_over", "check_on_over"), ("_on_dis", "check_on_dis")):
            m.quad(name + suffix, 32, 32, UI, widgets[tex], x=x, z=z)
        self.hits.hit(name + "_T", 32, 32, x=x, z=z)
        head = "<CheckBox %s" % self.attrs(
            Name=name, Model=name, ModelHover=name + "_over", ModelDisable=name + "_dis",
            ModelCheck=name + "_on", ModelCheckHover=name + "_on_over", ModelCheckDisable=name + "_on_dis",
            Triangle=name + "_T", Command=command, DisabledCommand=disabled_command)
        if key:
            self.el(head + ">")
            self.el("<Caption %s/>" % self.attrs(X="144", KeyText=table or self.table, NameText=key, Font="Main",
                                                  HAlign="0", Width="240"), 2)
            self.el("</CheckBox>")
        else:
            self.el(head + "/>")

    def slider(self, name, x, z, w, widgets):
        m = self.models
        m.quad(name, w, 16, UI, widgets["track"], x=x, z=z)
        # Model files place every look in form coordinates, the handle's too; the slider then moves
        # the handle along its track.
        for suffix in ("", "_over", "_down"):
            m.quad(name + "_knob" + suffix, 20, 30, UI, widgets["knob" + suffix], x=x, z=z)
        self.hits.hit(name + "_T", w, 30, x=x, z=z)
        self.hits.hit(name + "_knob_T", 20, 30, x=x, z=z)
        self.el("<Slider %s>" % self.attrs(Name=name, Model=name, Triangle=name + "_T", Value="1",
                                            MinX=fmt(-w / 2.0), MaxX=fmt(w / 2.0)))
        self.el("<Handle %s/>" % self.attrs(Model=name + "_knob", ModelHover=name + "_knob_over",
                                             ModelPressed=name + "_knob_down", Triangle=name + "_knob_T"), 2)
        self.el("</Slider>")

    def edit(self, name, x, z, w, h, widgets, refuse=None, max_length=None):
        self.models.quad(name + "_back", w, h, UI, widgets["box"], x=x, z=z)
        self.hits.hit(name + "_T", w, h, x=x, z=z)
        self.el("<EditBox %s/>" % self.attrs(
            Name=name, Model=name + "_back", Triangle=name + "_T", Width=fmt(w - 16), Height=fmt(h),
            Font="Main", HAlign="0", MaxLength=max_length, Refuse=refuse, Focus="1"))

    def listbox(self, name, x, z, w, h, widgets, command=None, row_command=None, textures=None):
        self.models.quad(name + "_back", w, h, UI, widgets["box"], x=x, z=z)
        self.models.quad(name + "_select", w - 12, 30, UI, widgets["select"])
        self.hits.hit(name + "_T", w, h, x=x, z=z)
        head = "<ListBox %s" % self.attrs(
            Name=name, Model=name + "_back", ModelSelect=name + "_select", Triangle=name + "_T",
            Width=fmt(w), Height=fmt(h), RowHeight="30", Padding="8", Font="Main", HAlign="0", Command=command)
        if row_command:
            # The row button is placed by the list relative to each row's centre.
            rx = w / 2.0 - 30
            self.looks(name + "_del", "close", 0, 0, textures)
            self.el(head + ">")
            self.el("<RowButton %s/>" % self.attrs(
                X=fmt(rx), Z="0", Model=name + "_del", ModelHover=name + "_del_over",
                ModelPressed=name + "_del_down", ModelDisable=name + "_del_dis", Triangle=name + "_del_T",
                Command=row_command), 2)
            self.el("</ListBox>")
        else:
            self.el(head + "/>")

    def progress(self, name, x, z, w, h, widgets):
        self.models.quad(name, w, h, UI, widgets["bar_back"], x=x, z=z)
        self.models.quad(name + "_fill", w - 8, h - 8, UI, widgets["bar_fill"], x=x, z=z)
        self.el("<ProgressBar %s/>" % self.attrs(Name=name, Model=name, ModelFill=name + "_fill", Value="0"))

    def raw(self, text, depth=1):
        self.el(text, depth)

    def write(self, comment):
        base = self.model_file
        if self.models.names:
            out("Data/Models/%s.QELM" % base, self.models.data())
        if self.hits.names:
            out("Data/Models/%s.QELT" % base, self.hits.data())
        head = self.attrs(Name=self.form,
                          FileModel=base + ".QELM" if self.models.names else None,
                          FileTriangle=base + ".QELT" if self.hits.names else None,
                          KeyText=self.table)
        text = ['<?xml version="1.0" encoding="utf-8"?>',
                "<!-- %s Written by tools/make_sample_art.py. -->" % comment,
                "<Form %s>" % head] + self.lines + ["</Form>", ""]
        out("Data/Interface/%s.xml" % self.form, "\n".join(text).encode("utf-8"))


def notice(form, table, comment, buttons=(("BOk", "t_ok", None),), size=(480, 240), text_key="t_text",
           extra=None):
    """A panel with one wrapped text and a row of buttons."""
    def build(w, textures, widgets):
        pw, ph = size
        w.panel("Back", pw, ph)
        w.label("LText", 0, 30, pw - 60, ph - 110, key=text_key, table=table, wrap="1")
        if extra:
            extra(w, textures, widgets)
        n = len(buttons)
        for i, (name, key, command) in enumerate(buttons):
            x = (i - (n - 1) / 2.0) * 220
            w.button(name, x, -ph / 2.0 + 44, command=command, key=key, textures=textures)
    return form, table, comment, build


def main_menu(textures, widgets):
    w = Window("MainMenu", "V_MM", "k_main_menu")
    m = w.models

    def sea(img):
        img.polygon([(0, 330), (160, 300), (320, 340), (480, 290), (640, 320), (640, 480), (0, 480)],
                    mix(SEA_DEEP, INK, 0.3))
        # Two candles whose flames are the menu's particle effect (world x = +-470, z = -300).
        for cx in (85, 555):
            img.rect(cx - 6, 392, cx + 6, 424, (230, 220, 190, 255))
            img.rect(cx - 10, 424, cx + 10, 430, BRONZE_DARK)
        img.disc(120, 90, 34, (244, 240, 220, 255))
        for i in range(6):
            img.rect(0, 360 + i * 20, 640, 362 + i * 20, (255, 255, 255, 30))

    m.quad("S_MM_Back", 1280, 960, UI, texture("Interface/mm_back.png",
                                               scene_texture("S_MM_Back", 640, 480, SEA, SEA_DEEP, [sea],
                                                                             labelled=False)))
    img = Image(64, 48)
    for y in range(48):
        for x in range(64):
            d = ((x - 31.5) / 32.0) ** 2 + ((y - 23.5) / 24.0) ** 2
            img.put(x, y, (0, 0, 0, min(255, max(0, int(220 * (d - 0.45))))))
    vignette = texture("Interface/vignette.png", img)
    m.quad("WS_MM_Back", 1280, 960, UI, vignette)

    def rays(img):
        for i in range(5):
            x = 80 + i * 120
            img.polygon([(x, 0), (x + 40, 0), (x + 140, 480), (x + 60, 480)], (255, 255, 255, 18))

    # The sea at the top, as on the menu behind it.
    m.quad("S_startscreen", 1280, 960, UI, texture("Interface/startscreen.png", scene_texture(
        "S_startscreen", 640, 480, SEA, INK, [rays], labelled=False)))
    m.quad("WS_startscreen", 1280, 960, UI, vignette)

    img = Image(512, 192)
    img.polygon([(40, 96), (110, 20), (402, 20), (472, 96), (402, 172), (110, 172)], mix(SEA, INK, 0.3))
    img.polygon([(52, 96), (116, 28), (396, 28), (460, 96), (396, 164), (116, 164)], SEA)
    img.text_centered(256, 92, "MERROW", 9, FOAM, shadow=(0, 0, 0, 180))
    logo = texture("Interface/mm_logo.png", img)
    m.quad("S_logo2KV", 512, 192, UI, logo, z=220)
    m.quad("S_logo2BlikKV", 512, 192, GLINT, logo, z=220)
    img = Image(256, 32)
    for x in range(256):
        a = max(0, 255 - abs(x - 128) * 12)
        img.rect(x, 0, x + 1, 32, (255, 255, 255, a))
    texture("MM_Start_Screenline.tga", img, fmt="tga")

    img = Image(256, 32)
    img.frame(0, 0, 256, 32, 3, SAND)
    m.quad("S_loader_karkas", 420, 36, UI, texture("Interface/mm_loader_frame.png", img), z=-260)
    m.model("Alpha_loader_shkala", [m.rect_primitive(400, 20, m.material(UI), dx=-200)], x=200, y=10, z=-260)
    img = Image(256, 16)
    img.hgradient(0, 0, 256, 16, BRONZE, BRONZE_LIGHT)
    m.quad("S_loader_shkala", 400, 20, UI, texture("Interface/mm_loader_bar.png", img), y=5, z=-260)

    def click_text(lang):
        text = {"En": "CLICK TO BEGIN", "Ru": "НАЖМИТЕ, ЧТОБЫ НАЧАТЬ"}[lang]
        img = Image(448, 48)
        img.text_centered(224, 24, text, img.fit_scale(text, 440, 44, 3), FOAM, shadow=(0, 0, 0, 180))
        return img

    m.quad("S_textClick", 448, 48, UI, loc_texture("Interface/mm_text_click.png", click_text), z=-180)

    img = Image(16, 128)
    for i in range(8):
        img.rect(4, i * 16 + 2, 12, i * 16 + 14, INK)
        img.rect(5, i * 16 + 3, 11, i * 16 + 13, GREY)
        img.rect(7, i * 16 + 5, 9, i * 16 + 11, INK)
    chain = texture("Interface/mm_chain.png", img)
    extras_x = 330
    m.model("S_cepi1", [m.rect_primitive(12, 200, m.material(UI, chain), dz=0)], x=extras_x, z=60)
    m.model("S_cepi2", [m.rect_primitive(12, 200, m.material(UI, chain), dx=-80),
                        m.rect_primitive(12, 200, m.material(UI, chain), dx=80)], x=extras_x, z=60)

    # The panel with its buttons stands in the lower left; the extra buttons hang on the chains.
    px, pz = -300, -150
    w.panel("Panel", 300, 400, x=px, z=pz)
    w.label("Privet", px, pz + 160, 260, 30, key="t_privet", table="k_main_menu")
    w.label("NameUser", px, pz + 130, 260, 30, text="", font="Title")
    for i, (name, command, key) in enumerate((("B_play", "MainBCPlay", "t_play"),
                                              ("B_changePlayer", "MainBCChange", "t_change_player"),
                                              ("B_options", "MainBCOptions", "t_options"),
                                              ("B_quit", "MainBCExit", "t_quit"))):
        w.button(name, px, pz + 70 - i * 64, command=command, key=key, table="k_main_menu", textures=textures)
    w.button("B_extras", extras_x, -60, command="MainBCExtras", key="t_extras", table="k_main_menu",
             textures=textures)
    w.button("B_moregames", extras_x - 80, -130, command="MainBCMoreGames", key="t_more_games",
             table="k_main_menu", textures=textures, kind="small", visible="0")
    w.button("B_guide", extras_x + 80, -130, command="MainBCGuide", key="t_guide", table="k_main_menu",
             textures=textures, kind="small", visible="0")
    main_menu_leaves_and_rays(m)
    w.write("The title screen and main menu; the start screen, logo, loader and chains are the menu's own "
            "models of V_MM.QELM.")


def main_menu_leaves_and_rays(m):
    """The menu's falling leaves and light rays: three leaf models (drawn at the origin, the leaves
    place them), two ray models over the sea, and the animation file that makes them objects."""
    for i, colour in enumerate((rgba("d08a30"), rgba("b04a20"), rgba("c8b040")), 1):
        img = Image(48, 32)
        pts = [(1, 16), (14, 1), (36, 5), (47, 16), (36, 27), (14, 31)]
        img.polygon(pts, mix(colour, INK, 0.35))
        img.polygon([(x * 0.85 + 3.6, y * 0.8 + 3.2) for x, y in pts], colour)
        img.rect(5, 15, 43, 17, mix(colour, INK, 0.5))
        m.quad("S_MM_leaf%d" % i, 44, 30, UI, texture("Interface/mm_leaf%d.png" % i, img))
    img = Image(128, 256)
    for y in range(256):
        for x in range(128):
            edge = 1.0 - abs((x + 0.5) / 64.0 - 1.0)
            img.put(x, y, (255, 240, 200, int(200 * min(1.0, edge * 1.8) * (1.0 - y / 255.0))))
    rays = texture("Interface/mm_rays.png", img)
    m.quad("S_MM_rays1", 220, 620, UI_ADD, rays, x=-120, z=120)
    m.quad("S_MM_rays2", 160, 520, UI_ADD, rays, x=140, z=160)
    text = ['<?xml version="1.0" encoding="utf-8"?>',
            '<!-- The main menu\'s falling leaves ("Puh") and light rays ("Blick"), models of V_MM.QELM. '
            "Written by tools/make_sample_art.py. -->",
            "<Objects>",
            '  <Puh><Properties M1="S_MM_leaf1" M2="S_MM_leaf2" M3="S_MM_leaf3" Num="12" vx="30" vy="-55" '
            'dAngle="0.8" Scale="0.8" AddScale="0.6" R="60" AddR="30" Razmah="0.8" Rot3D="0.6" Alpha="0.95"/></Puh>',
            '  <Blick><Properties NameModel="S_MM_rays1" Time1="2" Time2="5" Alpha1="0.1" Alpha2="0.55"/></Blick>',
            '  <Blick><Properties NameModel="S_MM_rays2" Time1="1.5" Time2="4" Alpha1="0.05" Alpha2="0.4" '
            'Alpha1Overlay="0" Alpha2Overlay="0.25"/></Blick>',
            "</Objects>", ""]
    out("Data/Interface/main_menu_anim.xml", "\n".join(text).encode("utf-8"))


def options_menu(textures, widgets):
    w = Window("OptionsMenu", "OptionsMenu_window", "k_options_menu")
    w.panel("Back", 560, 520)
    w.label("LTitle", 0, 220, 500, 40, key="t_title", table="k_options_menu", font="Title")
    for i, (name, key) in enumerate((("SlayderMusik", "t_music"), ("SlayderSound", "t_sound"),
                                     ("SlayderSreda", "t_effects"))):
        z = 150 - i * 56
        w.label("L" + name, -140, z, 200, 30, key=key, table="k_options_menu", halign="0")
        w.slider(name, 110, z, 240, widgets)
    w.check("CheckFull", -200, -20, widgets, key="t_full_screen", table="k_options_menu",
            disabled_command="OptionsCheckFullClickDisable")
    w.check("CheckWide", -200, -64, widgets, key="t_wide", table="k_options_menu")
    w.check("CheckCursor", -200, -108, widgets, key="t_system_cursor", table="k_options_menu")
    w.button("BLeft", 40, -20, command="OptionsBCLeft", kind="left", textures=textures)
    w.label("LSet", 140, -20, 150, 30, text="1024 X 768")
    w.button("BRight", 240, -20, command="OptionsBCRight", kind="right", textures=textures)
    w.button("BCredits", 0, -170, command="OptionsBCCredits", key="t_credits", table="k_options_menu",
             textures=textures)
    w.button("BApply", -130, -222, command="OptionsBCApply", key="t_ok", textures=textures)
    w.button("BCancel", 130, -222, command="OptionsBCCancel", key="t_cancel", textures=textures)
    w.write("Volumes, cursor, full screen, resolution and wide layout.")


def user_menu(textures, widgets):
    w = Window("UserMenu", "UserMenu_window", "k_user_menu")
    w.panel("Back", 520, 480)
    w.label("LTitle", 0, 200, 460, 40, key="t_title", table="k_user_menu", font="Title")
    w.listbox("ListName", 0, 40, 420, 260, widgets, row_command="UserLBDelete", textures=textures)
    w.button("BCreate", -120, -128, command="UserBCCreate", key="t_create", table="k_user_menu",
             textures=textures)
    w.button("BDelete", 120, -128, command="UserBCDelete", key="t_delete", table="k_user_menu",
             textures=textures)
    w.button("BOk", -120, -190, command="UserBCOk", key="t_ok", textures=textures)
    w.button("BCancel", 120, -190, command="UserBCCancel", key="t_cancel", textures=textures)
    w.write("The list of players: choose, create, delete.")


def user_name_menu(textures, widgets):
    w = Window("UserNameMenu", "UserNameMenu_window", "k_user_name_menu")
    w.panel("Back", 500, 260)
    w.label("LTitle", 0, 80, 440, 40, key="t_title", table="k_user_name_menu", font="Title")
    w.edit("EditName", 0, 16, 400, 44, widgets, refuse='\\/:*?"<>|', max_length="20")
    w.button("BOk", -120, -80, command="UserNBCOk", key="t_ok", textures=textures)
    w.button("BCancel", 120, -80, command="UserNBCCancel", key="t_cancel", textures=textures)
    w.write("The name of a new player.")


def user_delete_menu(textures, widgets):
    w = Window("UserDeleteMenu", "UserDeleteMenu_window", "k_user_delete_menu")
    w.panel("Back", 480, 260)
    w.label("LText", 0, 70, 420, 60, key="t_text", table="k_user_delete_menu", wrap="1")
    w.label("Name", 0, 10, 420, 36, text="", font="Title")
    w.button("BOk", -120, -80, command="UserDBCOk", key="t_yes", textures=textures)
    w.button("BCancel", 120, -80, command="UserDBCCancel", key="t_no", textures=textures)
    w.write("Confirms deleting a player.")


def user_destroy_menu(textures, widgets):
    w = Window("UserDestroyMenu", "UserDestroyMenu_window", "k_user_destroy_menu")
    w.panel("Back", 480, 260)
    w.label("LText", 0, 70, 420, 60, key="t_text", table="k_user_destroy_menu", wrap="1")
    w.label("Name", 0, 10, 420, 36, text="", font="Title")
    w.button("BOk", 0, -80, key="t_ok", textures=textures)
    w.write("A profile file that cannot be read and will be removed.")


def save_options_menu(textures, widgets):
    w = Window("SaveOptionsMenu", "SaveOptionsMenu_window", "k_save_options_menu")
    w.panel("Back", 480, 240)
    w.label("Text", 0, 40, 420, 90, text="", wrap="1")
    w.label("Text2", 0, 0, 420, 30, text="")
    w.button("BYes", -120, -76, command="SaveOptionsBCYes", key="t_yes", textures=textures)
    w.button("BNo", 120, -76, command="SaveOptionsBCNo", key="t_no", textures=textures)
    w.write("Keep the new display mode? Counts down and reverts.")


def select_difficulty_menu(textures, widgets):
    w = Window("SelectDifficultyMenu", "SelectDifficultyMenu_window", "k_difficulty")
    w.panel("Back", 560, 320)
    w.label("LTitle", 0, 120, 500, 40, key="t_title", table="k_difficulty", font="Title")
    w.label("LCasual", -130, 40, 240, 90, key="t_casual_text", table="k_difficulty", wrap="1")
    w.label("LExpert", 130, 40, 240, 90, key="t_expert_text", table="k_difficulty", wrap="1")
    w.button("BCasual", -130, -90, command="BCasualClick", key="t_casual", table="k_difficulty",
             textures=textures)
    w.button("BExpert", 130, -90, command="BExpertClick", key="t_expert", table="k_difficulty",
             textures=textures)
    w.write("Casual or expert, asked once per player.")


def esc_menu(textures, widgets):
    w = Window("EscMenu", "EscMenu_window", "k_esc_menu")
    w.panel("Back", 360, 320)
    w.label("LTitle", 0, 120, 300, 40, key="t_title", table="k_esc_menu", font="Title")
    for i, (name, command, key) in enumerate((("BContinue", "EscBCContinue", "t_continue"),
                                              ("BOptions", "EscBCOptions", "t_options"),
                                              ("BExit", "EscBCExit", "t_exit"))):
        w.button(name, 0, 50 - i * 64, command=command, key=key, table="k_esc_menu", textures=textures)
    w.write("The pause menu.")


def credits_menu(textures, widgets):
    w = Window("CreditsMenu", "CreditsMenu_window", "k_credits")
    w.panel("Back", 600, 540)
    w.label("TextRect", 0, 40, 520, 360, text="")
    # The columns are drawn 100 units further out than their labels stand.
    w.label("TextRectLeft", -30, 40, 240, 300, text="")
    w.label("TextRectRight", 30, 40, 240, 300, text="")
    w.label("Disiners", 0, 120, 520, 60, text="")
    # The logo page's picture and caption, shown only on their page.
    w.image("Logo_Merrow", 384, 144, "Interface/mm_logo.png", z=70, visible="0")
    w.label("LogoText", 0, -40, 520, 40, visible="0", text="")
    w.button("BMinus", -240, -220, kind="left", textures=textures)
    w.button("BPlus", 240, -220, kind="right", textures=textures)
    w.button("BOk", 0, -220, command="CreditsBCOk", key="t_back", textures=textures)
    w.raw('<Pages dy_text="-5" dy_empty_line="20">')
    w.raw('<FontTitle Name="Title" Bold="0"/>', 2)
    w.raw('<FontText Name="Main" Bold="0"/>', 2)
    w.raw("<Page>", 2)
    for kind, key in (("Title", "t_title"), ("Text", "t_line_1"), ("Text", "t_line_2"), ("EmptyLine", None),
                      ("Title", "t_made_with"), ("Text", "t_line_3"), ("Text", "t_line_4")):
        w.raw("<%s%s/>" % (kind, ' NameText="%s"' % key if key else ""), 3)
    w.raw("</Page>", 2)
    w.raw("<Page>", 2)
    for kind, key in (("Title", "t_thanks"), ("TextLeft", "t_left_1"), ("TextRight", "t_right_1"),
                      ("TextLeft", "t_left_2"), ("TextRight", "t_right_2")):
        w.raw('<%s NameText="%s"/>' % (kind, key), 3)
    w.raw("</Page>", 2)
    w.raw("<Page>", 2)
    w.raw('<Logo Name="Logo_Merrow"/>', 3)
    w.raw('<TextLogo NameText="t_logo_text" Name="LogoText"/>', 3)
    w.raw("</Page>", 2)
    w.raw("</Pages>")
    w.write("Pages of credits laid out in the text rectangles.")


def play_menu(textures, widgets):
    w = Window("PlayMenu", "PlayMenu_window", "k_play_menu")
    w.panel("Back", 520, 360)
    w.label("LTitle", 0, 140, 460, 40, key="t_title", table="k_play_menu", font="Title")
    img = Image(128, 96)
    img.vgradient(0, 0, 128, 96, SAND, BRONZE)
    img.frame(0, 0, 128, 96, 2, BRONZE_DARK)
    w.image("Bonus_image_def", 128, 96, texture("Interface/play_bonus.png", img), x=150, z=30)
    w.button("B1", -110, 60, key="t_main_story", table="k_play_menu", textures=textures)
    w.button("B2", -110, 0, key="t_bonus", table="k_play_menu", textures=textures)
    # The window shows one of the two, the locked one faded.
    w.label("L_igratBonus", 0, -56, 460, 30, key="t_bonus_open", table="k_play_menu")
    w.label("L_igratBonus_dis", 0, -56, 460, 30, key="t_bonus_locked", table="k_play_menu")
    w.button("B3", 0, -130, key="t_close", textures=textures)
    w.write("Continue or start the main story or the bonus chapter.")


def warning_menu(textures, widgets):
    w = Window("WarningMenu", "WarningMenu_window", "k_warning_menu")
    w.panel("Back", 480, 260)
    w.label("Text1", 0, 50, 420, 90, key="t_text1", table="k_warning_menu", wrap="1")
    w.label("Text2", 0, 50, 420, 90, key="t_text2", table="k_warning_menu", wrap="1")
    w.button("BYes", -120, -80, key="t_yes", textures=textures)
    w.button("BNo", 120, -80, key="t_no", textures=textures)
    w.write("Starting the other story resets the progress.")


def win_menu(textures, widgets):
    w = Window("WinMenu", "WinMenu_window", "k_win_menu")
    w.panel("Back", 480, 260)
    w.label("Text", 0, 40, 420, 100, key="t_text", table="k_win_menu", wrap="1")
    w.label("Text2", 0, 40, 420, 100, key="t_text2", table="k_win_menu", wrap="1")
    w.button("BOk", 0, -80, key="t_ok", textures=textures)
    w.write("The main story is done.")


def game_message_window(textures, widgets):
    w = Window("GameMessageWindow", "GameMessageWindow_window", "k_extras")
    w.panel("Back", 480, 260)
    w.label("GameMsgWnd_LTitleWnd", 0, 90, 420, 36, text="", font="Title")
    w.label("GameMsgWnd_LGameMsg", 0, 20, 420, 90, text="", wrap="1")
    w.button("GameMsgWnd_BtClose", 0, -80, command="GameMsgWnd_CloseWnd", key="t_ok", textures=textures)
    w.write("A title and a message from the texts.")


def extras_menu(textures, widgets):
    w = Window("ExtrasMenuExt", "ExtrasMenuExt_window", "k_extras")
    w.panel("ExtrMExt_Back", 880, 620)
    w.label("ExtrMExt_LTitle", 0, 280, 600, 40, text="", font="Title")
    tabs = (("Wallpapers", 2), ("Concept", 3), ("Video", 4), ("Music", 5), ("Minigames", 6))
    active = texture("Interface/extras_tab_active.png", plate(160, 40, SAND, BRONZE_LIGHT, BRONZE_DARK))
    for i, (tab, page) in enumerate(tabs):
        x = -340 + i * 170
        w.image("ExtrMExt_BgBtAct" + tab, 156, 38, active, x=x, z=220, visible="0")
        w.button("ExtrMExt_Bt" + tab, x, 220, command="ExtrMExt_Open" + tab, key="t_tab_" + tab.lower(),
                 table="k_extras", kind="tab", textures=textures)
    w.image("ExtrMExt_BgSubstratePage", 140, 36, texture("Interface/extras_page.png", plate(
        140, 36, SLATE, SLATE_LIGHT, BRONZE_DARK)), z=-230)
    w.label("ExtrMExt_LPage", 0, -230, 120, 30, text="")
    w.button("ExtrMExt_BtPrevImg", -120, -230, command="ExtrMExt_PrevImg", kind="left", textures=textures)
    w.button("ExtrMExt_BtNextImg", 120, -230, command="ExtrMExt_NextImg", kind="right", textures=textures)
    w.button("ExtrMExt_BtSetSaveEtc", 300, -230, command="ExtrMExt_SetSaveEtc", key="t_extr_menu_ext_set",
             table="k_extras", textures=textures)
    w.button("ExtrMExt_BtMenu", -300, -230, command="ExtrMExt_CloseWindow", key="t_extr_menu_ext_menu",
             table="k_extras", textures=textures)
    # Image slots: one picture per item of each picture page, all from one atlas of numbered cells.
    pages = (("Wallpaper", 9, SEA_LIGHT), ("Concept", 14, SAND), ("Video", 16, SLATE_LIGHT),
             ("Minigame", 15, BRONZE_LIGHT))
    cols, cell_w, cell_h = 8, 128, 96
    rows = sum((n + cols - 1) // cols for _, n, _ in pages)
    atlas = Image(cols * cell_w, rows * cell_h)
    row = 0
    for page, count, colour in pages:
        for i in range(count):
            cx, cy = (i % cols) * cell_w, (row + i // cols) * cell_h
            atlas.vgradient(cx, cy, cx + cell_w, cy + cell_h, colour, mix(colour, INK, 0.5))
            atlas.frame(cx, cy, cx + cell_w, cy + cell_h, 2, INK)
            atlas.text_centered(cx + cell_w // 2, cy + cell_h // 2 + 8, str(i + 1), 4, (255, 255, 255, 200))
        row += (count + cols - 1) // cols
    atlas_name = texture("Interface/extras_atlas.png", atlas)
    row = 0
    for page, count, _ in pages:
        for i in range(count):
            cx, cy = (i % cols) * cell_w, (row + i // cols) * cell_h
            uv = (cx / float(atlas.w), cy / float(atlas.h), (cx + cell_w) / float(atlas.w),
                  (cy + cell_h) / float(atlas.h))
            name = "ExtrMExt_Bg%s%d" % (page, i + 1)
            w.models.quad(name, 560, 420, UI, atlas_name, z=0, uv=uv)
            w.el("<Image %s/>" % w.attrs(Name=name, Model=name, Visible="0"))
        row += (count + cols - 1) // cols
    img = Image(64, 64, (0, 0, 0, 170))
    img.rect(22, 30, 42, 50, SAND)
    img.frame(24, 16, 40, 32, 3, SAND)
    w.image("ExtrMExt_BgLock", 560, 420, texture("Interface/extras_lock.png", img), visible="0")
    # The templates of a music row.
    w.image("ExtrMExt_BkgSubstrateMusic1", 520, 40, texture("Interface/extras_music_row.png", plate(
        256, 24, SLATE_LIGHT, SLATE, BRONZE_DARK)))
    w.image("ExtrMExt_BkgSubstrateMusic2", 520, 40, texture("Interface/extras_music_row_on.png", plate(
        256, 24, SEA_LIGHT, SEA, BRONZE_DARK)))
    w.label("ExtrMExt_LMusicName", -80, 0, 300, 30, text="", halign="0")
    w.button("ExtrMExt_BtPlay", 220, 0, command="ExtrMExt_PlayTrack", kind="right", textures=textures)
    w.button("ExtrMExt_BtStop", 220, 0, command="ExtrMExt_StopTrack", kind="close", textures=textures)
    # The tables: the sample's clips, the memory game's key and three tracks; the music bar the
    # window makes itself, drawn in each row.
    w.models.quad("ExtrMExt_PrBMusic", 160, 10, UI, widgets["bar_back"])
    w.models.quad("ExtrMExt_PrBMusic_fill", 156, 6, UI, widgets["bar_fill"])
    w.raw("<Component>")
    w.raw("<Cutscenes>", 2)
    for n, clip in enumerate(("Rolik_Letter", "Rolik_MainEnd", "Rolik_BonusEnd"), 1):
        w.raw('<Cutscene Number="%d" NameCutscene="%s"/>' % (n, clip), 3)
    w.raw("</Cutscenes>", 2)
    w.raw("<Minigames>", 2)
    w.raw('<Minigame Number="1" NameMinigame="B24_MG11"/>', 3)
    w.raw("</Minigames>", 2)
    w.raw("<MusicTracks>", 2)
    for n in (1, 2, 3):
        w.raw('<MusicTrack Number="%d" MTrackLoadName="Music_Track_%d" MTrackTitleName="t_track_%d" '
              'MTrackDuration="8"/>' % (n, n, n), 3)
    w.raw("</MusicTracks>", 2)
    w.raw('<ProgressBar Name="ExtrMExt_PrBMusic" FileModel="ExtrasMenuExt_window.QELM" Model="ExtrMExt_PrBMusic" '
          'ModelFill="ExtrMExt_PrBMusic_fill" X="100" Z="-14" Value="0"/>', 2)
    w.raw("</Component>")
    w.write("Wallpapers, concept art, cut-scenes, music and mini-games to replay.")

    # The curve the music rows sit on.
    c = Container()
    pts = []
    for i in range(6):
        pts += [-40.0 + 16 * i * (5 - i), 0.0, 150.0 - 60 * i]
    c.model("Track_spline_6", [{"attributes": {"POSITION": c.g.accessor(pts, "VEC3")}, "mode": 0}])
    out("Data/Models/Extras_window.QELP", c.data())


def simple_window(form, model_file, table, comment, size, close_key="t_close", close_command=None,
                  close_name="BClose"):
    """In-game windows that later chapters fill in: a panel, a title and a close button."""
    def build(textures, widgets):
        w = Window(form, model_file, table)
        pw, ph = size
        w.panel("Back", pw, ph)
        w.label("LTitle", 0, ph / 2.0 - 40, pw - 80, 40, key="t_title", table=table, font="Title")
        w.button(close_name, 0, -ph / 2.0 + 44, command=close_command, key=close_key, textures=textures)
        w.write(comment)
    return build


# ---------------------------------------------------------------------------------------------
# The diary, the scroll collection and viewer, the strategy guide

# The diary's notes (Data/Interface/Note/<name>.xml): the seal's colour on the right page; their texts
# are keys <name>_title, <name>_text, <name>_caption of k_dnevnik.
DIARY_NOTES = [("Note_01", "0xFFB03020"), ("Note_02", "0xFF2070A0"), ("Note_03", "0xFF308040")]
# The screenshots of the guide (Data/Textures/tavin<sss>.jpg, tools/make_sample_extras.sh) and its
# pages: (comment naming the page, page number = key of k_guide, screenshots scr1..scr4). One chapter per
# room of the main story, then the bonus chapter.
GUIDE_PAGES = [
    ("Chapter0", 1, (1, 2, 0, 0)),
    (None, 2, (0, 2, 0, 0)),
    ("Chapter1", 3, (3, 0, 0, 0)),
    ("Chapter2", 4, (4, 0, 3, 0)),
    ("ChapterBonus", 5, (5, 0, 0, 0)),
    (None, 6, (6, 5, 0, 0)),
]
GUIDE_CHAPTERS = 3
SCROLL_SLOTS = 15


def way_back(c, t, base):
    """The way back out of a book window: the passage arrow and its zone at the bottom edge."""
    c.quad("PO_%sBack" % base, 60, 50, UI, "Level/S_B2_arrow_Back_1.png", y=40, z=-289)
    t.hit("TPO_%sBack" % base, 1024, 50, z=-289)


def dnevnik_window(textures, widgets):
    """The diary: an open book, its page numbers and arrows, the close button on a plate; the way back
    and the candles' effect; one form per note."""
    w = Window("Dnevnik", "Dnevnik_window", "k_dnevnik")
    img = Image(410, 260)
    paper = mix(SAND, WHITE, 0.45)
    img.vgradient(0, 0, 410, 260, paper, mix(SAND, WHITE, 0.2))
    img.frame(0, 0, 410, 260, 3, BRONZE_DARK)
    for y in range(30, 240, 16):
        img.rect(216, y, 396, y + 1, mix(SAND, INK, 0.15))
    w.image("BFon", 820, 520, texture("Interface/dnevnik_book.png", img))
    img = Image(16, 128)
    img.hgradient(0, 0, 8, 128, (0, 0, 0, 0), (60, 40, 20, 150))
    img.hgradient(8, 0, 16, 128, (60, 40, 20, 150), (0, 0, 0, 0))
    w.image("BFon2", 40, 516, texture("Interface/dnevnik_spine.png", img))
    w.image("S_mebelButtonClose", 56, 56, texture("Interface/dnevnik_plate.png",
                                                    plate(56, 56, BRONZE, BRONZE_DARK, INK)), x=380, z=230)
    w.button("BClose", 380, 230, kind="close", textures=textures)
    w.label("LPageLeft", -205, -226, 80, 24, text="", colour="0xFF3A2A18")
    w.label("LPageRight", 205, -226, 80, 24, text="", colour="0xFF3A2A18")
    w.button("BLeft", -360, -226, kind="left", textures=textures)
    w.button("BRight", 360, -226, kind="right", textures=textures)
    w.write("The diary: the book, its page numbers, arrows and close button; the notes are forms of their own "
            "under Note.")
    c, t = Container(), Container()
    way_back(c, t, "dnevnik")
    out("Data/Models/V_dnevnik.QELM", c.data())
    out("Data/Models/V_dnevnik.QELT", t.data())
    for name, seal in DIARY_NOTES:
        ink = "0xFF2A1E10"
        lines = [
            '<?xml version="1.0" encoding="utf-8"?>',
            "<!-- A diary note on the open book. Written by tools/make_sample_art.py. -->",
            '<Form Name="%s" KeyText="k_dnevnik">' % name,
            '  <Label Name="Title" X="-205" Z="200" Width="340" Height="40" NameText="%s_title" Font="Title" '
            'Color="%s"/>' % (name, ink),
            '  <Label Name="Text" X="-205" Z="20" Width="340" Height="300" NameText="%s_text" Font="Main" '
            'HAlign="0" VAlign="0" Wrap="1" Color="%s"/>' % (name, ink),
            '  <Image Name="Seal" Color="%s" Width="200" Height="150" X="205" Z="80"/>' % seal,
            '  <Label Name="Caption" X="205" Z="-60" Width="340" Height="120" NameText="%s_caption" Font="Main" '
            'Wrap="1" Color="%s"/>' % (name, ink),
            "</Form>",
            "",
        ]
        out("Data/Interface/Note/%s.xml" % name, "\n".join(lines).encode("utf-8"))


def library_window(textures, widgets):
    """The scroll collection: its shelf and frame, fifteen slots with their hover glow and triggers, the
    way back; the viewer's darkening. The form itself draws nothing."""
    w = Window("Library", "Library_window", "k_library")
    w.write("The scroll collection: the collection draws the models of V_library.QELM itself.")
    c, t = Container(), Container()
    img = Image(430, 270)
    img.vgradient(0, 0, 430, 270, BRONZE, BRONZE_DARK)
    for row in range(3):
        y = 80 + row * 85
        img.rect(10, y, 420, y + 8, mix(BRONZE_DARK, INK, 0.4))
    img.frame(0, 0, 430, 270, 4, INK)
    c.quad("S_Back", 860, 540, UI, texture("Interface/library_shelf.png", img))
    img = Image(64, 48)
    for y in range(48):
        for x in range(64):
            d = max(abs(x - 31.5) / 32.0, abs(y - 23.5) / 24.0)
            img.put(x, y, (0, 0, 0, min(255, max(0, int(400 * (d - 0.55))))))
    c.quad("WS_Back", 1280, 960, UI, texture("Interface/library_frame.png", img))
    img = Image(40, 60)
    img.rect(6, 6, 34, 54, mix(SAND, WHITE, 0.3))
    img.rect(2, 2, 38, 10, BRONZE_LIGHT)
    img.rect(2, 50, 38, 58, BRONZE_LIGHT)
    img.rect(18, 24, 22, 36, (160, 40, 30, 255))
    scroll = texture("Interface/library_scroll.png", img)
    glow = glow_texture("library_scroll_glow", (255, 240, 190, 200))
    for k in range(SCROLL_SLOTS):
        x, z = -320 + 160 * (k % 5), 170 - 170 * (k // 5)
        c.quad("S_svitokSmall%d_def" % (k + 1), 80, 120, UI, scroll, x=x, z=z)
        c.quad("S_svitokSmall%d_sel" % (k + 1), 120, 160, UI_ADD, glow, x=x, z=z)
        t.hit("Svitok%d_T" % (k + 1), 100, 140, x=x, z=z)
    c.quad("S_zatemnyalka", 2560, 1920, UI, colour=(0, 0, 0, 0.6))
    way_back(c, t, "library")
    out("Data/Models/V_library.QELM", c.data())
    out("Data/Models/V_library.QELT", t.data())


def data_window(textures, widgets):
    """The scroll viewer: a parchment with the scroll's picture (one per scroll, all hidden) and text."""
    w = Window("DataWindow", "DataWindow_window", "k_library")
    img = Image(300, 210)
    img.vgradient(0, 0, 300, 210, mix(SAND, WHITE, 0.5), SAND)
    img.frame(0, 0, 300, 210, 3, BRONZE_DARK)
    w.image("Back", 600, 420, texture("Interface/scroll_parchment.png", img))
    hues = [SEA, BRONZE, SEA_LIGHT, BRONZE_DARK, SLATE_LIGHT]
    for n in range(1, SCROLL_SLOTS + 1):
        img = Image(180, 110)
        img.vgradient(0, 0, 180, 110, mix(hues[n % 5], WHITE, 0.3), hues[n % 5])
        img.disc(40 + (n * 23) % 100, 55, 18 + n % 4 * 4, mix(hues[(n + 2) % 5], INK, 0.2))
        img.text_centered(90, 90, "%02d" % n, 2, FOAM)
        w.image("S_image_%02d" % n, 360, 220, texture("Interface/scroll_%02d.png" % n, img), z=60, visible="0")
    w.label("Text", 0, -130, 520, 100, font="Main", wrap="1", colour="0xFF2A1E10")
    w.write("The scroll viewer: the scroll's picture and text.")


def guide_window(textures, widgets):
    """The strategy guide: contents buttons, the page view with text, page arrows and four thumbnails,
    the big picture over its backdrop; the pages in the Component."""
    w = Window("GuideWnd", "GuideWnd_window", "k_guide")
    pw, ph = 900, 640
    w.panel("Back", pw, ph)
    # First in the file, so that it takes the hover before the thumbnails while the big picture shows.
    w.raw('<Label %s/>' % w.attrs(Name="Guide_LCloseBigPic", X="0", Z="0", Text="", Visible="0", HitX1="-1280",
                                  HitZ1="-960", HitX2="1280", HitZ2="960", Command="Guide_CloseBigPic",
                                  HoverCommand="Guide_MouseOverBigPick"))
    w.label("LTitle", 0, ph / 2.0 - 40, pw - 80, 40, key="t_title", table="k_guide", font="Title")
    for i in range(GUIDE_CHAPTERS):
        w.button("Guide_BtChapter%d" % i, 0, 170 - 64 * i, command="Guide_OpenChapter%d" % i,
                 key="t_chapter_%d" % i, table="k_guide", textures=textures)
    w.button("Guide_BtBonusLevel", 0, 170 - 64 * GUIDE_CHAPTERS, command="Guide_OpenBonusLevel", key="t_bonus",
             table="k_guide", textures=textures)
    img = Image(420, 240)
    img.vgradient(0, 0, 420, 240, mix(SAND, WHITE, 0.4), mix(SAND, WHITE, 0.15))
    img.frame(0, 0, 420, 240, 2, BRONZE_DARK)
    w.image("Guide_BgSubstratePage", 840, 480, texture("Interface/guide_page.png", img), z=20, visible="0")
    w.label("Guide_LGuideText", -200, 20, 400, 440, font="Main", halign="0", wrap="1", colour="0xFF2A1E10",
            visible="0")
    w.raw('<Label %s/>' % w.attrs(Name="Guide_LPage", X="0", Z="-250", Width="80", Height="30", Text="",
                                  Font="Main"))
    w.button("Guide_BtPrevImg", -100, -250, command="Guide_PrevImg", kind="left", textures=textures, visible="0")
    w.button("Guide_BtNextImg", 100, -250, command="Guide_NextImg", kind="right", textures=textures, visible="0")
    w.button("Guide_BtOpenContent", 300, -250, command="Guide_OpenContent", key="t_contents", table="k_guide",
             kind="small", textures=textures, visible="0")
    w.button("Guide_BtMenu", -300, -250, command="Guide_CloseWindow", key="t_close", kind="small",
             textures=textures)
    thumbs = [(160, 150), (330, 150), (160, 20), (330, 20)]
    for k, (x, z) in enumerate(thumbs, 1):
        w.raw('<Label %s/>' % w.attrs(Name="Guide_LSmallPic%d" % k, X=fmt(x), Z=fmt(z), Text="", Visible="0",
                                      HitX1="-72", HitZ1="-54", HitX2="72", HitZ2="54",
                                      Command="Guide_OpenSmallPic%d" % k, HoverCommand="Guide_SelectSmallPic%d" % k))
    w.raw('<Image %s/>' % w.attrs(Name="Guide_BkgBlackModel", Color="0xFF000000", Width="2560", Height="1920",
                                  Visible="0"))
    w.raw("<Component>")
    for name, number, shots in GUIDE_PAGES:
        attrs = " ".join('scr%d="%d"' % (i + 1, s) for i, s in enumerate(shots) if s)
        page = '<Page Text="%d" %s/>' % (number, attrs)
        w.raw(("<!--%s-->" % name) + page if name else page, 2)
    w.raw("</Component>")
    w.write("The strategy guide: contents, pages with their screenshots, the big picture.")
    c = Container()
    for k, (x, z) in enumerate(thumbs, 1):
        c.quad("Screen_small_%02d" % k, 144, 108, UI, "Interface/box.png", x=x, z=z)
    c.quad("Screen_big", 640, 480, UI, "Interface/box.png")
    out("Data/Models/Guide_window.QELM", c.data())


def rolik_interface_menu(textures, widgets):
    """The clip overlay. The bars stand at the origin with their inner edges 256 units above and below
    it (the overlay moves them apart by its bar offset); the subtitle and the skip button stand on the
    centre line and the overlay moves them into the middle of the lower and the upper bar."""
    w = Window("RolikInterfaceMenu", "RolikInterfaceMenu_window", "k_rolik")
    for name, side in (("Back1", 1), ("Back2", -1)):
        w.models.quad(name, 2560, 600, UI, colour=(0, 0, 0, 1), dz=side * (256 + 300))
        w.el("<Image %s/>" % w.attrs(Name=name, Model=name))
    w.label("LText", 0, 0, 900, 48, font="Main", wrap="1")
    # Against the right edge: the overlay keeps its distance from it on wider screens.
    w.button("BSkip", 400, 0, key="t_skip", kind="small", textures=textures)
    w.write("The clip overlay: letterbox bars, subtitle and skip button.")


# The location map (Data/Interface/Map.xml over V_map and, for the bonus chapter, V_mapKV). One row per
# sample room: name, open action (the episode's "a_open_back_" + it), bonus, drawn on the map, the room
# that stands for it when it is not, its neighbours (room, the exit model in this room that leads
# there), and where its picture stands on the map (centre and size, design units) with its colour.
MAP_LOCATIONS = [
    ("Back_1", "Back_1", 0, 1, None, [("Back_2", "S_B1_arrow_Back_2")], (-220, 90), (240, 160), BRONZE),
    ("Back_2", "Back_2", 0, 1, None, [("Back_1", "S_B2_arrow_Back_1")], (220, 110), (240, 160), SEA_LIGHT),
    ("Back_2_Hog", "", 0, 0, "Back_2", [], None, None, None),
    ("Back_10", "Back_10", 1, 1, None, [("Back_19", "S_B10_p_Back_19")], (0, 90), (280, 180), BRONZE),
    ("Back_10_Hog", "", 1, 0, "Back_10", [], None, None, None),
]
# The bonus chapter's chain of effect levels beyond the hall: the observatory next to the hall, the
# cellar past it, the flooded hall at the far end (the exits named are the scenes' own arrows). From
# the far end the nearest work is two ways off, so the hint sends the player there by the map.
MAP_LOCATIONS += [
    ("Back_19", "Back_19", 1, 1, None, [("Back_10", "S_B19_arrow_Back_10"), ("Back_34", "S_B19_arrow_Back_34")],
     (330, 200), (200, 120), SEA_LIGHT),
    ("Back_34", "Back_34", 1, 1, None, [("Back_19", "S_B34_arrow_Back_19"), ("Back_6", "S_B34_arrow_Back_6")],
     (330, 20), (200, 120), BRONZE),
    ("Back_6", "Back_6", 1, 1, None, [("Back_34", "S_B6_arrow_Back_34")], (0, -70), (200, 100), SEA_LIGHT),
]
# The roads between them on the bonus map (design rectangles: centre and size).
MAP_BONUS_ROADS = [((185, 160), (90, 8)), ((330, 110), (8, 60)), ((330, -57), (8, 34)), ((217, -70), (234, 8))]
# The legend and the switches (the labels' keys in table k_map) and the way back at the bottom.
MAP_LEGEND_X, MAP_SWITCH_X = -440, 170
MAP_ROWS = (-165, -200, -235)
MAP_BACK_ZONE = (0, -265, 200, 60)


def map_window(textures, widgets):
    """The location map: parchment with the rooms' pictures, the legend, the show-actions switch, the
    markers drawn over a location, the name tag's parts, the close button and the way back."""
    def parchment(bonus):
        img = Image(512, 384)
        img.vgradient(0, 0, 512, 384, mix(SAND, WHITE, 0.45), SAND)
        img.frame(0, 0, 512, 384, 6, SEA)
        img.frame(6, 6, 506, 378, 2, BRONZE_DARK)
        for name, _, is_bonus, drawn, _, _, centre, size, colour in MAP_LOCATIONS:
            if not drawn or is_bonus != bonus:
                continue
            (cx, cz), (w, h) = centre, size
            x0, y0 = int((cx - w / 2 + 512) / 2), int((384 - cz - h / 2) / 2)
            x1, y1 = x0 + w // 2, y0 + h // 2
            img.rect(x0, y0, x1, y1, mix(colour, INK, 0.35))
            img.vgradient(x0 + 4, y0 + 4, x1 - 4, y1 - 4, mix(colour, WHITE, 0.2), colour)
            img.text_centered((x0 + x1) // 2, (y0 + y1) // 2, name, 2, INK)
        if not bonus:
            # The road between the two rooms.
            img.rect(206, 139, 306, 145, BRONZE_DARK)
        else:
            for (cx, cz), (w, h) in MAP_BONUS_ROADS:
                img.rect(int((cx - w / 2 + 512) / 2), int((384 - cz - h / 2) / 2),
                         int((cx + w / 2 + 512) / 2), int((384 - cz + h / 2) / 2), BRONZE_DARK)
        bx, bz, bw, bh = MAP_BACK_ZONE
        img.polygon([((bx + 512) / 2 - 24, (384 - bz) / 2 - 8), ((bx + 512) / 2 + 24, (384 - bz) / 2 - 8),
                     ((bx + 512) / 2, (384 - bz) / 2 + 12)], BRONZE_DARK)
        return img

    def disc(colour, ring=False):
        img = Image(32, 32)
        img.disc(15.5, 15.5, 15, INK)
        img.disc(15.5, 15.5, 13, colour, inner=8 if ring else 0.0)
        return img

    w = Window("Map", "V_map", "k_map")
    m, t = w.models, w.hits
    kv_m, kv_t = Container(), Container()
    m.quad("S_Back", 1024, 768, UI, texture("Interface/map_back.png", parchment(0)))
    kv_m.quad("S_Back", 1024, 768, UI, texture("Interface/map_back_kv.png", parchment(1)))
    # The shade along the upper and lower edge, over the parchment.
    for c in (m, kv_m):
        shade = c.material(UI, colour=(0.05, 0.1, 0.12, 0.35))
        c.model("WS_Back", [c.rect_primitive(1024, 24, shade, dz=372), c.rect_primitive(1024, 24, shade, dz=-372)])
    marker = {name: texture("Interface/map_%s.png" % name, disc(colour, ring))
              for name, colour, ring in (("grey", GREY, True), ("orange", rgba("f08020"), False),
                                         ("green", rgba("30b040"), False), ("orange2", rgba("ffd060"), True))}
    # The markers are drawn at a location's place, just under its picture.
    for name in ("grey", "orange", "green", "orange2"):
        m.quad("Lokaciya_" + name, 28, 28, UI, marker[name], dz=-62)
    # The legend's markers and the switches' boxes.
    box = m.material(UI, widgets["check"])
    m.model("Znachki", [m.rect_primitive(24, 24, m.material(UI, marker["green"]), dx=MAP_LEGEND_X, dz=MAP_ROWS[0]),
                        m.rect_primitive(24, 24, m.material(UI, marker["orange"]), dx=MAP_LEGEND_X, dz=MAP_ROWS[1]),
                        m.rect_primitive(24, 24, m.material(UI, marker["orange2"]), dx=MAP_LEGEND_X, dz=MAP_ROWS[2]),
                        m.rect_primitive(28, 28, box, dx=MAP_SWITCH_X, dz=MAP_ROWS[0]),
                        m.rect_primitive(28, 28, box, dx=MAP_SWITCH_X, dz=MAP_ROWS[1])])
    for c in (m, kv_m):
        c.quad("Galka_deystviya", 28, 28, UI, widgets["check_on"], x=MAP_SWITCH_X, z=MAP_ROWS[0])
    for c in (t, kv_t):
        c.hit("PokazivatDeystviya_T", 260, 30, x=MAP_SWITCH_X + 110, z=MAP_ROWS[0])
    bx, bz, bw, bh = MAP_BACK_ZONE
    t.hit("TPO_mapBack", bw, bh, x=bx, z=bz)
    # The way back's passage arrow, shown in place of the cursor.
    m.quad("PO_mapBack", 40, 40, UI, texture("Interface/map_arrow.png", look_arrow()))
    # The name tag: a plate with rounded ends; the two masks keep the plate inside the ends.
    plate_tex = texture("Interface/map_name.png", plate(64, 16, mix(SAND, WHITE, 0.6), SAND, BRONZE_DARK))
    m.quad("Lokaciya_name_back", 400, 30, UI, plate_tex)
    m.quad("Lokaciya_name_right", 12, 30, UI, marker["orange2"], dx=6)
    m.quad("Lokaciya_name_left", 12, 30, UI, marker["orange2"], dx=-6)
    m.quad("Alpha_sprava", 400, 40, UI, colour=(1, 1, 1, 1), dx=200)
    m.quad("Alpha_sleva", 400, 40, UI, colour=(1, 1, 1, 1), dx=-200)
    # Per drawn location: the hover highlight over its picture and its clickable area.
    viz = glow_texture("map_viz", (255, 240, 190, 255))
    for name, _, bonus, drawn, _, _, centre, size, _ in MAP_LOCATIONS:
        if not drawn:
            continue
        c, h = (kv_m, kv_t) if bonus else (m, t)
        c.quad(name + "_viz", size[0] + 16, size[1] + 16, UI_ADD, viz, x=centre[0], z=centre[1])
        h.hit(name + "_T", size[0], size[1], x=centre[0], z=centre[1])

    labels = [
        ("L_tekushayaLokaciya", MAP_LEGEND_X + 20, MAP_ROWS[0], "t_current"),
        ("L_LokaciyaDeistviya", MAP_LEGEND_X + 20, MAP_ROWS[1], "t_actions"),
        ("L_ostalsyaMorf", MAP_LEGEND_X + 20, MAP_ROWS[2], "t_morph"),
        ("L_PokazivatDeystviya", MAP_SWITCH_X + 24, MAP_ROWS[0], "t_show_actions"),
        ("L_PokazivatMorf", MAP_SWITCH_X + 24, MAP_ROWS[1], "t_show_morphs"),
        ("L_counterText", MAP_SWITCH_X + 24, MAP_ROWS[2], "t_counter"),
        ("L_tekushayaLokaciyaKV", MAP_LEGEND_X + 20, MAP_ROWS[0], "t_current"),
        ("L_LokaciyaDeistviyaKV", MAP_LEGEND_X + 20, MAP_ROWS[1], "t_actions"),
        ("L_PokazivatDeystviyaKV", MAP_SWITCH_X + 24, MAP_ROWS[0], "t_show_actions"),
    ]
    for name, x, z, key in labels:
        # Left-aligned from the given x: the box starts there.
        w.label(name, x + 130, z, 260, 28, key=key, table="k_map", halign="0", colour="0xFF0A0F14")
    w.label("L_counterCifra", MAP_SWITCH_X + 250, MAP_ROWS[2], 80, 28, text="0/33", colour="0xFF0A0F14")
    w.label("LLocation", 0, 0, font="Main", colour="0xFF0A0F14")
    w.button("BClose", 470, 340, kind="close", textures=textures)
    for el in map_levels():
        w.raw(el)
    w.write("The location map: its parts, then one Level per location of the sample story.")
    out("Data/Models/V_mapKV.QELM", kv_m.data())
    out("Data/Models/V_mapKV.QELT", kv_t.data())


def look_arrow():
    img = Image(32, 32)
    img.polygon([(16, 30), (30, 14), (21, 14), (21, 2), (11, 2), (11, 14), (2, 14)], BRONZE_LIGHT)
    return img


def map_levels():
    lines = []
    for name, action, bonus, drawn, parent, neighbours, _, _, _ in MAP_LOCATIONS:
        lines.append('<Level Name="%s" AtionBackOpen="%s">' % (name, action))
        if bonus:
            lines.append('  <Bonus Value="1"/>')
        if not drawn:
            lines.append('  <InMap Value="0"/>')
        if parent:
            lines.append('  <ParentBack Name="%s"/>' % parent)
        for other, portal in neighbours:
            lines.append('  <Sosed Name="%s" Portal="%s"/>' % (other, portal))
        lines.append("</Level>")
    return lines


# The hint window's messages: name, title key and text key (table k_hint, both languages). The
# panel's, the map's and the diary's tutorial messages, then those of the tutorial scenes.
HINT_MESSAGES = [
    ("HintHint", "t_title", "t_HintHint"),
    ("HintHintHOG", "t_title", "t_HintHintHOG"),
    ("HintHintPush", "t_title", "t_HintHintPush"),
    ("HintDnevnik", "t_title", "t_HintDnevnik"),
    ("HintMap", "t_title", "t_HintMap"),
    ("HintMap2", "t_map_title", "t_map_text"),
    ("HintKeyPanel", "t_title", "t_HintKeyPanel"),
    ("HintCandle", "t_title", "t_HintCandle"),
    ("HintDialog_Tutorial", "t_title", "t_HintDialog_Tutorial"),
    ("HintDoor", "t_title", "t_HintDoor"),
    ("HintRegion", "t_title", "t_HintRegion"),
    ("HintKlik", "t_title", "t_HintKlik"),
    ("HintFind", "t_title", "t_HintFind"),
    ("HintKeyPush", "t_title", "t_HintKeyPush"),
    ("HintHogScene", "t_title", "t_HintHogScene"),
    ("HintHogSpisok", "t_title", "t_HintHogSpisok"),
    ("HintRed", "t_title", "t_HintRed"),
    ("HintNoj", "t_title", "t_HintNoj"),
    ("HintNojPush", "t_title", "t_HintNojPush"),
    ("HintPredmPanel", "t_title", "t_HintPredmPanel"),
    ("HintPredmPush", "t_title", "t_HintPredmPush"),
]


# The in-game panel (Data/Interface/GamePanel.xml over V_GP.QELM / V_GP.QELT). Positions are form
# coordinates of the 1024 x 768 design area; the panel stands along its bottom edge (z -384).
PANEL_BOTTOM = -384
PANEL_SIDE_X = 452  # the centres of the two side plates
# The collectible plate: its size and its place against the left edge.
PLATE_W, PLATE_H = 300, 110
PLATE_X, PLATE_Z = -512 + PLATE_W // 2, 200


def panel_plate(name, w, h, top, bottom):
    img = plate(max(64, int(w) // 2), max(16, int(h) // 2), top, bottom, BRONZE_DARK)
    return texture("Interface/%s.png" % name, img)


def glow_texture(name, colour):
    import math
    img = Image(64, 64)
    for y in range(64):
        for x in range(64):
            d = math.hypot(x - 31.5, y - 31.5) / 32.0
            img.put(x, y, colour[:3] + (max(0, int(colour[3] * (1 - d) ** 2)),))
    return texture("Interface/%s.png" % name, img)


def game_panel(textures, widgets):
    """The in-game panel: plates, buttons, labels and word-list lines of the form, and the models,
    hit models and textures the panel loads by name."""
    w = Window("GamePanel", "V_GP", "k_panel")
    m, t = w.models, w.hits
    # Decor plates, each where the model file puts it. The strip slides (it rests 90 units low in
    # the push mode, so only its top shows); the side plates stay in the bottom corners, clear of the
    # rooms' objects.
    strip_z = PANEL_BOTTOM + 55
    side_z = PANEL_BOTTOM + 36
    plates = [
        ("gp_podlojka_niz", 1024, 110, 0, strip_z, SLATE_LIGHT, SLATE),
        ("gp_verh", 784, 10, 0, PANEL_BOTTOM + 114, BRONZE_LIGHT, BRONZE_DARK),
        ("gp_podlojka", 760, 100, 0, strip_z, mix(SAND, WHITE, 0.3), SAND),
        ("gp_podlojka2", 380, 100, 190, strip_z, mix(SEA_LIGHT, WHITE, 0.3), SEA_LIGHT),
        ("gp_left_side", 120, 72, -PANEL_SIDE_X, side_z, BRONZE_LIGHT, BRONZE),
        ("gp_right_side", 120, 72, PANEL_SIDE_X, side_z, BRONZE_LIGHT, BRONZE),
    ]
    for name, pw, ph, x, z, top, bottom in plates:
        m.quad(name, pw, ph, UI, panel_plate(name, pw, ph, top, bottom), x=x, z=z)
        w.el("<Image %s/>" % w.attrs(Name=name, Model=name))
    # Buttons: the side buttons on the left plate, hint, skip and guide on the right, the strip's
    # arrows, the dialog's skip button at the top right.
    row1, row2 = side_z + 17, side_z - 17
    buttons = [
        ("BMenu", -PANEL_SIDE_X - 38, row1, "round", "t_menu", None),
        ("BDnevnik", -PANEL_SIDE_X, row1, "round", "t_diary", None),
        ("BDnevnikClose", -PANEL_SIDE_X, row1, "round", "t_diary", "0"),
        ("BMap", -PANEL_SIDE_X + 38, row1, "round", "t_map", None),
        ("B_svitok", -PANEL_SIDE_X - 19, row2, "round", "t_scrolls", None),
        ("B_svitokClose", -PANEL_SIDE_X + 19, row2, "round", "t_scrolls", None),
        ("BHint", PANEL_SIDE_X - 19, row1, "round", "t_hint", None),
        ("BSkip", PANEL_SIDE_X - 19, row1, "round", "t_skip", None),
        ("BStrategy", PANEL_SIDE_X + 25, row1, "round", "t_guide", None),
        ("BLeft", -300, strip_z, "left", None, None),
        ("BRight", 300, strip_z, "right", None, None),
        ("BSkipDialog", PANEL_SIDE_X - 40, -PANEL_BOTTOM - 40, "small", "t_skip", None),
    ]
    for name, x, z, kind, key, visible in buttons:
        w.button(name, x, z, key=key, table="k_panel", kind=kind, textures=textures, visible=visible,
                 font="Small11" if kind == "round" else "Main")
    labels = [
        ("LInventory", 0, PANEL_BOTTOM + 100, 300, 20, "t_inventory"),
        ("LOstalos", PANEL_SIDE_X - 40, PANEL_BOTTOM + 135, 160, 24, "t_ostalos"),
        ("LOstalosUse", PANEL_SIDE_X - 40, PANEL_BOTTOM + 135, 160, 24, "t_ostalos_use"),
        ("LTipsMiniGame", PANEL_SIDE_X - 40, PANEL_BOTTOM + 135, 160, 24, "t_tips_minigame"),
        ("LTextMiniGame", 0, strip_z, 700, 90, None),
        ("LTextDialog", 0, strip_z, 700, 90, None),
        ("LWrail", PLATE_X, PLATE_Z - 20, 260, 30, None),
        ("LWrail2", PLATE_X, PLATE_Z + 22, 260, 30, "t_wrail"),
        ("L_MoveText", 0, 0, 180, 24, None),
    ]
    for name, x, z, lw, lh, key in labels:
        w.label(name, x, z, lw, lh, key=key, table="k_panel", wrap="1" if lh > 30 else None)
    # The word list: two rows of four lines over the plate; four lines beside the second strip.
    for i in range(8):
        w.label("L_Hog_L%d" % (i + 1), -285 + 190 * (i % 4), strip_z + 22 - 44 * (i // 4), 180, 24)
    for i in range(4):
        w.label("L_Hog2_L%d" % (i + 1), 90 + 120 * (i % 2), strip_z + 22 - 44 * (i // 2), 110, 24)

    # The hint and skip pictures: dimmed, charged and the recharge bar under them.
    for name in ("B_hint", "B_skip"):
        m.quad(name + "_dis", 36, 36, UI, textures[("round", "_dis")], x=PANEL_SIDE_X - 19, z=row1)
        m.quad(name + "_def", 36, 36, UI, textures[("round", "")], x=PANEL_SIDE_X - 19, z=row1)
    m.quad("Alpha_hint", 36, 4, UI, colour=(0.5, 0.8, 0.9, 1), x=PANEL_SIDE_X - 19, z=row2)
    m.quad("Alpha_skip", 36, 4, UI, colour=(0.9, 0.7, 0.4, 1), x=PANEL_SIDE_X - 19, z=row2)
    # The dimmer behind modal windows (the windows fade it themselves) and the zoom camera's frame:
    # dark bands round a hole a little smaller than the design area.
    m.quad("Alpha_ekran", 2560, 1920, UI, colour=(0, 0, 0, 1))
    dark = m.material(UI, colour=(0, 0, 0, 0.55))
    m.model("Dirka", [m.rect_primitive(3000, 1000, dark, dz=320 + 500), m.rect_primitive(3000, 1000, dark, dz=-320 - 500),
                      m.rect_primitive(1000, 640, dark, dx=450 + 500), m.rect_primitive(1000, 640, dark, dx=-450 - 500)])
    # The diary and scroll buttons' animation frames, the diary-close highlight, the word stroke.
    for i in range(1, 35):
        m.quad("O_DnevnikAnim_%02d" % i, 36, 36, UI, textures[("round", "_over")], x=-PANEL_SIDE_X, z=row1)
    for i in range(1, 12):
        m.quad("O_svitok_%02d" % i, 36, 36, UI, textures[("round", "_over")], x=-PANEL_SIDE_X - 19, z=row2)
    m.quad("B_dnevnikClose_sel", 36, 36, UI, textures[("round", "_down")], x=-PANEL_SIDE_X, z=row1)
    m.quad("poloska_hog", 128, 3, UI, colour=(0.55, 0.1, 0.05, 1))
    # Hit models: the panel's trigger areas stand at the origin (the panel places them at the screen's
    # bottom edge): the raised strip's band (it slides with the panel) and the thin edge that raises
    # it; the side areas over the side plates; the portal zone of the rooms' bottom edge, just above
    # the raised strip so that the strip and a portal below it both take clicks.
    t.model("Kursor_panel_02_T", [t.rect_primitive(1024, 70, dz=PANEL_BOTTOM + 35)])
    t.model("Kursor_panel_03_T", [t.rect_primitive(1024, 40, dz=PANEL_BOTTOM + 20)])
    t.hit("Kursor_panel_01left_T", 120, 72, x=-PANEL_SIDE_X, z=side_z)
    t.hit("Kursor_panel_01right_T", 120, 72, x=PANEL_SIDE_X, z=side_z)
    t.hit("B_portal_T", 1024, 50, z=-289)
    w.write("The in-game panel: its plates, buttons, counters and word-list lines.")

    # The morph overlay, the collectible plate with its close area, the letterbox bars.
    c = Container()
    c.quad("A_morfEffectOverlay", 256, 256, UI_ADD, glow_texture("morf_overlay", (255, 240, 200, 255)))
    out("Data/Models/morfing_effect.QELM", c.data())
    # The plate stands at the screen's left edge and is drawn 330 units further left while it is away.
    c = Container()
    c.quad("wrail_window_back", PLATE_W, PLATE_H, UI,
           panel_plate("wrail_window", PLATE_W, PLATE_H, mix(SAND, WHITE, 0.2), SAND), x=PLATE_X, z=PLATE_Z)
    out("Data/Models/wrail_window.QELM", c.data())
    c = Container()
    c.hit("Close_window_T", PLATE_W, PLATE_H, x=PLATE_X, z=PLATE_Z)
    out("Data/Models/wrail_window.QELT", c.data())
    c = Container()
    black = c.material(UI, colour=(0, 0, 0, 1))
    # Stored 29 units inside the screen's edges; the panel moves them out to the edges when it loads.
    # At rest each covers an 80-unit band inside its edge (the dialog's skip button and subtitle
    # stand on them) and reaches 40 beyond it.
    c.model("Rolik_interface_01", [c.rect_primitive(2000, 120, black, dz=-20)], z=-PANEL_BOTTOM - 29)
    c.model("Rolik_interface_02", [c.rect_primitive(2000, 120, black, dz=20)], z=PANEL_BOTTOM + 29)
    # The clip overlay's darkening (the overlay fades it in itself).
    c.quad("Rolik_zatemnenie", 2560, 1920, UI, colour=(0, 0, 0, 1))
    out("Data/Models/Rolik_interface.QELM", c.data())
    # The hand's arrows (the system cursor's and the game's).
    for name, colour in (("Strelki_system", FOAM), ("Strelki", BRONZE_LIGHT)):
        img = Image(64, 64)
        img.polygon([(32, 4), (60, 36), (44, 36), (44, 60), (20, 60), (20, 36), (4, 36)], INK)
        img.polygon([(32, 9), (54, 33), (40, 33), (40, 56), (24, 56), (24, 33), (10, 33)], colour)
        out("Data/Textures/%s.tga" % name, tga(img))


def predmet_menu(textures, widgets):
    """The item window: the item's text and count, OK; the item's place in Objects_found_window.qelt."""
    w = Window("PredmetMenu", "PredmetMenu_window", "k_predmet")
    w.panel("Back", 360, 300)
    w.label("L_Title", 0, 120, 320, 40, key="t_title", table="k_predmet", font="Title")
    w.label("Text", 0, -60, 320, 60, font="Main", wrap="1")
    w.label("L_Item", 110, -10, 60, 30, font="Title", halign="2")
    w.button("BOk", 0, -116, key="t_ok", textures=textures)
    w.write("The item window: an item received, its text and its count.")
    place = Container()
    # The item's model stands here, above the text (the window rises by 100 when it opens).
    place.hit("Object_place_T", 8, 8, x=0, z=-70)
    out("Data/Models/Objects_found_window.qelt", place.data())


def hint_menu(textures, widgets):
    """The hint window's file: a message box, the messages by name and the pointer arrow."""
    w = Window("HintMenu", "HintMenu_window", "k_hint")
    m = w.models
    m.quad("Hint_back", 400, 200, UI, panel_texture("HintMenu", 400, 200))
    w.looks("Hint_ok", "small", 0, 0, textures)
    w.looks("Hint_close", "close", 0, 0, textures)
    for suffix, tex in (("", "check"), ("_on", "check_on")):
        m.quad("Hint_check" + suffix, 32, 32, UI, widgets[tex])
    w.hits.hit("Hint_check_T", 32, 32)
    img = Image(48, 64)
    img.polygon([(24, 63), (2, 30), (14, 30), (14, 0), (34, 0), (34, 30), (46, 30)], INK)
    img.polygon([(24, 58), (7, 33), (17, 33), (17, 3), (31, 3), (31, 33), (41, 33)], BRONZE_LIGHT)
    # The arrow points down at its target: its tip is the model's origin.
    m.model("Hint_arrow", [m.rect_primitive(36, 48, m.material(UI, texture("Interface/hint_arrow.png", img)),
                                            dz=24)])
    button = ('Model="{0}" ModelHover="{0}_over" ModelPressed="{0}_down" ModelDisable="{0}_dis" '
              'Triangle="{0}_T"')
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!-- Tutorial and help messages by name, shown in one message box with a bobbing arrow. "
        "Written by tools/make_sample_art.py. -->",
        "<HintMenu>",
        '  <MessageBox Name="Hint" FileModel="HintMenu_window.QELM" FileTriangle="HintMenu_window.QELT" '
        'KeyText="k_hint" Padding="16" Spacing="8" MinWidth="260">',
        '    <Back Model="Hint_back"/>',
        '    <Title Font="Title"/>',
        '    <Text Font="Main" HAlign="0"/>',
        "    <ButtonOk %s><Caption Font=\"Main\"/></ButtonOk>" % button.format("Hint_ok"),
        "    <ButtonClose %s/>" % button.format("Hint_close"),
        '    <Check Model="Hint_check" ModelCheck="Hint_check_on" Triangle="Hint_check_T">'
        '<Caption Font="Main" HAlign="0"/></Check>',
        "  </MessageBox>",
        '  <DefaultProperty ButtonOk="OK" CheckNameText="t_dont_show" MaxLenghtText="360" MaxLenghtTitle="300" '
        'PerenosText="1" PerenosTitle="0"/>',
    ] + ['  <Text Name="%s" NameTitle="%s" NameText="%s"/>' % (name, title, text)
         for name, title, text in HINT_MESSAGES] + [
        "  <Arrow>",
        '    <Object3D NameModel="Hint_arrow"/>',
        '    <Move Delta="10" Speed="1.5"/>',
        "  </Arrow>",
        "</HintMenu>",
        "",
    ]
    out("Data/Models/HintMenu_window.QELM", m.data())
    out("Data/Models/HintMenu_window.QELT", w.hits.data())
    out("Data/Interface/HintMenu.xml", "\n".join(lines).encode("utf-8"))


def make_particle_textures():
    """The sprites of the emitter list (Data/Textures/Particles, named bare by the game)."""
    import math
    img = Image(32, 32)
    for y in range(32):
        for x in range(32):
            dx, dy = abs(x - 15.5), abs(y - 15.5)
            star = max(0.0, 1.0 - min(dx, dy) / 2.5) * max(0.0, 1.0 - max(dx, dy) / 16.0)
            glow = max(0.0, 1.0 - math.hypot(dx, dy) / 9.0)
            img.put(x, y, (255, 250, 220, min(255, int(255 * max(star, glow * 0.7)))))
    texture("Particles/A_ZonaBlesk.tga", img, fmt="tga")
    img = Image(16, 16)
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 7.5, y - 7.5) / 8.0
            img.put(x, y, (255, 255, 255, max(0, int(255 * (1 - d) ** 2))))
    texture("Particles/E_part_01.tga", img, fmt="tga")
    strip = Image(128, 32)
    for f in range(4):
        for y in range(32):
            for x in range(32):
                # A teardrop flame that narrows as the frames go on.
                w = (1.0 - y / 32.0) * (10 - f * 1.5) + 2
                d = abs(x - 15.5) / w
                if d < 1 and y > 2 + f * 2:
                    heat = 1 - y / 32.0
                    colour = mix((255, 120, 30, 255), (255, 240, 180, 255), max(0.0, 1 - d - heat * 0.3))
                    strip.put(32 * f + x, y, colour[:3] + (int(255 * (1 - d) * min(1.0, (32 - y) / 6.0)),))
    texture("Particles/E_flame_strip.tga", strip, fmt="tga")


def make_fire_and_rain_textures():
    """The default sprites of the fire with sparks and glow (a strip of 32 spark frames and a soft spot)
    and the rain's streak (Data/Textures/Particles, named bare by the scene objects)."""
    import math
    strip = Image(32 * 16, 16)
    for f in range(32):
        # A bright core that shrinks and reddens as the frames go on.
        r = max(1.5, 6.5 - f * 0.15)
        for y in range(16):
            for x in range(16):
                d = math.hypot(x - 7.5, y - 7.5) / r
                if d < 1:
                    strip.put(16 * f + x, y, (255, max(60, 230 - f * 5), max(0, 120 - f * 4), int(255 * (1 - d))))
    texture("Particles/FX_part_fire_x32_2.tga", strip, fmt="tga")
    img = Image(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5) / 16.0
            img.put(x, y, (255, 200, 120, max(0, int(255 * (1 - d) ** 2))))
    texture("Particles/spot_part.tga", img, fmt="tga")
    img = Image(4, 32)
    for y in range(32):
        for x in range(4):
            edge = 1.0 - abs(x - 1.5) / 2.0
            img.put(x, y, (200, 220, 255, int(255 * edge * math.sin(math.pi * (y + 0.5) / 32))))
    texture("Particles/rain_streak.tga", img, fmt="tga")


NOTICES = [
    notice("UserExistMenu", "k_user_exist_menu", "A player of that name exists.",
           buttons=(("BOk", "t_ok", "UserEBCOk"),)),
    notice("UserNameMenuMnogo", "k_user_mnogo_menu", "Too many players.",
           buttons=(("BOk", "t_ok", "UserNameMenuMnogoBCOk"),)),
    notice("ExitMenu", "k_exit_menu", "The quit confirmation.",
           buttons=(("BYes", "t_yes", "ExitBCYes"), ("BNo", "t_no", "ExitBCNo"))),
    notice("NoSound", "k_no_sound", "No sound device was found."),
    notice("BadWindowMode", "k_bad_window_mode", "The screen is too small for a window."),
    notice("BeyondMenu", "k_beyond_menu", "A notice that nothing opens yet."),
    notice("BonusDisable", "k_bonus_disable", "The bonus chapter is still locked."),
    notice("WallpaperOkMenu", "k_wallpaper_menu", "The wallpaper was set."),
]

WINDOWS = [
    main_menu, options_menu, user_menu, user_name_menu, user_delete_menu, user_destroy_menu,
    save_options_menu, select_difficulty_menu, esc_menu, credits_menu, play_menu, warning_menu, win_menu,
    game_message_window, extras_menu,
    game_panel,
    hint_menu,
    predmet_menu,
    dnevnik_window,
    library_window,
    map_window,
    rolik_interface_menu,
    guide_window,
    data_window,
]


def make_windows():
    textures = make_button_textures()
    widgets = make_widget_textures()
    for build in WINDOWS:
        build(textures, widgets)
    for form, table, comment, build in NOTICES:
        w = Window(form, form + "_window", table)
        build(w, textures, widgets)
        w.write(comment)


def main():
    make_loading_screen()
    make_logos()
    make_overlays()
    make_cursors()
    make_particle_textures()
    make_fire_and_rain_textures()
    make_windows()
    write_files(FILES, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
