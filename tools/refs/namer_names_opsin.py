#!/usr/bin/python3
"""Reference answers for the namer's names, src/nametostructure/tests/data/namer_names.txt,
made as tools/refs/pasted_names_opsin.py makes those of the names as pasted (the same columns and
halves; see there).

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit openbabel,
run with /usr/bin/python3 and review the diff.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pasted_names_opsin  # noqa: E402

if __name__ == "__main__":
    pasted_names_opsin.main("namer_names")
