#!/usr/bin/python3
"""Writes the molfiles that the analysis palette's window test pastes.

For each name below, reads its SMILES from src/analysis/tests/data/analysis_smiles.txt, lays it
out with RDKit's 2D coordinates and writes src/analysis/tests/data/palette_<name>.mol (hydrogens
implicit). The test compares what the palette shows for the pasted structure with RDKit's
formula and masses in analysis_rdkit.txt (tools/refs/analysis_rdkit.py). Regenerating is a
manual step:

    /usr/bin/python3 tools/refs/analysis_palette_rdkit.py
"""
import os

from rdkit import Chem
from rdkit.Chem import AllChem

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "analysis", "tests", "data")
NAMES = ["caffeine", "dichloromethane"]


def smiles_of(name):
    with open(os.path.join(DATA, "analysis_smiles.txt")) as fixtures:
        for line in fixtures:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 2 and fields[0] == name:
                return fields[1]
    raise KeyError(name)


def main():
    for name in NAMES:
        mol = Chem.MolFromSmiles(smiles_of(name))
        Chem.Kekulize(mol, clearAromaticFlags=True)
        AllChem.Compute2DCoords(mol)
        mol.SetProp("_Name", name)
        with open(os.path.join(DATA, "palette_%s.mol" % name), "w", newline="\n") as out:
            out.write(Chem.MolToMolBlock(mol, kekulize=True))


if __name__ == "__main__":
    main()
