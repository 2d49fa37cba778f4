#!/usr/bin/python3
"""The chemistry corpus and RDKit's answers for it.

The corpus (src/formats/tests/data/corpus/corpus.smi) holds every molecule
twice, in Kekule and in aromatic notation, one line each:

    name <TAB> Kekule SMILES <TAB> aromatic SMILES

It is made of the hand-written real molecules of known.smi beside it and of
molecules enumerated here: ring scaffolds of every size and many heteroatoms,
each with substituents, charges, isotopes and stereo centres or stereo double
bonds (configurations chosen by a fixed pseudo-random sequence, so that the
corpus is the same on every run).

Three steps, each manual, each followed by a review of the diff:

    /usr/bin/python3 tools/refs/corpus_rdkit.py corpus
        writes corpus.smi and corpus_rdkit.txt: for each molecule and notation
        RDKit's formula, exact mass, aromatic atom count, SSSR ring sizes and
        CIP labels (rdCIPLabeler), one line:
        name <TAB> K|A <TAB> formula <TAB> mass <TAB> aromatic <TAB> rings <TAB> cip
        cip lists "atom:label" and "atom-atom:label" by the atom order of that
        notation's text; rings are the sorted ring sizes.
    SKELVANE_CORPUS_DUMP=/tmp/corpus_dump.txt build/h-chem/bin/formats_tests --gtest_filter='ChemCorpus*'
        writes our own SMILES of each entry (name, notation, written text).
    /usr/bin/python3 tools/refs/corpus_rdkit.py roundtrip /tmp/corpus_dump.txt
        writes corpus_roundtrip.txt: name <TAB> K|A <TAB> written <TAB> verdict,
        where "same" means RDKit reads our text as the same isomeric molecule.

Run with the system Python (/usr/bin/python3, which has python3-rdkit).
"""
import os
import random
import sys

from rdkit import Chem, RDLogger, rdBase
from rdkit.Chem import rdCIPLabeler

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CORPUS = os.path.join(ROOT, "src", "formats", "tests", "data", "corpus")

