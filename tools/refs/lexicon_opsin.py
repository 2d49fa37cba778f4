#!/usr/bin/python3
"""Reference structures of the seed lexicon's whole-molecule entries.

Reads the entries of type "root" from data/lexicon/{rings,chains,trivial}.txt
and the names of src/nametostructure/tests/data/lexicon_phrases.txt and
substituted_names.txt,
turns every name into a structure with the name-to-structure program of
Debian's libopsin-java and describes it with RDKit in terms the converter's
test computes from its own molecule:

    name <TAB> canonical SMILES <TAB> atoms=E:h:d[q],... <TAB> bonds=doubles/triples

atoms lists, sorted, every heavy atom as element symbol, hydrogen count, number
of heavy neighbours and (when not zero) formal charge; bonds counts the double
and triple bonds of a Kekule form. A name OPSIN cannot convert is written as
"name <TAB> -". Writes src/nametostructure/tests/data/lexicon_opsin.txt.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import subprocess

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOURCES = [os.path.join(ROOT, "data", "lexicon", f) for f in ("rings.txt", "chains.txt", "trivial.txt")]
LISTS = [os.path.join(ROOT, "src", "nametostructure", "tests", "data", f)
         for f in ("lexicon_phrases.txt", "substituted_names.txt")]
OUT = os.path.join(ROOT, "src", "nametostructure", "tests", "data", "lexicon_opsin.txt")
JAR = "/usr/share/java/opsin-cli.jar"


def describe(mol):
    Chem.Kekulize(mol, clearAromaticFlags=True)
    atoms = []
    for a in mol.GetAtoms():
        text = "%s:%d:%d" % (a.GetSymbol(), a.GetTotalNumHs(), a.GetDegree())
        if a.GetFormalCharge():
            text += "%+d" % a.GetFormalCharge()
        atoms.append(text)
    doubles = sum(1 for b in mol.GetBonds() if b.GetBondType() == Chem.BondType.DOUBLE)
    triples = sum(1 for b in mol.GetBonds() if b.GetBondType() == Chem.BondType.TRIPLE)
    return "atoms=" + ",".join(sorted(atoms)), "bonds=%d/%d" % (doubles, triples)


def names():
    found = []
    for path in SOURCES:
        with open(path) as f:
            for line in f:
                fields = [x for x in line.rstrip("\n").split("\t") if x]
                if line.startswith("#") or len(fields) != 5 or fields[1] != "root":
                    continue
                found.append(fields[0])
    for path in LISTS:
        with open(path) as f:
            found += [l.strip() for l in f if l.strip() and not l.startswith("#")]
    return found


def reference_rows(wanted):
    """One row a name: name, canonical SMILES, atoms, bonds; or name, "-"."""
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(wanted) + "\n",
                         capture_output=True, text=True, check=True)
    answers = run.stdout.split("\n")[: len(wanted)]
    if len(answers) != len(wanted):
        raise SystemExit("expected %d answers, got %d" % (len(wanted), len(answers)))
    rows = []
    for name, text in zip(wanted, answers):
        mol = Chem.MolFromSmiles(text) if text.strip() else None
        if mol is None:
            rows.append("%s\t-" % name)
            continue
        atoms, bonds = describe(Chem.Mol(mol))
        rows.append("\t".join([name, Chem.MolToSmiles(mol), atoms, bonds]))
    return rows


def main():
    rows = reference_rows(names())
    with open(OUT, "w") as f:
        f.write("# Written by tools/refs/lexicon_opsin.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")
    print("wrote %d rows (%d without a structure) to %s" % (len(rows), sum(r.endswith("\t-") for r in rows), OUT))


if __name__ == "__main__":
    main()
