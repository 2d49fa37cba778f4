#!/usr/bin/python3
"""Reference answers for the round trip of names, src/nametostructure/tests/data/roundtrip_names.txt.

The names are the namer's for every seventh record of ../shared/data/nmr/nmr_shifts.sdf (the test
NameRoundTrip writes them when SKELVANE_ROUNDTRIP_NAMES names a file). Every name is converted by
the name-to-structure program of Debian's libopsin-java, and RDKit compares its structure with the
record's molfile, the structure the test compares with, as canonical isomeric SMILES: centres and
double bonds as the molfile's wedges and coordinates configure them, a double bond drawn as either
configuration left open. (The records' SMILES fields put stereo marks on sulfur and phosphorus
centres that no name gives, so a comparison with them called 75 names that OPSIN reads right
"other".)

    record <TAB> name <TAB> same|other|none <TAB> OPSIN's canonical SMILES (or its message)

"same" tells the test that a name our converter reads as another structure is read right by the
reference, so the miss is the converter's; "other" and "none" put it on the name.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit, write the names
(SKELVANE_ROUNDTRIP_NAMES=src/nametostructure/tests/data/roundtrip_names.txt
build/native/bin/nametostructure_tests --gtest_filter='NameRoundTrip*'), run this with
/usr/bin/python3 and review the diff.
"""
import os
import sys

from rdkit import Chem, RDLogger

sys.path.insert(0, os.path.dirname(__file__))
from corpus_opsin import JAR, opsin  # noqa: E402

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")
SET = os.path.join(ROOT, "..", "shared", "data", "nmr", "nmr_shifts.sdf")


def record_smiles():
    """The canonical isomeric SMILES of every record's molfile, by its place in the file."""
    smiles, index, block = {}, 0, []
    with open(SET) as f:
        for line in f:
            if line.startswith("$$$$"):
                text = "".join(block)
                mol = Chem.MolFromMolBlock(text[: text.find("M  END") + 6]) if "M  END" in text else None
                if mol is not None:
                    smiles[index] = Chem.MolToSmiles(mol)
                index += 1
                block = []
            else:
                block.append(line)
    return smiles


def canonical(text):
    mol = Chem.MolFromSmiles(text) if text and text.strip() else None
    return Chem.MolToSmiles(mol) if mol is not None else None


def main():
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    rows = []
    with open(os.path.join(DATA, "roundtrip_names.txt")) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if not line.startswith("#") and len(fields) == 2:
                rows.append((int(fields[0]), fields[1]))
    smiles = record_smiles()
    answers, messages = opsin([name for _, name in rows])
    out_rows = []
    counts = {"same": 0, "other": 0, "none": 0}
    for (index, name), text in zip(rows, answers):
        theirs = canonical(text)
        if theirs is None:
            verdict, shown = "none", messages.get(name, "no structure")
        else:
            verdict = "same" if theirs == smiles.get(index) else "other"
            shown = theirs
        counts[verdict] += 1
        out_rows.append("%d\t%s\t%s\t%s" % (index, name, verdict, shown))
    out = os.path.join(DATA, "roundtrip_opsin.txt")
    with open(out, "w") as f:
        f.write("# Written by tools/refs/roundtrip_opsin.py from roundtrip_names.txt; do not edit.\n")
        f.write("\n".join(out_rows) + "\n")
    print("wrote %d rows to %s: %s" % (len(out_rows), out, counts))


if __name__ == "__main__":
    main()
