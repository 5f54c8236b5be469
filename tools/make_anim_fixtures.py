#!/usr/bin/env python3
"""Writes the animation test fixtures into tests/fixtures/anim/ (standard library only).

Data/Animation/walker.gltf
    "Walker": a 20 x 20 quad at rest at (100, 0, 50) with the child "Arm" (a 10 x 10 quad 30 units to
    its right). Clips:
      "Walker" (2 s, LINEAR): Walker to (200, 0, 50) at 1 s and (200, 0, 150) at 2 s; Arm turns
                               90 degrees about y over the 2 s
      "Jump"   (1 s, STEP):   Walker at (100, 0, 80) from 0.5 s, back at (100, 0, 50) at 1 s
      "Slide"  (1 s, CUBICSPLINE, zero tangents): Walker from (100, 0, 50) to (200, 0, 50)
      "Grow"   (1 s, LINEAR): Walker's scale from 1 to 3
    "Flag": a quad without clips.
Data/Animation/morph.gltf
    "Blob": a 20 x 20 quad with two morph targets (0: every vertex 10 up in z, 1: every vertex 20 to
    the right) and rest weights (0, 0). Clip "Blob" (1 s, LINEAR): weights (0, 0) to (1, 0.5).
Data/Animation/broken.gltf   not glTF
Data/Level/Back_1_path.xml   path groups: "Line" (linear, relative, alpha keys), "Curve" (smooth,
                             absolute), "Loop" (endless), "Empty" (no paths), "NoKeys" (a path without keys)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_test_models import Gltf, quad, write_files  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "anim")


def sampler(g, times, values, kind, interpolation="LINEAR"):
    return {"input": g.accessor(times, "SCALAR"), "output": g.accessor(values, kind),
            "interpolation": interpolation}


def animation(name, channels):
    """channels: (node, path, sampler) triples."""
    return {"name": name, "samplers": [c[2] for c in channels],
            "channels": [{"sampler": i, "target": {"node": c[0], "path": c[1]}} for i, c in enumerate(channels)]}


def walker():
    g = Gltf()
    plain = g.material("Plain")
    arm = g.node("Arm", [quad(g, 5.0, plain)], root=False, translation=[30.0, 0.0, 0.0])
    body = g.node("Walker", [quad(g, 10.0, plain)], translation=[100.0, 0.0, 50.0])
    g.doc["nodes"][body]["children"] = [arm]
    g.node("Flag", [quad(g, 10.0, plain)], translation=[-100.0, 0.0, 0.0])

    half = math.sqrt(0.5)
    g.doc["animations"] = [
        animation("Walker", [
            (body, "translation", sampler(g, [0.0, 1.0, 2.0],
                                          [100, 0, 50, 200, 0, 50, 200, 0, 150], "VEC3")),
            (arm, "rotation", sampler(g, [0.0, 2.0], [0, 0, 0, 1, 0, half, 0, half], "VEC4")),
        ]),
        animation("Jump", [
            (body, "translation", sampler(g, [0.0, 0.5, 1.0],
                                          [100, 0, 50, 100, 0, 80, 100, 0, 50], "VEC3", "STEP")),
        ]),
        # Cubic keys hold in-tangent, value, out-tangent.
        animation("Slide", [
            (body, "translation", sampler(g, [0.0, 1.0],
                                          [0, 0, 0, 100, 0, 50, 0, 0, 0, 0, 0, 0, 200, 0, 50, 0, 0, 0],
                                          "VEC3", "CUBICSPLINE")),
        ]),
        animation("Grow", [
            (body, "scale", sampler(g, [0.0, 1.0], [1, 1, 1, 3, 3, 3], "VEC3")),
        ]),
    ]
    return g.text()


def morph():
    g = Gltf()
    plain = g.material("Plain")
    prim = quad(g, 10.0, plain)
    prim["targets"] = [{"POSITION": g.accessor([0.0, 0.0, 10.0] * 6, "VEC3")},
                       {"POSITION": g.accessor([20.0, 0.0, 0.0] * 6, "VEC3")}]
    blob = g.node("Blob", [prim])
    g.doc["meshes"][-1]["weights"] = [0.0, 0.0]
    g.doc["animations"] = [
        animation("Blob", [(blob, "weights", sampler(g, [0.0, 1.0], [0.0, 0.0, 1.0, 0.5], "SCALAR"))]),
    ]
    return g.text()


PATHS = b"""<?xml version="1.0" encoding="utf-8"?>
<Level>
  <Pathes>
    <GroupPath Name="Line" Infinity="0">
      <Path Name="A" Time="2">
        <Key T="0" X="0" Y="0" Z="0" Alpha="0"/>
        <Key T="1" X="100" Y="0" Z="0" Alpha="1"/>
        <Key T="2" X="100" Y="10" Z="100"/>
      </Path>
      <Path Name="Late" Time="3">
        <Key T="0" X="0" Y="0" Z="0"/>
        <Key T="1" X="0" Y="0" Z="-50"/>
      </Path>
    </GroupPath>
    <groupPath name="Curve">
      <path name="B" absolute="1">
        <key t="0" x="0" y="0" z="0" smooth="1"/>
        <key t="1" x="100" y="0" z="0" smooth="1"/>
        <key t="2" x="100" y="0" z="100" smooth="1"/>
        <key t="3" x="0" y="0" z="100"/>
      </path>
    </groupPath>
    <GroupPath Name="Loop" Infinity="1">
      <Path Name="A" Time="1">
        <Key T="0" X="0" Y="0" Z="0"/>
        <Key T="1" X="50" Y="0" Z="0"/>
      </Path>
    </GroupPath>
    <GroupPath Name="Empty" Infinity="0"/>
    <GroupPath Name="NoKeys" Infinity="0">
      <Path Name="A" Time="1"/>
    </GroupPath>
  </Pathes>
</Level>
"""


def main():
    files = {
        "Data/Animation/walker.gltf": walker(),
        "Data/Animation/morph.gltf": morph(),
        "Data/Animation/broken.gltf": b"{ this is not glTF",
        "Data/Level/Back_1_path.xml": PATHS,
    }
    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
