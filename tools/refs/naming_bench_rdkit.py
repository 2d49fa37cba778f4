#!/usr/bin/python3
"""RDKit on the same molfiles as the naming engine's benchmark (naming_bench).

naming_bench leaves its molfiles in $SKELVANE_BENCH_WORK (tools/bench sets it
to build/bench/work). This reads each of them as often as naming_bench does,
with RDKit's molfile reader and its hydrogen removal, and prints the lines in
the benchmarks' own form, "case  n  time  ms", for the ratio:

  SKELVANE_BENCH_WORK=build/bench/work /usr/bin/python3 tools/refs/naming_bench_rdkit.py
"""
import glob
import os
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
WORK = os.environ.get("SKELVANE_BENCH_WORK", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bench", "work"))
REPEATS = 20000


def main():
    for path in sorted(glob.glob(os.path.join(WORK, "naming_chain_*.mol")), key=lambda p: int(p.split("_")[-1][:-4])):
        with open(path) as f:
            text = f.read()
        atoms = 0
        start = time.perf_counter()
        for _ in range(REPEATS):
            mol = Chem.MolFromMolBlock(text, sanitize=False, removeHs=False)
            atoms += mol.GetNumAtoms()
            Chem.RemoveHs(mol, sanitize=False)
        ms = (time.perf_counter() - start) * 1e3
        print(f"{'naming molfile read ' + os.path.basename(path):44} {atoms:10d} {ms:12.3f} ms", flush=True)


if __name__ == "__main__":
    main()
