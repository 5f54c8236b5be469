#!/usr/bin/env python3
"""Writes the story-logic test fixture into tests/fixtures/logic/ (standard library only; the glTF
writer of make_test_models.py, the episode twin writer make_episode_twin.py).

Data/Models/Vase3.QELM       F_Vase, K_Vase_01, K_Vase_02: a find item of two pieces
Data/Models/Coin1.QELM       F_Coin: a find item of one model
Data/Models/Key.QELM         Key: a push or free item
DataLoc/Episodes/Ep_Full.xml an episode using every part of the language, including Ep_Full_inc.xml;
                             Ep_Full.dat is its twin, so both forms can be compared table by table
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_test_models import Gltf, rect, write_files  # noqa: E402
import make_episode_twin  # noqa: E402

OUT = os.path.join(HERE, "..", "tests", "fixtures", "logic")


def models(names):
    g = Gltf()
    mat = g.material("Plain")
    for i, name in enumerate(names):
        g.node(name, [rect(g, 20.0, 20.0, mat)], translation=[30.0 * i, 0.0, 0.0])
    return g.text()


EP_FULL = b"""<?xml version="1.0" encoding="utf-8"?>
<Episode Name="Ep_Full">
  <End Value="2"/>
  <Level File="Ep_Full_inc.xml"/>
  <Actions>
    <Action Name="a_init"><Open Type="Level" par1="Back_A"/></Action>
    <Action Name="a_ref" Ref="3" Ret="2">
      <Play Type="Sound" par1="s" par2="p2" par3="p3" par4="p4" par_i1="1" par_i2="-2" par_i3="0x10"
            par_i4="4" par_f1="0.5" par_f2="1e2" par_f3="-3.25" time="1.5" time2="4" key_tips="tip"/>
      <if Ret="3">
        <Visible Type="Obj" par1="door"/>
        <CountRestKus Type="Sadanie_complex" par1="find" par2="Vase" par_i1="2"/>
        <Actions><Delete Type="Predmet" par1="Key"/></Actions>
      </if>
    </Action>
    <Action Name="a_empty" Ret="0"/>
  </Actions>
  <Back Name="Back_A">
    <End Value="3"/>
    <Beg Value="5"/>
    <Actions>
      <Action Name="a_back_start"><Visible Type="Obj" par1="lamp" par_i1="1"/></Action>
    </Actions>
    <Region Name="Back_A_reg_1">
      <End Value="1"/>
      <Beg Value="1"/>
      <Actions><Action Name="a_reg"><Add Type="Predmet" par1="Coin"/></Action></Actions>
    </Region>
    <Region Name="Back_A_reg_2"><End Value="-4"/></Region>
  </Back>
  <Back Name="Back_B">
    <End Value="1"/>
  </Back>
</Episode>
"""

EP_FULL_INC = b"""<?xml version="1.0" encoding="utf-8"?>
<Include>
  <End Value="4"/>
  <Actions>
    <Action Name="a_init"><Open Type="Level" par1="ignored, the including file's comes first"/></Action>
    <Action Name="a_inc"><Run Type="Action" par1="a_ref"/></Action>
  </Actions>
  <Back Name="Back_B">
    <End Value="2"/>
    <Beg Value="1"/>
  </Back>
</Include>
"""


def main():
    files = {
        os.path.join("Data", "Models", "Vase3.QELM"): models(["F_Vase", "K_Vase_01", "K_Vase_02"]),
        os.path.join("Data", "Models", "Coin1.QELM"): models(["F_Coin"]),
        os.path.join("Data", "Models", "Key.QELM"): models(["Key"]),
        os.path.join("DataLoc", "Episodes", "Ep_Full.xml"): EP_FULL,
        os.path.join("DataLoc", "Episodes", "Ep_Full_inc.xml"): EP_FULL_INC,
    }
    write_files(OUT, files)
    episodes = os.path.join(OUT, "DataLoc", "Episodes")
    if make_episode_twin.main(["make_episode_twin.py", episodes, "Ep_Full.xml"]) != 0:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
