#!/usr/bin/python3
"""Reference answers of the chemist's-edits window tests, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps around the tests:

  SKELVANE_UPDATE_CHEMIST_REFS=1 tools/wine-ctest build/windows -R analysis_window_tests
      (or the test program with --gtest_filter='ChemistEdits*')
  /usr/bin/python3 tools/refs/chemist_edits_rdkit.py

The first step writes the molfile each test exports from the page it drew
(src/analysis/tests/data/chemist_edits/<name>.mol). This script writes
src/analysis/tests/data/chemist_edits_rdkit.txt: per case the SMILES the drawing is meant to be,
RDKit's canonical SMILES of it, and RDKit's canonical SMILES of the exported molfile. A
structure RDKit refuses (a wrong valence) reads as "invalid: " and RDKit's message, on both
sides. Review the diff before committing it.
"""
import os

from rdkit import Chem, RDLogger

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "analysis", "tests", "data")

CASES = [
    ("n_methylaniline", "CNc1ccccc1"),
    ("trimethyl_oxygen", "CO(C)C"),
    ("aminophenol", "Nc1ccc(O)cc1"),
    ("aminophenol_flipped", "Nc1ccc(O)cc1"),
    ("propane_near_atom", "CCC"),
]


def reading(mol_block_or_smiles, from_smiles):
    mol = (Chem.MolFromSmiles(mol_block_or_smiles, sanitize=False) if from_smiles
           else Chem.MolFromMolBlock(mol_block_or_smiles, sanitize=False))
    if mol is None:
        return "unreadable"
    problems = Chem.DetectChemistryProblems(mol)
    if problems:
        return "invalid: " + problems[0].GetType()
    Chem.SanitizeMol(mol)
    return Chem.MolToSmiles(mol)


def main():
    RDLogger.DisableLog("rdApp.*")
    with open(os.path.join(DATA, "chemist_edits_rdkit.txt"), "w", encoding="utf-8") as out:
        out.write("# name\tSMILES meant\tRDKit reading of it\tRDKit reading of chemist_edits/<name>.mol "
                  "(tools/refs/chemist_edits_rdkit.py)\n")
        for name, smiles in CASES:
            with open(os.path.join(DATA, "chemist_edits", name + ".mol"), encoding="latin-1") as f:
                block = f.read()
            out.write("%s\t%s\t%s\t%s\n" % (name, smiles, reading(smiles, True), reading(block, False)))


if __name__ == "__main__":
    main()
