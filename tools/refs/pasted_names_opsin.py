#!/usr/bin/python3
"""Reference answers for the names as pasted, src/nametostructure/tests/data/pasted_names.txt.

Every name is converted by the name-to-structure program of Debian's libopsin-java
(fed as UTF-8); Open Babel's InChI writer gives the structure's standard InChI (with
stereo) and InChIKey (Debian's RDKit and OPSIN are built without InChI); RDKit writes
the labelled graph the converter's test compares with its own molecule (the form of
tools/refs/corpus_opsin.py):

    name <TAB> half <TAB> standard InChI <TAB> canonical SMILES <TAB> atoms=... <TAB> bonds=... <TAB> kekule=...

A name the reference converter refuses, whose structure RDKit cannot read, or
whose reading is doubtful (a structure with unpaired electrons) is left out. half splits the list by molecule: the MD5 digest of the first block of
the structure's InChIKey (its skeleton, without stereo or isotopes) decides, so
every name of one molecule, and its stereoisomers, fall in the same half: an even
first byte is "held-out", an odd one "working".

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import hashlib
import os
import subprocess
import sys

from rdkit import Chem, RDLogger

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_opsin import graph  # noqa: E402

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"


def names(stem="pasted_names"):
    out = []
    with open(os.path.join(DATA, stem + ".txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 2:
                continue
            if fields[1] not in out:
                out.append(fields[1])
    return out


def opsin(all_names, form):
    run = subprocess.run(["java", "-Dfile.encoding=UTF-8", "-Dstdout.encoding=UTF-8", "-jar", JAR, form],
                         input=("\n".join(all_names) + "\n").encode("utf-8"), capture_output=True, check=True)
    answers = run.stdout.decode("utf-8").split("\n")[: len(all_names)]
    if len(answers) != len(all_names):
        raise SystemExit("expected %d answers, got %d" % (len(all_names), len(answers)))
    return answers


def inchis(smiles, form):
    """Open Babel's answer (form inchi or inchikey) for each SMILES, "" where it gives none."""
    text = "".join("%s %d\n" % (s, i) for i, s in enumerate(smiles) if s)
    run = subprocess.run(["obabel", "-ismi", "-o" + form, "-xt"], input=text, capture_output=True, text=True)
    out = [""] * len(smiles)
    for line in run.stdout.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[1].isdigit():
            out[int(fields[1])] = fields[0]
    return out


def half(key):
    skeleton = key.split("-")[0]
    return "held-out" if hashlib.md5(skeleton.encode()).digest()[0] % 2 == 0 else "working"


def main(stem="pasted_names"):
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    all_names = names(stem)
    rows, dropped = [], 0
    smiles = [s.strip() for s in opsin(all_names, "-osmi")]
    for name, text, inchi, key in zip(all_names, smiles, inchis(smiles, "inchi"), inchis(smiles, "inchikey")):
        mol = Chem.MolFromSmiles(text) if text else None
        if mol is None or not inchi.startswith("InChI=") or not key.strip() or \
                any(atom.GetNumRadicalElectrons() for atom in mol.GetAtoms()):
            dropped += 1
            continue
        canonical = Chem.MolToSmiles(mol)
        rows.append("\t".join((name, half(key), inchi, canonical) + graph(canonical)))
    out = os.path.join(DATA, stem + "_opsin.txt")
    with open(out, "w", encoding="utf-8") as f:
        f.write("# Written by tools/refs/%s_opsin.py from %s.txt; do not edit.\n" % (stem, stem))
        f.write("\n".join(rows) + "\n")
    print("wrote %d rows to %s; %d names without a reference structure left out" % (len(rows), out, dropped))


if __name__ == "__main__":
    main()
