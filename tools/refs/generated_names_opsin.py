#!/usr/bin/python3
"""Reference structures for the generated parents of
src/nametostructure/tests/data/generated_names.txt and the characteristic
groups of group_names.txt (written to <list>_opsin.txt).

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

from rdkit import RDLogger

import ring_names_opsin as rings
import stereo_names_opsin as common

RDLogger.DisableLog("rdApp.*")


def convert(stem):
    names, given = [], []
    with open(os.path.join(common.DATA, stem + ".txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fields = line.rstrip("\n").split("\t")
                names.append(fields[0])
                given.append(fields[-1])
    run = subprocess.run(["java", "-jar", common.JAR, "-osmi", "-allowRadicals"], input="\n".join(given) + "\n",
                         capture_output=True, text=True, check=True)
    rings.write_answers(stem, "generated_names_opsin.py", names, run.stdout.split("\n"))


def main():
    if not os.path.exists(common.JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % common.JAR)
    for stem in ("generated_names", "group_names"):
        convert(stem)


if __name__ == "__main__":
    main()
