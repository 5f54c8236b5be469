#!/usr/bin/python3
"""Generate "Merrow Pixel", the small TrueType test font of the engine's text tests.

Run from the repository root (needs the Debian package python3-fonttools, only
to regenerate the font; the build never runs this):

    apt-get install -y python3-fonttools
    /usr/bin/python3 tools/make_font.py [tests/fixtures/font/MerrowPixel.ttf]

Every glyph is drawn below on a pixel grid. A box is 11 pixels high: two rows
for accents above the capitals, 7 rows of capitals down to the baseline and 2
rows of descenders. Lit pixels merge into one outline per connected shape
(outer contours clockwise, holes counter-clockwise), so strokers and
emboldening see clean shapes. Each glyph advances by its drawn width plus one
blank pixel. A legacy format-0 'kern' table tightens a few pairs. The output is
byte-for-byte reproducible.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

FAMILY = "Merrow Pixel"
STYLE = "Regular"
PIXEL = 100  # font units per grid pixel
ACCENT_ROWS = 2
BOX_ROWS = 11
BASELINE_ROWS = 9  # rows above the baseline: accents and capitals
UNITS_PER_EM = BOX_ROWS * PIXEL
ASCENT = BASELINE_ROWS * PIXEL
DESCENT = (BOX_ROWS - BASELINE_ROWS) * PIXEL

# Sheets of glyphs side by side: the first line names the glyphs ("SP" is the
# space, ".notdef" the missing-glyph box), each further line is one pixel row
# of every glyph, '#' lit. Sheets are bottom-aligned in the box: a 9-row sheet
# starts at the capital height, an 11-row sheet at the accent row.
SHEETS = [
    """
    A     B     C     D     E     F     G     H     I   J     K     L     M
    .###. ####. .###. ####. ##### ##### .###. #...# ### ....# #...# #.... #...#
    #...# #...# #...# #...# #.... #.... #...# #...# .#. ....# #..#. #.... ##.##
    #...# #...# #.... #...# #.... #.... #.... #...# .#. ....# #.#.. #.... #.#.#
    ##### ####. #.... #...# ####. ####. #.### ##### .#. ....# ##... #.... #.#.#
    #...# #...# #.... #...# #.... #.... #...# #...# .#. #...# #.#.. #.... #...#
    #...# #...# #...# #...# #.... #.... #...# #...# .#. #...# #..#. #.... #...#
    #...# ####. .###. ####. ##### #.... .#### #...# ### .###. #...# ##### #...#
    ..... ..... ..... ..... ..... ..... ..... ..... ... ..... ..... ..... .....
    ..... ..... ..... ..... ..... ..... ..... ..... ... ..... ..... ..... .....
    """,
    """
    N     O     P     Q     R     S     T     U     V     W     X     Y     Z
    #...# .###. ####. .###. ####. .#### ##### #...# #...# #...# #...# #...# #####
    #...# #...# #...# #...# #...# #.... ..#.. #...# #...# #...# #...# #...# ....#
    ##..# #...# #...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. .#.#. ...#.
    #.#.# #...# ####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#..
    #..## #...# #.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#...
    #...# #...# #.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.# #...# ..#.. #....
    #...# .###. #.... .##.# #...# ####. ..#.. .###. ..#.. .#.#. #...# ..#.. #####
    ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
    ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
    """,
    """
    a     b     c     d     e     f    g     h     i   j    k    l   m
    ..... #.... ..... ....# ..... ..## ..... #.... .#. ...# #... ##. .....
    ..... #.... ..... ....# ..... .#.. ..... #.... ... .... #... .#. .....
    .###. #.##. .###. .##.# .###. ###. .#### #.##. ##. ..## #..# .#. ##.#.
    ....# ##..# #.... #..## #...# .#.. #...# ##..# .#. ...# #.#. .#. #.#.#
    .#### #...# #.... #...# ##### .#.. #...# #...# .#. ...# ##.. .#. #.#.#
    #...# #...# #...# #...# #.... .#.. #...# #...# .#. ...# #.#. .#. #.#.#
    .#### ####. .###. .#### .###. .#.. .#### #...# ### ...# #..# ### #.#.#
    ..... ..... ..... ..... ..... .... ....# ..... ... #..# .... ... .....
    ..... ..... ..... ..... ..... .... .###. ..... ... .##. .... ... .....
    """,
    """
    n     o     p     q     r     s     t    u     v     w     x     y     z
    ..... ..... ..... ..... ..... ..... .... ..... ..... ..... ..... ..... .....
    ..... ..... ..... ..... ..... ..... .#.. ..... ..... ..... ..... ..... .....
    #.##. .###. ####. .#### #.##. .#### ###. #...# #...# #...# #...# #...# #####
    ##..# #...# #...# #...# ##..# #.... .#.. #...# #...# #...# .#.#. #...# ...#.
    #...# #...# #...# #...# #.... .###. .#.. #...# #...# #.#.# ..#.. #...# ..#..
    #...# #...# #...# #...# #.... ....# .#.. #..## .#.#. #.#.# .#.#. #...# .#...
    #...# .###. ####. .#### #.... ####. ..## .##.# ..#.. .#.#. #...# .#### #####
    ..... ..... #.... ....# ..... ..... .... ..... ..... ..... ..... ....# .....
    ..... ..... #.... ....# ..... ..... .... ..... ..... ..... ..... .###. .....
    """,
    """
    0     1     2     3     4     5     6     7     8     9
    .###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###.
    #...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...#
    #..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...#
    #.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .####
    ##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....#
    #...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#.
    .###. .###. ##### .###. ...#. .###. .###. .#... .###. .##..
    ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
    ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
    """,
    """
    SP  ! " #     $     %     &     ' (   )   *     +     , -    .
    ... # #.# .#.#. ..#.. ##... .##.. # ..# #.. ..... ..... .. .... .
    ... # #.# .#.#. .#### ##..# #..#. # .#. .#. ..#.. ..#.. .. .... .
    ... # ... ##### #.#.. ...#. #.#.. . #.. ..# #.#.# ..#.. .. .... .
    ... # ... .#.#. .###. ..#.. .#... . #.. ..# .###. ##### .. #### .
    ... # ... ##### ..#.# .#... #.#.# . #.. ..# #.#.# ..#.. .# .... .
    ... . ... .#.#. ####. #..## #..#. . .#. .#. ..#.. ..#.. .# .... .
    ... # ... .#.#. ..#.. ...## .##.# . ..# #.. ..... ..... .# .... #
    ... . ... ..... ..... ..... ..... . ... ... ..... ..... #. .... .
    ... . ... ..... ..... ..... ..... . ... ... ..... ..... .. .... .
    """,
    """
    /     : ;  <    =     >    ?     @     [   \\    ]   ^     _     `
    ....# . .. ...# ..... #... .###. .###. ### #.... ### ..#.. ..... #.
    ....# . .. ..#. ..... .#.. #...# #...# #.. #.... ..# .#.#. ..... .#
    ...#. # .# .#.. ##### ..#. ....# #.### #.. .#... ..# #...# ..... ..
    ..#.. . .. #... ..... ...# ...#. #.#.# #.. ..#.. ..# ..... ..... ..
    .#... . .. .#.. ##### ..#. ..#.. #.### #.. ...#. ..# ..... ..... ..
    #.... . .. ..#. ..... .#.. ..... #.... #.. ....# ..# ..... ..... ..
    #.... # .# ...# ..... #... ..#.. .###. ### ....# ### ..... ..... ..
    ..... . .# .... ..... .... ..... ..... ... ..... ... ..... ##### ..
    ..... . #. .... ..... .... ..... ..... ... ..... ... ..... ..... ..
    """,
    """
    {    | }    ~     .notdef
    ..## # ##.. ..... #####
    .#.. # ..#. ..... #...#
    .#.. # ..#. .#... #...#
    #... # ...# #.#.# #...#
    .#.. # ..#. ...#. #...#
    .#.. # ..#. ..... #...#
    ..## # ##.. ..... #####
    .... # .... ..... .....
    .... # .... ..... .....
    """,
    """
    Ё     Й
    .#.#. .###.
    ..... .....
    ##### #...#
    #.... #...#
    #.... #..##
    ####. #.#.#
    #.... ##..#
    #.... #...#
    ##### #...#
    ..... .....
    ..... .....
    """,
    """
    А     Б     В     Г     Д     Е     Ж       З     И     К     Л     М
    .###. ##### ####. ##### ..### ##### #..#..# .###. #...# #...# ..### #...#
    #...# #.... #...# #.... .#..# #.... #..#..# #...# #...# #..#. .#..# ##.##
    #...# #.... #...# #.... .#..# #.... .#.#.#. ....# #..## #.#.. .#..# #.#.#
    ##### ####. ####. #.... .#..# ####. ..###.. ..##. #.#.# ##... .#..# #.#.#
    #...# #...# #...# #.... .#..# #.... .#.#.#. ....# ##..# #.#.. .#..# #...#
    #...# #...# #...# #.... #...# #.... #..#..# #...# #...# #..#. .#..# #...#
    #...# ####. ####. #.... ##### ##### #..#..# .###. #...# #...# #...# #...#
    ..... ..... ..... ..... #...# ..... ....... ..... ..... ..... ..... .....
    ..... ..... ..... ..... ..... ..... ....... ..... ..... ..... ..... .....
    """,
    """
    Н     О     П     Р     С     Т     У     Ф     Х     Ц     Ч     Ш
    #...# .###. ##### ####. .###. ##### #...# ..#.. #...# #..#. #...# #.#.#
    #...# #...# #...# #...# #...# ..#.. #...# .###. #...# #..#. #...# #.#.#
    #...# #...# #...# #...# #.... ..#.. #...# #.#.# .#.#. #..#. #...# #.#.#
    ##### #...# #...# ####. #.... ..#.. .#### #.#.# ..#.. #..#. .#### #.#.#
    #...# #...# #...# #.... #.... ..#.. ....# #.#.# .#.#. #..#. ....# #.#.#
    #...# #...# #...# #.... #...# ..#.. #...# .###. #...# #..#. ....# #.#.#
    #...# .###. #...# #.... .###. ..#.. .###. ..#.. #...# ##### ....# #####
    ..... ..... ..... ..... ..... ..... ..... ..... ..... ....# ..... .....
    ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
    """,
    """
    Щ      Ъ     Ы      Ь     Э     Ю      Я
    #.#.#. ##... #....# #.... .###. #..##. .####
    #.#.#. .#... #....# #.... #...# #.#..# #...#
    #.#.#. .#... #....# #.... ....# #.#..# #...#
    #.#.#. .###. ###..# ####. ..### ###..# .####
    #.#.#. .#..# #..#.# #...# ....# #.#..# ..#.#
    #.#.#. .#..# #..#.# #...# #...# #.#..# .#..#
    ###### .###. ###..# ####. .###. #..##. #...#
    .....# ..... ...... ..... ..... ...... .....
    ...... ..... ...... ..... ..... ...... .....
    """,
    """
    а     б     в     г     д     е     ж       з     и     й     к    л
    ..... .#### ..... ..... ..... ..... ....... ..... ..... .###. .... .....
    ..... #.... ..... ..... ..... ..... ....... ..... ..... ..... .... .....
    .###. #.##. ####. ##### .###. .###. #..#..# .###. #...# #...# #..# ..###
    ....# ##..# #...# #.... .#.#. #...# .#.#.#. #...# #..## #..## #.#. .#..#
    .#### #...# ####. #.... .#.#. ##### ..###.. ..##. #.#.# #.#.# ##.. .#..#
    #...# #...# #...# #.... .#.#. #.... .#.#.#. #...# ##..# ##..# #.#. .#..#
    .#### .###. ####. #.... ##### .###. #..#..# .###. #...# #...# #..# #...#
    ..... ..... ..... ..... #...# ..... ....... ..... ..... ..... .... .....
    ..... ..... ..... ..... ..... ..... ....... ..... ..... ..... .... .....
    """,
    """
    м     н     о     п     р     с     т     у     ф     х     ц     ч
    ..... ..... ..... ..... ..... ..... ..... ..... ..#.. ..... ..... .....
    ..... ..... ..... ..... ..... ..... ..... ..... ..#.. ..... ..... .....
    #...# #...# .###. ##### ####. .###. ##### #...# .###. #...# #..#. #...#
    ##.## #...# #...# #...# #...# #.... ..#.. #...# #.#.# .#.#. #..#. #...#
    #.#.# ##### #...# #...# #...# #.... ..#.. #...# #.#.# ..#.. #..#. .####
    #...# #...# #...# #...# #...# #...# ..#.. #...# #.#.# .#.#. #..#. ....#
    #...# #...# .###. #...# ####. .###. ..#.. .#### .###. #...# ##### ....#
    ..... ..... ..... ..... #.... ..... ..... ....# ..#.. ..... ....# .....
    ..... ..... ..... ..... #.... ..... ..... .###. ..#.. ..... ..... .....
    """,
    """
    ш     щ      ъ     ы      ь    э     ю      я     ё
    ..... ...... ..... ...... .... ..... ...... ..... .#.#.
    ..... ...... ..... ...... .... ..... ...... ..... .....
    #.#.# #.#.#. ##... #....# #... .###. #..##. .#### .###.
    #.#.# #.#.#. .#... #....# #... #...# #.#..# #...# #...#
    #.#.# #.#.#. .###. ###..# ###. ..### ###..# .#### #####
    #.#.# #.#.#. .#..# #..#.# #..# #...# #.#..# ..#.# #....
    ##### ###### .###. ###..# ###. .###. #..##. .#..# .###.
    ..... .....# ..... ...... .... ..... ...... ..... .....
    ..... ...... ..... ...... .... ..... ...... ..... .....
    """,
]

# Pairs tightened by one pixel: diagonals meeting and overhanging bars.
KERN_PAIRS = ["AV", "VA", "AT", "TA", "AY", "YA", "AW", "WA", "LT", "LV", "LY", "To", "Ta", "Te", "Ty"]
KERN_VALUE = -PIXEL

CHARSET = (
    list(range(0x20, 0x7F))
    + [0xA0]
    + [0x401]
    + list(range(0x410, 0x450))
    + [0x451]
)


def parse_sheets():
    """Returns {name: rows of the full box}, names being a character or '.notdef'."""
    glyphs = {}
    for sheet in SHEETS:
        lines = [line.split() for line in sheet.strip("\n").splitlines() if line.strip()]
        names, rows = lines[0], lines[1:]
        if len(rows) not in (BOX_ROWS, BOX_ROWS - ACCENT_ROWS):
            raise ValueError(f"sheet {names}: {len(rows)} rows")
        for r in rows:
            if len(r) != len(names):
                raise ValueError(f"sheet {names}: row {r} does not match the names")
        for i, name in enumerate(names):
            col = [r[i] for r in rows]
            if len({len(c) for c in col}) != 1 or set("".join(col)) - set("#."):
                raise ValueError(f"glyph {name}: ragged or stray characters")
            blank = "." * len(col[0])
            key = " " if name == "SP" else name
            if key in glyphs:
                raise ValueError(f"glyph {name} drawn twice")
            glyphs[key] = [blank] * (BOX_ROWS - len(col)) + col
    return glyphs


def trace(rows):
    """Outlines of the lit pixels as closed polygons in font units.

    Every lit pixel contributes its four edges clockwise (y up); edges shared
    by two lit pixels cancel, the rest chain into loops. Where two pixels touch
    only at a corner the walk turns right, keeping them separate contours.
    """
    edges = {}  # start vertex -> list of end vertices, in grid units (x right, y up)
    for r, row in enumerate(rows):
        y1 = BASELINE_ROWS - r
        y0 = y1 - 1
        for c, cell in enumerate(row):
            if cell != "#":
                continue
            x0, x1 = c, c + 1
            for a, b in (((x0, y1), (x1, y1)), ((x1, y1), (x1, y0)), ((x1, y0), (x0, y0)), ((x0, y0), (x0, y1))):
                back = edges.get(b)
                if back and a in back:
                    back.remove(a)
                    if not back:
                        del edges[b]
                else:
                    edges.setdefault(a, []).append(b)

    def turn_rank(d_in, d_out):
        # Right turn first, then straight, then left (never back).
        cross = d_in[0] * d_out[1] - d_in[1] * d_out[0]
        return 0 if cross < 0 else (1 if cross == 0 else 2)

    loops = []
    while edges:
        start = min(edges)
        loop = [start]
        prev, cur = None, start
        while True:
            outs = edges[cur]
            if prev is None:
                nxt = min(outs)
            else:
                d_in = (cur[0] - prev[0], cur[1] - prev[1])
                nxt = min(outs, key=lambda v: (turn_rank(d_in, (v[0] - cur[0], v[1] - cur[1])), v))
            outs.remove(nxt)
            if not outs:
                del edges[cur]
            prev, cur = cur, nxt
            if cur == start:
                # Any edges left at a pinched start vertex form loops of their own.
                break
            loop.append(cur)
        loops.append(simplify(loop))
    return [[(x * PIXEL, y * PIXEL) for x, y in loop] for loop in loops]


def simplify(loop):
    """Drops points that lie on a straight run."""
    out = []
    n = len(loop)
    for i, p in enumerate(loop):
        a, b = loop[i - 1], loop[(i + 1) % n]
        if (p[0] - a[0]) * (b[1] - p[1]) - (p[1] - a[1]) * (b[0] - p[0]) != 0:
            out.append(p)
    return out


def glyph_name(code):
    return "space" if code in (0x20, 0xA0) else f"uni{code:04X}"


def build(path):
    drawn = parse_sheets()
    missing = [f"U+{c:04X}" for c in CHARSET if c != 0xA0 and chr(c) not in drawn]
    extra = set(drawn) - {chr(c) for c in CHARSET} - {".notdef"}
    if missing or extra:
        raise ValueError(f"missing {missing}, not in the character set {sorted(extra)}")

    order = [".notdef"] + [glyph_name(c) for c in CHARSET if c != 0xA0]
    bitmaps = {".notdef": drawn[".notdef"]}
    bitmaps.update({glyph_name(c): drawn[chr(c)] for c in CHARSET if c != 0xA0})

    glyphs, metrics = {}, {}
    for name in order:
        pen = TTGlyphPen(None)
        for loop in trace(bitmaps[name]):
            pen.moveTo(loop[0])
            for p in loop[1:]:
                pen.lineTo(p)
            pen.closePath()
        glyphs[name] = pen.glyph()
        advance = (len(bitmaps[name][0]) + 1) * PIXEL
        metrics[name] = (advance, 0)  # left side bearings are filled in from the outlines below

    created = timestampFromString("Mon Jan  1 00:00:00 2024")
    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyph_name(c) for c in CHARSET})
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    for name in order:
        g = glyf[name]
        metrics[name] = (metrics[name][0], g.xMin if g.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable(
        {
            "familyName": FAMILY,
            "styleName": STYLE,
            "uniqueFontIdentifier": f"{FAMILY} {STYLE} 1.000",
            "fullName": f"{FAMILY} {STYLE}",
            "psName": f"{FAMILY.replace(' ', '')}-{STYLE}",
            "version": "Version 1.000",
        },
        mac=False,
    )
    fb.setupOS2(
        version=4,
        achVendID="    ",
        usWeightClass=400,
        fsType=0,
        fsSelection=0x40,  # regular
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=5 * PIXEL,
        sCapHeight=7 * PIXEL,
        ulUnicodeRange1=(1 << 0) | (1 << 1) | (1 << 9),  # Basic Latin, Latin-1, Cyrillic
        ulCodePageRange1=(1 << 0) | (1 << 2),  # 1252, 1251
    )
    fb.setupPost(keepGlyphNames=False, underlinePosition=-PIXEL, underlineThickness=PIXEL)
    fb.updateHead(created=created, modified=created, lowestRecPPEM=8)

    kern = fb.font["kern"] = newTable("kern")
    kern.version = 0
    sub = KernTable_format_0()
    sub.version, sub.coverage, sub.format = 0, 1, 0
    sub.kernTable = {(glyph_name(ord(a)), glyph_name(ord(b))): KERN_VALUE for a, b in KERN_PAIRS}
    kern.kernTables = [sub]

    fb.save(path)


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/font/MerrowPixel.ttf")
