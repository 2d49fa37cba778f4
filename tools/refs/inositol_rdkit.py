#!/usr/bin/python3
"""Reference structures of inositol names, src/nametostructure/tests/data/inositol_names.txt.

Each line gives a name, the side of the ring of each carbon's oxygen (1 to 6,
seen along the numbering) and the groups on the oxygens. RDKit builds every
configuration of the ring's six centres, embeds it in 3-D and keeps the one
whose oxygens lie on the given sides; the structure is written as in
corpus_opsin.txt (canonical SMILES and the labelled graph the tests compare):

    name <TAB> canonical SMILES <TAB> atoms=... <TAB> bonds=... <TAB> kekule=...

to src/nametostructure/tests/data/inositol_rdkit.txt. Regenerating is a manual
step: run with /usr/bin/python3 (python3-rdkit) and review the diff.
"""
import itertools
import os
import sys

import numpy as np
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

sys.path.insert(0, os.path.dirname(__file__))
import corpus_opsin  # noqa: E402  (the graph of a SMILES)

RDLogger.DisableLog("rdApp.*")
DATA = corpus_opsin.DATA


def template(tags, groups):
    """Carbons 1 to 6 in ring order, mapped 1 to 6, each with its oxygen
    and the oxygen's group."""
    text = ""
    for k in range(1, 7):
        ring = "1" if k in (1, 6) else ""
        text += "[C%sH:%d]%s(O%s)" % (tags[k - 1], k, ring, groups.get(k, ""))
    return Chem.MolFromSmiles(text)


def faces_of(mol):
    carbons = {a.GetAtomMapNum(): a.GetIdx() for a in mol.GetAtoms() if a.GetAtomMapNum()}
    order = [carbons[k] for k in range(1, 7)]
    full = Chem.AddHs(mol)
    if AllChem.EmbedMolecule(full, randomSeed=11) != 0:
        return None
    conf = full.GetConformer()
    pos = lambda i: np.array(list(conf.GetAtomPosition(i)))
    text = ""
    for k, c in enumerate(order):
        o = [n.GetIdx() for n in full.GetAtomWithIdx(c).GetNeighbors() if n.GetAtomicNum() == 8][0]
        prev, nxt = order[k - 1], order[(k + 1) % 6]
        side = np.dot(np.cross(pos(nxt) - pos(c), pos(prev) - pos(c)), pos(o) - pos(c))
        text += "+" if side > 0 else "-"
    return text


def build(faces, groups):
    for tags in itertools.product(("@", "@@"), repeat=6):
        mol = template(tags, groups)
        if faces_of(mol) == faces:
            for atom in mol.GetAtoms():
                atom.SetAtomMapNum(0)
            return Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(mol)))
    raise SystemExit("no configuration has the sides %s" % faces)


def main():
    rows = []
    with open(os.path.join(DATA, "inositol_names.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, faces, written = line.rstrip("\n").split("\t")
            groups = {}
            if written != "-":
                for item in written.split(","):
                    k, group = item.split(":", 1)
                    groups[int(k)] = group
            smiles = build(faces, groups)
            rows.append("\t".join((name, smiles) + corpus_opsin.graph(smiles)))
    out = os.path.join(DATA, "inositol_rdkit.txt")
    with open(out, "w") as f:
        f.write("# Written by tools/refs/inositol_rdkit.py from inositol_names.txt; do not edit.\n")
        f.write("\n".join(rows) + "\n")
    print("wrote %d rows to %s" % (len(rows), out))


if __name__ == "__main__":
    main()
