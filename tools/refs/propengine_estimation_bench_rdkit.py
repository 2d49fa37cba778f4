#!/usr/bin/python3
"""RDKit's Crippen log P and molar refractivity on the molfiles that
src/propengine/bench/propengine_estimation_bench reads or leaves in
$SKELVANE_BENCH_WORK, as many times as our program does, in the benchmark's own
line form, for the ratio in the notes of a change. RDKit's Crippen module is
another contribution scheme (Wildman and Crippen 1999); the timing compares
the same job: read the molfile, complete it with hydrogens, sum contributions.

    SKELVANE_BENCH_WORK=build/bench/work /usr/bin/python3 tools/refs/propengine_estimation_bench_rdkit.py
"""
import os
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import Crippen

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "propengine", "tests", "data")
WORK = os.environ.get("SKELVANE_BENCH_WORK", os.path.join(ROOT, "build", "bench", "work"))


def line(name, n, ms):
    print("%-44s %10d %12.3f ms" % (name, n, ms), flush=True)


def estimate(blocks, runs):
    start = time.perf_counter()
    for _ in range(runs):
        for block in blocks:
            mol = Chem.MolFromMolBlock(block)
            Crippen.MolLogP(mol)
            Crippen.MolMR(mol)
    return (time.perf_counter() - start) * 1e3


def main():
    RDLogger.DisableLog("rdApp.*")
    blocks = []
    with open(os.path.join(DATA, "estimation_smiles.txt")) as fixtures:
        for row in fixtures:
            if row.strip() and not row.startswith("#"):
                with open(os.path.join(DATA, "estimation", row.split("\t")[0] + ".mol")) as f:
                    blocks.append(f.read())
    runs = 500
    line("propengine log P and MR of the fixtures", len(blocks) * runs, estimate(blocks, runs))
    for carbons in (4, 8, 16, 32):
        path = os.path.join(WORK, "propengine_alkane_%d.mol" % carbons)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            block = f.read()
        line("propengine log P and MR of C%d" % carbons, 2000, estimate([block], 2000))


if __name__ == "__main__":
    main()
