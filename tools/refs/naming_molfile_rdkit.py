#!/usr/bin/python3
"""Reference counts of the naming engine's fixture molfiles, made with RDKit
(python3-rdkit).

Run by hand from the repository root after adding or changing a fixture:

  /usr/bin/python3 tools/refs/naming_molfile_rdkit.py

For every src/naming/tests/data/*.mol it writes one line of
src/naming/tests/data/molfile_rdkit_counts.txt: the file name, the number of
atoms, of atoms other than hydrogen, of bonds, of bonds between atoms other
than hydrogen, and of fragments, as RDKit reads the file (unsanitised, the
hydrogens kept). The test MolfileReaderTest.FixtureCountsMatchRDKit compares
the engine's reading against these lines.
"""
import glob
import os

from rdkit import Chem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "naming", "tests", "data")


def counts(path):
    mol = Chem.MolFromMolFile(path, sanitize=False, removeHs=False)
    heavy = [a.GetIdx() for a in mol.GetAtoms() if a.GetAtomicNum() > 1]
    heavy_bonds = [b for b in mol.GetBonds() if b.GetBeginAtomIdx() in heavy and b.GetEndAtomIdx() in heavy]
    fragments = len(Chem.GetMolFrags(mol, sanitizeFrags=False))
    return mol.GetNumAtoms(), len(heavy), mol.GetNumBonds(), len(heavy_bonds), fragments


def main():
    rows = ["# file\tatoms\theavy atoms\tbonds\theavy bonds\tfragments (RDKit, unsanitised, hydrogens kept)"]
    for path in sorted(glob.glob(os.path.join(DATA, "*.mol"))):
        rows.append("\t".join([os.path.basename(path)] + [str(n) for n in counts(path)]))
    with open(os.path.join(DATA, "molfile_rdkit_counts.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
