#!/usr/bin/python3
"""Reference ring facts for the naming engine's ring-system classes, made with
RDKit (python3-rdkit).

Run by hand from the repository root after changing the list below:

  /usr/bin/python3 tools/refs/naming_ringclass_rdkit.py

For every structure it writes src/naming/tests/data/ringclass/<name>.mol
(kekulé form, no hydrogens) and, for each ring system (rings sharing an atom
merged), one line of src/naming/tests/data/ringclass/ringclass_rdkit.txt: the
file name, the system's atom count, its number of smallest rings (its cyclomatic number), for a
system of two rings the atoms the two rings share and the private atoms of
the smaller and of the larger side (else "-"), the atoms with at least three
and with at least four neighbours inside the system, and whether the system
holds an atom other than carbon. The test
RingClassificationTest.RingFactsMatchRDKit classifies the same molfiles and
compares the counts its records carry and the classes these facts call for.
"""
import os

from rdkit import Chem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "naming", "tests", "data",
                    "ringclass")

STRUCTURES = [
    ("cyclohexane", "C1CCCCC1"),
    ("azacycloundecane", "C1CCCCCNCCCC1"),
    ("oxazole", "c1cocn1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("indene", "C1C=Cc2ccccc12"),
    ("azulene", "c1cc2cccccc2c1"),
    ("benzocycloheptene", "C1=CC=C2C=CCCCC2=C1"),
    ("quinoline", "c1ccc2ncccc2c1"),
    ("bicyclo420octane", "C1CCC2CCC2C1"),
    ("norbornane", "C1CC2CCC1C2"),
    ("spirodecane", "C1CCC2(CC1)CCCC2"),
    ("oxaspirodecane", "C1CCC2(CC1)CCOC2"),
    ("dispiro", "C1CCC2(C1)CCC1(CCCC1)CC2"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("spiro_fused", "C1CCC2(C1)CCc1ccccc1C2"),
    ("perhydropyrene", "C1CC2CCC3CCCC4CCC(C1)C2C34"),
    ("biphenyl", "c1ccc(cc1)-c1ccccc1"),
    ("cyclohexylbenzene", "C1CCC(CC1)c1ccccc1"),
]


def ring_systems(rings):
    merged = [(set(r), [i]) for i, r in enumerate(rings)]
    changed = True
    while changed:
        changed = False
        for i in range(len(merged)):
            for j in range(i + 1, len(merged)):
                if merged[i][0] & merged[j][0]:
                    atoms, members = merged.pop(j)
                    merged[i] = (merged[i][0] | atoms, merged[i][1] + members)
                    changed = True
                    break
            if changed:
                break
    return merged


def main():
    lines = ["# file\tatoms\trings\tshared\tsmaller private\tlarger private\tatoms of 3+ and 4+ "
             "neighbours in the system\thetero (RDKit)"]
    for name, smiles in STRUCTURES:
        mol = Chem.MolFromSmiles(smiles)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        with open(os.path.join(DATA, name + ".mol"), "w") as out:
            out.write(Chem.MolToMolBlock(mol))
        rings = [set(r) for r in Chem.GetSSSR(mol)]
        facts = []
        for atoms, members in ring_systems(rings):
            shared = smaller = larger = "-"
            if len(members) == 2:
                a, b = rings[members[0]], rings[members[1]]
                common = len(a & b)
                shared = str(common)
                smaller = str(min(len(a) - common, len(b) - common))
                larger = str(max(len(a) - common, len(b) - common))
            within = [sum(1 for n in mol.GetAtomWithIdx(i).GetNeighbors() if n.GetIdx() in atoms) for i in atoms]
            hetero = any(mol.GetAtomWithIdx(i).GetSymbol() != "C" for i in atoms)
            # The smallest set of smallest rings has as many rings as the
            # system's cyclomatic number (RDKit's own list is symmetrised).
            bonds = sum(1 for bond in mol.GetBonds() if bond.GetBeginAtomIdx() in atoms and bond.GetEndAtomIdx() in atoms)
            facts.append((len(atoms), bonds - len(atoms) + 1, shared, smaller, larger,
                          sum(1 for n in within if n >= 3), sum(1 for n in within if n >= 4), int(hetero)))
        for f in sorted(facts):
            lines.append("\t".join([name + ".mol"] + [str(x) for x in f]))
    with open(os.path.join(DATA, "ringclass_rdkit.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
