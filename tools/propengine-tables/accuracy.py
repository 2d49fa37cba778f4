#!/usr/bin/python3
"""Accuracy of the estimators on held-out compounds: the boiling and freezing
points of accuracy_compounds.tsv, and the measured log Kow of
src/propengine/tests/data/logkow/measured_logkow.tsv.

  accuracy.py <propengine_codes program> [work folder] [-v]

Writes each structure as a molfile (RDKit: 2D coordinates, Kekule form, no
hydrogens, as the property database's molfiles are written), runs the
library's estimators on them through propengine_codes, and prints for each
estimate the share of the compounds with a measured value that it answers and
its mean absolute error on those. For log P it prints beside each method the
mean absolute error of RDKit's Crippen log P (Wildman and Crippen 1999) on the
same compounds, and on all of the set. Then the codes the refusals name, most
frequent first. Stops when a compound is also in the property database, whose
log Kow values the atom-class log P was fitted to.
"""
import os
import subprocess
import sys
import tempfile

from rdkit import Chem
from rdkit.Chem import AllChem, Crippen

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import atom_classes  # noqa: E402
import fit_logp  # noqa: E402
import make_accuracy_set  # noqa: E402

LOGKOW = os.path.join(fit_logp.ROOT, "src", "propengine", "tests", "data", "logkow", "measured_logkow.tsv")


def main():
    program = sys.argv[1]
    work = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="propengine-accuracy-")
    os.makedirs(work, exist_ok=True)
    with open(fit_logp.ACCURACY, encoding="utf-8") as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    header, rows = lines[0], lines[1:]
    fitted_on = make_accuracy_set.propdb_structures()
    held_out = []
    for row in rows:
        row += [""] * (len(header) - len(row))
        name, smiles, tb, tm = row[:4]
        held_out.append((name, smiles, {"tb": float(tb) + 273.15 if tb else None,
                                        "tm": float(tm) + 273.15 if tm else None, "logp": None}))
    for name, smiles, logkow in measured_logkow():
        held_out.append((name, smiles, {"tb": None, "tm": None, "logp": logkow}))
    compounds = []
    for i, (name, smiles, measured) in enumerate(held_out):
        mol = Chem.MolFromSmiles(smiles)
        if mol is None:
            sys.exit("unreadable SMILES of %s" % name)
        if make_accuracy_set.stereo_free(smiles) in fitted_on:
            sys.exit("%s is in the property database: not held out" % name)
        AllChem.Compute2DCoords(mol)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        path = os.path.join(work, "c%03d.mol" % i)
        with open(path, "w") as out:
            out.write(Chem.MolToMolBlock(mol, kekulize=True))
        compounds.append((name, path, measured, Crippen.MolLogP(Chem.MolFromSmiles(smiles))))
    out = subprocess.run([program] + [c[1] for c in compounds], capture_output=True, text=True, check=True).stdout
    estimates = {}
    for line in out.splitlines():
        f = line.split("\t") + [""] * 12
        value = lambda s: None if s in ("-", "") else float(s)
        estimates[f[0]] = {"tb_sb": value(f[1]), "tb_j": value(f[2]), "tf": value(f[3]), "logp_c": value(f[4]),
                           "logp_v": value(f[5]), "logp_b": value(f[6]), "missing": split(f[7]),
                           "classes": split(f[8]), "fragments": split(f[9]), "groups": split(f[10 + 1])}
    tables = read_tables()
    methods = [("Tb, Stein and Brown [K]", "tb", "tb_sb"), ("Tb, Joback [K]", "tb", "tb_j"),
               ("Tf, Joback [K]", "tm", "tf"), ("log P, Crippen classes", "logp", "logp_c"),
               ("log P, Viswanadhan classes", "logp", "logp_v"), ("log P, Broto fragments", "logp", "logp_b")]
    print("%d compounds, none in the property database: %d with boiling or freezing points, %d with log Kow"
          % (len(compounds), len(rows), len(compounds) - len(rows)))
    print("%-30s %9s %9s %8s" % ("estimate", "measured", "answered", "MAE"))
    mean = lambda errors: sum(errors) / len(errors) if errors else float("nan")
    for label, prop, key in methods:
        have = [(c, estimates.get(c[1], {}).get(key)) for c in compounds if c[2][prop] is not None]
        answered = [(c, v) for c, v in have if v is not None]
        mae = mean([abs(v - c[2][prop]) for c, v in answered])
        line = "%-30s %9d %8.1f%% %8.3f" % (label, len(have), 100.0 * len(answered) / len(have), mae)
        if prop == "logp":
            # The peer on the same compounds, and on all of the set.
            line += "   RDKit's Crippen %.3f on the same, %.3f on all %d" % (
                mean([abs(c[3] - c[2][prop]) for c, _ in answered]), mean([abs(c[3] - c[2][prop]) for c, _ in have]),
                len(have))
        print(line)
    print("\nCodes the refusals name (compounds with a measured value):")
    for label, prop, key in methods:
        named = {}
        for c in compounds:
            e = estimates.get(c[1], {})
            if c[2][prop] is None or e.get(key) is not None:
                continue
            for code in set(refusal_codes(key, e, tables)) or {"(none named)"}:
                named[code] = named.get(code, 0) + 1
        ranked = sorted(named.items(), key=lambda kv: (-kv[1], kv[0]))
        print("%-30s %s" % (label, ", ".join('"%s" %d' % kv for kv in ranked) or "-"))
    if "-v" in sys.argv:
        for name, path, measured, peer in compounds:
            e = estimates.get(path, {})
            print("%-28s tb %s/%s  tf %s/%s  logp %s/%s (RDKit %.2f)  missing %s" % (
                name, measured["tb"], e.get("tb_sb"), measured["tm"], e.get("tf"), measured["logp"], e.get("logp_c"), peer,
                "|".join(e.get("missing", []))))


