#!/usr/bin/python3
"""Reference answers for the import by type code of the document reader's tests.

Rings: writes src/docio/tests/data/rings/<name>.mol with RDKit (aromatic bonds
kept as molfile bond type 4, the 1.5 bonds other programs draw dashed) and
src/docio/tests/data/rings/aromatic_rings_rdkit.txt, per molecule the number
of its smallest rings of 3 to 8 atoms whose bonds are all aromatic:

    name <TAB> count

Names: src/docio/tests/data/import_names_opsin.txt, the molecular formula
(RDKit's CalcMolFormula) of the structure the name-to-structure program of
Debian's libopsin-java makes of each name:

    name <TAB> formula

Regenerating is a manual step: install python3-rdkit and libopsin-java, run
with the system Python (/usr/bin/python3) and review the diff.
"""
import os
import subprocess

from rdkit import Chem
from rdkit.Chem import AllChem, rdMolDescriptors

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "docio", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"

RINGS = [
    ("benzene", "c1ccccc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("azulene", "c1ccc2cccc2cc1"),
    ("biphenyl", "c1ccc(cc1)-c1ccccc1"),
]
NAMES = ["ethanol", "benzene", "propan-2-ol", "acetic acid"]


def aromatic_rings(mol):
    info = mol.GetRingInfo()
    count = 0
    for ring in info.BondRings():
        if 3 <= len(ring) <= 8 and all(mol.GetBondWithIdx(b).GetIsAromatic() for b in ring):
            count += 1
    return count


def rings():
    folder = os.path.join(DATA, "rings")
    os.makedirs(folder, exist_ok=True)
    rows = []
    for name, smiles in RINGS:
        mol = Chem.MolFromSmiles(smiles)
        AllChem.Compute2DCoords(mol)
        with open(os.path.join(folder, name + ".mol"), "w") as f:
            f.write(Chem.MolToMolBlock(mol, kekulize=False))
        rows.append("%s\t%d" % (name, aromatic_rings(mol)))
    with open(os.path.join(folder, "aromatic_rings_rdkit.txt"), "w") as f:
        f.write("# Written by tools/refs/docio_import_rdkit_opsin.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")


def names():
    run = subprocess.run(
        ["java", "-jar", JAR, "-osmi"], input="\n".join(NAMES) + "\n", capture_output=True, text=True, check=True
    )
    answers = run.stdout.splitlines()
    if len(answers) != len(NAMES):
        raise SystemExit("expected %d answers, got %d" % (len(NAMES), len(answers)))
    rows = []
    for name, smiles in zip(NAMES, answers):
        mol = Chem.MolFromSmiles(smiles)
        if mol is None:
            raise SystemExit("no structure for %s" % name)
        rows.append("%s\t%s" % (name, rdMolDescriptors.CalcMolFormula(mol)))
    with open(os.path.join(DATA, "import_names_opsin.txt"), "w") as f:
        f.write("# Written by tools/refs/docio_import_rdkit_opsin.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    rings()
    names()
