#!/usr/bin/env python3
"""Writes the engine object test fixtures into tests/fixtures/objects/ (standard library only; the
glTF and image writers of make_test_models.py).

scene.QELM   a small scene on a 256 x 192 area: "Back" (the whole area, dark blue, y 0), "Grey"
             (40 x 40 at x -80, y 10), "Green" (80 x 40 at x 20, y 20), "Mask" (80 x 40 at x 20,
             y 50, left half opaque, right half transparent), "White" (40 x 40 at x 90, y 30)
scene.QELT   "T_Grey": the outline of "Grey"
pick.QELT    "T_U": a U (concave: 90 x 60 less the notch 30..60 x 30..60) on a tilted plane
             y = x / 10 + z / 20, stored at (-45, 0, -30), plus a wall standing in the notch whose
             ground projection is a line; "T_Layers": two overlapping squares at heights 5 and 15;
             "T_Flat": a wall alone (no ground area at all)
points.QELP  "P_Path": three points, stored scaled by 2 at (10, 0, 20)
broken.QELM  not a model file
escape/escape.QELM  "Escape": a quad whose texture is "../outside.png" (which exists beside the
             escape folder, outside a game root set to escape/)
Cursors.xml  the looks cur_def (two frames), cur_click, cur_vzat (image missing)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_test_models import Gltf, USHORT, png, rect, write_files  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "objects")


def solid(r, g, b, a=255, w=1, h=1):
    return png(w, h, [[r, g, b, a] * w for _ in range(h)])


def triangles(g, corners):
    """Non-indexed triangles from (x, y, z) corners, three per triangle."""
    pos = [c for p in corners for c in (float(p[0]), float(p[1]), float(p[2]))]
    return {"attributes": {"POSITION": g.accessor(pos, "VEC3")}, "mode": 4}


def ground_quads(height, squares):
    """Two triangles per (x0, z0, x1, z1) square on the surface y = height(x, z)."""
    out = []
    for x0, z0, x1, z1 in squares:
        a, b, c, d = (x0, z0), (x1, z0), (x1, z1), (x0, z1)
        for p in (a, b, c, a, c, d):
            out.append((p[0], height(p[0], p[1]), p[1]))
    return out


def main():
    os.makedirs(os.path.join(OUT, "escape"), exist_ok=True)
    files = {
        "back.png": solid(0, 0, 64),
        "grey.png": solid(128, 128, 128),
        "green.png": solid(0, 255, 0),
        "white.png": solid(255, 255, 255),
        "mask.png": png(2, 1, [[255, 255, 255, 255, 255, 255, 255, 0]]),
        # Two 8 x 8 frames side by side: red, then yellow.
        "cursor.png": png(16, 8, [[255, 0, 0, 255] * 8 + [255, 255, 0, 255] * 8 for _ in range(8)]),
        "cursor_click.png": solid(255, 0, 255, 255, 8, 8),
        "outside.png": solid(255, 255, 255),
    }

    g = Gltf()
    for name, size, at, tex in (("Back", (256, 192), (0, 0, 0), "back.png"),
                                ("Grey", (40, 40), (-80, 10, 0), "grey.png"),
                                ("Green", (80, 40), (20, 20, 0), "green.png"),
                                ("Mask", (80, 40), (20, 50, 0), "mask.png"),
                                ("White", (40, 40), (90, 30, 0), "white.png")):
        mat = g.material("MT_TEXTURE_ALPHA_LOGO", texture=tex)
        g.node(name, [rect(g, size[0], size[1], mat)], translation=[float(v) for v in at])
    files["scene.QELM"] = g.text()

    g = Gltf()
    g.node("T_Grey", [triangles(g, ground_quads(lambda x, z: 0.0, [(-20, -20, 20, 20)]))],
           translation=[-80.0, 10.0, 0.0])
    files["scene.QELT"] = g.text()

    g = Gltf()
    tilt = lambda x, z: x / 10.0 + z / 20.0  # noqa: E731
    u = ground_quads(tilt, [(0, 0, 30, 30), (30, 0, 60, 30), (60, 0, 90, 30), (0, 30, 30, 60), (60, 30, 90, 60)])
    wall = [(30, 100, 45), (60, 100, 45), (45, 200, 45)]
    g.node("T_U", [triangles(g, u + wall)], translation=[-45.0, 0.0, -30.0])
    layers = ground_quads(lambda x, z: 5.0, [(0, 0, 40, 40)]) + ground_quads(lambda x, z: 15.0, [(20, 20, 60, 60)])
    g.node("T_Layers", [triangles(g, layers)])
    g.node("T_Flat", [triangles(g, wall)])
    files["pick.QELT"] = g.text()

    g = Gltf()
    pts = [0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 1.0, 5.0]
    g.node("P_Path", [{"attributes": {"POSITION": g.accessor(pts, "VEC3")}, "mode": 0}],
           translation=[10.0, 0.0, 20.0], scale=[2.0, 2.0, 2.0])
    files["points.QELP"] = g.text()

    files["broken.QELM"] = b"{ this is not glTF"

    g = Gltf()
    g.node("Escape", [rect(g, 10, 10, g.material("MT_TEXTURE_ALPHA_LOGO", texture="../outside.png"))])
    files[os.path.join("escape", "escape.QELM")] = g.text()

    files["Cursors.xml"] = b"""<?xml version="1.0" encoding="utf-8"?>
<Cursors>
  <Cursor Name="cur_def" File="cursor.png" HotX="0" HotY="0" FrameWidth="8" FrameHeight="8" Frames="2"
          FrameTime="0.25" System="1"/>
  <Cursor Name="cur_click" File="cursor_click.png" HotX="4" HotY="4"/>
  <Cursor Name="cur_vzat" File="missing.png"/>
</Cursors>
"""

    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
