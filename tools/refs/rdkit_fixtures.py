"""What the RDKit reference scripts share: the perception test data folder, reading
a fixture file of "name <TAB> line notation" rows, writing an answer file, and
drawing a molecule in 2-D with the wedges of its V2000 bond block.

Imported by the *_rdkit.py scripts beside it; run them with the system Python
(/usr/bin/python3, which has python3-rdkit).
"""
import os

from rdkit import Chem
from rdkit.Chem import AllChem

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "perception", "tests", "data")

# Bond stereo field of the V2000 bond block: 1 wedge, 6 hash, 4 either.
WEDGE = {"1": 1, "6": 2, "4": 3}
ORDER = {Chem.BondType.SINGLE: 1, Chem.BondType.DOUBLE: 2, Chem.BondType.TRIPLE: 3}


def fixture_rows(path, keep_notes=False):
    """Yields (name, line notation) for every row of a fixture file; with keep_notes,
    lines that begin with "#!" come through as (None, line)."""
    with open(path) as fixtures:
        for line in fixtures:
            line = line.rstrip("\n")
            if keep_notes and line.startswith("#!"):
                yield None, line
            elif line and not line.startswith("#"):
                name, notation = line.split("\t")[:2]
                yield name, notation


def answers(path, describe, header, keep_notes=False):
    """The header, then describe(name, notation) for each row of the fixture file
    (notes copied as they stand when keep_notes)."""
    lines = [header]
    for name, notation in fixture_rows(path, keep_notes):
        lines.append(notation if name is None else describe(name, notation))
    return lines


def write_answers(path, lines):
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def molblock_wedges(block, both_directions=False):
    """The drawing codes of the bond block, by (begin, end) atom index; with
    both_directions also by (end, begin), where a wedge seen from its wide end is 0."""
    lines = block.splitlines()
    natoms, nbonds = int(lines[3][0:3]), int(lines[3][3:6])
    wedges = {}
    for line in lines[4 + natoms:4 + natoms + nbonds]:
        begin, end, stereo = int(line[0:3]) - 1, int(line[3:6]) - 1, line[9:12].strip()
        wedges[(begin, end)] = WEDGE.get(stereo, 0)
        if both_directions:
            wedges[(end, begin)] = 0 if stereo in WEDGE and stereo != "4" else WEDGE.get(stereo, 0)
    return wedges


def drawing(name, smiles, both_directions=False):
    """The molecule drawn by RDKit in 2-D and read back from its molfile, with the
    wedges of that molfile."""
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        raise SystemExit("RDKit cannot read %s" % name)
    AllChem.Compute2DCoords(mol)
    block = Chem.MolToMolBlock(mol)
    return Chem.MolFromMolBlock(block), molblock_wedges(block, both_directions)
