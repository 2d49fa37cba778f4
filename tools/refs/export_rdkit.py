#!/usr/bin/python3
"""Reference answers of the structure export tests, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_CLIPBOARD_REFS=1 ctest --test-dir <native build> -R clipboard_portable_tests
                                   # the exported texts (data/<name>.mol, .smi, .input)
  tools/refs/export_rdkit.py       # what RDKit reads from each of them

writes src/clipboard/tests/data/export_rdkit.txt, one line a fixture: name <TAB> canonical SMILES
of the input <TAB> of the exported molfile <TAB> of the exported SMILES ("(unreadable)" when RDKit
reads nothing) <TAB> the number of double bonds of the input that RDKit finds can be stereo. Run with the system Python and review the diff before committing it.

The clipboard's molfile text has fixtures of its own, written by the window test under Wine:

  SKELVANE_UPDATE_CLIPBOARD_REFS=1 GTEST_FILTER='ClipboardWindowTest.CopiedMolfile*' \
      tools/wine-ctest <windows build> -R '^clipboard_tests$'
                                   # data/<name>.mdlct (decoded from the line layout), .mdlct.input

and this script writes data/mdlct_rdkit.txt beside them: name <TAB> canonical SMILES of the pasted
SMILES <TAB> of the decoded molfile.
"""
import os

from rdkit import Chem, RDLogger

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "clipboard", "tests", "data")


def canonical(mol):
    return Chem.MolToSmiles(mol) if mol is not None else "(unreadable)"


def stereo_double_bonds(mol):
    if mol is None:
        return 0
    return sum(1 for s in Chem.FindPotentialStereo(mol) if s.type == Chem.StereoType.Bond_Double)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def main():
    RDLogger.DisableLog("rdApp.*")
    lines = ["# name <TAB> RDKit SMILES of the input, of data/<name>.mol, of data/<name>.smi, stereo double bonds"
             " of the input (tools/refs/export_rdkit.py)"]
    for entry in sorted(os.listdir(DATA)):
        if not entry.endswith(".input") or entry.endswith(".mdlct.input"):
            continue
        name = entry[:-6]
        base = os.path.join(DATA, name)
        input_mol = Chem.MolFromSmiles(read(base + ".input"))
        given = canonical(input_mol)
        molfile = canonical(Chem.MolFromMolBlock(read(base + ".mol")))
        smiles = canonical(Chem.MolFromSmiles(read(base + ".smi")))
        lines.append("\t".join([name, given, molfile, smiles, str(stereo_double_bonds(input_mol))]))
    with open(os.path.join(DATA, "export_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")

    lines = ["# name <TAB> RDKit SMILES of the pasted SMILES, of data/<name>.mdlct (tools/refs/export_rdkit.py)"]
    for entry in sorted(os.listdir(DATA)):
        if not entry.endswith(".mdlct.input"):
            continue
        base = os.path.join(DATA, entry[: -len(".input")])
        given = canonical(Chem.MolFromSmiles(read(base + ".input")))
        lines.append("\t".join([entry[: -len(".mdlct.input")], given, canonical(Chem.MolFromMolBlock(read(base)))]))
    with open(os.path.join(DATA, "mdlct_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
