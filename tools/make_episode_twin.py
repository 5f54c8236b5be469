#!/usr/bin/env python3
"""Writes the binary twin (".dat") of an episode XML file (standard library only).

    make_episode_twin.py EPISODES_FOLDER FILE.xml [OUT.dat]

EPISODES_FOLDER is the folder the game calls DataLoc\\Episodes: the file and the files its "Level"
elements include are looked up there, without regard to letter case. Without OUT the twin goes beside
the XML file, named after the file name cut before its first "." (Ep_Main.xml -> Ep_Main.dat).

The twin holds what the game's XML loader would take from the files, so both forms load to the same
tables: the same keyword tables, the same dropped actions, lines and conditions, the time2 rule, the
included files read before the including file's scenes (an included scene wins), and an include that
leads back to a file being read is skipped. Layout: docs/logic.md.
"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

HEADER = b"MRWEPIS1"  # 8 bytes, not interpreted by the reader

VERBS = {
    "visible": 0, "open": 1, "openalwayspick": 13, "run": 4, "add": 2, "delete": 3, "cursor": 5,
    "update": 6, "visiblemask": 7, "start": 4, "play": 4, "stop": 8, "close": 9, "render2d": 10,
    "toprender": 11, "settexttips": 12, "sinhronize": 14, "loadtexture": 15,
}
TYPES = [
    "ObjTri", "Obj", "Sadanie_simple", "Sadanie_complex", "MiniGame", "Dialog", "BeginAction", "End",
    "Run", "Predmet", "Pause", "CameraMove", "Level", "Action", "ActionE", "Region", "Beg", "Path",
    "Particle", "MoveTexture", "AnimModelLoop", "Rolik", "Animation", "SetType", "SetPredmet", "TopText",
    "AmbientSound", "Sound", "Musik", "VideoObj", "MaxAnim", "GamePanel", "ParticleEffect",
    "AnimationList", "Page", "MapLevel", "Music", "Morf", "Sadanie_complex_kusok", "AmbientSoundGroup",
    "TruncateAlpha", "FrameAnim", "MoveSpline", "GlobalAmbientSound", "Hint", "BackMainMenu",
]
TYPE_CODES = {name.lower(): i for i, name in enumerate(TYPES)}
COND_NAMES = [
    "Visible", "Open", "Delete", "Exist", "NoVisible", "NoOpen", "NoDelete", "NoExist", "CountRestKus",
    "Cursor", "Update", "NoUpdate", "RefQual", "RefNoQual",
]
COND_NAME_CODES = {name.lower(): i for i, name in enumerate(COND_NAMES)}
COND_TYPES = ["ObjTri", "Obj", "Sadanie_simple", "Sadanie_complex", "BeginAction", "Predmet"]
COND_TYPE_CODES = {name.lower(): i for i, name in enumerate(COND_TYPES)}
UNKNOWN = 0xFF000000


def warn(msg):
    print("make_episode_twin: " + msg, file=sys.stderr)


# --- reading, as the game's XML classes do --------------------------------------------------------


def attr(e, name):
    """An attribute by name without regard to ASCII case, or None."""
    low = name.lower()
    for k, v in e.attrib.items():
        if k.lower() == low:
            return v
    return None


def int_value(text):
    """The leading decimal or 0x-hex integer, low 32 bits, as a signed value; 0 without one."""
    m = re.match(r"\s*([+-]?)(0[xX][0-9a-fA-F]+|\d+)", text or "")
    if not m:
        return 0
    v = int(m.group(2), 16 if m.group(2)[:2].lower() == "0x" else 10)
    if m.group(1) == "-":
        v = -v
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def float_value(text):
    m = re.match(r"\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)", text or "")
    return struct.unpack("<f", struct.pack("<f", float(m.group(1))))[0] if m else 0.0


def children(e, tag=None):
    return [c for c in e if isinstance(c.tag, str) and (tag is None or c.tag.lower() == tag.lower())]


def first(e, tag):
    found = children(e, tag)
    return found[0] if found else None


def read_line(e, verb):
    t = attr(e, "Type")
    if t is None:
        warn("a line without Type is dropped")
        return None
    obj = TYPE_CODES.get(t.lower())
    if obj is None:
        warn("unknown action type %s is dropped" % t)
        return None
    line = {"verb": verb, "object": obj}
    for k in ("par1", "par2", "par3", "par4", "key_tips"):
        v = attr(e, k)
        line[k] = v if v is not None else ""
    for k in ("par_i1", "par_i2", "par_i3", "par_i4"):
        line[k] = int_value(attr(e, k)) if attr(e, k) is not None else 0
    for k in ("par_f1", "par_f2", "par_f3"):
        line[k] = float_value(attr(e, k)) if attr(e, k) is not None else 0.0
    time = float_value(attr(e, "time")) if attr(e, "time") is not None else 0.0
    time = max(time, 0.0)
    upper = float_value(attr(e, "time2")) if attr(e, "time2") is not None else 0.0
    line["time"] = time
    line["time2"] = upper - time if upper > 0.0 else 0.0
    return line


def read_actions(parent):
    """The actions of parent's first "Actions" element, as the loader keeps them (first name wins)."""
    out = {}
    order = []
    actions = first(parent, "Actions")
    if actions is None:
        return out, order
    for a in children(actions, "Action"):
        name = attr(a, "Name")
        if name is None:
            warn("an Action without Name is dropped")
            continue
        ref = int_value(attr(a, "Ref")) if attr(a, "Ref") is not None else 1
        ret = int_value(attr(a, "Ret")) if attr(a, "Ret") is not None else 1
        action = {"name": name, "ref": max(ref, 1), "ret": ret, "lines": [], "ifs": []}
        for c in children(a):
            if c.tag.lower() == "if":
                block = {"ret": int_value(attr(c, "Ret")) if attr(c, "Ret") is not None else 0,
                         "conds": [], "lines": []}
                for k in children(c):
                    if k.tag.lower() == "actions":
                        for l in children(k):
                            line = read_line(l, VERBS.get(l.tag.lower(), UNKNOWN))
                            if line:
                                block["lines"].append(line)
                        continue
                    cond = {"kind": COND_NAME_CODES.get(k.tag.lower(), UNKNOWN), "object": UNKNOWN}
                    t = attr(k, "Type")
                    if t is not None:
                        if t.lower() not in COND_TYPE_CODES:
                            warn("unknown condition type %s is dropped" % t)
                            continue
                        cond["object"] = COND_TYPE_CODES[t.lower()]
                    for p in ("par1", "par2", "par3", "par4"):
                        cond[p] = attr(k, p) or ""
                    cond["par_i1"] = int_value(attr(k, "par_i1")) if attr(k, "par_i1") is not None else 0
                    block["conds"].append(cond)
                if block["conds"]:
                    action["ifs"].append(block)
                continue
            verb = VERBS.get(c.tag.lower())
            if verb is None:
                warn("unknown action verb %s is dropped" % c.tag)
                continue
            line = read_line(c, verb)
            if line:
                action["lines"].append(line)
        if (action["lines"] or action["ifs"] or ret == 0) and name not in out:
            out[name] = action
            order.append(name)
    return out, order


