#!/usr/bin/python3
"""RDKit on the molfiles that src/propengine/bench/propengine_database_bench
left in $SKELVANE_BENCH_WORK: reading each chain, adding its hydrogens and
writing its canonical SMILES (RDKit's canonical ranking, the same job as our
canonical code), as many times as our program does, in the benchmark's own
line form, for the ratio in the notes of a change.

    SKELVANE_BENCH_WORK=build/bench/work /usr/bin/python3 tools/refs/propengine_database_bench_rdkit.py
"""
import glob
import os
import time

from rdkit import Chem

WORK = os.environ.get("SKELVANE_BENCH_WORK", "build/bench/work")
RUNS = 2000


def main():
    paths = glob.glob(os.path.join(WORK, "propengine_code_chain_*.mol"))
    for path in sorted(paths, key=lambda p: int(p.rsplit("_", 1)[1][:-4])):
        atoms = int(path.rsplit("_", 1)[1][:-4])
        with open(path) as f:
            block = f.read()
        start = time.perf_counter()
        for _ in range(RUNS):
            mol = Chem.AddHs(Chem.MolFromMolBlock(block))
            Chem.MolToSmiles(mol)
        ms = (time.perf_counter() - start) * 1e3
        print("%-44s %10d %12.3f ms" % ("propengine canonical code of a %d-atom chain" % atoms, RUNS, ms), flush=True)


if __name__ == "__main__":
    main()
