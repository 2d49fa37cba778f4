#!/usr/bin/python3
"""Reference answers of the bond tool tests, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_EDITING_REFS=1 tools/wine-ctest <build> -R editing_tests
                                   # the molfiles the drawings export (data/<name>.mol)
  tools/refs/bonds_rdkit.py        # the SMILES RDKit reads from each of them

writes src/editing/tests/data/bonds_rdkit.txt, one line a fixture: name <TAB> the canonical
SMILES RDKit gives the molfile, followed for each substance group (a polymer bracket) by its type,
its label, its atoms (molfile numbers) and the number of brackets RDKit reads for it. Run with the system Python (/usr/bin/python3, which has
python3-rdkit) and review the diff before committing it.
"""
import os

from rdkit import Chem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "editing", "tests", "data")


def main():
    lines = ["# name <TAB> canonical SMILES of RDKit for data/<name>.mol (tools/refs/bonds_rdkit.py)"]
    for entry in sorted(os.listdir(DATA)):
        if not entry.endswith(".mol"):
            continue
        mol = Chem.MolFromMolFile(os.path.join(DATA, entry))
        smiles = Chem.MolToSmiles(mol) if mol is not None else "(unreadable)"
        if mol is not None:
            for group in Chem.GetMolSubstanceGroups(mol):
                label = group.GetProp("LABEL") if group.HasProp("LABEL") else "-"
                atoms = ",".join(str(a + 1) for a in group.GetAtoms())
                smiles += " %s %s atoms %s brackets %d" % (group.GetProp("TYPE"), label, atoms,
                                                           len(group.GetBrackets()))
        lines.append(entry[:-4] + "\t" + smiles)
    with open(os.path.join(DATA, "bonds_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
