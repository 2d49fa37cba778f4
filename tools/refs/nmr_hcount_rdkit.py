#!/usr/bin/python3
"""Reference hydrogen counts of the NMR molecule input, made with RDKit.

Run by hand from the repository root:  tools/refs/nmr_hcount_rdkit.py

Reads src/nmr/tests/data/hcount_fixtures.txt and writes
src/nmr/tests/data/hcount_rdkit.txt: per fixture its name and, for every atom
that is not a hydrogen, in input order, RDKit's total hydrogen count (implicit
plus drawn hydrogen neighbours).
"""
import os

from rdkit import Chem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "nmr", "tests", "data")
ORDERS = {1: Chem.BondType.SINGLE, 2: Chem.BondType.DOUBLE, 3: Chem.BondType.TRIPLE}


def fixtures():
    with open(os.path.join(DATA, "hcount_fixtures.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                name, atoms, bonds = line.split("\t")
                yield name, atoms.split(), bonds.split()


def counts(atoms, bonds):
    mol = Chem.RWMol()
    for token in atoms:
        symbol, charge = token, 0
        if token.endswith("+1") or token.endswith("-1"):
            symbol, charge = token[:-2], int(token[-2:])
        atom = Chem.Atom(symbol)
        atom.SetFormalCharge(charge)
        mol.AddAtom(atom)
    for token in bonds:
        pair, order = token.split(":")
        a, b = (int(x) - 1 for x in pair.split("-"))
        mol.AddBond(a, b, ORDERS[int(order)])
    Chem.SanitizeMol(mol)
    return [a.GetTotalNumHs(includeNeighbors=True) for a in mol.GetAtoms() if a.GetAtomicNum() != 1]


def main():
    with open(os.path.join(DATA, "hcount_rdkit.txt"), "w", encoding="utf-8") as out:
        out.write("# Written by tools/refs/nmr_hcount_rdkit.py with RDKit; do not edit.\n")
        for name, atoms, bonds in fixtures():
            out.write(name + "\t" + " ".join(str(n) for n in counts(atoms, bonds)) + "\n")


if __name__ == "__main__":
    main()
