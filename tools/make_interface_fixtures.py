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
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gui_fixtures import rect  # noqa: E402
from make_test_models import Gltf, write_files  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "interface")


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
    # An uncompressed 32-bit TGA, bottom-up.
    files["MM_Start_Screenline.tga"] = bytes([0, 0, 2] + [0] * 9 + [2, 0, 2, 0, 32, 8]) + bytes([255] * 16)
    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
