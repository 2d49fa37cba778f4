#!/usr/bin/python3
"""Structure to name, measured on molecules the naming engine was not written or tuned on.

The molecules are the first 5,000 structures of the NCI set that Debian's rdkit-data ships
(/usr/share/RDKit/Data/NCI/first_5K.smi). They are put in order by the SHA-1 of their NCI number,
and cut into sets of 600 by that order alone: set 0 is the held-out measure (never looked at
molecule by molecule while the namer is mended), set 1 a working set that may be. For each set
there are two variants: as the file gives them, and with each stereo element the molecule can have
set at random (RDKit's stereoisomer enumeration, seeded by the NCI number).

Each structure is written as a molfile (2-D coordinates, wedges, Kekule form), named by the
naming call and read back by the program's own name-to-structure converter
(naming_roundtrip_bench of the bench preset), and each name is also read by the reference
converter of Debian's libopsin-java; its structure is compared with the input as RDKit canonical
isomeric SMILES. Run by hand from the repository root:

  cmake --preset bench && cmake --build --preset bench --target naming_roundtrip_bench
  /usr/bin/python3 tools/refs/naming_measure.py [set] [--stereo] [--list]

It prints the share named, the share of the named that the reference converter and the program's
own converter read back to the same structure, and the naming time (median, 95th percentile);
--list also prints every record's name and verdicts.
"""
import hashlib
import os
import random
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem
from rdkit.Chem.EnumerateStereoisomers import EnumerateStereoisomers, StereoEnumerationOptions

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NCI = "/usr/share/RDKit/Data/NCI/first_5K.smi"
JAR = "/usr/share/java/opsin-cli.jar"
BENCH = os.path.join(ROOT, "build", "bench", "bin", "naming_roundtrip_bench")
DICTIONARY = os.path.join(ROOT, "build", "bench", "stage", "Skelvane")
SET_SIZE = 600


def molecules():
    rows = []
    with open(NCI) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2:
                rows.append((fields[1], fields[0]))
    rows.sort(key=lambda r: hashlib.sha1(("nci:" + r[0]).encode()).hexdigest())
    return rows


def chosen(set_index):
    picked = []
    for nci, smiles in molecules():
        mol = Chem.MolFromSmiles(smiles)
        if mol is None:
            continue
        picked.append((nci, mol))
    return picked[set_index * SET_SIZE:(set_index + 1) * SET_SIZE]


def with_random_stereo(nci, mol):
    options = StereoEnumerationOptions(onlyUnassigned=True, maxIsomers=1, rand=int(nci) + 1, tryEmbedding=False)
    for isomer in EnumerateStereoisomers(Chem.Mol(mol), options=options):
        return isomer
    return mol


def canonical(mol):
    return Chem.MolToSmiles(mol) if mol is not None else "-"


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    set_index = int(args[0]) if args else 0
    stereo = "--stereo" in sys.argv
    listing = "--list" in sys.argv
    records = chosen(set_index)
    expected = {}
    with tempfile.TemporaryDirectory() as work:
        sdf = os.path.join(work, "set.sdf")
        with open(sdf, "w") as out:
            for nci, mol in records:
                if stereo:
                    mol = with_random_stereo(nci, mol)
                expected[nci] = canonical(mol)
                drawn = Chem.Mol(mol)
                AllChem.Compute2DCoords(drawn)
                Chem.Kekulize(drawn, clearAromaticFlags=True)
                block = Chem.MolToMolBlock(drawn, kekulize=True)
                out.write(nci + block[block.index("\n"):] + "$$$$\n")
        run = subprocess.run([BENCH, sdf, DICTIONARY], capture_output=True, text=True, check=True)
        rows = [line.split("\t") for line in run.stdout.splitlines() if line.strip()]
        summary = run.stderr.strip()
    named = [r for r in rows if r[3] in ("same", "other", "none")]
    opsin = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(r[2] for r in named) + "\n",
                           capture_output=True, text=True, check=False).stdout.split("\n")
    opsin_same = own_same = 0
    for k, row in enumerate(named):
        parsed = Chem.MolFromSmiles(opsin[k].strip()) if k < len(opsin) and opsin[k].strip() else None
        agree = parsed is not None and canonical(parsed) == expected[row[0]]
        opsin_same += agree
        own_same += row[3] == "same"
        row.append("opsin-same" if agree else ("opsin-other" if parsed is not None else "opsin-none"))
    total = len(rows)
    times = sorted(float(r[1]) for r in rows)
    pct = lambda a, b: 100.0 * a / b if b else 0.0
    if listing:
        for r in rows:
            print("\t".join(r))
    print(f"set {set_index}{' with random stereo' if stereo else ''}: {total} molecules, named {len(named)} "
          f"({pct(len(named), total):.1f} %); of the named, the reference converter gives the same structure for "
          f"{opsin_same} ({pct(opsin_same, len(named)):.1f} %), the program's own converter for {own_same} "
          f"({pct(own_same, len(named)):.1f} %); naming time median {times[len(times) // 2]:.2f} ms, 95th "
          f"percentile {times[int(0.95 * (len(times) - 1))]:.2f} ms")
    print(summary)


if __name__ == "__main__":
    main()
