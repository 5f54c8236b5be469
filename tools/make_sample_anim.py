#!/usr/bin/env python3
"""Writes the sample game's keyframe and model animations into data/sample/Data/Animation/
(standard library only; deterministic, the outputs are committed).

    python3 tools/make_sample_anim.py

Data/Animation/B10_bat.xml, B10_bat.B10_bat.anim
    The bat of the bonus hall Back_10 (MAX_ANIM "S_B10_keybat"): the exporter's MaxAnimation XML (one
    sample a frame: a lap over the hall in 2 s at 30 frames a second; keyed visibility and a
    flapping scale) and the same animation baked into the ".anim" form, which the game reads first.
    The baking here covers what these files use: the samples and key pairs inside the samples'
    range (docs/keyframe-anim.md has the formats).
Data/Animation/B2_bird.gltf
    The bird of Back_2 (ANIMATION3D "S_B2_bird"): two wings whose tips flap by a morph target (a
    glTF weights channel) while the bird glides to the right and back in 8 s.
"""
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_test_models import Gltf  # noqa: E402
from sample_art_lib import write_files  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sample"))

FRAME_RATE = 30
TICKS = 160
BAT_FRAMES = 61


def bat_position(i):
    """The bat's world position at frame i: an ellipse over the hall, one lap in 60 frames."""
    a = 2 * math.pi * i / (BAT_FRAMES - 1)
    return (round(-60 + 220 * math.cos(a), 3), 32.0, round(110 + 40 * math.sin(a), 3))


# Keys (frame, value) of the bat's tracks; both cover the whole range, so no out-of-range fill applies.
BAT_VISIBILITY = [(0, 0.0), (6, 1.0), (54, 1.0), (60, 0.0)]
# Scale in the game's axes (x, y, z): the wings fold (z shrinks) every fifth frame.
BAT_SCALE = [(f, (1.0, 1.0, 1.0 if (f // 5) % 2 == 0 else 0.45)) for f in range(0, BAT_FRAMES, 5)]


def sample_numbers(i):
    """The twelve numbers of sample i: the exporter writes y and z swapped; the first three are unused."""
    x, y, z = bat_position(i)
    return [0, 0, 0, 1, 0, 0, 0, 0, 1, x, z, y]  # direction (1, 0, 0), up (0, 1, 0)


def num(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


def bat_xml():
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- The bat of the bonus hall. Written by tools/make_sample_anim.py. -->",
             "<MaxAnimation>",
             '  <SceneInfo frameRate="%d" ticksPerFrame="%d"/>' % (FRAME_RATE, TICKS),
             '  <Node name="B10_bat" parentNode="Scene Root">',
             '    <Samples count="%d">' % BAT_FRAMES]
    for i in range(BAT_FRAMES):
        lines.append('      <S v="%s"/>' % " ".join(num(v) for v in sample_numbers(i)))
    lines.append("    </Samples>")
    lines.append('    <Controller name="B10_bat Visibility">')
    lines.append('      <Keys count="%d">' % len(BAT_VISIBILITY))
    for f, v in BAT_VISIBILITY:
        lines.append('        <Key t="%d" v="%s"/>' % (f * TICKS, num(v)))
    lines.append("      </Keys>")
    lines.append("    </Controller>")
    lines.append('    <Controller name="B10_bat Scale">')
    lines.append('      <Keys count="%d">' % len(BAT_SCALE))
    for f, (x, y, z) in BAT_SCALE:
        lines.append('        <K t="%d" v="%s %s %s"/>' % (f * TICKS, num(x), num(z), num(y)))  # y, z swapped
    lines.append("      </Keys>")
    lines.append("    </Controller>")
    lines += ["  </Node>", "</MaxAnimation>", ""]
    return "\n".join(lines).encode("utf-8")


def bake(keys, frame, mix):
    """Sets frame[f] for every f between consecutive keys by linear interpolation."""
    for (fa, va), (fb, vb) in zip(keys, keys[1:]):
        for f in range(fa, fb + 1):
            w = 1.0 if fa == fb else (f - fa) / (fb - fa)
            frame[f] = mix(va, vb, w)


def bat_anim():
    alpha = [1.0] * BAT_FRAMES
    scale = [(1.0, 1.0, 1.0)] * BAT_FRAMES
    bake(BAT_VISIBILITY, alpha, lambda a, b, w: a + (b - a) * w)
    bake(BAT_SCALE, scale, lambda a, b, w: tuple(p + (q - p) * w for p, q in zip(a, b)))
    data = struct.pack("<iiiif", BAT_FRAMES, FRAME_RATE, TICKS, 0, (BAT_FRAMES - 1) / FRAME_RATE)
    for i in range(BAT_FRAMES):
        x, y, z = bat_position(i)
        # position, direction, up, scale, alpha, the vertex-array pointer (0 in files), u, v
        data += struct.pack("<13fI2f", x, y, z, 1, 0, 0, 0, 1, 0, *scale[i], alpha[i], 0, 0.0, 0.0)
    data += struct.pack("<i", 0)  # no vertex arrays
    return data


def bird_gltf():
    g = Gltf()
    ink = g.material("MT_TEXTURE_ALPHA_CULL_NONE", colour=(0.12, 0.12, 0.16, 1))
    # Two wing triangles and a body quad in the x-z plane; the wing tips are the third corners.
    tris = [(-5, 0, 5), (-5, 0, -5), (-32, 0, 10),
            (5, 0, 5), (32, 0, 10), (5, 0, -5),
            (-6, 0, 4), (6, 0, 4), (-6, 0, -6), (6, 0, 4), (6, 0, -6), (-6, 0, -6)]
    pos = [c for v in tris for c in v]
    # Target 0: the tips swing down by 26 units.
    down = [c for i in range(len(tris)) for c in ((0.0, 0.0, -26.0) if i in (2, 4) else (0.0, 0.0, 0.0))]
    prim = {"attributes": {"POSITION": g.accessor(pos, "VEC3")}, "material": ink, "mode": 4,
            "targets": [{"POSITION": g.accessor(down, "VEC3")}]}
    bird = g.node("B2_bird", [prim])
    g.doc["meshes"][-1]["weights"] = [0.0]
    flap_times = [0.2 * k for k in range(41)]
    flap = [0.0 if k % 2 == 0 else 1.0 for k in range(41)]
    glide_times = [0.0, 4.0, 8.0]
    glide = [0, 0, 0, 320, 0, -40, 0, 0, 0]
    g.doc["animations"] = [{
        "name": "B2_bird",
        "samplers": [
            {"input": g.accessor(flap_times, "SCALAR"), "output": g.accessor(flap, "SCALAR"),
             "interpolation": "LINEAR"},
            {"input": g.accessor(glide_times, "SCALAR"), "output": g.accessor(glide, "VEC3"),
             "interpolation": "LINEAR"},
        ],
        "channels": [{"sampler": 0, "target": {"node": bird, "path": "weights"}},
                     {"sampler": 1, "target": {"node": bird, "path": "translation"}}],
    }]
    return g.text()


def main():
    files = {
        "Data/Animation/B10_bat.xml": bat_xml(),
        "Data/Animation/B10_bat.B10_bat.anim": bat_anim(),
        "Data/Animation/B2_bird.gltf": bird_gltf(),
    }
    write_files(files, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
