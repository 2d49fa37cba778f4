#!/usr/bin/python3
"""Reference answers of the flip and join tests, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_EDITING_REFS=1 tools/wine-ctest <build> -R editing_tests
                                   # the molfiles the drawings export (data/flip/<name>.mol)
  tools/refs/flip_rdkit.py         # what RDKit reads from each of them

writes src/editing/tests/data/flip/flip_rdkit.txt, one line a fixture: name <TAB> the
canonical SMILES <TAB> the CIP labels of rdCIPLabeler as atom:label (atoms counted from 1,
as in the molfile), comma-separated. Run with the system Python (/usr/bin/python3, which has
python3-rdkit) and review the diff before committing it.
"""
import os

from rdkit import Chem, rdBase
from rdkit.Chem import rdCIPLabeler

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "editing", "tests", "data", "flip")


def answer(path):
    mol = Chem.MolFromMolFile(path)
    if mol is None:
        return "(unreadable)\t"
    rdCIPLabeler.AssignCIPLabels(mol)
    labels = ["%d:%s" % (atom.GetIdx() + 1, atom.GetProp("_CIPCode"))
              for atom in mol.GetAtoms() if atom.HasProp("_CIPCode")]
    return Chem.MolToSmiles(mol) + "\t" + ",".join(labels)


def main():
    lines = ["# RDKit %s: name <TAB> canonical SMILES <TAB> CIP labels for data/flip/<name>.mol"
             " (tools/refs/flip_rdkit.py)" % rdBase.rdkitVersion]
    for entry in sorted(os.listdir(DATA)):
        if entry.endswith(".mol"):
            lines.append(entry[:-4] + "\t" + answer(os.path.join(DATA, entry)))
    with open(os.path.join(DATA, "flip_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
