#!/usr/bin/python3
"""Writes the molfiles of the property database's structures and checks them.

Each structure of data/propdb/table.txt is preceded by a comment
"# smiles <SMILES>": this script writes data/propdb/molfiles/<file> from it
(2D coordinates, Kekule form, no hydrogens), and checks every name that the
name-to-structure program of Debian's libopsin-java reads: the structure of
the name must be the structure of the SMILES (stereo marks aside). Names it
does not read (drug and pesticide names) are listed for a check by formula.

Run by hand from the repository root after changing the table:

  /usr/bin/python3 tools/refs/propdb_molfiles.py

(/usr/bin/python3 has python3-rdkit; apt-get install -y libopsin-java first).
"""
import pathlib
import subprocess
import sys

from rdkit import Chem
from rdkit.Chem import AllChem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

ROOT = pathlib.Path(__file__).resolve().parents[2] / "data" / "propdb"
OPSIN = "/usr/share/java/opsin-cli.jar"


def structures(table):
    smiles, found = None, []
    for line in table.splitlines():
        if line.startswith("# smiles "):
            smiles = line[len("# smiles "):].strip()
        elif line.startswith("structure\t"):
            found.append([line.split("\t")[1], smiles, None])
            smiles = None
        elif line.startswith("name\t") and found:
            found[-1][2] = line.split("\t")[1]
    return found


def skeleton(mol):
    return Chem.MolToSmiles(mol, isomericSmiles=False)


def main():
    rows = structures((ROOT / "table.txt").read_text())
    failures = 0
    for molfile, smiles, name in rows:
        mol = Chem.MolFromSmiles(smiles or "")
        if mol is None:
            print(f"{molfile}: no SMILES comment or an unreadable one", file=sys.stderr)
            failures += 1
            continue
        AllChem.Compute2DCoords(mol)
        mol.SetProp("_Name", name or "")
        Chem.Kekulize(mol, clearAromaticFlags=True)
        lines = Chem.MolToMolBlock(mol, kekulize=True).split("\n")
        lines[1] = ""  # no program line
        (ROOT / molfile).write_text("\n".join(lines))
    names = [name for _, _, name in rows]
    parsed = subprocess.run(["java", "-jar", OPSIN, "-osmi"], input="\n".join(names) + "\n",
                            capture_output=True, text=True).stdout.split("\n")
    for (molfile, smiles, name), answer in zip(rows, parsed):
        mine = Chem.MolFromSmiles(smiles)
        if not answer.strip():
            print(f"not read by name, formula {CalcMolFormula(mine)}: {name}")
            continue
        theirs = Chem.MolFromSmiles(answer)
        if theirs is None or skeleton(theirs) != skeleton(mine):
            print(f"{name}: the name gives {answer}, the table {smiles}", file=sys.stderr)
            failures += 1
    print(f"{len(rows)} structures, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
