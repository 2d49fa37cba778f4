#!/usr/bin/python3
"""Reference answers of the molfile tests, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps around the tests:

  tools/refs/molfile_rdkit.py write     # RDKit molfiles of the fixture set
  SKELVANE_UPDATE_MOLFILE_REFS=1 <build>/bin/formats_tests --gtest_filter='MolfileRDKit*'
  tools/refs/molfile_rdkit.py answers   # SMILES of every stored molfile

"write" turns each reference SMILES of src/formats/tests/data/molfile_fixtures.txt
into a molfile with 2-D coordinates and wedges (data/rdkit/<name>.mol).
"aromatic" writes RDKit molfiles with aromatic bonds (type 4, not kekulised)
of data/molfile_aromatic.txt as data/rdkit/aromatic_<name>.mol; after the
tests have stored our round trip of them (aromatic_<name>.out.mol),
"aromatic-answers" writes data/molfile_aromatic_rdkit.txt: per molecule the
canonical SMILES of the reference and of our round trip.
"answers" writes data/molfile_rdkit_smiles.txt: per fixture the canonical
isomeric SMILES of the reference, of the molfile our writer made from the
fixture (data/written/<name>.mol), of RDKit's molfile, and of that molfile
after our read, interchange tree, model and write (data/rdkit/<name>.out.mol).
"""
import os
import sys

from rdkit import Chem
from rdkit.Chem import AllChem

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "formats", "tests", "data")


def fixtures():
    with open(os.path.join(DATA, "molfile_fixtures.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                name, smiles = line.split("\t")
                yield name, smiles


def canonical(mol):
    if mol is None:
        return "(unreadable)"
    return Chem.MolToSmiles(mol, isomericSmiles=True)


def from_file(path):
    if not os.path.exists(path):
        return None
    return Chem.MolFromMolFile(path)


def write():
    for name, smiles in fixtures():
        mol = Chem.MolFromSmiles(smiles)
        AllChem.Compute2DCoords(mol, canonOrient=True)
        Chem.WedgeMolBonds(mol, mol.GetConformer())
        mol.SetProp("_Name", name)
        with open(os.path.join(DATA, "rdkit", name + ".mol"), "w", encoding="utf-8", newline="\n") as f:
            f.write(Chem.MolToMolBlock(mol))


def answers():
    rows = ["# name\treference\tour written file\tRDKit's file\tRDKit's file after our round trip"]
    for name, smiles in fixtures():
        columns = [
            name,
            canonical(Chem.MolFromSmiles(smiles)),
            canonical(from_file(os.path.join(DATA, "written", name + ".mol"))),
            canonical(from_file(os.path.join(DATA, "rdkit", name + ".mol"))),
            canonical(from_file(os.path.join(DATA, "rdkit", name + ".out.mol"))),
        ]
        rows.append("\t".join(columns))
    with open(os.path.join(DATA, "molfile_rdkit_smiles.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


def aromatic_list():
    with open(os.path.join(DATA, "molfile_aromatic.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def aromatic():
    for name, smiles in aromatic_list():
        mol = Chem.MolFromSmiles(smiles)
        AllChem.Compute2DCoords(mol, canonOrient=True)
        Chem.WedgeMolBonds(mol, mol.GetConformer())
        mol.SetProp("_Name", name)
        with open(os.path.join(DATA, "rdkit", "aromatic_" + name + ".mol"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(Chem.MolToMolBlock(mol, kekulize=False))


def aromatic_answers():
    rows = ["# name\treference\tRDKit's aromatic file after our read and write"]
    for name, smiles in aromatic_list():
        out = from_file(os.path.join(DATA, "rdkit", "aromatic_" + name + ".out.mol"))
        rows.append("\t".join([name, canonical(Chem.MolFromSmiles(smiles)), canonical(out)]))
    with open(os.path.join(DATA, "molfile_aromatic_rdkit.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


COMMANDS = {"write": write, "answers": answers, "aromatic": aromatic, "aromatic-answers": aromatic_answers}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in COMMANDS:
        sys.exit("usage: molfile_rdkit.py " + "|".join(COMMANDS))
    COMMANDS[sys.argv[1]]()
