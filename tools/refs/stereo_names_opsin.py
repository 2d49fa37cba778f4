#!/usr/bin/python3
"""Reference structures with stereo for the names of
src/nametostructure/tests/data/stereo_names.txt and parent_names.txt.

Every name is turned into a structure by the name-to-structure program of
Debian's libopsin-java; RDKit describes it in terms the converter's test
computes from its own molecule:

    name <TAB> isomeric SMILES <TAB> atoms=E:h:d[:R|S],... <TAB> ez=E,Z,...

atoms lists, sorted, every heavy atom as element symbol, hydrogen count and
number of heavy neighbours, followed by its CIP label when it has one; ez
lists, sorted, the CIP labels of the double bonds. A name OPSIN cannot
convert is written as "name <TAB> -". A name flagged "as OTHER" in its list
(a trivial name OPSIN does not know) is answered by OPSIN's structure for
OTHER, a systematic name of the same compound. Writes stereo_names_opsin.txt and
parent_names_opsin.txt beside the lists.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import subprocess

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCIPLabeler

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"


def describe(mol):
    rdCIPLabeler.AssignCIPLabels(mol)
    atoms = []
    for a in mol.GetAtoms():
        text = "%s:%d:%d" % (a.GetSymbol(), a.GetTotalNumHs(), a.GetDegree())
        if a.HasProp("_CIPCode"):
            text += ":" + a.GetProp("_CIPCode")
        atoms.append(text)
    ez = sorted(b.GetProp("_CIPCode") for b in mol.GetBonds() if b.HasProp("_CIPCode"))
    return "atoms=" + ",".join(sorted(atoms)), "ez=" + ",".join(ez)


def convert(stem):
    names = []
    queries = []  # what OPSIN is asked: the name, or the name its "as" flag gives
    with open(os.path.join(DATA, stem + ".txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fields = line.rstrip("\n").split("\t")
                names.append(fields[0])
                flag = fields[1] if len(fields) > 1 else ""
                queries.append(flag[3:] if flag.startswith("as ") else fields[0])
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(queries) + "\n",
                         capture_output=True, text=True, check=True)
    smiles = run.stdout.split("\n")
    with open(os.path.join(DATA, stem + "_opsin.txt"), "w") as out:
        out.write("# Written by tools/refs/stereo_names_opsin.py; do not edit.\n")
        for name, s in zip(names, smiles):
            mol = Chem.MolFromSmiles(s) if s.strip() else None
            if mol is None:
                out.write("%s\t-\n" % name)
                continue
            atoms, ez = describe(mol)
            out.write("%s\t%s\t%s\t%s\n" % (name, Chem.MolToSmiles(mol), atoms, ez))


def main():
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    for stem in ("stereo_names", "parent_names"):
        convert(stem)


if __name__ == "__main__":
    main()
