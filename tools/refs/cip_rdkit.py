#!/usr/bin/python3
"""Reference CIP labels of RDKit for the CIP fixtures.

Reads src/perception/tests/data/cip/cip_fixtures.smi and writes
src/perception/tests/data/cip_rdkit.txt: for every molecule RDKit's 2-D
drawing with its wedges and the labels that rdCIPLabeler gives that drawing,
one line:

    name <TAB> atoms=<element:x:y:mass:charge;...> <TAB> bonds=<begin:end:order:wedge;...>
         <TAB> cip=<atom:label,...> <TAB> ez=<bond:label,...>

wedge is 0 plain, 1 wedge, 2 hash, 3 either, narrow end at begin; aromatic
rings are written in Kekule form; label is R, S, r, s (atoms) or E, Z (bonds).

Lines "#! name atom|bond index ours=X ref=Y reason" of the fixtures file list
the known disagreements with our labeler and why; they are copied into the
answers, where the test reads them.

Regenerating is a manual step: run with the system Python (/usr/bin/python3,
which has python3-rdkit) and review the diff.
"""
import os

from rdkit import Chem, rdBase
from rdkit.Chem import rdCIPLabeler

from rdkit_fixtures import DATA, ORDER, answers, drawing, write_answers


def labels(items):
    out = []
    for item in items:
        if item.HasProp("_CIPCode"):
            out.append("%d:%s" % (item.GetIdx(), item.GetProp("_CIPCode")))
    return ",".join(out)


def describe(name, smiles):
    drawn, wedges = drawing(name, smiles)
    rdCIPLabeler.AssignCIPLabels(drawn)
    Chem.Kekulize(drawn, clearAromaticFlags=False)
    conf = drawn.GetConformer()
    atoms = ";".join("%d:%.4f:%.4f:%d:%d" % (a.GetAtomicNum(), conf.GetAtomPosition(a.GetIdx()).x,
                                             conf.GetAtomPosition(a.GetIdx()).y, a.GetIsotope(),
                                             a.GetFormalCharge()) for a in drawn.GetAtoms())
    bonds = ";".join("%d:%d:%d:%d" % (b.GetBeginAtomIdx(), b.GetEndAtomIdx(), ORDER[b.GetBondType()],
                                      wedges.get((b.GetBeginAtomIdx(), b.GetEndAtomIdx()), 0))
                     for b in drawn.GetBonds())
    return "%s\tatoms=%s\tbonds=%s\tcip=%s\tez=%s" % (
        name, atoms, bonds, labels(drawn.GetAtoms()), labels(drawn.GetBonds()))


def main():
    header = ("# RDKit %s rdCIPLabeler answers for cip/cip_fixtures.smi (tools/refs/cip_rdkit.py)"
              % rdBase.rdkitVersion)
    lines = answers(os.path.join(DATA, "cip", "cip_fixtures.smi"), describe, header, keep_notes=True)
    write_answers(os.path.join(DATA, "cip_rdkit.txt"), lines)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
