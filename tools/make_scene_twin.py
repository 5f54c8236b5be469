#!/usr/bin/env python3
"""Writes the binary ".dat" twin of a scene description (Back_*.xml), standard library only.

    python3 tools/make_scene_twin.py Data/Level/Back_1.xml [...]   # writes Back_1.dat beside each
    python3 tools/make_scene_twin.py data/sample/Data/Level        # every description in the folder
    python3 tools/make_scene_twin.py --check data/sample/Data      # exit 1 when a twin is missing or stale
    python3 tools/make_scene_twin.py -o out.dat Back_1.xml         # one description, another output

The twin holds exactly what the game's XML reader takes from the description, so both forms load to
the same tables: element and attribute names match without regard to ASCII case, an entry with
neither name is left out, a group object without Name or with an empty Name is left out, a piece
without ind or num is left out and a complex object without pieces is dropped, integers read as the
engine reads them (leading decimal or 0x-hex, low 32 bits, 0 when none). The layout is in
docs/scene-files.md. Names longer than a twin line holds (258 UTF-16 units) or holding a line feed
are refused: the game would read them as two lines.
"""
import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True

# Eight bytes the game reads and does not interpret: a tag and the layout version.
HEADER = b"MSCN" + struct.pack("<I", 1)
MAX_LINE_UNITS = 258
COMPANION_SUFFIXES = ("_anim", "_form", "_path")


class TwinError(Exception):
    pass


def upper_ascii(s):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in s)


def same(a, b):
    return upper_ascii(a) == upper_ascii(b)


def children(element, name=None):
    """Child elements in order, those named name (any ASCII case) when given."""
    return [c for c in element if isinstance(c.tag, str) and (name is None or same(c.tag, name))]


def first_child(element, name):
    found = children(element, name)
    return found[0] if found else None


def attr(element, name):
    """The first attribute of that name in any ASCII case, or None."""
    for key, value in element.attrib.items():
        if same(key, name):
            return value
    return None


def int_value(text):
    """The engine's attribute integer: blanks, a sign, decimal or 0x-hex digits, low 32 bits kept."""
    i, n = 0, len(text)
    while i < n and (text[i] == " " or "\t" <= text[i] <= "\r"):
        i += 1
    neg = False
    if i < n and text[i] in "+-":
        neg = text[i] == "-"
        i += 1
    v, digits = 0, False
    hexdigits = "0123456789abcdefABCDEF"
    if i + 2 < n and text[i] == "0" and text[i + 1] in "xX" and text[i + 2] in hexdigits:
        i += 2
        while i < n and text[i] in hexdigits:
            v = (v * 16 + int(text[i], 16)) & 0xFFFFFFFF
            i += 1
        digits = True
    else:
        while i < n and "0" <= text[i] <= "9":
            v = (v * 10 + ord(text[i]) - 48) & 0xFFFFFFFF
            i += 1
            digits = True
    if not digits:
        return 0
    if neg:
        v = (-v) & 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def read_description(root):
    """What the game's XML reader takes: (file render, file triangle, entries, simple, complex).

    entries: [(NameModel, TriangleModel)]; simple: {prefix: [(Name, ind, ind_sel)]};
    complex: {prefix: [(Name, [(num, ind, ind_sel)])]}. Prefixes keep their file order of first use.
    """
    if root is None or not same(root.tag, "Level"):
        raise TwinError("no <Level> element")
    file_render, file_triangle = attr(root, "FileRender"), attr(root, "FileTriangle")
    if file_render is None:
        raise TwinError("no attribute FileRender")
    if file_triangle is None:
        raise TwinError("no attribute FileTriangle")
    entries, simple, complex_ = [], {}, {}
    objects = first_child(root, "RenderObject")
    if objects is None:
        return file_render, file_triangle, entries, simple, complex_  # the groups are not read either
    for obj in children(objects, "Object"):
        model, hit = attr(obj, "NameModel") or "", attr(obj, "TriangleModel") or ""
        if model or hit:
            entries.append((model, hit))
    info = first_child(root, "Info")
    for group in children(info) if info is not None else ():
        prefix = group.tag
        for obj in children(group, "Object"):
            name = attr(obj, "Name")
            if not name:  # without Name, or empty: the reader skips it
                continue
            ind = attr(obj, "ind")
            if ind is not None:
                ind_sel = attr(obj, "ind_sel")
                simple.setdefault(prefix, []).append(
                    (name, int_value(ind), -1 if ind_sel is None else int_value(ind_sel)))
                continue
            pieces = []
            for kusok in children(obj, "Kusok"):
                k_ind, k_num, k_sel = attr(kusok, "ind"), attr(kusok, "num"), attr(kusok, "ind_sel")
                if k_ind is None or k_num is None:
                    continue
                pieces.append((int_value(k_num), int_value(k_ind), -1 if k_sel is None else int_value(k_sel)))
            if pieces:
                complex_.setdefault(prefix, []).append((name, pieces))
    return file_render, file_triangle, entries, simple, complex_


