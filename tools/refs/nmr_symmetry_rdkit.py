#!/usr/bin/python3
"""Reference topological symmetry classes of the NMR prediction, made with RDKit.

Run by hand from the repository root:  tools/refs/nmr_symmetry_rdkit.py

Reads src/nmr/tests/data/symmetry_fixtures.txt (name, tab, SMILES) and writes
src/nmr/tests/data/symmetry_rdkit.txt: per fixture a line "> name", the
molfile of its heavy atoms with 2D coordinates (Kekulé bonds), a line
"classes" with RDKit's symmetry class of every atom in molfile order
(canonical ranks without tie breaking), and "$$$$".
"""
import os

from rdkit import Chem
from rdkit.Chem import AllChem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "nmr", "tests", "data")


def main():
    out = []
    with open(os.path.join(DATA, "symmetry_fixtures.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, smiles = line.split("\t")
            mol = Chem.MolFromSmiles(smiles)
            AllChem.Compute2DCoords(mol)
            ranks = list(Chem.CanonicalRankAtoms(mol, breakTies=False))
            Chem.Kekulize(mol, clearAromaticFlags=True)
            block = Chem.MolToMolBlock(mol, kekulize=True)
            out.append("> " + name + "\n" + block + "classes " + " ".join(str(r) for r in ranks) + "\n$$$$\n")
    with open(os.path.join(DATA, "symmetry_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
