#!/usr/bin/env python3
"""Writes the sample's item models and lists (standard library only; the drawing helpers of
sample_art_lib.py).

Data/Models/Predmets/P_<item>.QELM   a carried ("push") item: its first model is the panel look
Data/Models/P_<item>_small.QELM      its small icon on the panel's HogPush strip (model P_<item>_small)
Data/Models/Predmets/F_<item>.QELM   a found ("find") item: F_<item>, then K_<item>_0<i> per piece
Data/Textures/Predmets/*.png         their looks, each labelled with the item's name
Data/Logic/predmets.xml              the item list (texts in the table k_predmets)
Data/Logic/hog_predmets.xml          the words of the hidden-object lists (table k_hog)

The items are those of the sample rooms (tools/make_sample_scenes.py): the key and the rag of
Back_1, the vase of three pieces, the note of Back_2, the knife of Back_2_Hog, the knife of the second
strip of Back_37_Hog, the weight and the padlock of Back_10_Hog's strip, and the words of the
hidden-object scenes Back_2_Hog, Back_10_Hog and Back_37_Hog.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sample_art_lib import Container, Image, png, rgba  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sample"))
SETING = "MT_TEXTURE_ALPHA_CULL_NONE"

# name, colour, pieces (find items), panel text key, level hint key
PUSH = [("Key", "d4b040", "t_key", "h_key"), ("Rag", "8a8f96", "t_rag", "h_rag"),
        # The knife of the second strip of Back_37_Hog; the knife found in Back_2_Hog.
        ("Knife", "b0b8c0", "t_knife", "h_knife"), ("H2Noj", "b0b8c0", "t_knife", "h_knife"),
        # The strip items of Back_10_Hog's second part.
        ("H10Girka", "5060d0", "t_h10_weight", "h_h10_weight"), ("H10Zamok", "d8b830", "t_h10_padlock", "h_h10_padlock"),
        # The suitcase key of Back_1_reg_1.
        ("B1KluchChemodana", "c0a040", "t_case_key", "h_case_key")]
FIND = [("Key", "d4b040", 0, "t_key"), ("Rag", "8a8f96", 0, "t_rag"), ("Vase", "4a7ab8", 3, "t_vase"),
        ("Note", "e8dcb0", 0, "t_note")]
# The words of the hidden-object scenes, piece by piece ("HK_<task>_<nn>", the pieces of
# tools/make_sample_scenes.py): pieces with one word share a line of the list.
HOG_WORDS = {
    "PlastikCard": ["w_shell", "w_feather", "w_button", "w_spoon", "w_thimble", "w_acorn", "w_bottle", "w_candle",
                    "w_shell", "w_ribbon", "w_hourglass", "w_ribbon"],
    "Tools": ["w_hammer", "w_saw", "w_pliers", "w_brush", "w_nail", "w_chisel", "w_ruler", "w_rope", "w_bucket"],
    # The match corner Back_37_Hog (words of the other lists).
    "Corner": ["w_feather", "w_spoon", "w_thimble"],
}
HOG = [("HK_%s_%02d" % (task, i), key) for task, words in HOG_WORDS.items() for i, key in enumerate(words, 1)]


def look(files, name, colour):
    img = Image(64, 64)
    c = rgba(colour)
    img.disc(32, 32, 28, c)
    s = img.fit_scale(name, 60, 60, 2)
    img.text_centered(32, 32, name, s, (255, 255, 255, 220), shadow=(0, 0, 0, 160))
    rel = "Predmets/%s.png" % name
    files["Data/Textures/" + rel] = png(img)
    return rel


def main():
    files = {}
    for name, colour, _, _ in PUSH:
        c = Container()
        c.quad(name, 64, 64, SETING, look(files, "P_" + name, colour))
        files["Data/Models/Predmets/P_%s.QELM" % name] = c.data()
        small = "P_%s_small" % name
        c = Container()
        c.quad(small, 40, 40, SETING, look(files, small, colour))
        files["Data/Models/%s.QELM" % small] = c.data()
    for name, colour, pieces, _ in FIND:
        c = Container()
        c.quad("F_" + name, 64, 64, SETING, look(files, "F_" + name, colour))
        for i in range(1, pieces + 1):
            piece = "K_%s_0%d" % (name, i)
            c.quad(piece, 32, 32, SETING, look(files, piece, colour), x=40.0 * i)
        files["Data/Models/Predmets/F_%s.QELM" % name] = c.data()

    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Inventory items: push, find, free and replace items. Written by tools/make_sample_items.py. -->",
             "<Panel>", '  <Predmets Def_Key_Text="k_predmets" Def_Key_Text_Hint="k_predmets">']
    for name, _, text, hint in PUSH:
        lines.append('    <push Name="%s" Model="Predmets\\P_%s.QELM" TextPanel="%s" TextLevelHint="%s" Count="1"/>'
                     % (name, name, text, hint))
    for name, _, pieces, text in FIND:
        count = "" if pieces else ' count="1"'
        lines.append('    <find Name="%s" Model="Predmets\\F_%s.QELM" TextPanel="%s"%s/>' % (name, name, text, count))
    lines += ["  </Predmets>", "</Panel>", ""]
    files["Data/Logic/predmets.xml"] = "\n".join(lines).encode()

    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- The words of the hidden-object lists. Written by tools/make_sample_items.py. -->",
             '<Predmets DefKeyValue="k_hog">']
    for name, key in HOG:
        lines.append('  <Predmet Name="%s" NameText="%s"/>' % (name, key))
    lines += ["</Predmets>", ""]
    files["Data/Logic/hog_predmets.xml"] = "\n".join(lines).encode()

    for rel, data in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("wrote %d files to %s" % (len(files), ROOT))


if __name__ == "__main__":
    main()
