#!/usr/bin/python3
"""Reference answers of RDKit for the bond-order solver fixtures.

Reads src/perception/tests/data/dekek_fixtures.smi and writes
src/perception/tests/data/dekek_rdkit.txt, one line per molecule:

    name <TAB> charge=<total formal charge> <TAB> doubles=<double bonds among
         the aromatic bonds> <TAB> load=<per atom, in input atom order: its
         double bonds among the aromatic bonds plus the size of its formal
         charge and its radical electrons>

The per-atom load is the same for every valid Kekule form with the input's
charges, wherever a charge sits on equivalent atoms, so the test checks the
validity of our form without asking for RDKit's own choice of double bonds.

Regenerating is a manual step: run this script with the system Python
(/usr/bin/python3, which has python3-rdkit) and review the diff.
"""
import os

from rdkit import Chem, rdBase

from rdkit_fixtures import DATA, answers, write_answers


def describe(name, smiles):
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        raise SystemExit("RDKit cannot read %s" % name)
    aromatic = [b.GetIdx() for b in mol.GetBonds() if b.GetIsAromatic()]
    Chem.Kekulize(mol, clearAromaticFlags=True)
    load = [abs(a.GetFormalCharge()) + a.GetNumRadicalElectrons() for a in mol.GetAtoms()]
    doubles = 0
    for i in aromatic:
        bond = mol.GetBondWithIdx(i)
        if bond.GetBondType() == Chem.BondType.DOUBLE:
            doubles += 1
            load[bond.GetBeginAtomIdx()] += 1
            load[bond.GetEndAtomIdx()] += 1
    charge = sum(a.GetFormalCharge() for a in mol.GetAtoms())
    return "%s\tcharge=%d\tdoubles=%d\tload=%s" % (name, charge, doubles, ",".join(str(n) for n in load))


def main():
    header = "# RDKit %s answers for dekek_fixtures.smi (tools/refs/dekek_rdkit.py)" % rdBase.rdkitVersion
    lines = answers(os.path.join(DATA, "dekek_fixtures.smi"), describe, header)
    write_answers(os.path.join(DATA, "dekek_rdkit.txt"), lines)


if __name__ == "__main__":
    main()
