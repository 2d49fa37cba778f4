#!/usr/bin/python3
"""Writes RDKit's implicit hydrogen counts of the valence fixtures.

Reads src/analysis/tests/data/valence_fixtures.txt (name, element, charge, bond
orders) and writes src/analysis/tests/data/valence_rdkit.txt with one row per
fixture: name <TAB> implicit hydrogens. Each fixture is one atom of the element
with the formal charge, bonded by the given orders to dummy atoms; RDKit's count
is GetNumImplicitHs after its property cache is updated. The analysis tests
compare the hydrogens of the same atoms drawn in a document (charges drawn as
"+" and "-" captions beside them) against these answers. Regenerating is a
manual step:

    /usr/bin/python3 tools/refs/valence_rdkit.py
"""
import os

from rdkit import Chem

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "analysis", "tests", "data")
ORDERS = {1: Chem.BondType.SINGLE, 2: Chem.BondType.DOUBLE, 3: Chem.BondType.TRIPLE}


def rows():
    with open(os.path.join(DATA, "valence_fixtures.txt"), encoding="utf-8") as fixtures:
        for line in fixtures:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def implicit_hydrogens(element, charge, orders):
    mol = Chem.RWMol()
    centre = Chem.Atom(element)
    centre.SetFormalCharge(charge)
    index = mol.AddAtom(centre)
    for order in orders:
        dummy = mol.AddAtom(Chem.Atom(0))
        mol.AddBond(index, dummy, ORDERS[order])
    mol.UpdatePropertyCache(strict=False)
    return mol.GetAtomWithIdx(index).GetNumImplicitHs()


def main():
    with open(os.path.join(DATA, "valence_rdkit.txt"), "w", encoding="utf-8") as out:
        out.write("# name\tRDKit implicit hydrogens (tools/refs/valence_rdkit.py)\n")
        for name, element, charge, bonds in rows():
            orders = [] if bonds == "-" else [int(b) for b in bonds.split(",")]
            out.write("%s\t%d\n" % (name, implicit_hydrogens(element, int(charge), orders)))


if __name__ == "__main__":
    main()