def find_file(folder, name):
    """name relative to folder, each component matched without regard to case."""
    path = folder
    for part in re.split(r"[\\/]", name):
        if not part:
            continue
        match = None
        if os.path.isdir(path):
            for entry in sorted(os.listdir(path)):
                if entry.lower() == part.lower():
                    match = entry
                    break
        if match is None:
            return None
        path = os.path.join(path, match)
    return path


def counters(e):
    end, beg = 0, 0
    end_e, beg_e = first(e, "End"), first(e, "Beg")
    if end_e is not None and attr(end_e, "Value") is not None:
        v = int_value(attr(end_e, "Value"))
        end = v if v >= 1 else 0
    if beg_e is not None and attr(beg_e, "Value") is not None:
        beg = 1 if int_value(attr(beg_e, "Value")) != 0 else 0
    return end, beg


class Episode:
    def __init__(self):
        self.name = None
        self.end = 0
        self.groups = []  # (source file, [actions]) in reading order
        self.own_names = set()
        self.scenes = {}  # name -> scene record
        self.scene_order = []

    def read(self, folder, file, top, chain):
        path = find_file(folder, file)
        if path is None:
            warn("cannot find %s" % file)
            return False
        real = os.path.realpath(path)
        if real in chain:
            warn("include cycle: %s is already being read" % file)
            return False
        root = ET.parse(path).getroot()
        if top:
            if attr(root, "Name") is None:
                warn("%s has no Name" % file)
                return False
            self.name = attr(root, "Name")
        end_e = first(root, "End")
        if end_e is not None and attr(end_e, "Value") is not None:
            self.end = max(int_value(attr(end_e, "Value")), 0)
        actions, order = read_actions(root)
        kept = [actions[n] for n in order if n not in self.own_names]
        self.own_names.update(order)
        self.groups.append((file, kept))
        chain.append(real)
        for inc in children(root, "Level"):
            if attr(inc, "File") is not None:
                self.read(folder, attr(inc, "File"), False, chain)
        chain.pop()
        for back in children(root, "Back"):
            name = attr(back, "Name")
            if name is None or name in self.scenes:
                continue
            end, beg = counters(back)
            acts, acts_order = read_actions(back)
            scene = {"source": file, "name": name, "end": end, "beg": beg,
                     "actions": [acts[n] for n in acts_order], "regions": []}
            for region in children(back, "Region"):
                rname = attr(region, "Name")
                if not rname:
                    continue
                rend, rbeg = counters(region)
                racts, rorder = read_actions(region)
                scene["regions"].append({"name": rname, "end": rend, "beg": rbeg,
                                         "actions": [racts[n] for n in rorder]})
            self.scenes[name] = scene
            self.scene_order.append(name)
        return True


