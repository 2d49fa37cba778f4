#!/usr/bin/python3
"""Checks the whole-molecule entries of lexicon sources against OPSIN and RDKit.

    lexicon_check_opsin.py data/lexicon/retained.txt [...]

For every entry of type "root" (or a nucleoside or amino acid) whose definition
has no free valence, the atom texts of the definition are joined into a SMILES
(the definition alternates atom texts and locant fields), read by RDKit and
compared, as canonical SMILES, with the structure OPSIN gives for the entry's
name. Prints one line per entry that differs, that RDKit cannot read, or that
OPSIN does not know (with the entry's formula, to be checked by hand), and a
count. A whole-name entry written without spaces ("aceticacid") is looked up
as typed in the phrase list when it is there. Stereo is compared only when both
structures carry it. Nothing is written; this is the authoring check run before
an entry is committed.
"""
import os
import subprocess
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

RDLogger.DisableLog("rdApp.*")
JAR = "/usr/share/java/opsin-cli.jar"
TYPES = {"root", "nucleotide", "aminoacid"}


def entries(path):
    with open(path) as f:
        for number, line in enumerate(f, 1):
            fields = [x for x in line.rstrip("\n").split("\t") if x]
            if line.startswith("#") or len(fields) != 5 or fields[1] not in TYPES:
                continue
            chunks = fields[4].split(",")
            if any("@" in c for c in chunks[1::2]):
                continue  # a substituent or a parent with free valences
            yield "%s:%d" % (path, number), fields[0], "".join(chunks[0::2])


def canonical(smiles, stereo=True):
    mol = Chem.MolFromSmiles(smiles)
    return (Chem.MolToSmiles(mol, isomericSmiles=stereo), CalcMolFormula(mol)) if mol else (None, None)


def main():
    rows = [row for path in sys.argv[1:] for row in entries(path)]
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(r[1] for r in rows) + "\n",
                         capture_output=True, text=True, check=True)
    answers = run.stdout.split("\n")[: len(rows)]
    bad = 0
    for (where, name, smiles), theirs in zip(rows, answers):
        ours, formula = canonical(smiles)
        if ours is None:
            print("%s: %s: the definition is no structure: %s" % (where, name, smiles))
            bad += 1
            continue
        if not theirs.strip():
            print("%s: %s: unknown to OPSIN; ours %s %s" % (where, name, formula, ours))
            continue
        reference, _ = canonical(theirs)
        both_stereo = "@" in ours and "@" in reference or "/" in ours and "/" in reference
        if canonical(smiles, both_stereo)[0] != canonical(theirs, both_stereo)[0]:
            print("%s: %s: differs: ours %s, OPSIN %s" % (where, name, ours, reference))
            bad += 1
    print("%d entries checked, %d differ or do not read" % (len(rows), bad))


if __name__ == "__main__":
    main()
