#!/usr/bin/python3
"""Reference answers of the atom-label tests, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps around the tests:

  SKELVANE_UPDATE_LABEL_REFS=1 <build>/bin/text_portable_tests --gtest_filter='LabelRDKit*'
  tools/refs/label_rdkit.py

The first step writes, for each special group of src/text/tests/data/label_fixtures.txt, the
molfile of the group's expansion with a methyl stub on its outside bond (data/labels/<name>.mol).
This script writes data/label_rdkit.txt: per fixture the canonical SMILES of the reference and
of the written molfile; and data/formula_rdkit.txt: per formula fixture RDKit's molecular formula
of the compound's SMILES.
"""
import os

from rdkit import Chem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "text", "tests", "data")


def rows(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def canonical(mol):
    return Chem.MolToSmiles(mol) if mol is not None else "-"


def main():
    with open(os.path.join(DATA, "label_rdkit.txt"), "w", encoding="utf-8") as out:
        out.write("# name\tcanonical SMILES of the reference\tcanonical SMILES of the written molfile\n")
        for name, _label, _bonds, smiles in rows("label_fixtures.txt"):
            written = Chem.MolFromMolFile(os.path.join(DATA, "labels", name + ".mol"))
            out.write("%s\t%s\t%s\n" % (name, canonical(Chem.MolFromSmiles(smiles)), canonical(written)))
    with open(os.path.join(DATA, "formula_rdkit.txt"), "w", encoding="utf-8") as out:
        out.write("# name\tRDKit molecular formula\n")
        for name, _label, _parent, smiles in rows("formula_fixtures.txt"):
            out.write("%s\t%s\n" % (name, CalcMolFormula(Chem.MolFromSmiles(smiles))))


if __name__ == "__main__":
    main()