def measured_logkow():
    """(name, SMILES, log Kow) of the held-out measured log Kow."""
    with open(LOGKOW, encoding="utf-8") as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    column = {name: i for i, name in enumerate(lines[0])}
    return [(r[column["name"]], r[column["smiles"]], float(r[column["logkow"]])) for r in lines[1:]]


def split(field):
    return field.split("|") if field else []


def read_tables():
    """The codes of the table sources that carry no value: atom classes (per log P
    column), fragments, and Joback groups per boiling and freezing increment."""
    data = os.path.join(fit_logp.ROOT, "data", "propengine")
    quoted = lambda line: line[1:line.index('"', 1)]
    classes, fragments = {}, {}
    without = {"tb_sb": set(), "tb_j": set(), "tf": set()}
    with open(os.path.join(data, "atom_classes.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith('"'):
                fields = line[line.index('"', 1) + 1:].split("#")[0].split()
                classes[quoted(line)] = (fields[3] != "n/a", fields[4] != "n/a")
    with open(os.path.join(data, "broto_fragments.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith('"'):
                fragments.setdefault(quoted(line), line[line.index('"', 1) + 1:].split()[1] != "n/a")
    with open(os.path.join(data, "joback_groups.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith('"'):
                fields = line.split('"')
                increments = fields[4].split()
                for key, column in (("tb_sb", 3), ("tb_j", 4), ("tf", 5)):
                    if increments[column] == "99999":
                        without[key].add(fields[1].strip())
    return classes, fragments, without


def refusal_codes(key, e, tables):
    classes, fragments, without = tables
    if key in ("logp_c", "logp_v"):
        column = 0 if key == "logp_c" else 1
        return [c for c in e.get("classes", []) if not classes.get(c, (False, False))[column]]
    if key == "logp_b":
        return [c for c in e.get("fragments", []) if not fragments.get(c, False)]
    if e.get("missing"):
        return e["missing"]
    return [c for c in e.get("groups", []) if c.strip() in without[key]]

if __name__ == "__main__":
    main()
