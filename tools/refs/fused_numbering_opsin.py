#!/usr/bin/python3
"""Reference atoms for the locants of fused parents, taken from methyl names.

Reads src/nametostructure/tests/data/fused_numbering_names.txt (key, fragment
text, locant, name), turns every name into a structure with the
name-to-structure program of Debian's libopsin-java, and finds, with RDKit,
which atoms of the fragment text carry the methyl: the fragment with a methyl
on atom i is compared with the converter's structure as a bare skeleton
(elements and connections only: no bond orders, hydrogens or charges, so that
tautomers and Kekule forms do not matter). Writes
src/nametostructure/tests/data/fused_numbering_opsin.txt, one line a name:

    key <TAB> locant <TAB> atoms=i,j,...

(the atoms are the fragment's atom indices in text order; more than one when
the parent's symmetry makes them equal). A name that matches no atom stops
the run.

Regenerating is a manual step: install libopsin-java (apt-get install -y
libopsin-java), run with the system Python (/usr/bin/python3, which has
python3-rdkit) and review the diff.
"""
import os
import subprocess
import sys

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"


def skeleton(mol):
    """Canonical text of the bare skeleton: elements and connections."""
    rw = Chem.RWMol(mol)
    for atom in rw.GetAtoms():
        atom.SetIsAromatic(False)
        atom.SetFormalCharge(0)
        atom.SetNoImplicit(True)
        atom.SetNumExplicitHs(0)
    for bond in rw.GetBonds():
        bond.SetBondType(Chem.BondType.SINGLE)
        bond.SetIsAromatic(False)
    return Chem.MolToSmiles(rw, canonical=True)


def with_methyl(text, atom):
    mol = Chem.MolFromSmiles(text, sanitize=False)
    rw = Chem.RWMol(mol)
    c = rw.AddAtom(Chem.Atom(6))
    rw.AddBond(atom, c, Chem.BondType.SINGLE)
    return rw


def main():
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    rows = []
    with open(os.path.join(DATA, "fused_numbering_names.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                rows.append(line.rstrip("\n").split("\t"))
    names = [row[3] for row in rows]
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(names) + "\n",
                         capture_output=True, text=True, check=True)
    answers = run.stdout.split("\n")
    out = ["# Written by tools/refs/fused_numbering_opsin.py from fused_numbering_names.txt:",
           "# key <TAB> locant <TAB> atoms of the fragment text that the name's methyl is on."]
    for (key, text, locant, name), smiles in zip(rows, answers):
        ref = Chem.MolFromSmiles(smiles, sanitize=False) if smiles else None
        if ref is None:
            raise SystemExit("no structure for %s" % name)
        want = skeleton(ref)
        count = Chem.MolFromSmiles(text, sanitize=False).GetNumAtoms()
        atoms = [i for i in range(count) if skeleton(with_methyl(text, i)) == want]
        if not atoms:
            raise SystemExit("%s: the methyl fits no atom of %s" % (name, text))
        out.append("%s\t%s\tatoms=%s" % (key, locant, ",".join(map(str, atoms))))
    with open(os.path.join(DATA, "fused_numbering_opsin.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
