#!/usr/bin/env python3
"""Writes the model fixtures of the interface tests into tests/fixtures/interface/ (standard library
only; the glTF writer is the one of make_test_models.py).

Objects_found_window.qelt  the item window's place: node Object_place_T at (10, 5, -20), a 4 x 4 square
item.QELM                  Item: a 30 x 30 white square, the model of the items the item window shows
Strip.xml                  the panel strip tests' items: I01..I52, H1..H3 (each with item.QELM), in k_gui
P_H<i>_small.QELM          the small icons of H1..H3: a 10 x 10 square named P_H<i>_small
V_MM.QELM                  the main menu's own models: the chains S_cepi1 and S_cepi2 (8 x 40) at (60, 0, 20)
MM_Start_Screenline.tga    the main menu's glint texture, 2 x 2 white
Extras_window.QELP         the extras' music curve Track_spline_6: three points (0, 0, 60), (0, 0, 30), (0, 0, 0)
Rolik_interface.QELM       the clip overlay's darkening Rolik_zatemnenie: a 256 x 192 black square
wrail_window.QELM / .qelt  the collectible plate wrail_window_back and its close area Close_window_T:
                           100 x 50 squares at (-300, 0, 200)
morfing_effect.QELM        the morph overlay A_morfEffectOverlay: a 20 x 20 square
V_map.QELM / V_mapKV.QELM  the map's models (10 x 10 at the origin) and the locations' highlights <name>_viz
V_map.QELT / V_mapKV.QELT  the map's switches and way back, and the locations' areas <name>_T (MAP_AREAS)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gui_fixtures import rect  # noqa: E402
from make_test_models import Gltf, write_files  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "interface")


# The map tests' areas: name, file (main or bonus), centre and size. East and West reach out to the
# edges of the 1024-wide design area, so that their name tags must be pulled in.
MAP_AREAS = [
    ("PokazivatDeystviya_T", "", 100, -85, 20, 10),
    ("PokazivatDeystviya_T", "KV", 100, -85, 20, 10),
    ("TPO_mapBack", "", 0, -85, 60, 10),
    ("A_T", "", -90, 0, 30, 30),
    ("B_T", "", -50, 0, 30, 30),
    ("C_T", "", -10, 0, 30, 30),
    ("One_T", "", 30, 0, 30, 30),
    ("K_T", "KV", 70, 0, 30, 30),
    ("East_T", "", 500, -40, 1000, 16),
    ("West_T", "", -500, -60, 1000, 16),
]
MAP_MODELS = ["S_Back", "WS_Back", "Znachki", "Lokaciya_orange", "Lokaciya_green", "Lokaciya_orange2",
              "Lokaciya_grey", "Galka_deystviya", "PO_mapBack", "Lokaciya_name_right", "Lokaciya_name_left",
              "Alpha_sprava", "Alpha_sleva", "Lokaciya_name_back"]


def map_files(files):
    for kv in ("", "KV"):
        g = Gltf()
        g.plain = g.material("Plain")
        names = ["S_Back", "WS_Back", "Galka_deystviya"] if kv else MAP_MODELS
        names = names + [a[0][:-2] + "_viz" for a in MAP_AREAS if a[1] == kv and a[0][0].isupper()
                         and not a[0].startswith(("Pokazivat", "TPO"))]
        for name in names:
            g.node(name, [rect(g, 10, 10, (1, 1, 1, 1))])
        files["V_map%s.QELM" % kv] = g.text()
        g = Gltf()
        g.plain = g.material("Plain")
        for name, file, x, z, w, h in MAP_AREAS:
            if file == kv:
                g.node(name, [rect(g, w, h, (1, 1, 1, 1))], translation=[float(x), 0.0, float(z)])
        files["V_map%s.QELT" % kv] = g.text()


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    g = Gltf()
    g.plain = g.material("Plain")
    g.node("Object_place_T", [rect(g, 4, 4, (1, 1, 1, 1))], translation=[10.0, 5.0, -20.0])
    files["Objects_found_window.qelt"] = g.text()
    g = Gltf()
    g.plain = g.material("Plain")
    g.node("Item", [rect(g, 30, 30, (1, 1, 1, 1))])
    files["item.QELM"] = g.text()
    names = ["I%02d" % i for i in range(1, 53)] + ["H1", "H2", "H3"]
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- The panel strip tests' items. Written by tools/make_interface_fixtures.py. -->",
             '<Panel>', '  <Predmets Def_Key_Text="k_gui">']
    lines += ['    <push Name="%s" Model="interface/item.QELM" TextPanel="t_%s" Count="1"/>' % (n, n.lower())
              for n in names]
    lines += ["  </Predmets>", "</Panel>", ""]
    files["Strip.xml"] = "\n".join(lines).encode()
    for i in range(1, 4):
        g = Gltf()
        g.plain = g.material("Plain")
        g.node("P_H%d_small" % i, [rect(g, 10, 10, (1, 1, 1, 1))])
        files["P_H%d_small.QELM" % i] = g.text()
    g = Gltf()
    g.plain = g.material("Plain")
    for name in ("S_cepi1", "S_cepi2"):
        g.node(name, [rect(g, 8, 40, (1, 1, 1, 1))], translation=[60.0, 0.0, 20.0])
    files["V_MM.QELM"] = g.text()
    g = Gltf()
    g.node("Track_spline_6", [{"attributes": {"POSITION": g.accessor([0.0, 0.0, 60.0, 0.0, 0.0, 30.0, 0.0, 0.0, 0.0],
                                                                     "VEC3")}, "mode": 0}])
    files["Extras_window.QELP"] = g.text()
    g = Gltf()
    g.plain = g.material("Plain")
    g.node("Rolik_zatemnenie", [rect(g, 256, 192, (0, 0, 0, 1))])
    files["Rolik_interface.QELM"] = g.text()
    for name, file in (("wrail_window_back", "wrail_window.QELM"), ("Close_window_T", "wrail_window.qelt")):
        g = Gltf()
        g.plain = g.material("Plain")
        g.node(name, [rect(g, 100, 50, (1, 1, 1, 1))], translation=[-300.0, 0.0, 200.0])
        files[file] = g.text()
    g = Gltf()
    g.plain = g.material("Plain")
    g.node("A_morfEffectOverlay", [rect(g, 20, 20, (1, 1, 1, 1))])
    files["morfing_effect.QELM"] = g.text()
    map_files(files)
    # An uncompressed 32-bit TGA, bottom-up.
    files["MM_Start_Screenline.tga"] = bytes([0, 0, 2] + [0] * 9 + [2, 0, 2, 0, 32, 8]) + bytes([255] * 16)
    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
