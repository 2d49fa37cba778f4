#!/usr/bin/python3
"""RDKit timed on the same input as a benchmark program of ours, for tools/bench.

    bench-peers.py --has PROGRAM   exits 0 when RDKit has cases for PROGRAM
    bench-peers.py PROGRAM         prints those cases, one line each, in the
                                   benchmarks' own form "case  n  time  ms"

Case names are those of our program, so that tools/bench can pair them. The
input is the one our program used: the benchmark molecule set, and the files our
program left in $SKELVANE_BENCH_WORK.
"""
import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
WORK = os.environ.get("SKELVANE_BENCH_WORK", os.path.join(ROOT, "build", "bench", "work"))
CORPUS = os.path.join(ROOT, "src", "formats", "bench", "molecules.smi")


def line(name, n, ms):
    print(f"{name:44} {n:10d} {ms:12.3f} ms", flush=True)


def timed(call):
    start = time.perf_counter()
    result = call()
    return result, (time.perf_counter() - start) * 1e3


def corpus_smiles():
    with open(CORPUS) as f:
        return [l.split("\t")[0] for l in f.read().splitlines() if l and not l.startswith("#")]


def corpus_bench():
    from rdkit import Chem
    smiles = corpus_smiles()
    n = len(smiles)
    params = Chem.SmilesParserParams()
    params.sanitize = False
    params.removeHs = False
    mols, ms = timed(lambda: [Chem.MolFromSmiles(s, params) for s in smiles])
    line("corpus.smiles.read", n, ms)
    _, ms = timed(lambda: [Chem.MolToSmiles(m, canonical=False) for m in mols])
    line("corpus.smiles.write", n, ms)
    with open(os.path.join(WORK, "corpus.sdf")) as f:
        blocks = [b for b in f.read().split("$$$$\n") if b.strip()]
    read, ms = timed(lambda: [Chem.MolFromMolBlock(b, sanitize=False, removeHs=False) for b in blocks])
    line("corpus.molfile.read", len(blocks), ms)
    read = [m for m in read if m is not None]
    for m in read:
        m.UpdatePropertyCache(strict=False)
    _, ms = timed(lambda: [Chem.MolToMolBlock(m, kekulize=False) for m in read])
    line("corpus.molfile.write", len(read), ms)
    # Perception: RDKit's sanitisation (rings, Kekule form, aromaticity and the
    # rest of its perception) on the unsanitised SMILES molecules.
    mols = [Chem.Mol(m) for m in mols]
    _, ms = timed(lambda: [Chem.SanitizeMol(m) for m in mols])
    line("corpus.perceive", n, ms)
    from rdkit.Chem import rdCIPLabeler
    stereo = [m for m in mols if any(a.GetChiralTag() != Chem.ChiralType.CHI_UNSPECIFIED for a in m.GetAtoms())
              or any(b.GetStereo() != Chem.BondStereo.STEREONONE for b in m.GetBonds())]
    _, ms = timed(lambda: [rdCIPLabeler.AssignCIPLabels(m) for m in stereo])
    line("corpus.cip", len(stereo), ms)
    from rdkit.Chem import rdDepictor
    _, ms = timed(lambda: [rdDepictor.Compute2DCoords(m) for m in mols])
    line("corpus.layout", n, ms)
    print(layout_quality(mols), flush=True)


