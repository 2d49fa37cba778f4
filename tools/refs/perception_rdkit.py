#!/usr/bin/python3
"""Reference answers of RDKit for the perception fixtures.

Reads src/perception/tests/data/perception_fixtures.smi and writes
src/perception/tests/data/perception_rdkit.txt, one line per molecule:

    name <TAB> hs=<total H per atom, in input atom order>
         <TAB> sssr=<SSSR ring count> <TAB> symm=<symmetrised SSSR ring count>
         <TAB> sizes=<sorted sizes of the symmetrised SSSR rings>
         <TAB> arom=<per SSSR ring sorted by size then atoms: 1 aromatic, 0 not>

Regenerating is a manual step: run this script with the system Python
(/usr/bin/python3, which has python3-rdkit) and review the diff.
"""
import os
import sys

from rdkit import Chem, rdBase

from rdkit_fixtures import DATA, answers, write_answers


def ring_is_aromatic(mol, ring):
    return all(mol.GetAtomWithIdx(i).GetIsAromatic() for i in ring)


def describe(name, smiles):
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        raise SystemExit("RDKit cannot read %s" % name)
    hs = ",".join(str(a.GetTotalNumHs()) for a in mol.GetAtoms())
    # On a sanitised molecule GetSSSR answers the symmetrised set; the plain
    # smallest set comes from an unsanitised copy.
    raw = Chem.MolFromSmiles(smiles, sanitize=False)
    raw.UpdatePropertyCache(strict=False)
    sssr = [list(r) for r in Chem.GetSSSR(raw)]
    symm = Chem.GetSymmSSSR(mol)
    sizes = ",".join(str(n) for n in sorted(len(r) for r in symm))
    rings = sorted((len(r), sorted(r)) for r in sssr)
    arom = ",".join("1" if ring_is_aromatic(mol, r) else "0" for _, r in rings)
    return "%s\ths=%s\tsssr=%d\tsymm=%d\tsizes=%s\tarom=%s" % (
        name, hs, len(sssr), len(symm), sizes, arom)


def main():
    header = ("# RDKit %s answers for perception_fixtures.smi (tools/refs/perception_rdkit.py)"
              % rdBase.rdkitVersion)
    lines = answers(os.path.join(DATA, "perception_fixtures.smi"), describe, header)
    write_answers(os.path.join(DATA, "perception_rdkit.txt"), lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
