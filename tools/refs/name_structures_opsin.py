#!/usr/bin/python3
"""Reference structures for the end-to-end name conversions of the tests.

Reads src/nametostructure/tests/data/name_structures.txt (name, token
definition), turns every name into a structure with the name-to-structure
program of Debian's libopsin-java and describes it with RDKit in terms the
converter's test can compute from its own molecule:

    name <TAB> canonical SMILES <TAB> atoms=E:h:d,... <TAB> doubles=n

atoms lists, sorted, every heavy atom as element symbol, hydrogen count and
number of heavy neighbours; doubles is the number of double bonds of the
Kekule form (the structures here have one Kekule form up to symmetry). Writes
src/nametostructure/tests/data/name_structures_opsin.txt.

Regenerating is a manual step: install libopsin-java (apt-get install -y
libopsin-java), run with the system Python (/usr/bin/python3, which has
python3-rdkit) and review the diff.
"""
import os
import subprocess

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"


def describe(mol):
    Chem.Kekulize(mol, clearAromaticFlags=True)
    atoms = sorted(
        "%s:%d:%d" % (a.GetSymbol(), a.GetTotalNumHs(), a.GetDegree()) for a in mol.GetAtoms()
    )
    doubles = sum(1 for b in mol.GetBonds() if b.GetBondType() == Chem.BondType.DOUBLE)
    return "atoms=" + ",".join(atoms), "doubles=%d" % doubles


def main():
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    names = []
    with open(os.path.join(DATA, "name_structures.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                names.append(line.split("\t")[0])
    def convert(form):
        run = subprocess.run(
            ["java", "-jar", JAR, form], input="\n".join(names) + "\n", capture_output=True, text=True, check=True
        )
        answers = run.stdout.splitlines()
        if len(answers) != len(names):
            raise SystemExit("expected %d answers, got %d" % (len(names), len(answers)))
        return answers

    smiles = convert("-osmi")
    rows = []
    for name, text in zip(names, smiles):
        mol = Chem.MolFromSmiles(text)
        if mol is None:
            raise SystemExit("no structure for %s" % name)
        canonical = Chem.MolToSmiles(mol)
        atoms, doubles = describe(Chem.Mol(mol))
        rows.append("\t".join([name, canonical, atoms, doubles]))
    out = os.path.join(DATA, "name_structures_opsin.txt")
    with open(out, "w") as f:
        f.write("# Written by tools/refs/name_structures_opsin.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")
    print("wrote %d rows to %s" % (len(rows), out))


if __name__ == "__main__":
    main()
