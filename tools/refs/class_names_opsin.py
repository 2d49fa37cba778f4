#!/usr/bin/python3
"""Reference structures of functional-class, salt and derivative names.

Reads src/nametostructure/tests/data/class_names.txt (one name a line),
converts every name with the name-to-structure program of Debian's
libopsin-java and describes the structure with RDKit in the terms of
lexicon_opsin.py (canonical SMILES, heavy atoms with hydrogens, neighbours and
charge, double and triple bonds). A name OPSIN cannot convert is written as
"name <TAB> -". A name flagged "as OTHER" in the list (a class name OPSIN does
not read) is answered by OPSIN's structure for OTHER, a systematic name of the
same compound. Writes src/nametostructure/tests/data/class_names_opsin.txt.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lexicon_opsin import reference_rows  # noqa: E402

DATA = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "src", "nametostructure", "tests", "data"))
IN = os.path.join(DATA, "class_names.txt")
OUT = os.path.join(DATA, "class_names_opsin.txt")


def main():
    names, queries = [], []
    with open(IN) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fields = line.rstrip("\n").split("\t")
                names.append(fields[0].strip())
                flag = fields[1] if len(fields) > 1 else ""
                queries.append(flag[3:] if flag.startswith("as ") else names[-1])
    rows = [name + row[row.index("\t"):] for name, row in zip(names, reference_rows(queries))]
    with open(OUT, "w") as f:
        f.write("# Written by tools/refs/class_names_opsin.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
