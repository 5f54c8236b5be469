#!/usr/bin/env python3
"""Writes the loading-screen fixture of the shell tests into tests/fixtures/shell/loading/ (standard
library only; the glTF and image writers of make_test_models.py).

Data/BaseSetings.xml              MT_TEXTURE_ALPHA_LOGO
Data/Interface/LoadProgress.xml   the bar description: LP_Back, LP_Bar (the fill model), LP_Glow1,
                                  LP_Glow2, and LP_Missing (not in the model file)
Data/Interface/LoadProgress.QELM  the four models: 200 x 20 quads at y 0, 10, 20, 30
DataLoc/Logo/Logo001.tga          64 x 32, red
DataLoc/Logo/Logo002.tga          32 x 48, green
DataLoc/Logo/Logo004.tga          after the gap at 003: never shown
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_test_models import Gltf, png, rect, tga, write_files  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "shell", "loading")


def solid_tga(w, h, r, g, b):
    return tga(w, h, [[r, g, b, 255] * w for _ in range(h)])


def main():
    files = {
        os.path.join("Data", "BaseSetings.xml"): b"""<RenderSetings>
  <Seting Name="MT_TEXTURE_ALPHA_LOGO" SrcBlend="SRCALPHA" DestBlend="INVSRCALPHA"/>
</RenderSetings>
""",
        os.path.join("Data", "Interface", "LoadProgress.xml"): b"""<Models QELM="Data\\Interface\\LoadProgress.QELM">
  <Model Name="LP_Back"/>
  <Model NameKV="LP_Bar" Name="LP_Other" Alpha="1"/>
  <Model Name="LP_Glow1"/>
  <Model Name="LP_Glow2"/>
  <Model Name="LP_Missing"/>
</Models>
""",
        os.path.join("Data", "Interface", "lp.png"): png(1, 1, [[255, 255, 255, 255]]),
        os.path.join("DataLoc", "Logo", "Logo001.tga"): solid_tga(64, 32, 255, 0, 0),
        os.path.join("DataLoc", "Logo", "Logo002.tga"): solid_tga(32, 48, 0, 255, 0),
        os.path.join("DataLoc", "Logo", "Logo004.tga"): solid_tga(8, 8, 0, 0, 255),
    }
    g = Gltf()
    for i, name in enumerate(("LP_Back", "LP_Bar", "LP_Glow1", "LP_Glow2")):
        mat = g.material("MT_TEXTURE_ALPHA_LOGO", texture="Data\\Interface\\lp.png")
        g.node(name, [rect(g, 200, 20, mat)], translation=[0.0, float(i * 10), 0.0])
    files[os.path.join("Data", "Interface", "LoadProgress.QELM")] = g.text()

    write_files(OUT, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