def layout_quality(mols):
    """The layout measure of corpus_bench: non-bonded atom pairs closer than 0.3 of the
    molecule's mean bond length, and crossing pairs of bonds without a shared atom."""
    def side(a, b, c):
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)

    def cross(p1, p2, q1, q2):
        d1, d2, d3, d4 = side(q1, q2, p1), side(q1, q2, p2), side(p1, p2, q1), side(p1, p2, q2)
        e = 1e-9
        return ((d1 > e and d2 < -e) or (d1 < -e and d2 > e)) and ((d3 > e and d4 < -e) or (d3 < -e and d4 > e))

    close_pairs = crowded = crossings = crossed = 0
    for m in mols:
        bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in m.GetBonds()]
        if not bonds:
            continue
        pos = m.GetConformer().GetPositions()
        pt = [type("P", (), {"x": p[0], "y": p[1]}) for p in pos]
        length = sum(((pos[a][0] - pos[b][0]) ** 2 + (pos[a][1] - pos[b][1]) ** 2) ** 0.5 for a, b in bonds) / len(bonds)
        bonded = set(bonds) | {(b, a) for a, b in bonds}
        close = 0
        for i in range(len(pos)):
            for j in range(i + 1, len(pos)):
                if (i, j) not in bonded and ((pos[i][0] - pos[j][0]) ** 2 + (pos[i][1] - pos[j][1]) ** 2) ** 0.5 < 0.3 * length:
                    close += 1
        cr = 0
        for x in range(len(bonds)):
            for y in range(x + 1, len(bonds)):
                (a, b), (c, d) = bonds[x], bonds[y]
                if cross(pt[a], pt[b], pt[c], pt[d]):
                    cr += 1
        close_pairs += close
        crowded += close > 0
        crossings += cr
        crossed += cr > 0
    return (f"# layout quality: {len(mols)} molecules, {close_pairs} atom pairs closer than 0.3 bond lengths "
            f"in {crowded} of them, {crossings} bond crossings in {crossed}")


def fragment_bench():
    """RDKit reads the fragment texts that fragment_bench left, ten times each."""
    import glob
    from rdkit import Chem
    for path in sorted(glob.glob(os.path.join(WORK, "fragment_*.smi"))):
        with open(path) as f:
            text = f.read()
        mols, ms = timed(lambda: [Chem.MolFromSmiles(text) for _ in range(10)])
        name = os.path.basename(path)[len("fragment_"):-len(".smi")]
        line("fragment.read." + name, mols[0].GetNumAtoms() if mols[0] else 0, ms / 10)


def builder_bench():
    """RDKit kekulizes the delocalised texts that builder_bench left (acenes, a fused sheet,
    porphine), two hundred times each (as ours)."""
    import glob
    import re
    from rdkit import Chem
    labels = {"acene": "an acene (rings)", "sheet": "a fused sheet (atoms)", "porphine": "porphine (atoms)"}
    for path in sorted(glob.glob(os.path.join(WORK, "builder_*.smi"))):
        match = re.match(r"builder_([a-z]+)(\d+)\.smi$", os.path.basename(path))
        if not match or match.group(1) not in labels:
            continue
        with open(path) as f:
            mol = Chem.MolFromSmiles(f.read(), sanitize=False)
        mol.UpdatePropertyCache(strict=False)
        Chem.GetSymmSSSR(mol)
        rounds = 200

        def kekulize():
            for _ in range(rounds):
                Chem.Kekulize(Chem.Mol(mol))

        _, ms = timed(kekulize)
        line("final build: bond orders of " + labels[match.group(1)], int(match.group(2)), ms / rounds)


def naming_bench():
    # The molfile reading and the ring perception of the naming engine's
    # benchmark, each by its own reference script.
    import subprocess
    for script in ("naming_bench_rdkit.py", "naming_rings_bench_rdkit.py"):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "refs", script)], check=True)


def sdg_bench():
    """RDKit lays out the structures of the layout benchmark, class by class, with the measures
    of layout_quality."""
    from rdkit import Chem
    from rdkit.Chem import rdDepictor
    with open(os.path.join(ROOT, "src", "layout", "bench", "layout_corpus.smi")) as f:
        rows = [l.split("\t") for l in f.read().splitlines() if l and not l.startswith("#")]
    classes, order = {}, []
    for smiles, cls, _ in rows:
        if cls not in classes:
            order.append(cls)
            classes[cls] = []
        classes[cls].append(Chem.MolFromSmiles(smiles))
    # The whole set once more on fresh molecules, so that no perception is left from the first pass.
    classes["all"] = [Chem.MolFromSmiles(smiles) for smiles, _, _ in rows]
    for cls in order + ["all"]:
        mols = classes[cls]
        _, ms = timed(lambda: [rdDepictor.Compute2DCoords(m) for m in mols])
        line("layout." + cls, len(mols), ms)
        print(f"# layout.{cls} " + layout_quality(mols)[2:], flush=True)


