#!/usr/bin/python3
"""Reference answers for the corpus of names, src/nametostructure/tests/data/corpus_names.txt.

Every name is converted by the name-to-structure program of Debian's libopsin-java;
RDKit writes the structure as its canonical isomeric SMILES and as the labelled
graph the converter's test compares with its own molecule, atom for atom:

    name <TAB> canonical SMILES <TAB> atoms=A,A,... <TAB> bonds=i-j[E|Z],... <TAB> kekule=doubles/triples

The atoms are those of the canonical SMILES in its order. Each is written
"symbol:hydrogens:charge:mass:radical:cip" (mass 0 for the natural isotope,
radical 1 when a nonmetal atom has unpaired electrons, cip one of R S r s or "-").
Hydrogen atoms are counted on their neighbour, except an isotope, a charged
hydrogen and one whose only neighbour is hydrogen. A bond lists its
atoms and, for a double bond outside rings, its CIP label E or Z. kekule counts
the double and triple bonds of a Kekule form. A name OPSIN cannot convert is
written "name <TAB> - <TAB> OPSIN's message". The test matches the graphs under
these labels (an isomorphism test), so positional isomers and stereoisomers are told
apart; bond orders themselves are compared only by the Kekule counts, since
two programs may choose different Kekule forms of one ring.

Regenerating is a manual step: apt-get install -y libopsin-java python3-rdkit,
run with /usr/bin/python3 and review the diff.
"""
import os
import subprocess

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCIPLabeler

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"


def corpus_names():
    names = []
    with open(os.path.join(DATA, "corpus_names.txt")) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 2:
                continue
            if fields[1] not in names:
                names.append(fields[1])
    return names


def opsin(names):
    """OPSIN's SMILES for every name ("" where it gives none) and its messages,
    which it writes in order, one line each, for the names it refuses."""
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(names) + "\n",
                         capture_output=True, text=True, check=True)
    answers = run.stdout.split("\n")[: len(names)]
    if len(answers) != len(names):
        raise SystemExit("expected %d answers, got %d" % (len(names), len(answers)))
    said = [l.strip() for l in run.stderr.splitlines() if l.strip()][1:]  # after the prompt
    refused = [name for name, text in zip(names, answers) if not text.strip()]
    messages = dict(zip(refused, said)) if len(said) == len(refused) else {}
    return answers, messages


# Elements whose unpaired electrons both programs count alike; a metal's
# are left out (RDKit gives Cu2+ one, the converter none).
RADICAL_ELEMENTS = {1, 5, 6, 7, 8, 9, 14, 15, 16, 17, 34, 35, 53}


def is_counted_hydrogen(atom):
    if atom.GetAtomicNum() != 1 or atom.GetIsotope() or atom.GetFormalCharge() or atom.GetDegree() != 1:
        return False
    return atom.GetNeighbors()[0].GetAtomicNum() != 1


def graph(smiles):
    mol = Chem.MolFromSmiles(smiles)
    rdCIPLabeler.AssignCIPLabels(mol)
    full = Chem.AddHs(mol)
    kept = [a.GetIdx() for a in full.GetAtoms() if not is_counted_hydrogen(a)]
    index = {old: new for new, old in enumerate(kept)}
    atoms = []
    for old in kept:
        a = full.GetAtomWithIdx(old)
        hydrogens = sum(1 for n in a.GetNeighbors() if is_counted_hydrogen(n))
        cip = a.GetProp("_CIPCode") if a.HasProp("_CIPCode") else "-"
        atoms.append("%s:%d:%d:%d:%d:%s" % (a.GetSymbol(), hydrogens, a.GetFormalCharge(), a.GetIsotope(),
                                            1 if a.GetNumRadicalElectrons() and a.GetAtomicNum() in RADICAL_ELEMENTS else 0,
                                            cip))
    bonds = []
    for b in full.GetBonds():
        i, j = b.GetBeginAtomIdx(), b.GetEndAtomIdx()
        if i not in index or j not in index:
            continue
        text = "%d-%d" % (index[i], index[j])
        if b.GetBondType() == Chem.BondType.DOUBLE and not b.IsInRing() and b.HasProp("_CIPCode"):
            if b.GetProp("_CIPCode") in ("E", "Z"):
                text += b.GetProp("_CIPCode")
        bonds.append(text)
    Chem.Kekulize(full, clearAromaticFlags=True)
    doubles = sum(1 for b in full.GetBonds() if b.GetBondType() == Chem.BondType.DOUBLE)
    triples = sum(1 for b in full.GetBonds() if b.GetBondType() == Chem.BondType.TRIPLE)
    return "atoms=" + ",".join(atoms), "bonds=" + ",".join(bonds), "kekule=%d/%d" % (doubles, triples)


def main():
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    names = corpus_names()
    rows = []
    answers, messages = opsin(names)
    for name, text in zip(names, answers):
        mol = Chem.MolFromSmiles(text) if text.strip() else None
        if mol is None:
            rows.append("%s\t-\t%s" % (name, messages.get(name, "no structure")))
            continue
        canonical = Chem.MolToSmiles(mol)
        rows.append("\t".join((name, canonical) + graph(canonical)))
    out = os.path.join(DATA, "corpus_opsin.txt")
    with open(out, "w") as f:
        f.write("# Written by tools/refs/corpus_opsin.py from corpus_names.txt; do not edit.\n")
        f.write("\n".join(rows) + "\n")
    print("wrote %d rows (%d without a structure) to %s" % (len(rows), sum("\t-\t" in r for r in rows), out))


if __name__ == "__main__":
    main()