# Ring scaffolds: name, SMILES.
SCAFFOLDS = [
    # three- and four-membered rings
    ("cyclopropane", "C1CC1"), ("aziridine", "C1CN1"), ("oxirane", "C1CO1"), ("thiirane", "C1CS1"),
    ("cyclopropene", "C1=CC1"), ("cyclopropenium", "[cH+]1cc1"), ("cyclobutane", "C1CCC1"),
    ("azetidine", "C1CNC1"), ("oxetane", "C1COC1"), ("thietane", "C1CSC1"), ("cyclobutene", "C1=CCC1"),
    ("azetidinone", "O=C1CCN1"),
    # five-membered aromatic rings
    ("pyrrole", "c1cc[nH]c1"), ("furan", "c1ccoc1"), ("thiophene", "c1ccsc1"),
    ("selenophene", "c1cc[se]c1"), ("tellurophene", "c1cc[te]c1"), ("phosphole", "c1cc[pH]c1"),
    ("imidazole", "c1c[nH]cn1"), ("pyrazole", "c1cc[nH]n1"), ("oxazole", "c1cocn1"),
    ("isoxazole", "c1cnoc1"), ("thiazole", "c1cscn1"), ("isothiazole", "c1cnsc1"),
    ("triazole123", "c1c[nH]nn1"), ("triazole124", "c1nc[nH]n1"), ("tetrazole", "c1nn[nH]n1"),
    ("oxadiazole134", "c1nnco1"), ("oxadiazole124", "c1ncon1"), ("thiadiazole134", "c1nncs1"),
    ("furazan", "c1cnon1"), ("selenazole", "c1c[se]cn1"), ("cyclopentadienide", "[cH-]1cccc1"),
    ("pyrrolide", "c1cc[n-]c1"), ("imidazolium", "c1c[nH+]c[nH]1"),
    # five-membered saturated and partly saturated rings
    ("cyclopentane", "C1CCCC1"), ("pyrrolidine", "C1CCNC1"), ("tetrahydrofuran", "C1CCOC1"),
    ("tetrahydrothiophene", "C1CCSC1"), ("cyclopentene", "C1=CCCC1"), ("dioxolane", "C1COCO1"),
    ("imidazoline", "C1CN=CN1"), ("pyrrolidinone", "O=C1CCCN1"), ("silole", "C1=CC=C[SiH2]1"),
    ("borole", "C1=CC=CB1C"), ("cyclopentadiene", "C1=CCC=C1"),
    # six-membered aromatic rings
    ("benzene", "c1ccccc1"), ("pyridine", "c1ccncc1"), ("pyrimidine", "c1cncnc1"),
    ("pyrazine", "c1cnccn1"), ("pyridazine", "c1ccnnc1"), ("triazine135", "c1ncncn1"),
    ("triazine124", "c1cnnnc1"), ("tetrazine", "c1nncnn1"), ("pyrylium", "c1cc[o+]cc1"),
    ("thiopyrylium", "c1cc[s+]cc1"), ("phosphinine", "c1ccpcc1"), ("pyridinium", "c1cc[nH+]cc1"),
    ("pyridone2", "O=c1cccc[nH]1"), ("pyridone4", "O=c1cc[nH]cc1"), ("pyranone2", "O=c1ccccо1".replace("о", "o")),
    ("pyranone4", "O=c1ccocc1"), ("pyrimidinone", "O=c1nccc[nH]1"), ("uracil", "O=c1cc[nH]c(=O)[nH]1"),
    # six-membered saturated rings
    ("cyclohexane", "C1CCCCC1"), ("piperidine", "C1CCNCC1"), ("tetrahydropyran", "C1CCOCC1"),
    ("thiane", "C1CCSCC1"), ("piperazine", "C1CNCCN1"), ("morpholine", "C1COCCN1"),
    ("dioxane", "C1COCCO1"), ("cyclohexene", "C1=CCCCC1"), ("cyclohexadiene", "C1=CCC=CC1"),
    ("silinane", "C1CC[SiH2]CC1"), ("phosphinane", "C1CCPCC1"),
    # seven- and larger rings
    ("tropylium", "[cH+]1cccccc1"), ("tropone", "O=c1cccccc1"), ("cycloheptane", "C1CCCCCC1"),
    ("azepane", "C1CCCNCC1"), ("azepine", "C1=CC=CNC=C1"), ("oxepine", "C1=CC=COC=C1"),
    ("diazepine", "C1=CN=CCNC1"), ("cyclooctane", "C1CCCCCCC1"), ("cyclooctatetraene", "C1=CC=CC=CC=C1"),
    ("azocane", "C1CCCNCCC1"), ("cyclodecane", "C1CCCCCCCCC1"), ("cyclododecane", "C1CCCCCCCCCCC1"),
    ("crown12_4", "C1COCCOCCOCCO1"), ("azulene_7_5", "c1ccc2cccc2cc1"),
    # fused aromatic systems
    ("naphthalene", "c1ccc2ccccc2c1"), ("quinoline", "c1ccc2ncccc2c1"), ("isoquinoline", "c1ccc2cnccc2c1"),
    ("quinazoline", "c1ccc2ncncc2c1"), ("quinoxaline", "c1ccc2nccnc2c1"), ("cinnoline", "c1ccc2nnccc2c1"),
    ("phthalazine", "c1ccc2cnncc2c1"), ("naphthyridine", "c1cnc2cccnc2c1"), ("indole", "c1ccc2[nH]ccc2c1"),
    ("isoindole", "c1ccc2c[nH]cc2c1"), ("indazole", "c1ccc2[nH]ncc2c1"),
    ("benzimidazole", "c1ccc2[nH]cnc2c1"), ("benzoxazole", "c1ccc2ocnc2c1"),
    ("benzothiazole", "c1ccc2scnc2c1"), ("benzofuran", "c1ccc2occc2c1"),
    ("benzothiophene", "c1ccc2sccc2c1"), ("benzotriazole", "c1ccc2[nH]nnc2c1"),
    ("purine", "c1ncc2[nH]cnc2n1"), ("pteridine", "c1cnc2ncncc2n1"), ("indolizine", "c1ccn2cccc2c1"),
    ("imidazopyridine", "c1ccn2ccnc2c1"), ("azaindole", "c1cnc2[nH]ccc2c1"),
    ("quinolizinium", "c1ccc2cccc[n+]2c1"), ("carbazole", "c1ccc2c(c1)[nH]c1ccccc12"),
    ("anthracene", "c1ccc2cc3ccccc3cc2c1"), ("phenanthrene", "c1ccc2c(c1)ccc1ccccc12"),
    ("acridine", "c1ccc2nc3ccccc3cc2c1"), ("thienothiophene", "c1cc2sccc2s1"),
    ("furopyridine", "c1cnc2ccoc2c1"), ("thienopyrimidine", "c1ncc2ccsc2n1"),
    ("pyrrolopyrimidine", "c1ncc2cc[nH]c2n1"), ("triazolopyridine", "c1ccn2nncc2c1"),
    ("chromone", "O=c1ccoc2ccccc12"), ("coumarin", "O=c1ccc2ccccc2o1"),
    ("quinolone", "O=c1cc[nH]c2ccccc12"), ("biphenylene", "c1ccc2c(c1)-c1ccccc1-2"),
    ("tetralin", "c1ccc2c(c1)CCCC2"), ("indane", "c1ccc2c(c1)CCC2"), ("chromane", "c1ccc2c(c1)CCCO2"),
    ("benzodioxole", "c1ccc2c(c1)OCO2"), ("indoline", "c1ccc2c(c1)CCN2"),
    ("tetrahydroquinoline", "c1ccc2c(c1)CCCN2"), ("dihydrobenzofuran", "c1ccc2c(c1)CCO2"),
    # bridged and spiro systems
    ("norbornane", "C1CC2CCC1C2"), ("bicyclooctane", "C1CC2CCC1CC2"), ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("quinuclidine", "C1CN2CCC1CC2"), ("tropane", "CN1C2CCC1CCC2"), ("oxanorbornane", "C1CC2CCC1O2"),
    ("bicyclopentane", "C1C2CC1C2"), ("bicyclohexane", "C1CC2CC2C1"), ("decalin", "C1CCC2CCCCC2C1"),
    ("spirodecane", "C1CCC2(CC1)CCCC2"), ("spirohexane", "C1CC2(C1)CCC2"), ("azabicycloheptane", "C1CC2CCC1N2"),
    ("diazabicyclooctane", "C1CN2CCN1CC2"), ("cubane", "C12C3C4C1C5C2C3C45"),
]

