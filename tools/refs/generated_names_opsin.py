#!/usr/bin/python3
"""Reference structures for the generated parents of
src/nametostructure/tests/data/generated_names.txt.

Every name is turned into a structure by the name-to-structure program of
Debian's libopsin-java and described by RDKit as in ring_names_opsin.py:

    name <TAB> SMILES <TAB> atoms=... <TAB> ez=... <TAB> next=E:h:NEIGHBOURS,...

Radicals are allowed (tert-butyl). A name OPSIN cannot convert is written as "name <TAB> -". A line of the list
may give, after a tab, the systematic name OPSIN is given in its place (the
crown ethers, which it does not name).

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import subprocess

from rdkit import Chem, RDLogger

import ring_names_opsin as rings
import stereo_names_opsin as common

RDLogger.DisableLog("rdApp.*")


def main():
    if not os.path.exists(common.JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % common.JAR)
    names, given = [], []
    with open(os.path.join(common.DATA, "generated_names.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fields = line.rstrip("\n").split("\t")
                names.append(fields[0])
                given.append(fields[-1])
    run = subprocess.run(["java", "-jar", common.JAR, "-osmi", "-allowRadicals"], input="\n".join(given) + "\n",
                         capture_output=True, text=True, check=True)
    with open(os.path.join(common.DATA, "generated_names_opsin.txt"), "w") as out:
        out.write("# Written by tools/refs/generated_names_opsin.py; do not edit.\n")
        for name, s in zip(names, run.stdout.split("\n")):
            mol = Chem.MolFromSmiles(s) if s.strip() else None
            if mol is None:
                out.write("%s\t-\n" % name)
                continue
            atoms, ez = common.describe(mol)
            out.write("%s\t%s\t%s\t%s\t%s\n" % (name, Chem.MolToSmiles(mol), atoms, ez, rings.neighbours(mol)))


if __name__ == "__main__":
    main()
