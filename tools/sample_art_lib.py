"""Drawing, image writers and model containers for the sample game's placeholder art.

Standard library only. Images are RGBA canvases with flat shapes, gradients and pixel-font labels;
the label glyphs are the pixel sheets of tools/make_font.py, read from its source (so fontTools is
not needed here). Model containers are glTF 2.0 through the writer of tools/make_test_models.py.
"""
import ast
import math
import os
import struct
import sys
import zlib

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
sys.dont_write_bytecode = True

import make_test_models  # noqa: E402  (glTF writer, standard library only)

# ---------------------------------------------------------------------------------------------
# Pixel font


def _load_glyphs():
    with open(os.path.join(TOOLS, "make_font.py"), encoding="utf-8") as f:
        tree = ast.parse(f.read())
    consts = {}
    for node in tree.body:
        if isinstance(node, ast.Assign) and len(node.targets) == 1 and isinstance(node.targets[0], ast.Name):
            name = node.targets[0].id
            if name in ("SHEETS", "BOX_ROWS", "ACCENT_ROWS"):
                consts[name] = ast.literal_eval(node.value)
    box = consts["BOX_ROWS"]
    glyphs = {}
    for sheet in consts["SHEETS"]:
        lines = [line.split() for line in sheet.strip("\n").splitlines() if line.strip()]
        names, rows = lines[0], lines[1:]
        for i, name in enumerate(names):
            col = [r[i] for r in rows]
            blank = "." * len(col[0])
            glyphs[" " if name == "SP" else name] = [blank] * (box - len(col)) + col
    return glyphs, box


GLYPHS, GLYPH_ROWS = _load_glyphs()


def glyph(ch):
    return GLYPHS.get(ch) or GLYPHS.get(ch.upper()) or GLYPHS[".notdef"]


def text_width(text, scale=1):
    if not text:
        return 0
    return (sum(len(glyph(c)[0]) + 1 for c in text) - 1) * scale


def text_height(scale=1):
    return GLYPH_ROWS * scale


# ---------------------------------------------------------------------------------------------
# Canvas


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rgba(hex_colour, alpha=255):
    hex_colour = hex_colour.lstrip("#")
    return (int(hex_colour[0:2], 16), int(hex_colour[2:4], 16), int(hex_colour[4:6], 16), alpha)