# Substituents: SMILES whose first atom bonds to the ring.
PLAIN = ["C", "CC", "C(C)C", "O", "OC", "N", "N(C)C", "F", "Cl", "Br", "I", "C#N", "C(=O)O", "C(=O)OC",
         "C(=O)N", "C(F)(F)F", "[N+](=O)[O-]", "S(=O)(=O)N", "SC", "c1ccccc1", "C=O", "NC(=O)C",
         "C(=O)[O-]", "[NH3+]", "OP(=O)(O)O", "C#C", "S(C)=O", "[Si](C)(C)C", "B(O)O", "P(C)C"]
# Substituents that carry a stereo centre or a stereo double bond once a
# configuration is chosen.
STEREO = ["C(O)CC", "C(N)C(=O)O", "C(C)CC", "C(F)Cl", "C1CCCN1", "C1CCCO1", "C(O)c1ccccc1",
          "C=CC", "C=CC(=O)O", "C=CCl", "C(C)=CC", "C(C)=NO", "C=NO", "C(Br)C(C)O", "C=CC=CC",
          "C(O)C(O)CO", "[C@@H]1CCC[C@H](C)C1"]
ISOTOPES = [(6, 13), (7, 15), (8, 18), (1, 2), (17, 37), (35, 81), (16, 34), (8, 17)]
ISOTOPE_SUBSTITUENTS = ["[2H]", "[13CH3]", "[18OH]", "[37Cl]", "[81Br]", "[15NH2]", "[3H]", "O[2H]"]


def attach(mol, atom, fragment):
    """mol with fragment bonded at atom (which loses a hydrogen); None when it cannot."""
    sub = Chem.MolFromSmiles(fragment)
    if sub is None:
        return None
    n = mol.GetNumAtoms()
    rw = Chem.RWMol(Chem.CombineMols(mol, sub))
    rw.AddBond(atom, n, Chem.BondType.SINGLE)
    a = rw.GetAtomWithIdx(atom)
    if a.GetNumExplicitHs() > 0:
        a.SetNumExplicitHs(a.GetNumExplicitHs() - 1)
    try:
        Chem.SanitizeMol(rw)
    except Exception:
        return None
    return rw.GetMol()


def h_positions(mol):
    return [a.GetIdx() for a in mol.GetAtoms() if a.GetTotalNumHs() > 0]


