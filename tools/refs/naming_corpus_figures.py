#!/usr/bin/python3
"""Figures of the whole naming call on real molecules: how many are named,
how many refused (by error number), how many of the names parse back to the
same structure (configurations included) with the name-to-structure program
of Debian's libopsin-java, and the naming time per molecule.

The molecules are every STEP-th record of an SD file (by default every 7th
of ../shared/data/nmr/nmr_shifts.sdf, the NMR shift collection: 1,081
molecules drawn in 2-D with their wedges), taken by position alone, so that
no choice depends on how the namer does on them. Each record's molfile is
named as it stands (no data fields).

Run by hand from the repository root with a library built without
sanitizers:

  cmake --preset bench -B build/naming-ref && cmake --build build/naming-ref --target tavlex naming_dictionary
  /usr/bin/python3 tools/refs/naming_corpus_figures.py build/naming-ref/stage/Skelvane [SDF] [STEP] [OFFSET]

The records from the first onward (offset 0) are the ones the namer's rules were looked at against;
another offset (say 3: records 4, 11, 18 ...) gives a set nobody tuned the rules to.

(apt-get install -y libopsin-java first; /usr/bin/python3 has python3-rdkit).
Structures are compared as RDKit canonical SMILES with their configurations
(the record's read back from its SMILES, as the parsed name's is).
With --list it also prints one line per molecule: record, result, name, and
whether the name parsed back ("same", "other", "unread").
"""
import collections
import ctypes
import os
import re
import statistics
import subprocess
import sys
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEFAULT_SDF = os.path.join(ROOT, "..", "shared", "data", "nmr", "nmr_shifts.sdf")
JAR = "/usr/share/java/opsin-cli.jar"


def plain_text(name):
    """The name as the converter reads it: no italic marks, superscripts in ^{}."""
    name = re.sub(r"\$l%(\d+)&", r"λ\1", name)
    return name.replace("#", "").replace("!", "").replace("%", "^{").replace("&", "}")


def records(path, step, offset):
    with open(path, encoding="latin-1") as f:
        blocks = f.read().split("$$$$\n")
    for k in range(offset, len(blocks), step):
        block = blocks[k]
        if "M  END" not in block:
            continue
        yield k + 1, block[: block.index("M  END") + len("M  END")] + "\n"


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    listing = "--list" in sys.argv
    folder = args[0] if args else os.path.join(ROOT, "build", "naming-ref", "stage", "Skelvane")
    sdf = args[1] if len(args) > 1 else DEFAULT_SDF
    step = int(args[2]) if len(args) > 2 else 7
    offset = int(args[3]) if len(args) > 3 else 0
    library = ctypes.CDLL(os.path.join(folder, "libtavlex.so"))
    name_call = library.TavlexName
    folder_bytes = os.path.abspath(folder).encode() + b"/"
    rows, times = [], []
    for number, molfile in records(sdf, step, offset):
        mol = Chem.MolFromMolBlock(molfile)
        if mol is None:
            continue
        name = ctypes.create_string_buffer(601)
        second = ctypes.create_string_buffer(601)
        text = ctypes.create_string_buffer(801)
        message = ctypes.create_string_buffer(241)
        start = time.perf_counter()
        result = name_call(molfile.encode("latin-1"), b"MOLFILE", folder_bytes, name, second, text, message)
        times.append((time.perf_counter() - start) * 1e3)
        # The record's structure as the text of its canonical SMILES read
        # again: a molfile's own marks (an open double bond, a centre left
        # unknown) would otherwise give the same structure another atom
        # order than the parsed name's.
        rows.append((number, result, name.value.decode("latin-1"), Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(mol)))))
    named = [r for r in rows if r[1] == 0]
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(plain_text(r[2]) for r in named) + "\n",
                         capture_output=True, text=True, check=False)
    out = run.stdout.split("\n")
    verdicts = {}
    for k, r in enumerate(named):
        text = out[k].strip() if k < len(out) else ""
        back = Chem.MolFromSmiles(text) if text else None
        verdicts[r[0]] = "unread" if back is None else "same" if Chem.MolToSmiles(back) == r[3] else "other"
    total = len(rows)
    refused = collections.Counter(r[1] for r in rows if r[1] != 0)
    same = sum(1 for v in verdicts.values() if v == "same")
    unread = sum(1 for v in verdicts.values() if v == "unread")
    print("molecules: %d (every %d. record of %s from record %d)" % (total, step, os.path.basename(sdf), offset + 1))
    print("named: %d (%.1f %%)" % (len(named), 100.0 * len(named) / total))
    for code, n in sorted(refused.items(), key=lambda c: -c[1]):
        print("refused with %d: %d (%.1f %%)" % (code, n, 100.0 * n / total))
    print("names parsed back to the same structure: %d of %d (%.1f %%); not read: %d; another structure: %d" % (
        same, len(named), 100.0 * same / max(1, len(named)), unread, len(named) - same - unread))
    times.sort()
    print("time per molecule: median %.2f ms, p95 %.2f ms" % (statistics.median(times),
                                                            times[int(0.95 * (len(times) - 1))]))
    if listing:
        for number, result, name, smiles in rows:
            print("%d\t%d\t%s\t%s\t%s" % (number, result, name, verdicts.get(number, "-"), smiles))


if __name__ == "__main__":
    main()
