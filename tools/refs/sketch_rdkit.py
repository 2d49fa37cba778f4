#!/usr/bin/python3
"""Reference answers of the sketch round-trip test, made with RDKit (python3-rdkit).

Run by hand from the repository root after storing the round-tripped molfiles:

  SKELVANE_UPDATE_SKETCH_REFS=1 ctest --test-dir <build> -R sketch_tests
  tools/refs/sketch_rdkit.py

For every name of src/formats/tests/data/molfile_fixtures.txt it writes to
src/sketch/tests/data/sketch_rdkit_smiles.txt the canonical isomeric SMILES of
the molfile RDKit wrote for the fixture (src/formats/tests/data/rdkit/<name>.mol)
and of the molfile our writer made after that molfile was read, written as a
sketch, read back as a sketch and converted (src/sketch/tests/data/roundtrip/<name>.mol).
"""
import os

from rdkit import Chem

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FORMATS = os.path.join(ROOT, "src", "formats", "tests", "data")
SKETCH = os.path.join(ROOT, "src", "sketch", "tests", "data")


def names():
    with open(os.path.join(FORMATS, "molfile_fixtures.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")[0]


def canonical(path):
    mol = Chem.MolFromMolFile(path) if os.path.exists(path) else None
    return "(unreadable)" if mol is None else Chem.MolToSmiles(mol, isomericSmiles=True)


def main():
    rows = ["# name\tRDKit's molfile\tafter our sketch round trip"]
    for name in names():
        rows.append("\t".join([name, canonical(os.path.join(FORMATS, "rdkit", name + ".mol")),
                               canonical(os.path.join(SKETCH, "roundtrip", name + ".mol"))]))
    with open(os.path.join(SKETCH, "sketch_rdkit_smiles.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