def choose_stereo(mol, rng):
    """A copy with every possible stereo centre and stereo double bond given a
    configuration picked by rng."""
    # A molecule read afresh takes bond configurations set by hand.
    mol = Chem.MolFromSmiles(Chem.MolToSmiles(mol))
    rings = mol.GetRingInfo()
    for info in Chem.FindPotentialStereo(mol):
        if info.type == Chem.StereoType.Atom_Tetrahedral:
            atom = mol.GetAtomWithIdx(info.centeredOn)
            # Bridgeheads and three-coordinate centres are left alone.
            if rings.NumAtomRings(atom.GetIdx()) > 1 or atom.GetDegree() + atom.GetTotalNumHs() < 4:
                continue
            mol.GetAtomWithIdx(info.centeredOn).SetChiralTag(
                rng.choice([Chem.ChiralType.CHI_TETRAHEDRAL_CW, Chem.ChiralType.CHI_TETRAHEDRAL_CCW]))
        elif info.type == Chem.StereoType.Bond_Double:
            bond = mol.GetBondWithIdx(info.centeredOn)
            if bond.IsInRingSize(3) or bond.IsInRingSize(4) or bond.IsInRing():
                continue
            ends = [bond.GetBeginAtom(), bond.GetEndAtom()]
            refs = []
            for end, other in ((ends[0], ends[1]), (ends[1], ends[0])):
                nbrs = [x.GetIdx() for x in end.GetNeighbors() if x.GetIdx() != other.GetIdx()]
                if not nbrs:
                    break
                refs.append(nbrs[0])
            if len(refs) != 2:
                continue
            bond.SetStereoAtoms(refs[0], refs[1])
            bond.SetStereo(rng.choice([Chem.BondStereo.STEREOCIS, Chem.BondStereo.STEREOTRANS]))
    # Read back, so that RDKit drops configurations that are none.
    return Chem.MolFromSmiles(Chem.MolToSmiles(mol))


def charged_variants(mol):
    """Pyridine-type nitrogens methylated, oxidised and protonated; pyrrole-type
    NH taken off."""
    out = []
    for atom in mol.GetAtoms():
        if atom.GetSymbol() != "N" or not atom.GetIsAromatic():
            continue
        rw = Chem.RWMol(mol)
        a = rw.GetAtomWithIdx(atom.GetIdx())
        if a.GetTotalNumHs() == 0 and a.GetDegree() == 2 and a.GetFormalCharge() == 0:
            for tag, fragment in (("methylium", "C"), ("oxide", "[O-]")):
                rw2 = Chem.RWMol(mol)
                n = rw2.GetNumAtoms()
                rw2 = Chem.RWMol(Chem.CombineMols(rw2, Chem.MolFromSmiles(fragment)))
                rw2.AddBond(atom.GetIdx(), n, Chem.BondType.SINGLE)
                rw2.GetAtomWithIdx(atom.GetIdx()).SetFormalCharge(1)
                out.append((tag, rw2))
            rw3 = Chem.RWMol(mol)
            rw3.GetAtomWithIdx(atom.GetIdx()).SetFormalCharge(1)
            rw3.GetAtomWithIdx(atom.GetIdx()).SetNumExplicitHs(1)
            out.append(("protonated", rw3))
        elif a.GetTotalNumHs() == 1 and a.GetFormalCharge() == 0:
            a.SetNumExplicitHs(0)
            a.SetNoImplicit(True)
            a.SetFormalCharge(-1)
            out.append(("anion", rw))
        if len(out) >= 4:
            break
    result = []
    for tag, rw in out:
        try:
            m = rw.GetMol()
            Chem.SanitizeMol(m)
            result.append((tag, m))
        except Exception:
            pass
    return result


def isotope_variants(mol, rng):
    out = []
    for element, mass in ISOTOPES:
        atoms = [a.GetIdx() for a in mol.GetAtoms() if a.GetAtomicNum() == element]
        if not atoms:
            continue
        m = Chem.Mol(mol)
        m.GetAtomWithIdx(rng.choice(atoms)).SetIsotope(mass)
        out.append(("%s%d" % (Chem.GetPeriodicTable().GetElementSymbol(element), mass), m))
    return out[:1]


