#!/usr/bin/python3
"""RDKit on the ring fixtures that the naming engine's benchmark (naming_bench)
perceives: each molfile is read and its smallest set of smallest rings found
as often as naming_bench does, printed in the benchmarks' form
"case  n  time  ms" (n the rings found in all), for the ratio:

  /usr/bin/python3 tools/refs/naming_rings_bench_rdkit.py
"""
import os
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "naming", "tests", "data", "rings")
REPEATS = 20000


def main():
    for name in ["benzene", "naphthalene", "adamantane", "cubane", "pyrene", "spirodecane"]:
        with open(os.path.join(DATA, name + ".mol")) as f:
            text = f.read()
        rings = 0
        start = time.perf_counter()
        for _ in range(REPEATS):
            mol = Chem.MolFromMolBlock(text, sanitize=False)
            rings += len(Chem.GetSymmSSSR(mol))
        ms = (time.perf_counter() - start) * 1e3
        print(f"{'naming ring perception ' + name + '.mol':44} {rings:10d} {ms:12.3f} ms", flush=True)


if __name__ == "__main__":
    main()
