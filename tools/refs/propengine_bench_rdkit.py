#!/usr/bin/python3
"""RDKit on the molfiles that src/propengine/bench/propengine_bench left in
$SKELVANE_BENCH_WORK: reading each acene with sanitisation (rings, aromaticity),
adding hydrogens and finding its smallest rings, as many times as our program
does, in the benchmark's own line form, for the ratio in the notes of a change.

    SKELVANE_BENCH_WORK=build/bench/work /usr/bin/python3 tools/refs/propengine_bench_rdkit.py
"""
import os
import time

from rdkit import Chem

WORK = os.environ.get("SKELVANE_BENCH_WORK", "build/bench/work")
RUNS = 2000


def main():
    for rings in range(1, 8):
        path = os.path.join(WORK, "propengine_acene_%d.mol" % rings)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            block = f.read()
        start = time.perf_counter()
        for _ in range(RUNS):
            mol = Chem.AddHs(Chem.MolFromMolBlock(block))
            Chem.GetSSSR(mol)
        ms = (time.perf_counter() - start) * 1e3
        print("%-44s %10d %12.3f ms" % ("propengine perception of a %d-ring acene" % rings, RUNS, ms), flush=True)


if __name__ == "__main__":
    main()
