#!/usr/bin/python3
"""Reference answers of the DDE transfer test (FROM_SMILES and PIPE), made with RDKit
(python3-rdkit).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_SHELL_REFS=1 GTEST_FILTER='DdeWindowTest.*' tools/wine-ctest build/windows -R shell_window_tests
                                # the written molfiles and the clipboard's SMILES, in
                                # src/shell/tests/data/dde_transfers/
  tools/refs/dde_rdkit.py       # what RDKit makes of them

writes src/shell/tests/data/dde_rdkit.txt, one line a file: file <TAB> RDKit canonical SMILES of
the program's output <TAB> of the structure the command was given. "(unreadable)" when RDKit
reads nothing. Review the diff before committing it.
"""
import os

from rdkit import Chem, RDLogger

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "shell", "tests", "data")
# The SMILES each command was given.
GIVEN = {"ethanol.mol": "CCO", "benzene.mol": "c1ccccc1", "benzene.smi": "c1ccccc1"}


def canonical(mol):
    return Chem.MolToSmiles(mol) if mol is not None else "(unreadable)"


def read(name):
    path = os.path.join(DATA, "dde_transfers", name)
    if name.endswith(".mol"):
        return Chem.MolFromMolFile(path)
    with open(path, encoding="ascii") as f:
        return Chem.MolFromSmiles(f.read().strip())


def main():
    RDLogger.DisableLog("rdApp.*")
    lines = ["# file <TAB> RDKit SMILES of the output <TAB> of the given structure (tools/refs/dde_rdkit.py)"]
    for name, given in sorted(GIVEN.items()):
        lines.append("\t".join([name, canonical(read(name)), canonical(Chem.MolFromSmiles(given))]))
    with open(os.path.join(DATA, "dde_rdkit.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
