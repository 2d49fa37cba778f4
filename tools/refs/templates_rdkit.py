#!/usr/bin/python3
"""Reference answers of RDKit for the configuration of the shipped template cells.

Reads data/templates/Amino Acids.skp (interchange XML: one page a cell, nodes
with p="x y" in points, y growing downward, bonds with Display="WedgeBegin"
for a wedge whose narrow end is at B) and writes
src/palettes/tests/data/templates_rdkit.txt, one line a cell:

    file <TAB> cell <TAB> descriptors

where descriptors are RDKit's CIP labels (the new labeller) of the cell's
stereocentres in node order, joined by commas, "-" for none.

Regenerating is a manual step: run with the system Python (/usr/bin/python3,
which has python3-rdkit) and review the diff.
"""
import os
import xml.etree.ElementTree as ET

from rdkit import Chem
from rdkit.Chem import rdCIPLabeler

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FILES = ["Amino Acids.skp"]
OUT = os.path.join(ROOT, "src", "palettes", "tests", "data", "templates_rdkit.txt")


def cell_molecule(fragment):
    nodes = fragment.findall("n")
    index = {n.get("id"): i for i, n in enumerate(nodes)}
    rw = Chem.RWMol()
    conformer = Chem.Conformer(len(nodes))
    for i, n in enumerate(nodes):
        atom = Chem.Atom(int(n.get("Element", "6")))
        if n.get("NumHydrogens") is not None:
            atom.SetNumExplicitHs(int(n.get("NumHydrogens")))
            atom.SetNoImplicit(True)
        rw.AddAtom(atom)
        x, y = (float(v) for v in n.get("p").split())
        conformer.SetAtomPosition(i, (x / 30.0, -y / 30.0, 0.0))
    for b in fragment.findall("b"):
        order = int(b.get("Order", "1"))
        begin, end = index[b.get("B")], index[b.get("E")]
        rw.AddBond(begin, end, Chem.BondType.DOUBLE if order == 2 else Chem.BondType.SINGLE)
        bond = rw.GetBondBetweenAtoms(begin, end)
        if b.get("Display") == "WedgeBegin":
            bond.SetBondDir(Chem.BondDir.BEGINWEDGE)
    mol = rw.GetMol()
    mol.AddConformer(conformer, assignId=True)
    Chem.SanitizeMol(mol)
    Chem.AssignChiralTypesFromBondDirs(mol)
    Chem.AssignStereochemistry(mol, cleanIt=True, force=True)
    rdCIPLabeler.AssignCIPLabels(mol)
    labels = [a.GetProp("_CIPCode") for a in mol.GetAtoms() if a.HasProp("_CIPCode")]
    return ",".join(labels) if labels else "-"


def main():
    lines = []
    for name in FILES:
        tree = ET.parse(os.path.join(ROOT, "data", "templates", name))
        for cell, page in enumerate(tree.getroot().findall("page"), start=1):
            lines.append("%s\t%d\t%s" % (name, cell, cell_molecule(page.find("fragment"))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
