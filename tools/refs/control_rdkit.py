#!/usr/bin/python3
"""Writes RDKit's formula and masses of the control's molfile fixtures.

Reads every src/control/tests/data/*.mol and writes
src/control/tests/data/control_rdkit.txt, one row per fixture:

    file <TAB> Hill formula <TAB> exact mass <TAB> molecular weight

The control's tests put each fixture into an engine instance through the
exported data functions and compare the formula and masses they give back.
Regenerating is a manual step:

    /usr/bin/python3 tools/refs/control_rdkit.py
"""
import glob
import os

from rdkit import Chem
from rdkit.Chem import Descriptors, rdMolDescriptors

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "control", "tests", "data")


def main():
    lines = ["# file\tformula\texact mass\tmolecular weight (RDKit)"]
    for path in sorted(glob.glob(os.path.join(DATA, "*.mol"))):
        mol = Chem.MolFromMolFile(path)
        lines.append("%s\t%s\t%.5f\t%.4f" % (os.path.basename(path), rdMolDescriptors.CalcMolFormula(mol),
                                             Descriptors.ExactMolWt(mol), Descriptors.MolWt(mol)))
    with open(os.path.join(DATA, "control_rdkit.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
