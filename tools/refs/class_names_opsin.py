#!/usr/bin/python3
"""Reference structures of functional-class, salt and derivative names.

Reads src/nametostructure/tests/data/class_names.txt (one name a line),
converts every name with the name-to-structure program of Debian's
libopsin-java and describes the structure with RDKit in the terms of
lexicon_opsin.py (canonical SMILES, heavy atoms with hydrogens, neighbours and
charge, double and triple bonds). A name OPSIN cannot convert is written as
"name <TAB> -". Writes src/nametostructure/tests/data/class_names_opsin.txt.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import subprocess
import sys

from rdkit import Chem, RDLogger

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lexicon_opsin import JAR, describe  # noqa: E402

RDLogger.DisableLog("rdApp.*")
DATA = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "src", "nametostructure", "tests", "data"))
IN = os.path.join(DATA, "class_names.txt")
OUT = os.path.join(DATA, "class_names_opsin.txt")


def main():
    with open(IN) as f:
        wanted = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(wanted) + "\n",
                         capture_output=True, text=True, check=True)
    answers = run.stdout.split("\n")[: len(wanted)]
    if len(answers) != len(wanted):
        raise SystemExit("expected %d answers, got %d" % (len(wanted), len(answers)))
    rows = []
    for name, text in zip(wanted, answers):
        mol = Chem.MolFromSmiles(text) if text.strip() else None
        if mol is None:
            rows.append("%s\t-" % name)
            continue
        atoms, bonds = describe(Chem.Mol(mol))
        rows.append("\t".join([name, Chem.MolToSmiles(mol), atoms, bonds]))
    with open(OUT, "w") as f:
        f.write("# Written by tools/refs/class_names_opsin.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
