#!/usr/bin/python3
"""Reference answers of the automation window test, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_SHELL_REFS=1 tools/wine-ctest build/windows -R shell_window_tests
                                  # the molfile Objects.Data gives back, automation_export.mol
  tools/refs/automation_rdkit.py  # what RDKit makes of the fixture and of that molfile

writes src/shell/tests/data/automation_rdkit.txt, one line a key: key <TAB> value. The formula,
molecular weight and exact mass are RDKit's CalcMolFormula, MolWt and ExactMolWt of the fixture
ethanol.mol; fixture_smiles and export_smiles are the canonical SMILES of the fixture and of the
program's export ("(unreadable)" when RDKit reads nothing). Review the diff before committing it.
"""
import os

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "shell", "tests", "data")


def read(name):
    path = os.path.join(DATA, name)
    return Chem.MolFromMolFile(path) if os.path.exists(path) else None


def main():
    RDLogger.DisableLog("rdApp.*")
    fixture = read("ethanol.mol")
    export = read("automation_export.mol")
    lines = ["# key <TAB> RDKit's answer (tools/refs/automation_rdkit.py)",
             "formula\t" + rdMolDescriptors.CalcMolFormula(fixture),
             "MolWt\t%.6f" % Descriptors.MolWt(fixture),
             "ExactMolWt\t%.6f" % Descriptors.ExactMolWt(fixture),
             "fixture_smiles\t" + Chem.MolToSmiles(fixture),
             "export_smiles\t" + (Chem.MolToSmiles(export) if export is not None else "(unreadable)")]
    with open(os.path.join(DATA, "automation_rdkit.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


main()
