#!/usr/bin/python3
"""Reference structures for the ring names of
src/nametostructure/tests/data/ring_names.txt.

Every name is turned into a structure by the name-to-structure program of
Debian's libopsin-java; RDKit describes it in the terms of
stereo_names_opsin.py, followed by a description that tells ring isomers
apart (furo[3,2-b]- from furo[2,3-b]pyridine):

    name <TAB> SMILES <TAB> atoms=... <TAB> ez=... <TAB> next=E:h:NEIGHBOURS,...

next lists, sorted, every heavy atom as element symbol, hydrogen count,
charge when it has one, and the sorted element symbols of its heavy
neighbours. A name OPSIN cannot convert is written as "name <TAB> -". A name
flagged "as OTHER" in the list (an older name OPSIN reads as another
tautomer) is answered by OPSIN's structure for OTHER, a systematic name of
the compound.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import subprocess

from rdkit import Chem, RDLogger

import stereo_names_opsin as common

RDLogger.DisableLog("rdApp.*")


def neighbours(mol):
    atoms = []
    for a in mol.GetAtoms():
        text = "%s:%d" % (a.GetSymbol(), a.GetTotalNumHs())
        if a.GetFormalCharge():
            text += "%+d" % a.GetFormalCharge()
        text += ":" + "".join(sorted(n.GetSymbol() for n in a.GetNeighbors()))
        atoms.append(text)
    return "next=" + ",".join(sorted(atoms))


def write_answers(stem, script, names, smiles):
    """Writes <stem>_opsin.txt: each name with OPSIN's SMILES described by RDKit."""
    with open(os.path.join(common.DATA, stem + "_opsin.txt"), "w") as out:
        out.write("# Written by tools/refs/%s; do not edit.\n" % script)
        for name, s in zip(names, smiles):
            mol = Chem.MolFromSmiles(s) if s.strip() else None
            if mol is None:
                out.write("%s\t-\n" % name)
                continue
            atoms, ez = common.describe(mol)
            out.write("%s\t%s\t%s\t%s\t%s\n" % (name, Chem.MolToSmiles(mol), atoms, ez, neighbours(mol)))


def main():
    if not os.path.exists(common.JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % common.JAR)
    path = os.path.join(common.DATA, "ring_names.txt")
    names = []
    queries = []  # what OPSIN is asked: the name, or the name its "as" flag gives
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fields = line.rstrip("\n").split("\t")
                names.append(fields[0])
                flag = fields[1] if len(fields) > 1 else ""
                queries.append(flag[3:] if flag.startswith("as ") else fields[0])
    run = subprocess.run(["java", "-jar", common.JAR, "-osmi"], input="\n".join(queries) + "\n",
                         capture_output=True, text=True, check=True)
    write_answers("ring_names", "ring_names_opsin.py", names, run.stdout.split("\n"))


if __name__ == "__main__":
    main()
