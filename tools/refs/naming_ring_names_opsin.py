#!/usr/bin/python3
"""Reference check of the ring-parent names of the naming engine: every name
the engine gives a monocycle, a von Baeyer system or a spiro system is parsed
back by the name-to-structure program of Debian's libopsin-java, and the
structure it gives must be the input ring.

Run by hand from the repository root after changing the list below:

  /usr/bin/python3 tools/refs/naming_ring_names_opsin.py

(apt-get install -y libopsin-java first; /usr/bin/python3 has python3-rdkit).
For every structure it writes src/naming/tests/data/ringnames/<key>.mol
(Kekule form, no hydrogens) and, for its first name and, where the engine
gives one that differs, its second name, one line of
src/naming/tests/data/ringnames/ring_names_opsin.txt:

    key <TAB> first|second <TAB> name <TAB> structure of the parsed name <TAB> structure of the input

The names are the engine's texts as the test renders them (locant letter H
for "*", superscript digits after "^", marks dropped). Debian's converter
writes no InChI and Debian's RDKit is built without it, so both structures are
RDKit's canonical SMILES: one of the converter's SMILES, one of the input
SMILES (every fixture has its hydrogens fixed, so tautomers do not arise).
The test RingNamingTest.NamesParseBackToTheRing names the same molfiles,
checks that it renders these names and that the two structures of each line
agree. A name the converter cannot parse is written with the structure "-"
(the test then fails).
"""
import os
import subprocess

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "naming", "tests", "data", "ringnames")
JAR = "/usr/share/java/opsin-cli.jar"

# key, SMILES, first name, second name ("" when the same)
STRUCTURES = [
    # carbocycles
    ("cyclohexane", "C1CCCCC1", "cyclohexane", ""),
    ("benzene", "c1ccccc1", "benzene", ""),
    ("cyclooctatetraene", "C1=CC=CC=CC=C1", "cyclooctatetraene", ""),
    ("cyclohexene", "C1CCC=CC1", "cyclohex-1-ene", ""),
    # heteromonocycles
    ("pyridine", "c1ccncc1", "pyridine", ""),
    ("oxazole", "c1cocn1", "oxazole", "1,3-oxazole"),
    ("tetrahydrofuran", "C1CCOC1", "tetrahydro-furan", ""),
    ("dihydropyran", "C1COC=CC1", "3,4-dihydro-2H-pyran", ""),
    ("pyran", "C1C=CC=CO1", "2H-pyran", ""),
    ("morpholine", "C1COCCN1", "morpholine", "perhydro-1,4-oxazine"),
    ("piperidine", "C1CCNCC1", "piperidine", "perhydro-pyridine"),
    ("oxirane", "C1CO1", "oxirane", ""),
    ("thiophene", "c1ccsc1", "thiophene", ""),
    ("pyrrole", "c1cc[nH]c1", "1H-pyrrole", ""),
    ("imidazole", "c1c[nH]cn1", "1H-imidazole", "1H-1,3-diazole"),
    ("triazole", "c1nc[nH]n1", "1H-[1,2,4]triazole", "1H-1,2,4-triazole"),
    ("dioxane", "C1COCCO1", "[1,4]dioxane", "1,4-dioxinane"),
    ("oxathiolane", "C1CSCO1", "[1,3]oxathiolane", "1,3-oxathiolane"),
    ("azepane", "C1CCCNCC1", "azepane", "perhydro-azepine"),
    ("phosphinine", "c1ccpcc1", "phosphinine", "phosphorin"),
    ("silinane", "C1CC[SiH2]CC1", "silinane", "silacyclohexane"),
    ("tetraoxacyclododecane", "C1COCCOCCOCCO1", "1,4,7,10-tetraoxacyclododecane", ""),
    ("azacycloundecane", "C1CCCCCNCCCC1", "azacycloundecane", ""),
    # von Baeyer systems
    ("norbornane", "C1CC2CCC1C2", "bicyclo[2.2.1]heptane", ""),
    ("bicyclobutane", "C1C2C1C2", "bicyclo[1.1.0]butane", ""),
    ("bicyclooctene", "C1CC2CCC1C=C2", "bicyclo[2.2.2]oct-2-ene", ""),
    ("bicyclo321octane", "C1CC2CCC(C1)C2", "bicyclo[3.2.1]octane", ""),
    ("adamantane", "C1C2CC3CC1CC(C2)C3", "adamantane", "tricyclo[3.3.1.1^3,7]decane"),
    ("nortricyclene", "C1C2CC3C1C3C2", "tricyclo[2.2.1.0^2,6]heptane", ""),
    ("oxanorbornane", "C1CC2CCC1O2", "7-oxa-bicyclo[2.2.1]heptane", ""),
    # spiro systems
    ("spirodecane", "C1CCC2(CC1)CCCC2", "spiro[4.5]decane", ""),
    ("spiroundecane", "C1CCC2(CC1)CCCCC2", "spiro[5.5]undecane", ""),
    ("dispiro", "C1CCC2(C1)CCC1(CCCC1)CC2", "dispiro[4.2.4.2]tetradecane", ""),
    ("oxaspirodecane", "C1CCC2(CC1)CCCO2", "1-oxa-spiro[4.5]decane", ""),
    ("spirodecene", "C1CCC2(C1)CCCC=C2", "spiro[4.5]dec-6-ene", ""),
]


def canonical(smiles):
    mol = Chem.MolFromSmiles(smiles) if smiles else None
    return Chem.MolToSmiles(mol) if mol is not None else "-"


def main():
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    os.makedirs(DATA, exist_ok=True)
    rows = []
    for key, smiles, first, second in STRUCTURES:
        mol = Chem.MolFromSmiles(smiles)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        with open(os.path.join(DATA, key + ".mol"), "w") as out:
            out.write(Chem.MolToMolBlock(mol))
        rows.append((key, "first", first, smiles))
        if second:
            rows.append((key, "second", second, smiles))
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(r[2] for r in rows) + "\n",
                         capture_output=True, text=True, check=True)
    answers = run.stdout.split("\n")
    lines = ["# Written by tools/refs/naming_ring_names_opsin.py: key, which name, the name, "
             "canonical SMILES of the converter's structure and of the input (RDKit)."]
    for (key, which, name, smiles), parsed in zip(rows, answers):
        lines.append("\t".join([key, which, name, canonical(parsed.strip()), canonical(smiles)]))
    with open(os.path.join(DATA, "ring_names_opsin.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
