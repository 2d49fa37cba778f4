#!/usr/bin/python3
"""Fits the Stein and Brown boiling increments of the Joback groups whose
published increments are not available here (FITTED below), and writes
data/propengine/fitted_stein_brown.csv; make_joback_groups.py then puts them in
the table source, marked as fitted.

The data are measured normal boiling points from Debian's
chemical-structures-data package (read as make_accuracy_set.py reads them): of
its compounds that are in the property database, and of those that
make_accuracy_set.py set apart in stein_brown_training.tsv. None of them is in
the held-out set of accuracy.py. Each structure is fragmented by the library
itself (propengine_codes). A structure is used when it holds a group of FITTED
and all its other groups have a published increment; the measured Tb is taken
back through Stein and Brown's correction (the branch at or below 700 K) to the
sum 198.2 + increments, and the free increments are found by least squares with
the published ones held fixed. A group that fewer than MIN_MOLECULES
structures hold gets no value.

  fit_stein_brown.py <propengine_codes program>
"""
import csv
import glob
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from rdkit import Chem
from rdkit.Chem import AllChem

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_accuracy_set  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
JOBACK = os.path.join(ROOT, "data", "propengine", "joback_groups.txt")
OUTPUT = os.path.join(ROOT, "data", "propengine", "fitted_stein_brown.csv")
# Groups the fragmentation builds that Joback's table has but the public
# tabulation of Stein and Brown's increments lacks.
FITTED = ["N  *4A4A", "S   1A1H", "S   1%1H", "S   1A1A", "S  *1A1A"]
MIN_MOLECULES = 2


def uncorrected(tb):
    """The sum 198.2 + increments whose corrected boiling point is tb [K]."""
    a, b, c = 0.0007705, 1.5577, 94.84 + tb
    return (b - math.sqrt(b * b - 4 * a * c)) / (2 * a)


def published_increments():
    """Stein and Brown increment of every key of the table source (None: a marker)."""
    values = {}
    with open(JOBACK, encoding="utf-8") as f:
        for line in f:
            if line.startswith('"'):
                fields = line.split('"')
                if "Stein-Brown fitted" in line:
                    values[fields[1].strip()] = None
                    continue
                sb = fields[4].split()[3]
                values[fields[1].strip()] = None if sb == "99999" else float(sb)
    return values


def training():
    """(molfile, measured Tb [K]) of the training compounds."""
    inside = make_accuracy_set.propdb_structures()
    with open(make_accuracy_set.TRAINING, encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")][1:]
    chosen = {r[4] for r in rows}
    work = tempfile.mkdtemp(prefix="propengine-sb-")
    seen, found = set(), []
    for path in sorted(glob.glob(os.path.join(make_accuracy_set.SOURCE, "*", "*.cml"))):
        try:
            mol, values, _ = make_accuracy_set.read_cml(path)
        except Exception:  # a file RDKit cannot read is no compound of the set
            continue
        smiles = Chem.MolToSmiles(mol)
        if "bp" not in values or smiles in seen:
            continue
        if smiles not in inside and os.path.relpath(path, make_accuracy_set.SOURCE) not in chosen:
            continue
        if "mp" in values and values["bp"] <= values["mp"]:
            continue
        seen.add(smiles)
        AllChem.Compute2DCoords(mol)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        molfile = os.path.join(work, "t%03d.mol" % len(found))
        with open(molfile, "w") as out:
            out.write(Chem.MolToMolBlock(mol, kekulize=True))
        found.append((molfile, values["bp"] + 273.15))
    return found


def main():
    program = sys.argv[1]
    increments = published_increments()
    compounds = training()
    out = subprocess.run([program] + [c[0] for c in compounds], capture_output=True, text=True, check=True).stdout
    groups = {}
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) >= 12 and fields[11]:
            groups[fields[0]] = [g.strip() for g in fields[11].split("|")]
    rows = []
    for molfile, tb in compounds:
        codes = groups.get(molfile)
        if codes and any(c in FITTED for c in codes) and all(c in FITTED or increments.get(c) is not None
                                                             for c in codes):
            rows.append((codes, tb))
    while True:
        counts = {}
        for codes, _ in rows:
            for c in set(codes) & set(FITTED):
                counts[c] = counts.get(c, 0) + 1
        keep = [r for r in rows if all(counts.get(c, 0) >= MIN_MOLECULES for c in set(r[0]) & set(FITTED))]
        if len(keep) == len(rows):
            break
        rows = keep
    free = sorted(counts)
    index = {c: i for i, c in enumerate(free)}
    a = np.zeros((len(rows), len(free)))
    b = np.zeros(len(rows))
    for r, (codes, tb) in enumerate(rows):
        b[r] = uncorrected(tb) - 198.2
        for c in codes:
            if c in index:
                a[r, index[c]] += 1
            else:
                b[r] -= increments[c]
    inverse = np.linalg.inv(a.T @ a)
    x = inverse @ a.T @ b
    residual = a @ x - b
    variance = float(residual @ residual) / max(1, len(rows) - len(free))
    errors = np.sqrt(variance * np.diag(inverse))
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Stein and Brown boiling increments of the groups whose published increments\n"
                "# are not available here, fitted by tools/propengine-tables/fit_stein_brown.py\n"
                "# (least squares on the uncorrected sum, published increments held fixed, groups\n"
                "# in at least %d structures) to measured boiling points of chemical-structures-data\n"
                "# compounds that are in data/propdb or in stein_brown_training.tsv.\n"
                "# %d structures, residual RMS %.2f K, MAE %.2f K (uncorrected sum, fitted data)\n"
                % (MIN_MOLECULES, len(rows), float(np.sqrt(np.mean(residual ** 2))),
                   float(np.mean(np.abs(residual)))))
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(["key", "dTb_K", "error_K", "structures"])
        for c in free:
            writer.writerow([c, "%.2f" % x[index[c]], "%.2f" % errors[index[c]], counts[c]])
    print("fitted %d increments on %d structures" % (len(free), len(rows)))
    for r, (codes, tb) in enumerate(rows):
        print("  %s  measured %.1f K, residual %.1f K" % ("|".join(codes), tb, residual[r]))


if __name__ == "__main__":
    main()
