#!/usr/bin/python3
"""RDKit's answers for the SMILES corpus of the structure formats.

Input: the dump that the corpus test writes when SKELVANE_SMILES_DUMP names a
file (one line per corpus SMILES: source, our atom count, bond count, charge
sum, and our written SMILES, tab-separated). Output:
src/formats/tests/data/smiles_rdkit.txt, one line per corpus SMILES:

    source <TAB> atoms <TAB> bonds <TAB> charge <TAB> written <TAB> verdict <TAB> SLN <TAB> SLN verdict

atoms, bonds and charge are RDKit's counts for the source (explicit hydrogen
atoms kept, both sides of a reaction together); "same" means RDKit gives the
written SMILES the canonical isomeric SMILES of the source (reactions side by
side, atom-map numbers cleared, a single ">" taken as the arrow); the SLN
verdict says the same of our SLN as RDKit's SLN parser reads it (all
molecules together, as SLN has no arrow, and without stereo, which that
parser does not read). A verdict is same, differs,
unreadable or source-unreadable.

Regenerating is a manual step:
    SKELVANE_SMILES_DUMP=/tmp/smiles_dump.txt build/native/bin/formats_tests --gtest_filter='SmilesCorpus*'
    /usr/bin/python3 tools/refs/smiles_rdkit.py /tmp/smiles_dump.txt
and review the diff.
"""
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import rdSLNParse

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "src", "formats", "tests", "data", "smiles_rdkit.txt")


def parse(smiles):
    params = Chem.SmilesParserParams()
    params.removeHs = False
    return Chem.MolFromSmiles(smiles, params)


def sides(smiles):
    if ">>" in smiles:
        return smiles.split(">>")
    if ">" in smiles:
        return smiles.split(">")
    return [smiles]


def canonical(smiles):
    """Canonical isomeric SMILES of each side, maps cleared; None if unreadable."""
    result = []
    for side in sides(smiles):
        if side == "":
            result.append("")
            continue
        mol = Chem.MolFromSmiles(side)
        if mol is None:
            return None
        for atom in mol.GetAtoms():
            atom.SetAtomMapNum(0)
        result.append(Chem.MolToSmiles(mol, isomericSmiles=True))
    return result


def canonical_all(smiles):
    """Canonical SMILES without stereo of every molecule of the text together."""
    parts = canonical(smiles)
    if parts is None:
        return None
    mol = Chem.MolFromSmiles(".".join(p for p in parts if p))
    return Chem.MolToSmiles(mol, isomericSmiles=False) if mol else None


def canonical_sln(sln):
    mol = rdSLNParse.MolFromSLN(sln)
    if mol is None:
        return None
    for atom in mol.GetAtoms():
        atom.SetAtomMapNum(0)
    return Chem.MolToSmiles(mol, isomericSmiles=False)


def verdict(want, got):
    if want is None:
        return "source-unreadable"
    if got is None:
        return "unreadable"
    return "same" if want == got else "differs"


def counts(smiles):
    atoms = bonds = charge = 0
    for side in sides(smiles):
        if side == "":
            continue
        mol = parse(side)
        if mol is None:
            return -1, -1, 0
        atoms += mol.GetNumAtoms()
        bonds += mol.GetNumBonds()
        charge += sum(a.GetFormalCharge() for a in mol.GetAtoms())
    return atoms, bonds, charge


def main():
    RDLogger.DisableLog("rdApp.*")
    lines = ["# RDKit's answers for smiles_corpus.txt; written by tools/refs/smiles_rdkit.py"]
    with open(sys.argv[1], encoding="utf-8") as dump:
        for line in dump:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 6:
                continue
            source, written, sln = fields[0], fields[4], fields[5]
            atoms, bonds, charge = counts(source)
            smiles_verdict = verdict(canonical(source), canonical(written))
            sln_verdict = verdict(canonical_all(source), canonical_sln(sln))
            lines.append("\t".join([source, str(atoms), str(bonds), str(charge), written, smiles_verdict,
                                    sln, sln_verdict]))
    with open(OUT, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
