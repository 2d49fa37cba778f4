#!/usr/bin/python3
"""Stored RDKit answers for the stereo ordering tests of the document model.

Reads the fixture molfiles in src/document/tests/data/stereo/ and writes
src/document/tests/data/stereo_order_rdkit.inc: per fixture its atoms (drawing
coordinates, y growing downward), its bonds (atoms, order, display type as the
drawing stores it) and RDKit's answer:
  - a tetrahedral centre (atom 1): +1 when RDKit tags it clockwise with respect
    to the order of the centre's bonds, -1 anticlockwise;
  - a double bond (bond 1): the two stereo atoms RDKit picks and +1 when they
    are cis (Z), -1 when trans (E).

Run by hand after changing a fixture:  /usr/bin/python3 tools/refs/stereo_order_rdkit.py
"""
import glob
import os

from rdkit import Chem
from rdkit import rdBase

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "src", "document", "tests", "data")
SCALE = 1000.0  # drawing units per molfile unit

# Molfile bond stereo (narrow end at the first atom) to the drawing's display type.
DISPLAY = {0: 1, 1: 7, 6: 4}


def bond_block(path):
    """(first atom, second atom, order, stereo) of each bond line, 0-based atoms."""
    lines = open(path).read().splitlines()
    counts = lines[3]
    atoms, bonds = int(counts[0:3]), int(counts[3:6])
    result = []
    for line in lines[4 + atoms:4 + atoms + bonds]:
        result.append((int(line[0:3]) - 1, int(line[3:6]) - 1, int(line[6:9]), int(line[9:12])))
    return result


def entry(path):
    name = os.path.splitext(os.path.basename(path))[0]
    mol = Chem.MolFromMolFile(path, removeHs=False)
    conf = mol.GetConformer()
    atoms = []
    for i in range(mol.GetNumAtoms()):
        p = conf.GetAtomPosition(i)
        atoms.append((p.x * SCALE, -p.y * SCALE))
    bonds = []
    for a, b, order, stereo in bond_block(path):
        display = DISPLAY.get(stereo, 1) if order == 1 else 0
        bonds.append((a, b, order, display))
    if name.startswith("centre"):
        tag = mol.GetAtomWithIdx(0).GetChiralTag()
        if tag == Chem.ChiralType.CHI_TETRAHEDRAL_CW:
            answer = 1
        elif tag == Chem.ChiralType.CHI_TETRAHEDRAL_CCW:
            answer = -1
        else:
            raise SystemExit(name + ": RDKit finds no tetrahedral centre")
        return name, atoms, bonds, 0, 0, answer, -1, -1
    bond = mol.GetBondWithIdx(0)
    stereo = bond.GetStereo()
    if stereo not in (Chem.BondStereo.STEREOZ, Chem.BondStereo.STEREOE):
        raise SystemExit(name + ": RDKit finds no E/Z double bond")
    a, b = list(bond.GetStereoAtoms())
    answer = 1 if stereo == Chem.BondStereo.STEREOZ else -1
    return name, atoms, bonds, 1, 0, answer, a, b


def main():
    entries = [entry(p) for p in sorted(glob.glob(os.path.join(DATA, "stereo", "*.mol")))]
    out = ["// Written by tools/refs/stereo_order_rdkit.py with RDKit " + rdBase.rdkitVersion +
           " from data/stereo/*.mol; do not edit.",
           "// name, atoms {x, y}, bonds {first, second, order, display}, kind (0 centre,",
           "// 1 double bond), target, RDKit answer, stereo atoms."]
    for name, atoms, bonds, kind, target, answer, a, b in entries:
        atom_text = ", ".join("{%.4f, %.4f}" % p for p in atoms)
        bond_text = ", ".join("{%d, %d, %d, %d}" % q for q in bonds)
        out.append('{"%s", %d, {%s}, %d, {%s}, %d, %d, %d, %d, %d},' %
                   (name, len(atoms), atom_text, len(bonds), bond_text, kind, target, answer, a, b))
    with open(os.path.join(DATA, "stereo_order_rdkit.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