def enumerate_molecules():
    rng = random.Random(20)
    for name, smiles in SCAFFOLDS:
        base = Chem.MolFromSmiles(smiles)
        if base is None:
            raise SystemExit("RDKit cannot read scaffold %s" % name)
        yield name, base
        positions = h_positions(base)
        if not positions:
            continue
        made = []
        for k, fragment in enumerate(PLAIN):
            atom = positions[k % len(positions)]
            m = attach(base, atom, fragment)
            if m is not None:
                made.append(("%s_%d_%s" % (name, atom, fragment), m))
        for tag, m in made[::8]:
            yield tag, m
        for tag, m in made[1::6][:2]:
            more = h_positions(m)
            second = [p for p in more if p < base.GetNumAtoms()]
            if second:
                fragment = rng.choice(PLAIN)
                m2 = attach(m, rng.choice(second), fragment)
                if m2 is not None:
                    yield "%s_%s" % (tag, fragment), m2
        for k, fragment in enumerate(STEREO):
            if k % 4 != len(name) % 4:
                continue
            atom = positions[(k * 7) % len(positions)]
            m = attach(base, atom, fragment)
            if m is None:
                continue
            m = choose_stereo(m, rng)
            if m is not None:
                yield "%s_%d_st%d" % (name, atom, k), m
        for tag, m in charged_variants(base):
            yield "%s_%s" % (name, tag), m
            sub = attach(m, rng.choice(h_positions(m)), rng.choice(PLAIN)) if h_positions(m) else None
            if sub is not None:
                yield "%s_%s_sub" % (name, tag), sub
        for tag, m in isotope_variants(base, rng):
            yield "%s_%s" % (name, tag), m
        fragment = ISOTOPE_SUBSTITUENTS[len(name) % len(ISOTOPE_SUBSTITUENTS)]
        m = attach(base, positions[-1], fragment)
        if m is not None:
            yield "%s_%s" % (name, fragment.strip("[]")), m


def known_molecules():
    with open(os.path.join(CORPUS, "known.smi")) as known:
        for line in known:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, smiles = line.split("\t")[:2]
            mol = Chem.MolFromSmiles(smiles)
            if mol is None:
                print("RDKit cannot read %s; left out" % name, file=sys.stderr)
                continue
            yield name, mol
            stereo = choose_stereo(mol, random.Random(name))
            if stereo is not None and Chem.MolToSmiles(stereo) != Chem.MolToSmiles(mol):
                yield name + "_stereo", stereo


def notations(mol):
    """(Kekule, aromatic) SMILES of the molecule, both read back by RDKit as the
    same molecule; None when that fails."""
    aromatic = Chem.MolToSmiles(mol)
    kek = Chem.Mol(mol)
    try:
        Chem.Kekulize(kek, clearAromaticFlags=True)
    except Exception:
        return None
    kekule = Chem.MolToSmiles(kek, kekuleSmiles=True)
    a, k = Chem.MolFromSmiles(aromatic), Chem.MolFromSmiles(kekule)
    if a is None or k is None or Chem.MolToSmiles(a) != Chem.MolToSmiles(k):
        return None
    return kekule, aromatic


def hill_formula(mol):
    counts = {}
    for atom in mol.GetAtoms():
        symbol = atom.GetSymbol()
        counts[symbol] = counts.get(symbol, 0) + 1
        if atom.GetTotalNumHs():
            counts["H"] = counts.get("H", 0) + atom.GetTotalNumHs()
    first = [s for s in ("C", "H") if s in counts] if "C" in counts else []
    order = first + sorted(s for s in counts if s not in first)
    text = "".join(s + (str(counts[s]) if counts[s] > 1 else "") for s in order)
    charge = sum(a.GetFormalCharge() for a in mol.GetAtoms())
    if charge:
        text += ("+" if charge > 0 else "-") + (str(abs(charge)) if abs(charge) > 1 else "")
    return text


def exact_mass(mol):
    """Isotope masses of the atoms and their hydrogens; charges do not change it."""
    table = Chem.GetPeriodicTable()
    mass = 0.0
    for atom in mol.GetAtoms():
        if atom.GetIsotope():
            mass += table.GetMassForIsotope(atom.GetAtomicNum(), atom.GetIsotope())
        else:
            mass += table.GetMostCommonIsotopeMass(atom.GetAtomicNum())
        mass += atom.GetTotalNumHs() * table.GetMostCommonIsotopeMass(1)
    return mass


