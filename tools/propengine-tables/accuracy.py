#!/usr/bin/python3
"""Accuracy of the estimators on the held-out compounds of accuracy_compounds.tsv.

  accuracy.py <propengine_codes program> [work folder]

Writes each structure as a molfile (RDKit: 2D coordinates, Kekule form, no
hydrogens, as the property database's molfiles are written), runs the
library's estimators on them through propengine_codes, and prints for each
estimate the share of the compounds with a measured value that it answers and
its mean absolute error on those; RDKit's Crippen log P (Wildman and Crippen
1999) on the same compounds is the peer. Stops when a compound is also in the
property database, whose log Kow values the atom-class log P was fitted to.
"""
import os
import subprocess
import sys
import tempfile

from rdkit import Chem
from rdkit.Chem import AllChem, Crippen

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fit_logp  # noqa: E402


def main():
    program = sys.argv[1]
    work = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="propengine-accuracy-")
    os.makedirs(work, exist_ok=True)
    with open(fit_logp.ACCURACY, encoding="utf-8") as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    header, rows = lines[0], lines[1:]
    fitted_on = {fit_logp.canonical(e[1]) for e in fit_logp.read_propdb()}
    compounds = []
    for i, row in enumerate(rows):
        row += [""] * (len(header) - len(row))
        name, smiles, tb, tm, logp = row[:5]
        mol = Chem.MolFromSmiles(smiles)
        if mol is None:
            sys.exit("unreadable SMILES of %s" % name)
        if Chem.MolToSmiles(mol) in fitted_on:
            sys.exit("%s is in the property database: not held out" % name)
        AllChem.Compute2DCoords(mol)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        path = os.path.join(work, "c%03d.mol" % i)
        with open(path, "w") as out:
            out.write(Chem.MolToMolBlock(mol, kekulize=True))
        measured = {"tb": float(tb) + 273.15 if tb else None, "tm": float(tm) + 273.15 if tm else None,
                    "logp": float(logp) if logp else None}
        compounds.append((name, path, measured, Crippen.MolLogP(Chem.MolFromSmiles(smiles))))
    out = subprocess.run([program] + [c[1] for c in compounds], capture_output=True, text=True, check=True).stdout
    estimates = {}
    for line in out.splitlines():
        f = line.split("\t")
        value = lambda s: None if s in ("-", "") else float(s)
        estimates[f[0]] = {"tb_sb": value(f[1]), "tb_j": value(f[2]), "tf": value(f[3]), "logp_c": value(f[4]),
                           "logp_v": value(f[5]), "logp_b": value(f[6]), "missing": f[7] if len(f) > 7 else ""}
    methods = [("Tb, Stein and Brown [K]", "tb", "tb_sb"), ("Tb, Joback [K]", "tb", "tb_j"),
               ("Tf, Joback [K]", "tm", "tf"), ("log P, Crippen classes", "logp", "logp_c"),
               ("log P, Viswanadhan classes", "logp", "logp_v"), ("log P, Broto fragments", "logp", "logp_b")]
    print("%d compounds, none in the property database" % len(compounds))
    print("%-30s %9s %9s %8s" % ("estimate", "measured", "answered", "MAE"))
    for label, prop, key in methods:
        have = [(c, estimates.get(c[1], {}).get(key)) for c in compounds if c[2][prop] is not None]
        answered = [(c, v) for c, v in have if v is not None]
        mae = sum(abs(v - c[2][prop]) for c, v in answered) / len(answered) if answered else float("nan")
        print("%-30s %9d %8.1f%% %8.3f" % (label, len(have), 100.0 * len(answered) / len(have), mae))
        if key == "logp_c":
            peer = sum(abs(c[3] - c[2]["logp"]) for c, _ in answered) / len(answered)
            whole = [c for c, _ in have]
            peer_all = sum(abs(c[3] - c[2]["logp"]) for c in whole) / len(whole)
            print("%-30s %9d %8.1f%% %8.3f   (all %d: %.3f)" % ("  RDKit Crippen, same ones", len(answered),
                                                              100.0, peer, len(whole), peer_all))
    if "-v" in sys.argv:
        for name, path, measured, peer in compounds:
            e = estimates.get(path, {})
            print("%-28s tb %s/%s  tf %s/%s  logp %s/%s  missing %s" % (
                name, measured["tb"], e.get("tb_sb"), measured["tm"], e.get("tf"), measured["logp"], e.get("logp_c"),
                e.get("missing")))


if __name__ == "__main__":
    main()
