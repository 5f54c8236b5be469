#!/usr/bin/env python3
"""Writes the render test fixtures into tests/fixtures/render/ (standard library only).

quad.QELM       glTF text: "Quad" (textured, 100 x 100 in the x-z plane, stored transform),
                "QuadColour" (vertex colours, no texture), "Mask" (texture with a transparent half)
quad_bin.QELM   the same "Quad" as binary glTF (.glb)
hit.QELT        "Hit_L": a concave L-shaped hit model, indexed, with a stored transform
points.QELP     "Points": a point set (POINTS primitive) with a stored translation, child of the
                node "Group" turned 90 degrees about y (so its stored transform is global)
quad_tex.png    2 x 2 texture: red, green / blue, white (top row first)
mask.tga        2 x 1 texture: opaque white / fully transparent
"""
import base64
import json
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "render")

FLOAT, USHORT = 5126, 5123


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tga(width, height, rgba_rows):
    # Uncompressed true colour, 32 bits, origin top-left (descriptor bit 5), 8 alpha bits.
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in rgba_rows for p in zip(*[iter(row)] * 4))
    return header + body


class Gltf:
    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "make_test_models.py"}, "scene": 0,
                    "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "accessors": [],
                    "bufferViews": [], "materials": [], "textures": [], "images": []}
        self.blob = bytearray()

    def accessor(self, values, kind, component=FLOAT, normalized=False):
        size = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
        fmt = "<%d%s" % (len(values), "f" if component == FLOAT else "H")
        while len(self.blob) % 4:
            self.blob.append(0)
        offset = len(self.blob)
        self.blob += struct.pack(fmt, *values)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": offset, "byteLength": len(self.blob) - offset})
        acc = {"bufferView": len(self.doc["bufferViews"]) - 1, "componentType": component,
               "count": len(values) // size, "type": kind}
        if normalized:
            acc["normalized"] = True
        if kind == "VEC3" and component == FLOAT:
            acc["min"] = [min(values[i::3]) for i in range(3)]
            acc["max"] = [max(values[i::3]) for i in range(3)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def material(self, name, colour=(1, 1, 1, 1), texture=None):
        mat = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour)}}
        if texture:
            self.doc["images"].append({"uri": texture})
            self.doc["textures"].append({"source": len(self.doc["images"]) - 1})
            mat["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(self.doc["textures"]) - 1}
        self.doc["materials"].append(mat)
        return len(self.doc["materials"]) - 1

    def node(self, name, primitives, root=True, **transform):
        self.doc["meshes"].append({"name": name, "primitives": primitives})
        node = {"name": name, "mesh": len(self.doc["meshes"]) - 1}
        node.update(transform)
        self.doc["nodes"].append(node)
        if root:
            self.doc["scenes"][0]["nodes"].append(len(self.doc["nodes"]) - 1)
        return len(self.doc["nodes"]) - 1

    def group(self, name, children, **transform):
        node = {"name": name, "children": children}
        node.update(transform)
        self.doc["nodes"].append(node)
        self.doc["scenes"][0]["nodes"].append(len(self.doc["nodes"]) - 1)

    def finish(self):
        for key in ("materials", "textures", "images"):
            if not self.doc[key]:
                del self.doc[key]
        return self.doc

    def text(self):
        doc = self.finish()
        doc["buffers"] = [{"byteLength": len(self.blob),
                           "uri": "data:application/octet-stream;base64," + base64.b64encode(self.blob).decode()}]
        return json.dumps(doc, indent=1).encode()

    def binary(self):
        doc = self.finish()
        doc["buffers"] = [{"byteLength": len(self.blob)}]
        js = json.dumps(doc).encode()
        js += b" " * (-len(js) % 4)
        bin_ = bytes(self.blob) + b"\x00" * (-len(self.blob) % 4)
        body = struct.pack("<II", len(js), 0x4E4F534A) + js + struct.pack("<II", len(bin_), 0x004E4942) + bin_
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def quad(g, half, material, colours=None):
    """A square in the x-z plane (y = 0) as two triangles; uv (0, 0) at the top-left corner."""
    corners = [(-half, half, 0, 0), (half, half, 1, 0), (-half, -half, 0, 1),
               (half, half, 1, 0), (half, -half, 1, 1), (-half, -half, 0, 1)]
    pos, uv = [], []
    for x, z, u, v in corners:
        pos += [x, 0.0, z]
        uv += [u, v]
    attrs = {"POSITION": g.accessor(pos, "VEC3"), "TEXCOORD_0": g.accessor(uv, "VEC2")}
    if colours:
        attrs["COLOR_0"] = g.accessor([c for i in (0, 1, 2, 1, 3, 2) for c in colours[i]], "VEC4")
    return {"attributes": attrs, "material": material, "mode": 4}


def rect(g, w, h, material):
    """A w x h rectangle in the x-z plane centred on the node; uv (0, 0) at the top-left corner."""
    x, z = w / 2.0, h / 2.0
    corners = [(-x, z, 0, 0), (x, z, 1, 0), (-x, -z, 0, 1), (x, z, 1, 0), (x, -z, 1, 1), (-x, -z, 0, 1)]
    pos, uv = [], []
    for cx, cz, u, v in corners:
        pos += [cx, 0.0, cz]
        uv += [u, v]
    return {"attributes": {"POSITION": g.accessor(pos, "VEC3"), "TEXCOORD_0": g.accessor(uv, "VEC2")},
            "material": material, "mode": 4}


def write_files(out, files):
    """Writes each name -> bytes under out, making the folders, and says how many."""
    for name, data in files.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("wrote %d files to %s" % (len(files), os.path.normpath(out)))


def quad_models(g, with_extra):
    tex = g.material("MT_TEXTURE_ALPHA_LOGO", texture="quad_tex.png")
    g.node("Quad", [quad(g, 50.0, tex)], translation=[100.0, 0.0, 50.0])
    if with_extra:
        plain = g.material("Plain")
        colours = [(1, 0, 0, 1), (0, 1, 0, 1), (0, 0, 1, 1), (1, 1, 1, 1)]
        g.node("QuadColour", [quad(g, 50.0, plain, colours)])
        mask = g.material("MT_TEXTURE_ALPHA_LOGO", texture="mask.tga")
        g.node("Mask", [quad(g, 50.0, mask)], scale=[2.0, 1.0, 1.0])


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}

    files["quad_tex.png"] = png(2, 2, [[255, 0, 0, 255, 0, 255, 0, 255], [0, 0, 255, 255, 255, 255, 255, 255]])
    files["mask.tga"] = tga(2, 1, [[255, 255, 255, 255, 255, 255, 255, 0]])

    g = Gltf()
    quad_models(g, True)
    files["quad.QELM"] = g.text()

    g = Gltf()
    quad_models(g, False)
    files["quad_bin.QELM"] = g.binary()

    # An L: the square 0..60 x 0..60 less its top-right quarter 30..60 x 30..60, as four
    # triangles through an index list; the model leans up in y with x so heights differ.
    g = Gltf()
    pts = [(0, 0), (30, 0), (60, 0), (0, 30), (30, 30), (60, 30), (0, 60), (30, 60)]
    pos = []
    for x, z in pts:
        pos += [float(x), x / 10.0, float(z)]
    idx = [0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6]
    prim = {"attributes": {"POSITION": g.accessor(pos, "VEC3")}, "indices": g.accessor(idx, "SCALAR", USHORT)}
    g.node("Hit_L", [prim], translation=[-30.0, 0.0, -30.0])
    files["hit.QELT"] = g.text()

    g = Gltf()
    points = [0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 0.0, 5.0, 20.0, -10.0, 0.0, -10.0, 3.0, 4.0, 5.0]
    child = g.node("Points", [{"attributes": {"POSITION": g.accessor(points, "VEC3")}, "mode": 0}], root=False,
                   translation=[100.0, 0.0, 200.0])
    half = 0.5 ** 0.5
    g.group("Group", [child], rotation=[0.0, half, 0.0, half])
    files["points.QELP"] = g.text()

    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