# --- writing --------------------------------------------------------------------------------------


def line_text(text):
    units = text.encode("utf-16-le")
    if "\n" in text or len(units) // 2 > 258:
        raise SystemExit("make_episode_twin: text cannot be a record line: %r" % text)
    return units + b"\x0a\x00"


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def f32(v):
    return struct.pack("<f", v)


def write_line(l):
    out = u32(l["verb"]) + u32(l["object"])
    out += b"".join(line_text(l[k]) for k in ("par1", "par2", "par3", "par4"))
    out += b"".join(i32(l[k]) for k in ("par_i1", "par_i2", "par_i3", "par_i4"))
    out += b"".join(f32(l[k]) for k in ("par_f1", "par_f2", "par_f3"))
    out += f32(0.0) + f32(l["time"]) + f32(l["time2"])  # delay, time, time2
    return out + line_text(l["key_tips"])


def write_cond(c):
    out = u32(c["kind"]) + u32(c["object"])
    out += b"".join(line_text(c[k]) for k in ("par1", "par2", "par3", "par4"))
    return out + i32(c["par_i1"])


def write_action(a):
    out = line_text(a["name"]) + i32(a["ref"]) + i32(a["ret"])
    out += i32(len(a["lines"])) + b"".join(write_line(l) for l in a["lines"])
    out += i32(len(a["ifs"]))
    for b in a["ifs"]:
        out += i32(b["ret"]) + i32(len(b["conds"])) + b"".join(write_cond(c) for c in b["conds"])
        out += i32(len(b["lines"])) + b"".join(write_line(l) for l in b["lines"])
    return out


def write_map(actions):
    return i32(len(actions)) + b"".join(write_action(a) for a in actions)


def episode_bytes(ep):
    out = HEADER + line_text(ep.name) + i32(ep.end)
    out += i32(len(ep.groups))
    for source, actions in ep.groups:
        out += line_text(source) + write_map(actions)
    out += i32(len(ep.scene_order))
    for name in ep.scene_order:
        s = ep.scenes[name]
        out += line_text(s["source"]) + bytes(8) + line_text(s["name"]) + i32(s["beg"]) + i32(s["end"])
        out += write_map(s["actions"])
        out += i32(len(s["regions"]))
        for r in s["regions"]:
            out += line_text(r["name"]) + i32(r["beg"]) + i32(r["end"]) + write_map(r["actions"])
    return out


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    folder, file = argv[1], argv[2]
    ep = Episode()
    if not ep.read(folder, file, True, []):
        return 1
    out = argv[3] if len(argv) == 4 else os.path.join(folder, os.path.dirname(file),
                                                    os.path.basename(file).split(".")[0] + ".dat")
    with open(out, "wb") as f:
        f.write(episode_bytes(ep))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
