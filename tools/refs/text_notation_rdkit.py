#!/usr/bin/python3
"""Reference answers of the text-notation window test, made with RDKit (python3-rdkit) and
OPSIN (libopsin-java).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_SHELL_REFS=1 tools/wine-ctest build/windows -R shell_window_tests
                                     # the copied SMILES, src/shell/tests/data/text_notation.txt
  tools/refs/text_notation_rdkit.py  # what RDKit makes of them and of the references

writes src/shell/tests/data/text_notation_rdkit.txt, one line a key: key <TAB> RDKit canonical
SMILES of the program's copy <TAB> of the reference structure (a SMILES written here, or OPSIN's
parse of the key when the key is a name). "(unreadable)" when RDKit or OPSIN reads nothing.
Review the diff before committing it.
"""
import os
import subprocess

from rdkit import Chem, RDLogger

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "shell", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"
# Keys whose reference is a SMILES; any other key is a name that OPSIN parses.
REFERENCE_SMILES = {"toluene": "Cc1ccccc1"}


def canonical(smiles):
    mol = Chem.MolFromSmiles(smiles) if smiles else None
    return Chem.MolToSmiles(mol) if mol is not None else "(unreadable)"


def opsin(name):
    done = subprocess.run(["java", "-jar", JAR, "-osmi"], input=name + "\n", capture_output=True, text=True)
    return done.stdout.strip()


def main():
    RDLogger.DisableLog("rdApp.*")
    lines = ["# key <TAB> RDKit SMILES of the copy <TAB> of the reference (tools/refs/text_notation_rdkit.py)"]
    with open(os.path.join(DATA, "text_notation.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, copied = line.split("\t", 1)
            reference = REFERENCE_SMILES.get(key) or opsin(key)
            lines.append("\t".join([key, canonical(copied), canonical(reference)]))
    with open(os.path.join(DATA, "text_notation_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
