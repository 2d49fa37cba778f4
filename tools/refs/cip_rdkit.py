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
from rdkit.Chem import AllChem, rdCIPLabeler

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "perception", "tests", "data")

# Bond stereo field of the V2000 bond block: 1 wedge, 6 hash, 4 either.
WEDGE = {"1": 1, "6": 2, "4": 3}
ORDER = {Chem.BondType.SINGLE: 1, Chem.BondType.DOUBLE: 2, Chem.BondType.TRIPLE: 3}


def molblock_wedges(block):
    """The drawing codes of the bond block, by (begin, end) atom index."""
    lines = block.splitlines()
    natoms, nbonds = int(lines[3][0:3]), int(lines[3][3:6])
    wedges = {}
    for line in lines[4 + natoms:4 + natoms + nbonds]:
        begin, end, stereo = int(line[0:3]) - 1, int(line[3:6]) - 1, line[9:12].strip()
        wedges[(begin, end)] = WEDGE.get(stereo, 0)
    return wedges


def labels(items):
    out = []
    for item in items:
        if item.HasProp("_CIPCode"):
            out.append("%d:%s" % (item.GetIdx(), item.GetProp("_CIPCode")))
    return ",".join(out)


def describe(name, smiles):
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        raise SystemExit("RDKit cannot read %s" % name)
    AllChem.Compute2DCoords(mol)
    block = Chem.MolToMolBlock(mol)
    drawn = Chem.MolFromMolBlock(block)
    wedges = molblock_wedges(block)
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
    source = os.path.join(DATA, "cip", "cip_fixtures.smi")
    lines = ["# RDKit %s rdCIPLabeler answers for cip/cip_fixtures.smi (tools/refs/cip_rdkit.py)"
             % rdBase.rdkitVersion]
    with open(source) as fixtures:
        for line in fixtures:
            line = line.rstrip("\n")
            if line.startswith("#!"):
                lines.append(line)
                continue
            if not line or line.startswith("#"):
                continue
            name, smiles = line.split("\t")[:2]
            lines.append(describe(name, smiles))
    with open(os.path.join(DATA, "cip_rdkit.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