def line(text, what):
    units = text.encode("utf-16-le")
    if len(units) // 2 > MAX_LINE_UNITS:
        raise TwinError("%s is %d UTF-16 units long, a twin line holds at most %d: %.40s..."
                        % (what, len(units) // 2, MAX_LINE_UNITS, text))
    if "\n" in text:
        raise TwinError("%s holds a line feed: %r" % (what, text))
    return units + b"\n\x00"


def twin_bytes(xml_bytes, warn=None):
    """The twin of one description given as bytes; raises TwinError for what the game cannot read."""
    try:
        root = ET.fromstring(xml_bytes)
    except ET.ParseError as e:
        raise TwinError("not well-formed: %s" % e)
    file_render, file_triangle, entries, simple, complex_ = read_description(root)

    def check_index(prefix, name, value, optional):
        if warn and not (optional and value == -1) and not 0 <= value < len(entries):
            warn("%s object %s: entry index %d is outside the %d entries (the game drops it)"
                 % (prefix, name, value, len(entries)))

    out = bytearray(HEADER)
    out += struct.pack("<I", len(entries))
    out += line(file_render, "FileRender") + line(file_triangle, "FileTriangle")
    for model, hit in entries:
        out += line(model, "NameModel") + line(hit, "TriangleModel")
    # Prefixes in the order of the game's map (code points), objects in file order.
    out += struct.pack("<I", len(simple))
    for prefix in sorted(simple):
        out += line(prefix, "prefix") + struct.pack("<I", len(simple[prefix]))
        for name, ind, ind_sel in simple[prefix]:
            check_index(prefix, name, ind, False)
            check_index(prefix, name, ind_sel, True)
            out += line(name, "object name") + struct.pack("<ii", ind, ind_sel)
    out += struct.pack("<I", len(complex_))
    for prefix in sorted(complex_):
        out += line(prefix, "prefix") + struct.pack("<I", len(complex_[prefix]))
        for name, pieces in complex_[prefix]:
            out += line(name, "object name") + struct.pack("<I", len(pieces))
            for num, ind, ind_sel in pieces:
                check_index(prefix, name, ind, False)
                check_index(prefix, name, ind_sel, True)
                out += struct.pack("<iii", num, ind, ind_sel)
    return bytes(out)


def is_description(path):
    """A scene description: an .xml whose root is <Level> and whose name is not a companion's."""
    base, ext = os.path.splitext(os.path.basename(path))
    if not same(ext, ".xml") or any(upper_ascii(base).endswith(upper_ascii(s)) for s in COMPANION_SUFFIXES):
        return False
    try:
        for _, element in ET.iterparse(path, events=("start",)):
            return same(element.tag, "Level")
    except ET.ParseError:
        return False
    return False


def collect(paths):
    found = []
    for p in paths:
        if os.path.isdir(p):
            for folder, _, files in sorted(os.walk(p)):
                found += [os.path.join(folder, f) for f in sorted(files) if is_description(os.path.join(folder, f))]
        else:
            found.append(p)
    return found


def twin_path(xml_path):
    return os.path.splitext(xml_path)[0] + ".dat"


def main(argv=None):
    ap = argparse.ArgumentParser(description="Writes the .dat twins of scene descriptions.")
    ap.add_argument("paths", nargs="+", help="scene descriptions, or folders searched for them")
    ap.add_argument("--check", action="store_true", help="write nothing; fail when a twin is missing or stale")
    ap.add_argument("-o", "--output", help="output file (one description only)")
    args = ap.parse_args(argv)
    files = collect(args.paths)
    if args.output and len(files) != 1:
        ap.error("-o takes exactly one description")
    failed = stale = 0
    for path in files:
        def warn(msg, path=path):
            print("%s: warning: %s" % (path, msg), file=sys.stderr)
        try:
            with open(path, "rb") as f:
                data = twin_bytes(f.read(), warn)
        except (OSError, TwinError) as e:
            print("%s: error: %s" % (path, e), file=sys.stderr)
            failed += 1
            continue
        target = args.output or twin_path(path)
        if args.check:
            try:
                with open(target, "rb") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != data:
                print("%s: %s" % (target, "missing" if current is None else "out of date"), file=sys.stderr)
                stale += 1
            continue
        with open(target, "wb") as f:
            f.write(data)
    if args.check and not failed and not stale:
        print("%d twins up to date" % len(files))
    return 1 if failed or stale else 0


if __name__ == "__main__":
    sys.exit(main())
