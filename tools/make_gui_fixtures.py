#!/usr/bin/env python3
"""Writes the model and image fixtures of the form tests into tests/fixtures/gui/ (standard library
only; the glTF writer is the one of make_test_models.py).

gui.QELM   drawn models of the test form, flat vertex colours, each a w x h rectangle in the x-z
           plane centred on its node, the node translated to its place in the form:
           Back (240 x 180 at 0, 0), B_play / B_play_sel / B_play_push / B_play_dis (80 x 30 at
           -60, 60; grey, blue, green, dark), C_off / C_on (20 x 20 at 60, 60), S_track (100 x 6 at
           0, -70), S_handle (10 x 14 at -50, -70), P_back / P_fill (100 x 10 at 0, -85),
           Person (30 x 40 at -90, -60)
gui.QELT   hit models: B_play_T, the left half of the play button only (x -100..-60, z 45..75)
white.png  2 x 2 opaque white; red.png 2 x 2 opaque red
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_test_models import Gltf, png, write_files  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "gui")


def rect(g, w, h, colour):
    """A w x h rectangle in the x-z plane centred on the origin, one vertex colour, uv over it."""
    x, z = w / 2.0, h / 2.0
    corners = [(-x, z, 0, 0), (x, z, 1, 0), (-x, -z, 0, 1), (x, z, 1, 0), (x, -z, 1, 1), (-x, -z, 0, 1)]
    pos, uv, col = [], [], []
    for cx, cz, u, v in corners:
        pos += [cx, 0.0, cz]
        uv += [u, v]
        col += list(colour)
    attrs = {"POSITION": g.accessor(pos, "VEC3"), "TEXCOORD_0": g.accessor(uv, "VEC2"),
             "COLOR_0": g.accessor(col, "VEC4")}
    return {"attributes": attrs, "material": g.plain, "mode": 4}


def model(g, name, w, h, x, z, colour):
    g.node(name, [rect(g, w, h, colour)], translation=[float(x), 0.0, float(z)])


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}

    g = Gltf()
    g.plain = g.material("Plain")
    model(g, "Back", 240, 180, 0, 0, (0.2, 0.2, 0.2, 1))
    model(g, "B_play", 80, 30, -60, 60, (0.5, 0.5, 0.5, 1))
    model(g, "B_play_sel", 80, 30, -60, 60, (0, 0, 1, 1))
    model(g, "B_play_push", 80, 30, -60, 60, (0, 1, 0, 1))
    model(g, "B_play_dis", 80, 30, -60, 60, (0.1, 0.1, 0.1, 1))
    model(g, "C_off", 20, 20, 60, 60, (1, 1, 1, 1))
    model(g, "C_on", 20, 20, 60, 60, (1, 1, 0, 1))
    model(g, "S_track", 100, 6, 0, -70, (0.6, 0.6, 0.6, 1))
    model(g, "S_handle", 10, 14, -50, -70, (1, 0.5, 0, 1))
    model(g, "P_back", 100, 10, 0, -85, (0.3, 0, 0, 1))
    model(g, "P_fill", 100, 10, 0, -85, (1, 0, 0, 1))
    model(g, "Person", 30, 40, -90, -60, (0.8, 0.6, 0.4, 1))
    files["gui.QELM"] = g.text()

    g = Gltf()
    g.plain = g.material("Plain")
    g.node("B_play_T", [rect(g, 40, 30, (1, 1, 1, 1))], translation=[-80.0, 0.0, 60.0])
    files["gui.QELT"] = g.text()

    files["white.png"] = png(2, 2, [[255] * 8, [255] * 8])
    files["red.png"] = png(2, 2, [[255, 0, 0, 255] * 2, [255, 0, 0, 255] * 2])

    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
