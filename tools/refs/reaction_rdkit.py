#!/usr/bin/python3
"""Reference answers of the reaction-file test, made with RDKit (python3-rdkit).

Run by hand from the repository root, in two steps:

  SKELVANE_UPDATE_CLIPBOARD_REFS=1 GTEST_FILTER='ReactionFileTest.*' \
      tools/wine-ctest build/windows -R clipboard_tests
                                  # the reaction file and molfile written, reaction_export.*
  tools/refs/reaction_rdkit.py    # what RDKit makes of the fixture and of those files

writes src/clipboard/tests/data/reaction_rdkit.txt, one line a key: key <TAB> SMILES. "source"
is the reaction SMILES of the fixture esterification.rxn, "source_molecules" the SMILES of all its
molecules as one; the others are RDKit's reading of the program's files ("(unreadable)" when RDKit
reads nothing); reaction_agent.rxn is written from the fixture with a ring drawn under its
arrow. Review the diff before committing it.
"""
import os

from rdkit import Chem, RDLogger
from rdkit.Chem import rdChemReactions

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "clipboard", "tests", "data")


def text(name):
    with open(os.path.join(DATA, name)) as f:
        return f.read()


def reaction(name):
    try:
        rxn = rdChemReactions.ReactionFromRxnBlock(text(name))
    except Exception:
        return "(unreadable)"
    return rdChemReactions.ReactionToSmiles(rxn) if rxn is not None else "(unreadable)"


def molecules_of(rxn):
    combined = None
    for m in list(rxn.GetReactants()) + list(rxn.GetProducts()):
        Chem.SanitizeMol(m)
        combined = m if combined is None else Chem.CombineMols(combined, m)
    return Chem.MolToSmiles(combined)


def main():
    RDLogger.DisableLog("rdApp.*")
    source = rdChemReactions.ReactionFromRxnBlock(text("esterification.rxn"))
    mol = Chem.MolFromMolBlock(text("reaction_export.mol"))
    lines = ["# key <TAB> RDKit's reading (tools/refs/reaction_rdkit.py)",
             "source\t" + rdChemReactions.ReactionToSmiles(source),
             "source_molecules\t" + molecules_of(source),
             "reaction_export.rxn\t" + reaction("reaction_export.rxn"),
             "reaction_agent.rxn\t" + reaction("reaction_agent.rxn"),
             "reaction_export.mol\t" + (Chem.MolToSmiles(mol) if mol is not None else "(unreadable)")]
    with open(os.path.join(DATA, "reaction_rdkit.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