def ringname_bench():
    """libopsin-java converts the ring names our program converted, in one run of its command-line
    program per case; the time of a run on an empty input (the Java start) is taken off."""
    import subprocess
    jar = "/usr/share/java/opsin-cli.jar"
    if not os.path.exists(jar):
        return
    with open(os.path.join(WORK, "ring_names.txt")) as f:
        names = [n for n in f.read().splitlines() if n]

    def opsin(text):
        _, ms = timed(lambda: subprocess.run(["java", "-jar", jar, "-osmi"], input=text, capture_output=True,
                                             text=True, check=True))
        return ms

    start = min(opsin("") for _ in range(3))
    rounds = 10
    line("convert ring_names.txt (names)", len(names), (opsin("\n".join(names * rounds) + "\n") - start) / rounds)
    line("convert naphtho[2,1-b]furan x1000 (names)", 1000, opsin("naphtho[2,1-b]furan\n" * 1000) - start)
    with open(os.path.join(WORK, "generated_names.txt")) as f:
        generated = [n for n in f.read().splitlines() if n]
    line("convert generated_names.txt (names)", len(generated),
         (opsin("\n".join(generated * rounds) + "\n") - start) / rounds)
    # A hundred copies take about as long as the Java start; ten times as many, scaled to a hundred.
    line("convert nonanonacontatrictane x100 (names)", 100, (opsin("nonanonacontatrictane\n" * 1000) - start) / 10)


def nametostructure_bench():
    """libopsin-java converts the corpus names our program converted, one at a time in one warmed JVM
    (tools/refs/OpsinNameTimes.java), for the spread of conversion times."""
    import subprocess
    jar = "/usr/share/java/opsin-cli.jar"
    names = os.path.join(WORK, "nametostructure_corpus_names.txt")
    if not os.path.exists(jar) or not os.path.exists(names):
        return
    timer = os.path.join(ROOT, "tools", "refs", "OpsinNameTimes.java")
    each = os.path.join(WORK, "nametostructure_corpus_times_opsin.txt")
    run = subprocess.run(["java", "-cp", jar, timer, names, "convert corpus names", each], capture_output=True,
                         text=True, check=True)
    print(run.stdout, end="", flush=True)
    # The slowest twenty of our names beside the peer's time for each (a peer time of a name it
    # cannot read is that of its refusal).
    ours_each = os.path.join(WORK, "nametostructure_corpus_times.txt")
    if os.path.exists(ours_each) and os.path.exists(each):
        def times(path):
            rows = {}
            for text in open(path):
                name, _, ms = text.rstrip("\n").rpartition("\t")
                rows.setdefault(name, float(ms))
            return rows
        ours, theirs = times(ours_each), times(each)
        for name in sorted(ours, key=ours.get, reverse=True)[:20]:
            peer = theirs.get(name)
            ratio = f"{ours[name] / peer:7.2f}" if peer else "      -"
            print(f"# slowest: {ours[name]:8.3f} ms, OPSIN {peer if peer is not None else float('nan'):8.3f} ms,"
                  f" ratio {ratio}  {name}", flush=True)


PEERS = {"corpus_bench": corpus_bench, "fragment_bench": fragment_bench, "builder_bench": builder_bench,
         "naming_bench": naming_bench, "sdg_bench": sdg_bench, "ringname_bench": ringname_bench,
         "nametostructure_bench": nametostructure_bench}


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--has":
        sys.exit(0 if sys.argv[2] in PEERS else 1)
    if len(sys.argv) != 2 or sys.argv[1] not in PEERS:
        sys.exit(__doc__)
    from rdkit import RDLogger
    RDLogger.DisableLog("rdApp.*")
    PEERS[sys.argv[1]]()


if __name__ == "__main__":
    main()
