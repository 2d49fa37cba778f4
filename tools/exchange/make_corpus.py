#!/usr/bin/python3
"""Writes the exchange corpus (src/shell/tests/exchange/corpus) from SMILES of public chemistry:
2D molfiles with wedges for the stereocentres, and the reaction as RXN. A manual step; the files
are kept in the repo. RDKit lays the molecules out."""
import os
import sys

from rdkit import Chem
from rdkit.Chem import AllChem, rdChemReactions

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "shell", "tests", "exchange", "corpus")

MOLECULES = {
    # name: SMILES (the molfile's title is the name)
    "aspirin": "CC(=O)Oc1ccccc1C(=O)O",
    "ibuprofen": "CC(C)Cc1ccc(cc1)[C@H](C)C(=O)O",  # (S)-ibuprofen, one wedge
    "nicotine": "CN1CCC[C@H]1c1cccnc1",  # (S)-nicotine
    "ephedrine": "C[C@H](NC)[C@@H](O)c1ccccc1",  # (1R,2S)-ephedrine, two stereocentres
    "sodium_acetate": "CC(=O)[O-].[Na+]",
    "tetramethylammonium_chloride": "C[N+](C)(C)C.[Cl-]",
    "tempo": "CC1(C)CCCC(C)(C)N1[O]",  # a nitroxide radical
    "indole_kekule": "C1=CC=C2C(=C1)C=CN2",
    # 100 heavy atoms: a linear peptide of twelve residues
    "peptide100": "NCC(=O)NC(Cc1ccccc1)C(=O)NC(CO)C(=O)NC(Cc1ccc(O)cc1)C(=O)NCC(=O)NC(CC(C)C)C(=O)"
                  "NC(CCCCN)C(=O)NC(Cc1ccccc1)C(=O)NC(CC(=O)O)C(=O)NC(Cc1c[nH]c2ccccc12)C(=O)NC(C)C(=O)NC(CO)C(=O)OC",
}


def layout(smiles):
    mol = Chem.MolFromSmiles(smiles)
    AllChem.Compute2DCoords(mol)
    Chem.WedgeMolBonds(mol, mol.GetConformer())
    return mol


def write_molecules():
    for name, smiles in MOLECULES.items():
        mol = layout(smiles)
        mol.SetProp("_Name", name)
        with open(os.path.join(OUT, name + ".mol"), "w") as f:
            f.write(Chem.MolToMolBlock(mol))
    # Indole with aromatic bonds (bond type 4), as some programs write it.
    mol = layout("c1ccc2[nH]ccc2c1")
    mol.SetProp("_Name", "indole_aromatic")
    block = Chem.MolToMolBlock(mol, kekulize=False)
    with open(os.path.join(OUT, "indole_aromatic.mol"), "w") as f:
        f.write(block)


def write_reaction():
    rxn = rdChemReactions.ReactionFromSmarts("CC(=O)O.OCC>>CC(=O)OCC.O", useSmiles=True)
    for mol in list(rxn.GetReactants()) + list(rxn.GetProducts()):
        AllChem.Compute2DCoords(mol)
    with open(os.path.join(OUT, "esterification.rxn"), "w") as f:
        f.write(rdChemReactions.ReactionToRxnBlock(rxn))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_molecules()
    write_reaction()
    print("wrote", sorted(os.listdir(OUT)), file=sys.stderr)
