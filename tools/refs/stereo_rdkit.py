#!/usr/bin/python3
"""Reference answers of RDKit for the stereo and symmetry fixtures.

Reads src/perception/tests/data/stereo_fixtures.smi and writes
src/perception/tests/data/stereo_rdkit.txt: for every molecule RDKit's 2-D
drawing with its wedges, and RDKit's reading of that drawing, one line:

    name <TAB> atoms=<element:x:y;...> <TAB> bonds=<begin:end:order:wedge;...>
         <TAB> centres=<atom:parity,...> <TAB> double=<bond:code,...>

wedge is 0 plain, 1 wedge, 2 hash, 3 either, narrow end at begin; parity is
RDKit's chiral tag turned into parity over ascending neighbour index (an
implicit hydrogen or lone pair last): 1 when the others run clockwise seen
from the first neighbour, 2 counter-clockwise; code is 1 when the lowest
numbered neighbours at the two ends are cis, 2 when trans.

Reads src/perception/tests/data/symmetry_fixtures.smi and writes
symmetry_rdkit.txt: name <TAB> line notation <TAB> CanonicalRankAtoms with
breakTies=False, in input atom order.

Regenerating is a manual step: run with the system Python (/usr/bin/python3,
which has python3-rdkit) and review the diff.
"""
import os

from rdkit import Chem, rdBase

from rdkit_fixtures import DATA, ORDER, answers, drawing, write_answers


def permutation_is_odd(seq):
    seq = list(seq)
    odd = False
    for i in range(len(seq)):
        for j in range(i + 1, len(seq)):
            if seq[i] > seq[j]:
                odd = not odd
    return odd


def centre_parity(atom):
    tag = atom.GetChiralTag()
    if tag not in (Chem.ChiralType.CHI_TETRAHEDRAL_CW, Chem.ChiralType.CHI_TETRAHEDRAL_CCW):
        return None
    order = [b.GetOtherAtomIdx(atom.GetIdx()) for b in atom.GetBonds()]
    parity = 1 if tag == Chem.ChiralType.CHI_TETRAHEDRAL_CW else 2
    if permutation_is_odd(order):
        parity = 3 - parity
    return parity


def double_bond_codes(mol):
    codes = []
    for info in Chem.FindPotentialStereo(mol):
        if info.type != Chem.StereoType.Bond_Double or info.specified != Chem.StereoSpecified.Specified:
            continue
        if info.descriptor not in (Chem.StereoDescriptor.Bond_Cis, Chem.StereoDescriptor.Bond_Trans):
            continue
        bond = mol.GetBondWithIdx(info.centeredOn)
        code = 1 if info.descriptor == Chem.StereoDescriptor.Bond_Cis else 2
        ends = (bond.GetBeginAtom(), bond.GetEndAtom())
        controlling = (info.controllingAtoms[0], info.controllingAtoms[2])
        for end, ref in zip(ends, controlling):
            far = bond.GetOtherAtomIdx(end.GetIdx())
            lowest = min(n.GetIdx() for n in end.GetNeighbors() if n.GetIdx() != far)
            if lowest != ref:
                code = 3 - code
        codes.append("%d:%d" % (bond.GetIdx(), code))
    return ",".join(codes)


def describe_drawing(name, smiles):
    drawn, wedges = drawing(name, smiles, both_directions=True)
    Chem.Kekulize(drawn, clearAromaticFlags=False)
    conf = drawn.GetConformer()
    atoms = ";".join("%d:%.4f:%.4f" % (a.GetAtomicNum(), conf.GetAtomPosition(a.GetIdx()).x,
                                       conf.GetAtomPosition(a.GetIdx()).y) for a in drawn.GetAtoms())
    bonds = ";".join("%d:%d:%d:%d" % (b.GetBeginAtomIdx(), b.GetEndAtomIdx(), ORDER[b.GetBondType()],
                                      wedges.get((b.GetBeginAtomIdx(), b.GetEndAtomIdx()), 0))
                      for b in drawn.GetBonds())
    centres = []
    for a in drawn.GetAtoms():
        parity = centre_parity(a)
        if parity:
            centres.append("%d:%d" % (a.GetIdx(), parity))
    return "%s\tatoms=%s\tbonds=%s\tcentres=%s\tdouble=%s" % (
        name, atoms, bonds, ",".join(centres), double_bond_codes(drawn))


def describe_symmetry(name, smiles):
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        raise SystemExit("RDKit cannot read %s" % name)
    ranks = Chem.CanonicalRankAtoms(mol, breakTies=False)
    return "%s\t%s\t%s" % (name, smiles, ",".join(str(r) for r in ranks))


def convert(source, target, describe):
    header = "# RDKit %s answers for %s (tools/refs/stereo_rdkit.py)" % (rdBase.rdkitVersion, source)
    write_answers(os.path.join(DATA, target), answers(os.path.join(DATA, source), describe, header))


def main():
    convert("stereo_fixtures.smi", "stereo_rdkit.txt", describe_drawing)
    convert("symmetry_fixtures.smi", "symmetry_rdkit.txt", describe_symmetry)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
