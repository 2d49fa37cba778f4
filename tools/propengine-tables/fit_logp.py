#!/usr/bin/python3
"""Fits the log P contributions of the atom classes whose published 1987 and
1989 values are not available here, and writes data/propengine/fitted_logp.csv;
fits Broto's fragment constants the same way (fitted_broto.csv), the checked
seed fragments and the conjugation increment held fixed.

The data are the measured log Kow values of the property database's sources
(data/propdb/table.txt, field 2; the mean where a structure has several). Each
structure's atoms are coded by the library itself (propengine_codes) and mapped
onto their classes (atom_classes.py). A structure is used when every atom has a
class. For each of the two columns the classes with checked values (the seed
rows, class 107) keep them; the others are found by least squares with a small
ridge term (lambda below) pulling towards 0. A class that fewer than
MIN_CLASS_MOLECULES structures of the fit contain gets no value, and the
structures holding it are left out; a class in a single structure (thiols,
bromobenzene's aromatic Br, ethyne's CH) is fitted to that structure alone,
shrunk towards 0 by the ridge, and its row's structure count says so. Broto's
fragments need MIN_MOLECULES structures. No structure of the accuracy set
(accuracy_compounds.tsv) or of the held-out measured log Kow
(src/propengine/tests/data/logkow) is in the fit: it is checked here by
canonical SMILES.

  fit_logp.py <propengine_codes program>
"""
import csv
import os
import subprocess
import sys

import numpy as np
from rdkit import Chem

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import atom_classes  # noqa: E402
import make_atom_classes  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PROPDB = os.path.join(ROOT, "data", "propdb")
OUTPUT = os.path.join(ROOT, "data", "propengine", "fitted_logp.csv")
BROTO_OUTPUT = os.path.join(ROOT, "data", "propengine", "fitted_broto.csv")
ACCURACY = os.path.join(HERE, "accuracy_compounds.tsv")
LOGKOW = os.path.join(ROOT, "src", "propengine", "tests", "data", "logkow", "measured_logkow.tsv")
LAMBDA = 0.5
MIN_MOLECULES = 2
MIN_CLASS_MOLECULES = 1


def canonical(smiles):
    m = Chem.MolFromSmiles(smiles)
    return Chem.MolToSmiles(m) if m else None


def read_propdb():
    """(molfile path, smiles, mean log Kow) of every structure with one."""
    entries = []
    smiles = path = None
    values = []
    def flush():
        if path and values:
            entries.append((path, smiles, sum(values) / len(values)))
    with open(os.path.join(PROPDB, "table.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("# smiles "):
                flush()
                smiles, path, values = line[len("# smiles "):], None, []
            elif line.startswith("structure\t"):
                path = os.path.join(PROPDB, line.split("\t")[1])
            elif line.startswith("value\t2\t"):
                values.append(float(line.split("\t")[2]))
    flush()
    return entries


def held_out():
    """The structures of both held-out sets: the accuracy set and the measured log Kow."""
    structures = set()
    for path, column in ((ACCURACY, "smiles"), (LOGKOW, "smiles")):
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
        index = rows[0].index(column)
        structures |= {canonical(r[index]) for r in rows[1:]}
    return structures


def main():
    program = sys.argv[1]
    entries = read_propdb()
    excluded = held_out()
    entries = [e for e in entries if canonical(e[1]) not in excluded]
    out = subprocess.run([program] + [e[0] for e in entries], capture_output=True, text=True, check=True).stdout
    codes = {}
    fragments = {}
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) >= 9 and fields[8]:
            codes[fields[0]] = fields[8].split("|")
        if len(fields) >= 11 and fields[9]:
            fragments[fields[0]] = (fields[9].split("|"), int(fields[10]))
    fit_broto(entries, fragments)
    data = []
    for path, smiles, value in entries:
        classes = [atom_classes.CLASS_OF.get(c) for c in codes.get(path, [])]
        if classes and all(classes):
            data.append((path, codes[path], classes, value))
    seeds = {v[0]: v[1:] for v in make_atom_classes.SEEDS.values()}
    results = {}
    for column, seed_index in (("crippen", 2), ("viswanadhan", 3)):
        fixed = {cls: vals[seed_index] for cls, vals in seeds.items()}
        fixed.update({cls: v[seed_index - 2] for cls, v in make_atom_classes.CLASS_LOGP.items()})
        code_fixed = {c: v[seed_index - 2] for c, v in make_atom_classes.CODE_LOGP.items()}
        rows = list(data)
        while True:
            counts = {}
            for _, _, classes, _ in rows:
                for cls in set(classes):
                    if cls not in fixed:
                        counts[cls] = counts.get(cls, 0) + 1
            # A fixed class without a value (n/a) cannot be summed.
            keep = [r for r in rows if all(fixed.get(c, 0) is not None for c in r[2])
                    and all(counts.get(c, MIN_CLASS_MOLECULES) >= MIN_CLASS_MOLECULES for c in r[2] if c not in fixed)]
            if len(keep) == len(rows):
                break
            rows = keep
        free = sorted(counts)
        index = {cls: i for i, cls in enumerate(free)}
        a = np.zeros((len(rows), len(free)))
        b = np.zeros(len(rows))
        for r, (_, cs, classes, value) in enumerate(rows):
            b[r] = value
            for code, cls in zip(cs, classes):
                if code in code_fixed:
                    b[r] -= code_fixed[code]
                elif cls in fixed:
                    b[r] -= fixed[cls]
                else:
                    a[r, index[cls]] += 1
        x = np.linalg.solve(a.T @ a + LAMBDA * np.eye(len(free)), a.T @ b)
        residual = a @ x - b
        results[column] = (dict(zip(free, x)), len(rows), float(np.sqrt(np.mean(residual ** 2))),
                           float(np.mean(np.abs(residual))), counts)
    classes = sorted(set(results["crippen"][0]) & set(results["viswanadhan"][0]))
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Log P contributions of the atom classes whose published values are not\n"
                "# available here, fitted by tools/propengine-tables/fit_logp.py to the measured\n"
                "# log Kow of data/propdb (least squares, ridge %.2f, classes in at least %d\n"
                "# structure%s; the checked seed values held fixed; a class of one structure rests on\n"
                "# it alone).\n" % (LAMBDA, MIN_CLASS_MOLECULES, "" if MIN_CLASS_MOLECULES == 1 else "s"))
        for column in ("crippen", "viswanadhan"):
            _, n, rms, mae, _ = results[column]
            f.write("# %s column: %d structures, residual RMS %.3f, MAE %.3f (on the fitted data)\n"
                    % (column, n, rms, mae))
        f.write("class,logP_crippen,logP_viswanadhan,structures\n")
        for cls in classes:
            f.write("%d,%.4f,%.4f,%d\n" % (cls, results["crippen"][0][cls], results["viswanadhan"][0][cls],
                                          results["crippen"][4][cls]))
    print("fitted %d classes on %d/%d structures" % (len(classes), results["crippen"][1], results["viswanadhan"][1]))