class Image:
    """RGBA pixels, top row first."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(colour) * (width * height))

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])

    def put(self, x, y, c):
        """Source-over blend of c onto the pixel."""
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        a = c[3]
        if a >= 255:
            self.px[i:i + 4] = bytes(c)
            return
        if a <= 0:
            return
        d = self.px[i:i + 4]
        da = d[3]
        oa = a + da * (255 - a) // 255
        if oa == 0:
            return
        for k in range(3):
            self.px[i + k] = (c[k] * a + d[k] * da * (255 - a) // 255) // oa
        self.px[i + 3] = oa

    def rect(self, x0, y0, x1, y1, c):
        """Fills [x0, x1) x [y0, y1)."""
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(self.w, x1), min(self.h, y1)
        if c[3] >= 255:
            row = bytes(c) * (x1 - x0)
            for y in range(y0, y1):
                i = (y * self.w + x0) * 4
                self.px[i:i + len(row)] = row
            return
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        n = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            self.rect(x0, y, x1, y + 1, mix(top, bottom, (y - y0) / n))

    def hgradient(self, x0, y0, x1, y1, left, right):
        n = max(1, x1 - x0 - 1)
        for x in range(x0, x1):
            self.rect(x, y0, x + 1, y1, mix(left, right, (x - x0) / n))

    def frame(self, x0, y0, x1, y1, width, c):
        self.rect(x0, y0, x1, y0 + width, c)
        self.rect(x0, y1 - width, x1, y1, c)
        self.rect(x0, y0 + width, x0 + width, y1 - width, c)
        self.rect(x1 - width, y0 + width, x1, y1 - width, c)

    def disc(self, cx, cy, r, c, inner=0.0):
        """A filled circle (a ring when inner > 0), centre and radii in pixels."""
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if inner * inner <= d2 <= r * r:
                    self.put(x, y, c)

    def polygon(self, points, c):
        """Even-odd fill of a polygon given in pixel coordinates."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, c)

    def text(self, x, y, text, scale, c, shadow=None):
        """Pixel-font text with its box's top-left corner at (x, y)."""
        if shadow:
            self.text(x + scale, y + scale, text, scale, shadow)
        for ch in text:
            rows = glyph(ch)
            for r, row in enumerate(rows):
                for col, cell in enumerate(row):
                    if cell == "#":
                        self.rect(x + col * scale, y + r * scale, x + (col + 1) * scale, y + (r + 1) * scale, c)
            x += (len(rows[0]) + 1) * scale

    def text_centered(self, cx, cy, text, scale, c, shadow=None):
        self.text(cx - text_width(text, scale) // 2, cy - text_height(scale) // 2, text, scale, c, shadow)

    def fit_scale(self, text, max_w, max_h, largest=8):
        s = largest
        while s > 1 and (text_width(text, s) > max_w or text_height(s) > max_h):
            s -= 1
        return s

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.put(x0 + x, y0 + y, other.get(x, y))


# ---------------------------------------------------------------------------------------------
# Image files


def png(img):
    """RGBA PNG; each row takes the filter (none, sub or up) that leaves the smallest sum."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = img.w * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(img.h):
        row = bytes(img.px[y * stride:(y + 1) * stride])
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 0xFF for i in range(stride))
        up = bytes((row[i] - prev[i]) & 0xFF for i in range(stride))

        def cost(r):
            return sum(v if v < 128 else 256 - v for v in r)

        best = min(((cost(row), 0, row), (cost(sub), 1, sub), (cost(up), 2, up)), key=lambda t: (t[0], t[1]))
        raw.append(best[1])
        raw += best[2]
        prev = row
    ihdr = struct.pack(">IIBBBBB", img.w, img.h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def tga(img):
    """Run-length encoded true-colour TGA, 32 bits, origin top-left."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, img.w, img.h, 32, 0x28)
    out = bytearray(header)

    def emit(p):
        out.extend((p[2], p[1], p[0], p[3]))

    for y in range(img.h):
        row = [img.get(x, y) for x in range(img.w)]
        x = 0
        while x < img.w:
            run = 1
            while x + run < img.w and run < 128 and row[x + run] == row[x]:
                run += 1
            if run >= 2:
                out.append(0x80 | (run - 1))
                emit(row[x])
                x += run
                continue
            # A raw packet runs up to the next pixel that starts a run.
            start = x
            x += 1
            while x < img.w and x - start < 128 and not (x + 1 < img.w and row[x + 1] == row[x]):
                x += 1
            out.append(x - start - 1)
            for p in row[start:x]:
                emit(p)
    return bytes(out)


# ---------------------------------------------------------------------------------------------
# Model containers


class Container:
    """One .QELM / .QELT / .QELP file: named models in the x-z plane, the game's axes."""

    def __init__(self):
        self.g = make_test_models.Gltf()
        self.g.doc["asset"]["generator"] = "make_sample_art.py"
        self.materials = {}
        self.names = []

    def material(self, seting, texture=None, colour=(1, 1, 1, 1)):
        key = (seting, texture, tuple(colour))
        if key not in self.materials:
            g = self.g
            mat = {"name": seting, "pbrMetallicRoughness": {"baseColorFactor": list(colour)}}
            if texture:
                images = g.doc["images"]
                uris = [i["uri"] for i in images]
                if texture not in uris:
                    images.append({"uri": texture})
                    g.doc["textures"].append({"source": len(images) - 1})
                    uris.append(texture)
                mat["pbrMetallicRoughness"]["baseColorTexture"] = {"index": uris.index(texture)}
            g.doc["materials"].append(mat)
            self.materials[key] = len(g.doc["materials"]) - 1
        return self.materials[key]

    def rect_primitive(self, w, h, material=None, dx=0.0, dz=0.0, uv=(0.0, 0.0, 1.0, 1.0), colour=None):
        """A w x h rectangle centred on (dx, dz) of the model; uv (u0, v0) at its top-left corner."""
        x0, x1 = dx - w / 2.0, dx + w / 2.0
        z0, z1 = dz - h / 2.0, dz + h / 2.0
        u0, v0, u1, v1 = uv
        corners = [(x0, z1, u0, v0), (x1, z1, u1, v0), (x0, z0, u0, v1),
                   (x1, z1, u1, v0), (x1, z0, u1, v1), (x0, z0, u0, v1)]
        pos, tex = [], []
        for x, z, u, v in corners:
            pos += [x, 0.0, z]
            tex += [u, v]
        attrs = {"POSITION": self.g.accessor(pos, "VEC3")}
        if material is not None:
            attrs["TEXCOORD_0"] = self.g.accessor(tex, "VEC2")
        if colour is not None:
            attrs["COLOR_0"] = self.g.accessor(list(colour) * 6, "VEC4")
        prim = {"attributes": attrs, "mode": 4}
        if material is not None:
            prim["material"] = material
        return prim

    def model(self, name, primitives, x=0.0, y=0.0, z=0.0, yaw=0.0):
        """yaw: the direction the model faces in x-z (radians from x toward z; its local x axis
        points there)."""
        if name in self.names:
            raise ValueError("model %s twice" % name)
        self.names.append(name)
        transform = {"translation": [float(x), float(y), float(z)]} if (x or y or z) else {}
        if yaw:
            transform["rotation"] = [0.0, math.sin(-yaw / 2.0), 0.0, math.cos(-yaw / 2.0)]
        self.g.node(name, primitives, **transform)

    def quad(self, name, w, h, seting, texture=None, x=0.0, y=0.0, z=0.0, colour=(1, 1, 1, 1), uv=None,
             dx=0.0, dz=0.0, yaw=0.0):
        """A one-rectangle model: textured, or flat in the material colour."""
        mat = self.material(seting, texture, colour)
        prim = self.rect_primitive(w, h, mat, dx, dz, uv or (0.0, 0.0, 1.0, 1.0))
        self.model(name, [prim], x, y, z, yaw)

    def hit(self, name, w, h, x=0.0, z=0.0, dx=0.0, dz=0.0, yaw=0.0):
        """A hit model: an untextured rectangle, never drawn."""
        self.model(name, [self.rect_primitive(w, h, None, dx, dz)], x, 0.0, z, yaw)

    def data(self):
        return self.g.text()


def write_files(files, root):
    """Writes a generator's outputs (relative path -> bytes) below root and says what it wrote."""
    total = 0
    for rel, data in sorted(files.items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        total += len(data)
    print("wrote %d files (%d KB) under %s" % (len(files), total // 1024, root))