def cip_labels(mol):
    rdCIPLabeler.AssignCIPLabels(mol)
    labels = []
    for atom in mol.GetAtoms():
        if atom.HasProp("_CIPCode"):
            labels.append("%d:%s" % (atom.GetIdx(), atom.GetProp("_CIPCode")))
    for bond in mol.GetBonds():
        if bond.HasProp("_CIPCode"):
            a, b = sorted((bond.GetBeginAtomIdx(), bond.GetEndAtomIdx()))
            labels.append("%d-%d:%s" % (a, b, bond.GetProp("_CIPCode")))
    return ",".join(labels)


def smallest_ring_sizes(mol):
    """Sizes of a smallest set of smallest rings: RDKit's symmetrised rings
    taken smallest first while each is independent of those taken."""
    basis = []  # bond sets as integers, reduced
    sizes = []
    for ring in sorted(mol.GetRingInfo().BondRings(), key=len):
        vector = 0
        for bond in ring:
            vector |= 1 << bond
        for b in basis:
            vector = min(vector, vector ^ b)
        if vector:
            basis.append(vector)
            basis.sort(reverse=True)
            sizes.append(len(ring))
    return sorted(sizes)


def describe(smiles):
    mol = Chem.MolFromSmiles(smiles)
    rings = smallest_ring_sizes(mol)
    aromatic = sum(1 for a in mol.GetAtoms() if a.GetIsAromatic())
    return [hill_formula(mol), "%.5f" % exact_mass(mol), str(aromatic),
            ",".join(str(r) for r in rings), cip_labels(mol)]


def write_corpus():
    seen = set()
    names = set()
    entries = []
    for name, mol in list(known_molecules()) + list(enumerate_molecules()):
        pair = notations(mol)
        if pair is None:
            continue
        canonical = Chem.MolToSmiles(mol)
        if canonical in seen:
            continue
        seen.add(canonical)
        name = name.replace("\t", " ")
        while name in names:
            name += "'"
        names.add(name)
        entries.append((name, pair[0], pair[1]))
    header = ["# Chemistry corpus: name <TAB> Kekule SMILES <TAB> aromatic SMILES.",
              "# Written by tools/refs/corpus_rdkit.py from known.smi and enumerated scaffolds; RDKit %s."
              % rdBase.rdkitVersion]
    with open(os.path.join(CORPUS, "corpus.smi"), "w", newline="\n") as out:
        out.write("\n".join(header + ["\t".join(e) for e in entries]) + "\n")
    lines = ["# RDKit %s answers for corpus.smi: name, notation, formula, exact mass, aromatic atoms, "
             "ring sizes, CIP labels (tools/refs/corpus_rdkit.py)" % rdBase.rdkitVersion]
    stereo = 0
    for name, kekule, aromatic in entries:
        k, a = describe(kekule), describe(aromatic)
        if k[4] or a[4] or "@" in kekule or "/" in kekule or "\\" in kekule:
            stereo += 1
        lines.append("\t".join([name, "K"] + k))
        lines.append("\t".join([name, "A"] + a))
    with open(os.path.join(CORPUS, "corpus_rdkit.txt"), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    print("%d molecules, %d with stereo" % (len(entries), stereo))


def write_roundtrip(dump):
    lines = ["# RDKit %s verdicts on the SMILES we write for corpus.smi: name, notation, written, verdict "
             "(tools/refs/corpus_rdkit.py)" % rdBase.rdkitVersion]
    sources = {}
    with open(os.path.join(CORPUS, "corpus.smi")) as corpus:
        for line in corpus:
            if line.startswith("#") or not line.strip():
                continue
            name, kekule, aromatic = line.rstrip("\n").split("\t")
            sources[(name, "K")] = kekule
            sources[(name, "A")] = aromatic
    with open(dump, encoding="utf-8") as ours:
        for line in ours:
            name, notation, written = line.rstrip("\n").split("\t")
            want = Chem.MolToSmiles(Chem.MolFromSmiles(sources[(name, notation)]))
            got = Chem.MolFromSmiles(written)
            verdict = "unreadable" if got is None else "same" if Chem.MolToSmiles(got) == want else "differs"
            lines.append("\t".join([name, notation, written, verdict]))
    with open(os.path.join(CORPUS, "corpus_roundtrip.txt"), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    RDLogger.DisableLog("rdApp.*")
    if len(sys.argv) >= 2 and sys.argv[1] == "corpus":
        write_corpus()
    elif len(sys.argv) >= 3 and sys.argv[1] == "roundtrip":
        write_roundtrip(sys.argv[2])
    else:
        raise SystemExit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main())
