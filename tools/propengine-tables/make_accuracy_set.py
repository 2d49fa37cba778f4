#!/usr/bin/python3
"""Writes accuracy_compounds.tsv, the held-out compounds of accuracy.py, from a
public set of measured values: the structures of Debian's
chemical-structures-data package (J. Pansanel, BSD licence; CML files under
/usr/share/chemical-structures, each with its melting and boiling point in
deg C, given to 1 degree).

A compound is taken when it has a boiling or a melting point, holds only C, H,
N, O, S, P, F, Cl, Br and I and carbon, carries no charge, and is not in the
property database (data/propdb, compared by stereo-free canonical SMILES), so
nothing the log P was fitted to is in it. Amino acids and sugars are left out:
what the set gives for them is a decomposition temperature. Where two files
hold one structure the first in path order is used.

Values that fail a plain check are left out and listed in the output's
comment: a boiling point at or below the melting point, and the boiling point
of 2-chlorobutane (-69, against 68 in every handbook: a lost digit and sign).

Of the compounds with a boiling point that hold a group whose Stein and Brown
increment is not available here (a thiol, a two-connected sulfur, an aromatic
nitrogen without hydrogen: SB_UNAVAILABLE), every second in path order,
starting with the first, goes to stein_brown_training.tsv instead, the data fit_stein_brown.py fits
those increments to; the others stay held out.

  make_accuracy_set.py            rewrite both files
  make_accuracy_set.py --check    exit 1 when either differs (needs the package)
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

from rdkit import Chem, RDLogger

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCE = "/usr/share/chemical-structures"
OUTPUT = os.path.join(HERE, "accuracy_compounds.tsv")
TRAINING = os.path.join(HERE, "stein_brown_training.tsv")
SB_UNAVAILABLE = [Chem.MolFromSmarts(s) for s in ("[SX2H1]", "[SX2H0]([#6])[#6]", "[nX2H0]")]
NS = "{http://www.xml-cml.org/schema}"
ELEMENTS = {"C", "H", "N", "O", "S", "P", "F", "Cl", "Br", "I"}
LEFT_OUT_FOLDERS = {"amino_acids", "carbohydrates", "peptides"}
# (file, property): why the value is not used.
REJECTED = {("haloalkanes/2S-2-chlorobutane.cml", "bp"): "-69 deg C, a lost digit and sign (68 deg C)"}
BONDS = {"1": Chem.BondType.SINGLE, "2": Chem.BondType.DOUBLE, "3": Chem.BondType.TRIPLE}

HEADER = """\
# Held-out compounds of the accuracy check of the estimators (accuracy.py),
# written by make_accuracy_set.py from Debian's chemical-structures-data
# package (J. Pansanel; /usr/share/chemical-structures): every compound of it
# with a measured boiling or melting point that is not in data/propdb, whose
# log Kow values the log P was fitted to. Nothing was fitted or tuned to these
# compounds. Boiling and melting points in deg C as the package gives them (to
# 1 degree); an empty column is a value it does not give or that is not used.
# The package gives no log Kow: accuracy.py takes the measured log Kow of its
# log P check from src/propengine/tests/data/logkow instead.
# Every second compound with a group whose Stein and Brown increment had to be
# fitted is in stein_brown_training.tsv instead (make_accuracy_set.py says how).
"""
TRAINING_HEADER = """\
# Compounds of Debian's chemical-structures-data package, not in data/propdb,
# that fit_stein_brown.py fits the Stein and Brown increments not available
# here to (with the package's compounds that are in data/propdb); chosen by
# make_accuracy_set.py, which keeps them out of accuracy_compounds.tsv.
"""


def read_cml(path):
    root = ET.parse(path).getroot()
    mol = Chem.RWMol()
    ids = {}
    for atom in root.iter(NS + "atom"):
        a = Chem.Atom(atom.get("elementType"))
        if atom.get("formalCharge"):
            a.SetFormalCharge(int(atom.get("formalCharge")))
        ids[atom.get("id")] = mol.AddAtom(a)
    for bond in root.iter(NS + "bond"):
        x, y = bond.get("atomRefs2").split()
        mol.AddBond(ids[x], ids[y], BONDS[bond.get("order")])
    mol = mol.GetMol()
    Chem.SanitizeMol(mol)
    mol = Chem.RemoveHs(mol)
    Chem.RemoveStereochemistry(mol)
    values = {}
    for scalar in root.iter(NS + "scalar"):
        if scalar.get("dictRef") in ("cml:bp", "cml:mp"):
            values[scalar.get("dictRef")[4:]] = float(scalar.text)
    name = root.find(NS + "name")
    return mol, values, name.text.strip() if name is not None and name.text else None


def stereo_free(smiles):
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        return None
    Chem.RemoveStereochemistry(mol)
    return Chem.MolToSmiles(mol)


def propdb_structures():
    found = set()
    with open(os.path.join(ROOT, "data", "propdb", "table.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("# smiles "):
                found.add(stereo_free(line[len("# smiles "):].strip()))
    return found


def build():
    RDLogger.DisableLog("rdApp.*")
    excluded = propdb_structures()
    seen = set()
    rows, training, notes = [], [], []
    with_unavailable = 0
    for path in sorted(glob.glob(os.path.join(SOURCE, "*", "*.cml"))):
        relative = os.path.relpath(path, SOURCE)
        if relative.split(os.sep)[0] in LEFT_OUT_FOLDERS:
            continue
        try:
            mol, values, name = read_cml(path)
        except Exception:  # a file RDKit cannot read is no compound of the set
            continue
        symbols = {a.GetSymbol() for a in mol.GetAtoms()}
        if not values or not symbols <= ELEMENTS or "C" not in symbols:
            continue
        if any(a.GetFormalCharge() for a in mol.GetAtoms()) or len(Chem.GetMolFrags(mol)) != 1:
            continue
        smiles = Chem.MolToSmiles(mol)
        if smiles in excluded or smiles in seen:
            continue
        seen.add(smiles)
        for key in ("bp", "mp"):
            if (relative, key) in REJECTED:
                notes.append("%s %s: %s" % (relative, key, REJECTED[(relative, key)]))
                values.pop(key)
        if "bp" in values and "mp" in values and values["bp"] <= values["mp"]:
            notes.append("%s: boiling point %g at or below melting point %g" % (relative, values["bp"], values["mp"]))
            values.pop("bp")
        if not values:
            continue
        shown = lambda k: "%g" % values[k] if k in values else ""
        row = "\t".join([name or os.path.basename(path)[:-4], smiles, shown("bp"), shown("mp"), relative])
        if "bp" in values and any(mol.HasSubstructMatch(p) for p in SB_UNAVAILABLE):
            with_unavailable += 1
            if with_unavailable % 2 == 1:
                training.append(row)
                continue
        rows.append(row)
    text = HEADER
    for note in notes:
        text += "# Not used: %s\n" % note
    columns = "name\tsmiles\ttb_C\ttm_C\tsource\n"
    text += columns + "".join(r + "\n" for r in rows)
    return text, TRAINING_HEADER + columns + "".join(r + "\n" for r in training)


def main():
    for path, text in zip((OUTPUT, TRAINING), build()):
        if "--check" in sys.argv[1:]:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    sys.stderr.write("%s differs from what %s writes\n" % (path, os.path.basename(__file__)))
                    return 1
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