def fit_broto(entries, fragments):
    import make_broto_fragments
    fixed = {code: value for code, (_, value, _) in make_broto_fragments.SEEDS.items() if value is not None}
    unavailable = {code for code, (_, value, _) in make_broto_fragments.SEEDS.items() if value is None}
    conjugation = make_broto_fragments.CONJUGATION[0]
    rows = [(path, fragments[path][0], fragments[path][1], value) for path, _, value in entries if path in fragments]
    rows = [r for r in rows if not unavailable & set(r[1])]
    while True:
        counts = {}
        for _, codes, _, _ in rows:
            for code in set(codes):
                if code not in fixed:
                    counts[code] = counts.get(code, 0) + 1
        keep = [r for r in rows if all(counts.get(c, MIN_MOLECULES) >= MIN_MOLECULES for c in r[1] if c not in fixed)]
        if len(keep) == len(rows):
            break
        rows = keep
    free = sorted(counts)
    index = {code: i for i, code in enumerate(free)}
    a = np.zeros((len(rows), len(free)))
    b = np.zeros(len(rows))
    for r, (_, codes, conjugations, value) in enumerate(rows):
        b[r] = value - conjugation * conjugations
        for code in codes:
            if code in fixed:
                b[r] -= fixed[code]
            else:
                a[r, index[code]] += 1
    inverse = np.linalg.inv(a.T @ a + LAMBDA * np.eye(len(free)))
    x = inverse @ a.T @ b
    residual = a @ x - b
    variance = float(residual @ residual) / max(1, len(rows) - len(free))
    errors = np.sqrt(variance * np.diag(inverse))
    with open(BROTO_OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Broto fragment constants, fitted by tools/propengine-tables/fit_logp.py to the\n"
                "# measured log Kow of data/propdb (least squares, ridge %.2f, fragments in at least\n"
                "# %d structures; the checked seed fragments and the conjugation increment held\n"
                "# fixed); error is the standard error of the fitted constant.\n"
                "# %d structures, residual RMS %.3f, MAE %.3f (on the fitted data)\n"
                % (LAMBDA, MIN_MOLECULES, len(rows), float(np.sqrt(np.mean(residual ** 2))),
                   float(np.mean(np.abs(residual)))))
        f.write("code\tvalue\terror\tstructures\n")
        for code in free:
            f.write("%s\t%.4f\t%.4f\t%d\n" % (code, x[index[code]], errors[index[code]], counts[code]))
    print("fitted %d fragments on %d structures" % (len(free), len(rows)))


if __name__ == "__main__":
    main()
