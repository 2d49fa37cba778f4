#!/usr/bin/python3
"""Reference rings of the naming engine's ring-perception fixtures, made with
RDKit (python3-rdkit).

Run by hand from the repository root after changing the list below:

  /usr/bin/python3 tools/refs/naming_rings_rdkit.py

For every structure it writes src/naming/tests/data/rings/<name>.mol (kekulé
form, no hydrogens) and one line of src/naming/tests/data/rings/rings_rdkit.txt:
the file name, RDKit's smallest-set-of-smallest-rings sizes in ascending
order, and the atom counts of the ring systems (rings sharing an atom merged),
also ascending. The test RingPerceptionTest.FixturesMatchRDKit compares the
engine's rings against these lines.
"""
import os

from rdkit import Chem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "naming", "tests", "data", "rings")

STRUCTURES = [
    ("hexane", "CCCCCC"),
    ("cyclopropane", "C1CC1"),
    ("benzene", "c1ccccc1"),
    ("pyridine", "c1ccncc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("anthracene", "c1ccc2cc3ccccc3cc2c1"),
    ("phenanthrene", "c1ccc2c(c1)ccc1ccccc12"),
    ("indole", "c1ccc2[nH]ccc2c1"),
    ("biphenyl", "c1ccc(cc1)-c1ccccc1"),
    ("spirodecane", "C1CCC2(CC1)CCCC2"),
    ("norbornane", "C1CC2CCC1C2"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("cubane", "C12C3C4C1C5C2C3C45"),
    ("cyclohexylbenzene_ester", "O=C(OC1CCCCC1)c1ccccc1"),
    ("pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"),
    ("bicyclooctane", "C1CC2CCC1CC2"),
    ("triptycene", "c1ccc2c(c1)C1c3ccccc3C2c2ccccc21"),
    ("coronene", "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61"),
    ("gonane", "C1CCC2C(C1)CCC1C2CCC2CCCC21"),
    ("porphine", "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3"),
    ("hexacene", "c1ccc2cc3cc4cc5cc6ccccc6cc5cc4cc3cc2c1"),
]


def systems(mol, rings):
    merged = [set(r) for r in rings]
    changed = True
    while changed:
        changed = False
        for i in range(len(merged)):
            for j in range(i + 1, len(merged)):
                if merged[i] & merged[j]:
                    merged[i] |= merged.pop(j)
                    changed = True
                    break
            if changed:
                break
    return sorted(len(s) for s in merged)


def main():
    rows = ["# file\tSSSR sizes\tring-system atom counts (RDKit)"]
    for name, smiles in STRUCTURES:
        mol = Chem.MolFromSmiles(smiles)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        # RDKit's ring set is symmetrised (cubane gets six faces, adamantane
        # four rings); the smallest set holds as many rings as the cyclomatic
        # number, so the smallest that many are kept.
        cyclomatic = mol.GetNumBonds() - mol.GetNumAtoms() + len(Chem.GetMolFrags(mol))
        rings = sorted((list(r) for r in Chem.GetSymmSSSR(mol)), key=len)[:cyclomatic]
        sizes = sorted(len(r) for r in rings)
        path = os.path.join(DATA, name + ".mol")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(Chem.MolToMolBlock(mol))
        rows.append("\t".join([name + ".mol", ",".join(map(str, sizes)) or "-",
                               ",".join(map(str, systems(mol, rings))) or "-"]))
    with open(os.path.join(DATA, "rings_rdkit.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
