#!/usr/bin/python3
"""Reference answers of the hot-key hydrogen test, made with RDKit (python3-rdkit).

Run by hand from the repository root with the system Python (/usr/bin/python3):

  tools/refs/hotkey_hydrogens_rdkit.py

writes src/palettes/tests/data/hydrogens_rdkit.txt, one line a case: element symbol <TAB> the
number of single bonds to carbon atoms <TAB> the implicit hydrogens RDKit gives the uncharged
atom, or "-" when RDKit refuses that valence. Review the diff before committing it.
"""
import os

from rdkit import Chem, RDLogger

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "palettes", "tests", "data",
                   "hydrogens_rdkit.txt")
SYMBOLS = ["B", "C", "N", "O", "F", "Si", "P", "S", "Cl", "Se", "Br", "I"]


def implicit_hydrogens(symbol, neighbours):
    mol = Chem.RWMol()
    centre = Chem.Atom(symbol)
    index = mol.AddAtom(centre)
    for _ in range(neighbours):
        carbon = mol.AddAtom(Chem.Atom("C"))
        mol.AddBond(index, carbon, Chem.BondType.SINGLE)
    try:
        Chem.SanitizeMol(mol)
    except Exception:
        return "-"
    return str(mol.GetAtomWithIdx(index).GetTotalNumHs())


def main():
    RDLogger.DisableLog("rdApp.*")
    with open(OUT, "w") as out:
        for symbol in SYMBOLS:
            for neighbours in range(5):
                out.write("%s\t%d\t%s\n" % (symbol, neighbours, implicit_hydrogens(symbol, neighbours)))


if __name__ == "__main__":
    main()
