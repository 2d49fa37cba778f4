#!/usr/bin/python3
"""Writes the benchmark molecule set src/formats/bench/molecules.smi.

About a hundred drug and natural-product structures written out by hand from
their published constitutions, and a systematic set of drug-like molecules: ring
scaffolds of the common medicinal classes, each carrying two substituents from a
list of frequent groups (stereo centres among them). RDKit only checks that each
entry is a readable molecule; the file keeps our SMILES text as written.
Regenerating is a manual step:  /usr/bin/python3 tools/bench-molecules.py
"""
import itertools
import os

from rdkit import Chem, RDLogger

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
OUT = os.path.join(ROOT, "src", "formats", "bench", "molecules.smi")

NAMED = [
    ("caffeine", "CN1C=NC2=C1C(=O)N(C)C(=O)N2C"),
    ("aspirin", "CC(=O)OC1=CC=CC=C1C(=O)O"),
    ("ibuprofen", "CC(C)CC1=CC=C(C=C1)[C@@H](C)C(=O)O"),
    ("paracetamol", "CC(=O)NC1=CC=C(O)C=C1"),
    ("nicotine", "CN1CCC[C@H]1C1=CN=CC=C1"),
    ("morphine", "CN1CC[C@]23[C@@H]4OC5=C(O)C=CC(C[C@@H]1[C@@H]2C=C[C@@H]4O)=C35"),
    ("cholesterol", "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]1[C@H]2CC=C2C[C@@H](O)CC[C@]12C)C"),
    ("testosterone", "C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@]34C)[C@@H]1CC[C@@H]2O"),
    ("glucose", "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O"),
    ("sucrose", "OC[C@H]1O[C@@](CO)(O[C@H]2O[C@H](CO)[C@@H](O)[C@H](O)[C@H]2O)[C@@H](O)[C@@H]1O"),
    ("penicillin G", "CC1(C)S[C@@H]2[C@H](NC(=O)CC3=CC=CC=C3)C(=O)N2[C@H]1C(=O)O"),
    ("quinine", "COC1=CC2=C(C=CN=C2C=C1)[C@@H](O)[C@@H]1C[C@@H]2CCN1C[C@@H]2C=C"),
    ("menthol", "CC(C)[C@@H]1CC[C@@H](C)C[C@H]1O"),
    ("camphor", "CC1(C)[C@@H]2CC[C@@]1(C)C(=O)C2"),
    ("limonene", "CC1=CC[C@@H](CC1)C(C)=C"),
    ("vanillin", "COC1=C(O)C=CC(C=O)=C1"),
    ("capsaicin", "COC1=C(O)C=CC(CNC(=O)CCCC/C=C/C(C)C)=C1"),
    ("dopamine", "NCCC1=CC(O)=C(O)C=C1"),
    ("serotonin", "NCCC1=CNC2=C1C=C(O)C=C2"),
    ("adrenaline", "CNC[C@H](O)C1=CC(O)=C(O)C=C1"),
    ("histamine", "NCCC1=CN=CN1"),
    ("tryptophan", "N[C@@H](CC1=CNC2=CC=CC=C12)C(=O)O"),
    ("phenylalanine", "N[C@@H](CC1=CC=CC=C1)C(=O)O"),
    ("tyrosine", "N[C@@H](CC1=CC=C(O)C=C1)C(=O)O"),
    ("histidine", "N[C@@H](CC1=CN=CN1)C(=O)O"),
    ("proline", "OC(=O)[C@@H]1CCCN1"),
    ("threonine", "C[C@@H](O)[C@H](N)C(=O)O"),
    ("isoleucine", "CC[C@H](C)[C@H](N)C(=O)O"),
    ("cysteine", "N[C@@H](CS)C(=O)O"),
    ("methionine", "CSCC[C@H](N)C(=O)O"),
    ("arginine", "N[C@@H](CCCNC(N)=N)C(=O)O"),
    ("lysine", "NCCCC[C@H](N)C(=O)O"),
    ("glutamic acid", "N[C@@H](CCC(=O)O)C(=O)O"),
    ("adenosine", "NC1=NC=NC2=C1N=CN2[C@@H]1O[C@H](CO)[C@@H](O)[C@H]1O"),
    ("thymidine", "CC1=CN([C@H]2C[C@H](O)[C@@H](CO)O2)C(=O)NC1=O"),
    ("cytidine", "NC1=NC(=O)N(C=C1)[C@@H]1O[C@H](CO)[C@@H](O)[C@H]1O"),
    ("guanosine", "NC1=NC2=C(N=CN2[C@@H]2O[C@H](CO)[C@@H](O)[C@H]2O)C(=O)N1"),
    ("uracil", "O=C1C=CNC(=O)N1"),
    ("diazepam", "CN1C(=O)CN=C(C2=CC=CC=C2)C2=C1C=CC(Cl)=C2"),
    ("fluoxetine", "CNCC[C@@H](OC1=CC=C(C=C1)C(F)(F)F)C1=CC=CC=C1"),
    ("sertraline", "CN[C@H]1CC[C@@H](C2=CC(Cl)=C(Cl)C=C2)C2=CC=CC=C12"),
    ("omeprazole", "COC1=CC2=C(C=C1)N=C(N2)S(=O)CC1=NC=C(C)C(OC)=C1C"),
    ("metformin", "CN(C)C(=N)N=C(N)N"),
    ("atenolol", "CC(C)NC[C@H](O)COC1=CC=C(CC(N)=O)C=C1"),
    ("propranolol", "CC(C)NC[C@@H](O)COC1=CC=CC2=CC=CC=C12"),
    ("salbutamol", "CC(C)(C)NC[C@@H](O)C1=CC(CO)=C(O)C=C1"),
    ("lidocaine", "CCN(CC)CC(=O)NC1=C(C)C=CC=C1C"),
    ("procaine", "CCN(CC)CCOC(=O)C1=CC=C(N)C=C1"),
    ("naproxen", "COC1=CC2=CC=C(C=C2C=C1)[C@H](C)C(=O)O"),
    ("diclofenac", "OC(=O)CC1=CC=CC=C1NC1=C(Cl)C=CC=C1Cl"),
    ("indomethacin", "COC1=CC2=C(C=C1)N(C(=O)C1=CC=C(Cl)C=C1)C(C)=C2CC(=O)O"),
    ("warfarin", "CC(=O)C[C@@H](C1=CC=CC=C1)C1=C(O)C2=CC=CC=C2OC1=O"),
    ("theophylline", "CN1C2=C(NC=N2)C(=O)N(C)C1=O"),
    ("sildenafil", "CCCC1=NN(C)C2=C1N=C(NC2=O)C1=C(OCC)C=CC(=C1)S(=O)(=O)N1CCN(C)CC1"),
    ("ciprofloxacin", "OC(=O)C1=CN(C2CC2)C2=CC(N3CCNCC3)=C(F)C=C2C1=O"),
    ("chloramphenicol", "OC[C@@H](NC(=O)C(Cl)Cl)[C@H](O)C1=CC=C(C=C1)[N+](=O)[O-]"),
    ("amoxicillin", "CC1(C)S[C@@H]2[C@H](NC(=O)[C@H](N)C3=CC=C(O)C=C3)C(=O)N2[C@H]1C(=O)O"),
    ("ephedrine", "CN[C@@H](C)[C@H](O)C1=CC=CC=C1"),
    ("cocaine", "COC(=O)[C@H]1[C@@H](OC(=O)C2=CC=CC=C2)C[C@@H]2CC[C@H]1N2C"),
    ("atropine", "CN1[C@@H]2CC[C@H]1CC(C2)OC(=O)C(CO)C1=CC=CC=C1"),
    ("codeine", "COC1=C2O[C@H]3[C@@H](O)C=C[C@H]4[C@@H]5CC(C=C1)=C2[C@]34CCN5C"),
    ("estradiol", "C[C@]12CC[C@H]3[C@@H](CCC4=CC(O)=CC=C34)[C@@H]1CC[C@@H]2O"),
    ("progesterone", "CC(=O)[C@H]1CC[C@H]2[C@@H]3CCC4=CC(=O)CC[C@]4(C)[C@H]3CC[C@]12C"),
    ("cortisol", "C[C@]12CC(=O)C=C1CC[C@@H]1[C@@H]2[C@@H](O)C[C@@]2(C)[C@H]1CC[C@]2(O)C(=O)CO"),
    ("retinol", "CC1=C(/C=C/C(C)=C/C=C/C(C)=C/CO)C(C)(C)CCC1"),
    ("ascorbic acid", "OC[C@H](O)[C@H]1OC(=O)C(O)=C1O"),
    ("nicotinamide", "NC(=O)C1=CN=CC=C1"),
    ("pyridoxine", "CC1=NC=C(CO)C(CO)=C1O"),
    ("riboflavin", "CC1=CC2=C(C=C1C)N(C[C@H](O)[C@H](O)[C@H](O)CO)C1=NC(=O)NC(=O)C1=N2"),
    ("thiamine", "CC1=C(CCO)SC=[N+]1CC1=CN=C(C)N=C1N"),
    ("biotin", "OC(=O)CCCC[C@@H]1SC[C@@H]2NC(=O)N[C@H]12"),
    ("folic acid", "NC1=NC(=O)C2=C(N1)N=CC(CNC1=CC=C(C=C1)C(=O)N[C@@H](CCC(=O)O)C(=O)O)=N2"),
    ("quercetin", "OC1=CC(O)=C2C(=O)C(O)=C(OC2=C1)C1=CC(O)=C(O)C=C1"),
    ("resveratrol", "OC1=CC=C(/C=C/C2=CC(O)=CC(O)=C2)C=C1"),
    ("curcumin", "COC1=C(O)C=CC(/C=C/C(=O)CC(=O)/C=C/C2=CC(OC)=C(O)C=C2)=C1"),
    ("artemisinin", "C[C@@H]1CC[C@H]2[C@@H](C)C(=O)O[C@@H]3O[C@@]4(C)CC[C@@H]1[C@]32OO4"),
    ("taxol side chain", "O[C@@H]([C@H](NC(=O)C1=CC=CC=C1)C1=CC=CC=C1)C(=O)O"),
    ("strychnine", "O=C1C[C@H]2OCC=C3CN4CC[C@@]56[C@@H]4C[C@@H]3[C@@H]2[C@@H]6N1C1=CC=CC=C51"),
    ("reserpine fragment", "COC1=CC2=C(C=C1)C1=C(N2)[C@H]2C[C@@H]3[C@H](C[C@@H](O)[C@@H](OC)[C@@H]3C(=O)OC)CN2CC1"),
    ("papaverine", "COC1=CC=C(CC2=NC=CC3=CC(OC)=C(OC)C=C23)C=C1OC"),
    ("berberine", "COC1=C(OC)C2=C[N+]3=C(C=C2C=C1)C1=CC2=C(OCO2)C=C1CC3"),
    ("coumarin", "O=C1C=CC2=CC=CC=C2O1"),
    ("eugenol", "COC1=C(O)C=CC(CC=C)=C1"),
    ("thymol", "CC(C)C1=CC=C(C)C=C1O"),
    ("carvone", "CC1=CC[C@@H](CC1=O)C(C)=C"),
    ("geraniol", "CC(C)=CCC/C(C)=C/CO"),
    ("citral", "CC(C)=CCC/C(C)=C/C=O"),
    ("farnesol", "CC(C)=CCC/C(C)=C/CC/C(C)=C/CO"),
    ("squalene fragment", "CC(C)=CCC/C(C)=C/CC/C(C)=C/CC/C=C(\\C)CCC=C(C)C"),
    ("linoleic acid", "CCCCC/C=C\\C/C=C\\CCCCCCCC(=O)O"),
    ("oleic acid", "CCCCCCCC/C=C\\CCCCCCCC(=O)O"),
    ("prostaglandin E2", "CCCCC[C@H](O)/C=C/[C@H]1[C@H](O)CC(=O)[C@@H]1C/C=C\\CCCC(=O)O"),
    ("tamoxifen", "CC/C(C1=CC=CC=C1)=C(/C1=CC=CC=C1)C1=CC=C(OCCN(C)C)C=C1"),
    ("haloperidol", "OC1(CCN(CCCC(=O)C2=CC=C(F)C=C2)CC1)C1=CC=C(Cl)C=C1"),
    ("chlorpromazine", "CN(C)CCCN1C2=CC=CC=C2SC2=C1C=C(Cl)C=C2"),
    ("imipramine", "CN(C)CCCN1C2=CC=CC=C2CCC2=CC=CC=C12"),
    ("loratadine", "CCOC(=O)N1CCC(CC1)=C1C2=CC=C(Cl)C=C2CCC2=CC=CN=C12"),
    ("cetirizine", "OC(=O)COCCN1CCN(CC1)C(C1=CC=CC=C1)C1=CC=C(Cl)C=C1"),
    ("ranitidine", "CNC(NCCSCC1=CC=C(CN(C)C)O1)=C[N+](=O)[O-]"),
    ("furosemide", "NS(=O)(=O)C1=CC(C(=O)O)=C(NCC2=CC=CO2)C=C1Cl"),
    ("hydrochlorothiazide", "NS(=O)(=O)C1=CC2=C(NCNS2(=O)=O)C=C1Cl"),
    ("captopril", "C[C@H](CS)C(=O)N1CCC[C@H]1C(=O)O"),
    ("enalapril", "CCOC(=O)[C@H](CCC1=CC=CC=C1)N[C@@H](C)C(=O)N1CCC[C@H]1C(=O)O"),
    ("losartan", "CCCCC1=NC(Cl)=C(CO)N1CC1=CC=C(C=C1)C1=CC=CC=C1C1=NNN=N1"),
    ("atorvastatin", "CC(C)C1=C(C(=O)NC2=CC=CC=C2)C(=C(N1CC[C@@H](O)C[C@@H](O)CC(=O)O)C1=CC=C(F)C=C1)C1=CC=CC=C1"),
    ("simvastatin", "CCC(C)(C)C(=O)O[C@H]1C[C@@H](C)C=C2C=C[C@H](C)[C@H](CC[C@@H]3C[C@@H](O)CC(=O)O3)[C@@H]12"),
    ("imatinib", "CN1CCN(CC2=CC=C(C=C2)C(=O)NC2=CC(NC3=NC=CC(=N3)C3=CN=CC=C3)=C(C)C=C2)CC1"),
    ("acyclovir", "NC1=NC2=C(N=CN2COCCO)C(=O)N1"),
    ("zidovudine", "CC1=CN([C@H]2C[C@H](N=[N+]=[N-])[C@@H](CO)O2)C(=O)NC1=O"),
    ("oseltamivir", "CCOC(=O)C1=C[C@@H](OC(CC)CC)[C@H](NC(C)=O)[C@@H](N)C1"),
    ("methotrexate", "CN(CC1=CN=C2N=C(N)N=C(N)C2=N1)C1=CC=C(C=C1)C(=O)N[C@@H](CCC(=O)O)C(=O)O"),
    ("cisplatin-like ligand", "NCCN"),
    ("ferrocene ligand", "[cH-]1cccc1"),
    ("tropylium", "c1cc[cH+]ccc1"),
    ("pyridine N-oxide", "[O-][n+]1ccccc1"),
    ("2-pyridone", "O=c1cccc[nH]1"),
    ("azulene", "c1ccc2cccc2cc1"),
    ("porphine", "C1=CC2=NC1=CC1=CC=C(N1)C=C1C=CC(=N1)C=C1C=CC(N1)=C2"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("cubane", "C12C3C4C1C1C2C3C41"),
    ("spiro[4.5]decane", "C1CCC2(CC1)CCCC2"),
    ("norbornene", "C1C[C@H]2C[C@@H]1C=C2"),
    ("18-crown-6", "C1COCCOCCOCCOCCOCCO1"),
    ("cyclosporin fragment", "CC[C@H](C)[C@H](N(C)C(=O)[C@H](CC(C)C)N(C)C)C(=O)N(C)CC(=O)O"),
]

SCAFFOLDS = [  # each with two attachment marks, [*:1] and [*:2]
    "[*:1]c1ccc([*:2])cc1", "[*:1]c1cccc([*:2])c1", "[*:1]c1ccccc1[*:2]",
    "[*:1]c1ccc([*:2])nc1", "[*:1]c1cc([*:2])ccn1", "[*:1]c1ncc([*:2])cn1",
    "[*:1]c1cnc([*:2])cn1", "[*:1]c1ccc([*:2])s1", "[*:1]c1ccc([*:2])o1",
    "[*:1]c1ccc([*:2])n1C", "[*:1]c1ncc([*:2])[nH]1", "[*:1]c1cc([*:2])n[nH]1",
    "[*:1]c1nc([*:2])co1", "[*:1]c1nc([*:2])cs1", "[*:1]c1ccc2[nH]cc([*:2])c2c1",
    "[*:1]c1ccc2nc([*:2])[nH]c2c1", "[*:1]c1ccc2ncc([*:2])cc2c1", "[*:1]c1ccc2cnccc2c1[*:2]",
    "[*:1]c1ccc2cc([*:2])ccc2c1", "[*:1]C1CCN([*:2])CC1", "[*:1]N1CCN([*:2])CC1",
    "[*:1]C1CN([*:2])CCO1", "[*:1][C@H]1CC[C@@H]([*:2])CC1", "[*:1][C@@H]1CC[C@@H]([*:2])C1",
    "[*:1][C@H]1CCO[C@@H]1[*:2]", "[*:1]c1nc2c(ncn2C)c(=O)n1[*:2]", "[*:1]c1cc2ccccc2oc1=O",
    "[*:1]c1nnc([*:2])o1", "[*:1]c1nc([*:2])no1", "[*:1]n1cnc([*:2])c1",
    "[*:1]c1cc([*:2])c2ccccc2n1", "[*:1]C(=O)N[C@@H](C[*:2])C(=O)O", "[*:1]/C=C/[*:2]",
    "[*:1]C#C[*:2]", "[*:1]S(=O)(=O)N[*:2]", "[*:1]C(=O)O[*:2]", "[*:1]NC(=O)N[*:2]",
    "[*:1]c1ccc(cc1)-c1ccc([*:2])cc1", "[*:1]C1=CC(=O)C=C([*:2])C1=O", "[*:1]c1ccc2OCOc2c1[*:2]",
]

GROUPS = [
    "C", "CC", "C(C)C", "C(C)(C)C", "F", "Cl", "Br", "O", "OC", "N", "N(C)C", "[N+](=O)[O-]",
    "C#N", "C(F)(F)F", "C(=O)O", "C(=O)OC", "C(N)=O", "S(N)(=O)=O", "C(C)=O", "c1ccccc1",
    "Cc1ccccc1", "[C@@H](N)C(=O)O", "[C@H](O)C", "[C@@H](C)CC", "OCC(=O)[O-]", "NC(=O)C",
    "C1CC1", "N1CCCC1", "OC(F)(F)F", "SC", "[13CH3]", "C(=O)[O-].[Na+]",
]


def main():
    RDLogger.DisableLog("rdApp.*")
    out, seen = [], set()

    def add(smiles, name):
        mol = Chem.MolFromSmiles(smiles)
        if mol is None:
            raise SystemExit(f"not a readable molecule: {name}: {smiles}")
        key = Chem.MolToSmiles(mol)
        if key not in seen:
            seen.add(key)
            out.append(f"{smiles}\t{name}")

    for name, smiles in NAMED:
        add(smiles, name)
    for s, (a, b) in itertools.product(range(len(SCAFFOLDS)), itertools.combinations(range(len(GROUPS)), 2)):
        if (s * 7 + a * 3 + b) % 9 != 0:  # a fixed, even sample of the products
            continue
        smiles = join(SCAFFOLDS[s], GROUPS[a], GROUPS[b])
        if smiles:
            add(smiles, f"scaffold{s}-{a}-{b}")
    with open(OUT, "w") as f:
        f.write("# Benchmark molecules: SMILES <TAB> name (written by tools/bench-molecules.py)\n")
        f.write("\n".join(out) + "\n")
    print(f"{len(out)} molecules written to {OUT}")


def join(scaffold, first, second):
    """The scaffold with its two marks replaced by the groups, as RDKit writes it."""
    mol = Chem.MolFromSmiles(scaffold)
    for mark, group in ((1, first), (2, second)):
        mol = attach(mol, mark, group)
        if mol is None:
            return None
    return Chem.MolToSmiles(mol)


def attach(mol, mark, group):
    rw = Chem.RWMol(mol)
    dummy = next((a.GetIdx() for a in rw.GetAtoms() if a.GetAtomicNum() == 0 and a.GetAtomMapNum() == mark), None)
    if dummy is None:
        return None
    neighbour = rw.GetAtomWithIdx(dummy).GetNeighbors()[0].GetIdx()
    parts = Chem.MolFromSmiles(group)
    if parts is None:
        return None
    offset = rw.GetNumAtoms()
    combined = Chem.RWMol(Chem.CombineMols(rw, parts))
    combined.AddBond(neighbour, offset, Chem.BondType.SINGLE)
    combined.RemoveAtom(dummy)
    m = combined.GetMol()
    try:
        Chem.SanitizeMol(m)
    except Exception:
        return None
    return m


if __name__ == "__main__":
    main()
