#!/usr/bin/python3
"""Writes the ring-system section of the naming dictionary source
(data/naming/rings.txt) from the table below and checks every entry with the
reference tools.

Each entry is authored here: a retained or systematic name of a fused ring
system as in the IUPAC Recommendations (2013, P-25) and the fused-ring
nomenclature recommendations (1998), the system drawn as SMILES, and the
IUPAC locant of each SMILES atom in SMILES order. The script turns the
drawing into a ring pattern (a depth-first walk from the atom of locant 1,
ring closures as closure atoms), and checks with Debian's libopsin-java and
python3-rdkit that
  - the name parses back to the drawn skeleton, and
  - "<locant>-chloro<name>" parses back to the skeleton with chlorine on the
    atom of that locant, for every carbon that carries hydrogen, and
    "<locant>-methyl<name>" with methyl on each NH (this pins the numbering;
    the locants of the other heteroatoms and of fusion atoms follow from it);
an entry that fails a check is reported and not written.

Run by hand from the repository root after changing the table:

  /usr/bin/python3 tools/refs/naming_rings_source.py
"""
import os
import subprocess
import sys

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "naming", "rings.txt")
JAR = "/usr/share/java/opsin-cli.jar"

# name, SMILES, locant of each SMILES atom
RINGS = [
    # Carbocycles.
    ("naphthalene", "c1cccc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("azulene", "c1ccc2cccccc12", "1 2 3 3a 4 5 6 7 8 8a"),
    ("indene", "C1C=Cc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("anthracene", "c1cccc2cc3ccccc3cc12", "1 2 3 4 4a 10 10a 5 6 7 8 8a 9 9a"),
    ("phenanthrene", "c1cccc2c3ccccc3ccc12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 10 10a"),
    ("fluorene", "c1cccc2c3ccccc3Cc12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("acenaphthylene", "c1cc2cccc3cccc1c23", "1 2 2a 3 4 5 5a 6 7 8 8a 8b"),
    ("pyrene", "c1ccc2ccc3cccc4ccc1c2c34", "1 2 3 3a 4 5 5a 6 7 8 8a 9 10 10a 10b 10c"),
    ("biphenylene", "c1cccc2-c3ccccc3-c12", "1 2 3 4 4a 4b 5 6 7 8 8a 8b"),
    ("naphthacene", "c1cccc2cc3cc4ccccc4cc3cc12",
     "1 2 3 4 4a 5 5a 6 6a 7 8 9 10 10a 11 11a 12 12a"),
    ("chrysene", "c1cccc2c3ccc4ccccc4c3ccc12",
     "1 2 3 4 4a 4b 5 6 6a 7 8 9 10 10a 10b 11 12 12a"),
    ("triphenylene", "c1cccc2c3ccccc3c4ccccc4c12",
     "1 2 3 4 4a 4b 5 6 7 8 8a 8b 9 10 11 12 12a 12b"),
    # Nitrogen heterocycles.
    ("quinoline", "n1cccc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("isoquinoline", "c1nccc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("quinazoline", "n1cncc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("quinoxaline", "n1ccnc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("cinnoline", "n1nccc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("phthalazine", "c1nncc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,5-naphthyridine", "n1cccc2ncccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,6-naphthyridine", "n1cccc2cnccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,7-naphthyridine", "n1cccc2ccncc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,8-naphthyridine", "n1cccc2cccnc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("2,6-naphthyridine", "c1nccc2cnccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("2,7-naphthyridine", "c1nccc2ccncc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pteridine", "n1cncc2nccnc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("indole", "[nH]1ccc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("isoindole", "c1[nH]cc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("indolizine", "c1ccn2ccccc12", "1 2 3 4 5 6 7 8 8a"),
    ("indazole", "[nH]1ncc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("benzimidazole", "[nH]1cnc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("benzotriazole", "[nH]1nnc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("purine", "n1cnc2[nH]cnc2c1", "1 2 3 4 9 8 7 5 6"),
    ("carbazole", "c1cccc2c3ccccc3[nH]c12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("acridine", "c1cccc2nc3ccccc3cc12", "1 2 3 4 4a 10 10a 5 6 7 8 8a 9 9a"),
    ("phenazine", "c1cccc2nc3ccccc3nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("phenanthridine", "c1cccc2ncc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("1,10-phenanthroline", "n1cccc2ccc3cccnc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("perimidine", "C1Nc2cccc3cccc(N1)c23", "2 1 9a 9 8 7 6a 6 5 4 3a 3 9b"),
    # Oxygen and sulfur heterocycles, and mixed ones.
    ("1-benzofuran", "o1ccc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("isobenzofuran", "c1occ2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1-benzothiophene", "s1ccc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("2-benzothiophene", "c1scc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,3-benzoxazole", "o1cnc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,3-benzothiazole", "s1cnc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,2-benzoxazole", "o1ncc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,2-benzothiazole", "s1ncc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("chromene", "O1CC=Cc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("isochromene", "C1OC=Cc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("thiochromene", "S1CC=Cc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("xanthene", "c1cccc2Oc3ccccc3Cc12", "1 2 3 4 4a 10 10a 5 6 7 8 8a 9 9a"),
    ("thioxanthene", "c1cccc2Sc3ccccc3Cc12", "1 2 3 4 4a 10 10a 5 6 7 8 8a 9 9a"),
    ("phenothiazine", "c1cccc2Sc3ccccc3Nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("phenoxazine", "c1cccc2Oc3ccccc3Nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("thianthrene", "c1cccc2Sc3ccccc3Sc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("phenoxathiine", "c1cccc2Oc3ccccc3Sc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("dibenzofuran", "c1cccc2oc3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("dibenzothiophene", "c1cccc2sc3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("1,3-benzodioxole", "O1COc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,4-benzodioxine", "O1C=COc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("2,1,3-benzothiadiazole", "n1snc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("2,1,3-benzoxadiazole", "n1onc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("quinolizine", "C1C=CC=C2C=CC=CN12", "4 3 2 1 9a 9 8 7 6 5"),
    ("pyrrolizine", "C1C=CN2C=CC=C12", "1 2 3 4 5 6 7 7a"),
    ("imidazo[1,2-a]pyridine", "n1ccn2ccccc12", "1 2 3 4 5 6 7 8 8a"),
    ("imidazo[1,2-a]pyrimidine", "n1ccn2cccnc12", "1 2 3 4 5 6 7 8 8a"),
    ("imidazo[1,5-a]pyridine", "c1ncn2ccccc12", "1 2 3 4 5 6 7 8 8a"),
    ("pyrazolo[1,5-a]pyrimidine", "n1ccc2ncccn12", "1 2 3 3a 4 5 6 7 8"),
    ("pyrazolo[1,5-a]pyridine", "n1ccc2ccccn12", "1 2 3 3a 4 5 6 7 8"),
    ("[1,2,4]triazolo[1,5-a]pyrimidine", "n1cnc2ncccn12", "1 2 3 3a 4 5 6 7 8"),
    ("[1,2,4]triazolo[4,3-a]pyridine", "c1nnc2ccccn12", "3 2 1 8a 8 7 6 5 4"),
    ("thieno[2,3-b]pyridine", "s1ccc2cccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("thieno[3,2-b]pyridine", "s1ccc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("thieno[2,3-c]pyridine", "s1ccc2ccncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("thieno[3,2-c]pyridine", "s1ccc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("thieno[3,2-b]thiophene", "s1ccc2sccc12", "1 2 3 3a 4 5 6 6a"),
    ("thieno[2,3-b]thiophene", "s1ccc2ccsc12", "1 2 3 3a 4 5 6 6a"),
    ("furo[3,2-b]pyridine", "o1ccc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("furo[2,3-b]pyridine", "o1ccc2cccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrrolo[2,3-b]pyridine", "[nH]1ccc2cccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrrolo[3,2-b]pyridine", "[nH]1ccc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrrolo[2,3-c]pyridine", "[nH]1ccc2ccncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrrolo[3,2-c]pyridine", "[nH]1ccc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[3,4-b]pyridine", "[nH]1ncc2cccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[3,4-d]pyrimidine", "[nH]1ncc2cncnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("imidazo[4,5-b]pyridine", "[nH]1cnc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("imidazo[4,5-c]pyridine", "[nH]1cnc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrido[2,3-d]pyrimidine", "n1cncc2cccnc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[2,3-b]pyrazine", "n1ccnc2ncccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[3,4-b]indole", "c1nccc2c3ccccc3[nH]c12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("naphtho[2,3-b]furan", "o1ccc2cc3ccccc3cc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("benzo[g]quinoline", "n1cccc2cc3ccccc3cc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[h]quinoline", "n1cccc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("phenalene", "C1C=Cc2cccc3cccc1c23", "1 2 3 3a 4 5 6 6a 7 8 9 9a 9b"),
    ("pentacene", "c1cccc2cc3cc4cc5ccccc5cc4cc3cc12",
     "1 2 3 4 4a 5 5a 6 6a 7 7a 8 9 10 11 11a 12 12a 13 13a 14 14a"),
    ("fluoranthene", "c1ccc2cccc3-c4ccccc4-c1c23", "1 2 3 3a 4 5 6 6a 6b 7 8 9 10 10a 10b 10c"),
    ("#s-indacene", "c1cc2cc3cccc3cc2c1", "2 3 3a 4 4a 5 6 7 7a 8 8a 1"),
    ("#as-indacene", "c1ccc2ccc3cccc3c12", "1 2 3 3a 4 5 5a 6 7 8 8a 8b"),
    ("dibenzo[b,f]azepine", "c1cccc2[nH]c3ccccc3ccc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 11 11a"),
    ("1,2,3-benzotriazine", "n1nncc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,2,4-benzotriazine", "n1ncnc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,4-benzoxazine", "O1CC=Nc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,4-benzothiazine", "S1CC=Nc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("isothiochromene", "C1SC=Cc2ccccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1-benzoselenophene", "[se]1ccc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("benzo[c]cinnoline", "c1cccc2nnc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("1,7-phenanthroline", "n1cccc2ccc3ncccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("4,7-phenanthroline", "c1ccnc2ccc3ncccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("pyrazino[2,3-b]pyrazine", "n1ccnc2nccnc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[3,2-d]pyrimidine", "n1cncc2ncccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[4,3-d]pyrimidine", "n1cncc2cnccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[3,4-d]pyrimidine", "n1cncc2ccncc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("imidazo[1,2-b]pyridazine", "n1ccn2ncccc12", "1 2 3 4 5 6 7 8 8a"),
    ("furo[3,2-c]pyridine", "o1ccc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("furo[2,3-c]pyridine", "o1ccc2ccncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("cyclopenta[b]pyridine", "n1cccc2CC=Cc12", "1 2 3 4 4a 5 6 7 7a"),
    ("1-benzazepine", "N1C=CC=Cc2ccccc12", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("3-benzazepine", "C1=CNC=Cc2ccccc12", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("1,5-benzodiazepine", "N1C=CC=Nc2ccccc12", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("1,4-benzodiazepine", "N1=CCN=Cc2ccccc12", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("thieno[2,3-d]pyrimidine", "n1cnc2sccc2c1", "3 2 1 7a 7 6 5 4a 4"),
    ("pyrrolo[2,3-d]pyrimidine", "n1cnc2[nH]ccc2c1", "3 2 1 7a 7 6 5 4a 4"),
    ("imidazo[2,1-b][1,3]thiazole", "s1ccn2ccnc12", "1 2 3 4 5 6 7 7a"),
    ("porphine", "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3",
     "2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 1 21 24 23 22"),
    # Seeded from the converter's locant labels, then checked here: larger
    # hydrocarbons, azolo- and azino-azines, benzo-fused seven-membered rings,
    # carbolines.
    ("picene", "c1cccc2ccc3c4ccc5ccccc5c4ccc3c12", "1 2 3 4 4a 5 6 6a 6b 7 8 8a 9 10 11 12 12a 12b 13 14 14a 14b"),
    ("perylene", "c1ccc2cccc3c4cccc5cccc(c1c23)c45", "1 2 3 3a 4 5 6 6a 6b 7 8 9 9a 10 11 12 12a 12b 12c 12d"),
    ("coronene", "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61", "1 2 2a 3 4 4a 5 6 6a 7 8 8a 9 10 10a 11 12 12a 12g 12b 12c 12d 12e 12f"),
    ("pleiadene", "c1ccc2cccc3c2c1C=c1c(cccc1)=C3", "1 2 3 3a 4 5 6 6a 12b 12a 12 11a 7a 8 9 10 11 7"),
    ("aceanthrylene", "C1=Cc2cccc3cc4ccccc4c1c23", "1 2 2a 3 4 5 5a 6 6a 7 8 9 10 10a 10b 10c"),
    ("acephenanthrylene", "c1ccc2c3c(cc4ccccc4c13)C=C2", "1 2 3 3a 10c 5a 6 6a 7 8 9 10 10a 10b 5 4"),
    ("rubicene", "c1ccc2c3ccccc3c3c4cccc5c6ccccc6c(c1c23)c45", "1 2 3 3a 3b 4 5 6 7 7a 7b 7c 8 9 10 10a 10b 11 12 13 14 14a 14b 14c 14d 14e"),
    ("tetraphene", "c1cccc2ccc3cc4ccccc4cc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 10 11 11a 12 12a 12b"),
    ("benzo[c]phenanthrene", "c1cccc2ccc3ccc4ccccc4c3c12", "1 2 3 4 4a 5 6 6a 7 8 8a 9 10 11 12 12a 12b 12c"),
    ("pyrido[1,2-a]pyrimidine", "N1=C2N(CC=C1)C=CC=C2", "1 9a 5 4 3 2 6 7 8 9"),
    ("pyrrolo[1,2-a]pyrazine", "c1nccn2cccc12", "1 2 3 4 5 6 7 8 8a"),
    ("imidazo[1,2-a]pyrazine", "n1ccn2ccncc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,4]triazolo[1,5-a]pyridine", "n1cnn2ccccc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,4]triazolo[4,3-b]pyridazine", "n1ncn2ncccc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,4]triazolo[4,3-a]pyrazine", "n1ncn2ccncc12", "1 2 3 4 5 6 7 8 8a"),
    ("tetrazolo[1,5-a]pyridine", "n1nnn2ccccc12", "1 2 3 4 5 6 7 8 8a"),
    ("thieno[3,2-d]pyrimidine", "n1cncc2sccc12", "1 2 3 4 4a 5 6 7 7a"),
    ("furo[3,2-d]pyrimidine", "n1cncc2occc12", "1 2 3 4 4a 5 6 7 7a"),
    ("furo[2,3-d]pyrimidine", "n1cncc2ccoc12", "1 2 3 4 4a 5 6 7 7a"),
    ("thiazolo[5,4-b]pyridine", "n1csc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("thiazolo[4,5-b]pyridine", "s1cnc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("oxazolo[4,5-b]pyridine", "o1cnc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("oxazolo[5,4-b]pyridine", "n1coc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[4,3-c]pyridine", "[nH]1ncc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[3,4-c]pyridine", "[nH]1ncc2ccncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[4,3-b]pyridine", "[nH]1ncc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrrolo[3,4-c]pyridine", "c1[nH]cc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrrolo[1,2-a]pyrimidine", "n1cccn2cccc12", "1 2 3 4 5 6 7 8 8a"),
    ("pyrrolo[2,1-f][1,2,4]triazine", "n1cncc2cccn12", "1 2 3 4 4a 5 6 7 8"),
    ("imidazo[2,1-b][1,3,4]thiadiazole", "s1cnn2ccnc12", "1 2 3 4 5 6 7 7a"),
    ("imidazo[1,2-c]pyrimidine", "n1ccn2cnccc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,4]triazolo[1,5-a]pyrazine", "n1cnn2ccncc12", "1 2 3 4 5 6 7 8 8a"),
    ("1,2,3-benzothiadiazole", "s1nnc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("2,1-benzoxazole", "n1occ2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("2,1-benzothiazole", "n1scc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,3-benzodithiole", "S1CSc2ccccc21", "1 2 3 3a 4 5 6 7 7a"),
    ("2,1,3-benzoselenadiazole", "n1[se]nc2ccccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("1,3-benzoxathiole", "O1CSc2ccccc21", "1 2 3 3a 4 5 6 7 7a"),
    ("3,1-benzoxazine", "N1=c2c(cccc2)=COC1", "1 8a 4a 5 6 7 8 4 3 2"),
    ("1,3-benzoxazine", "O1CN=Cc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1-benzoxepine", "O1C=CC=Cc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("3-benzoxepine", "C1=COC=Cc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("dibenzo[b,f]oxepine", "c1cccc2c1C=Cc1c(cccc1)O2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    ("dibenzo[b,e]oxepine", "c1cccc2c1C=c1c(cccc1)=CO2", "1 2 3 4 4a 11a 11 10a 6a 7 8 9 10 6 5"),
    ("dibenzo[b,f]thiepine", "c1cccc2c1C=Cc1c(cccc1)S2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    ("dibenzo[b,e][1,4]diazepine", "c1cccc2c1C=Nc1c(cccc1)N2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    ("dibenzo[b,f][1,4]oxazepine", "c1cccc2c1C=Nc1c(cccc1)O2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    ("naphtho[2,1-b]furan", "c1coc2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("naphtho[1,2-b]furan", "o1ccc2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("naphtho[2,3-b]thiophene", "s1ccc2cc3ccccc3cc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("benzo[f]quinoline", "c1ccnc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[f]quinoxaline", "n1ccnc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[g]quinoxaline", "n1ccnc2cc3ccccc3cc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[g]isoquinoline", "c1nccc2cc3ccccc3cc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[h]isoquinoline", "c1nccc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("indeno[1,2-b]pyridine", "n1cccc2c1-c1c(cccc1)C2", "1 2 3 4 4a 9b 9a 5a 6 7 8 9 5"),
    ("cyclohepta[b]pyridine", "N1C=CC=C2C=CC=CC=C12", "1 2 3 4 4a 5 6 7 8 9 9a"),
    ("pyrido[1,2-a]benzimidazole", "c1cccc2nc3ccccc3n12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10"),
    ("pyrido[4,3-b]indole", "c1nccc2[nH]c3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("pyrido[2,3-b]indole", "n1cccc2c3ccccc3[nH]c12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("pyrido[3,2-b]indole", "n1cccc2[nH]c3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("thieno[2,3-b]pyrazine", "n1ccnc2sccc12", "1 2 3 4 4a 5 6 7 7a"),
    ("pyrimido[4,5-d]pyrimidine", "n1cncc2cncnc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrimido[5,4-d]pyrimidine", "n1cncc2ncncc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("indolo[2,3-b]quinoxaline", "c1cccc2[nH]c3nc4ccccc4c-3nc12", "1 2 3 4 4a 5 5a 6 6a 7 8 9 10 10a 10b 11 11a"),
    ("pyrrolo[1,2-a]indole", "C1=CCn2c3ccccc3cc21", "1 2 3 4 4a 5 6 7 8 8a 9 9a"),
    ("benzo[b]carbazole", "c1cccc2[nH]c3cc4ccccc4cc3c12", "1 2 3 4 4a 5 5a 6 6a 7 8 9 10 10a 11 11a 11b"),
    ("indeno[2,1-b]indole", "c1cccc2c1C1=c3c(cccc3)=CC1=N2", "1 2 3 4 4a 10c 10b 10a 6a 7 8 9 10 6 5a 5"),
    ("2,3-benzodiazepine", "C1=c2c(cccc2)=CC=NN1", "1 9a 5a 6 7 8 9 5 4 3 2"),
    ("1,2-benzodiazepine", "N1N=CC=Cc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("thieno[3,2-b]furan", "o1ccc2sccc12", "1 2 3 3a 4 5 6 6a"),
    ("furo[3,2-b]furan", "o1ccc2occc12", "1 2 3 3a 4 5 6 6a"),
    ("pyrrolo[3,2-b]pyrrole", "N1=C2C(=NC=C2)C=C1", "1 6a 3a 4 5 6 3 2"),
    ("imidazo[4,5-d]pyridazine", "[nH]1cnc2cnncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[1,5-a][1,3,5]triazine", "n1cncn2nccc12", "1 2 3 4 5 6 7 8 8a"),
    ("imidazo[1,2-a][1,3,5]triazine", "n1cncn2ccnc12", "1 2 3 4 5 6 7 8 8a"),
    # Further systems seeded the same way: larger hydrocarbons, benzo- and
    # naphtho-fused azoles and azines, bridgehead-nitrogen systems.
    ("benzo[a]pyrene", "c1ccc2ccc3cc4ccccc4c4ccc1c2c34", "1 2 3 3a 4 5 5a 6 6a 7 8 9 10 10a 10b 11 12 12a 12c 12b"),
    ("benzo[e]pyrene", "c1ccc2ccc3cccc4c5ccccc5c1c2c34", "1 2 3 3a 4 5 5a 6 7 8 8a 8b 9 10 11 12 12a 12b 12c 12d"),
    ("benzo[ghi]perylene", "c1cc2ccc3cccc4c5cccc6ccc1c(c2c34)c56", "1 2 2a 3 4 4a 5 6 7 7a 7b 8 9 10 10a 11 12 12a 12b 12c 12e 12d"),
    ("dibenzo[a,h]anthracene", "c1cccc2ccc3cc4c5ccccc5ccc4cc3c12", "1 2 3 4 4a 5 6 6a 7 7a 7b 8 9 10 11 11a 12 13 13a 14 14a 14b"),
    ("dibenzo[a,j]anthracene", "c1cccc2ccc3cc4ccc5ccccc5c4cc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 9a 10 11 12 13 13a 13b 14 14a 14b"),
    ("pentaphene", "c1cccc2cc3ccc4cc5ccccc5cc4c3cc12", "1 2 3 4 4a 5 5a 6 7 7a 8 8a 9 10 11 12 12a 13 13a 13b 14 14a"),
    ("hexacene", "c1cccc2cc3cc4cc5cc6ccccc6cc5cc4cc3cc12", "1 2 3 4 4a 5 5a 6 6a 7 7a 8 8a 9 10 11 12 12a 13 13a 14 14a 15 15a 16 16a"),
    ("indeno[1,2,3-cd]pyrene", "c1cc2cccc3cc4c5c(ccc1c5c23)-c1c-4cccc1", "1 2 2a 3 4 5 5a 6 6a 12b 10b 11 12 12a 12c 12d 10a 6b 7 8 9 10"),
    ("benzo[b]fluoranthene", "c1ccc2c3c(cc4ccccc4c13)-c1c-2cccc1", "1 2 3 3a 12c 7b 8 8a 9 10 11 12 12a 12b 7a 3b 4 5 6 7"),
    ("benzo[k]fluoranthene", "c1ccc2cccc3c2c1-c1c-3cc2ccccc2c1", "1 2 3 3a 4 5 6 6a 12c 12b 12a 6b 7 7a 8 9 10 11 11a 12"),
    ("1,3-benzodioxine", "O1COCc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,5-benzothiazepine", "S1C=CC=Nc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("1,5-benzoxazepine", "O1C=CC=Nc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("1,4-benzoxazepine", "O1C=CN=Cc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("2-benzazepine", "C1=c2c(cccc2)=CC=CN1", "1 9a 5a 6 7 8 9 5 4 3 2"),
    ("pyrazino[1,2-a]indole", "c1nccn2c3ccccc3cc12", "1 2 3 4 5 5a 6 7 8 9 9a 10 10a"),
    ("pyrimido[1,2-a]benzimidazole", "n1cccn2c3ccccc3nc12", "1 2 3 4 5 5a 6 7 8 9 9a 10 10a"),
    ("imidazo[1,2-a]quinoline", "c1cnc2ccc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("[1,2,4]triazolo[4,3-a]quinoline", "c1nnc2ccc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("imidazo[2,1-b][1,3]benzothiazole", "n1ccn2c3ccccc3sc12", "1 2 3 4 4a 5 6 7 8 8a 9 9a"),
    ("pyrrolo[1,2-a]quinoline", "c1ccc2ccc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("indolo[2,3-a]carbazole", "c1cccc2c1N=c1c-2ccc2c1=Nc1c-2cccc1", "1 2 3 4 4a 12a 12 11b 4b 5 6 6a 11a 11 10a 6b 7 8 9 10"),
    ("thieno[3,2-b]indole", "s1ccc2[nH]c3ccccc3c12", "1 2 3 3a 4 4a 5 6 7 8 8a 8b"),
    ("benzofuro[3,2-b]pyridine", "n1cccc2oc3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("[1]benzothieno[2,3-b]pyridine", "n1cccc2c3ccccc3sc12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("naphtho[1,2-d]thiazole", "n1csc2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("naphtho[2,1-d]oxazole", "o1cnc2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("benzo[cd]indole", "N1=Cc2cccc3cccc1c23", "1 2 2a 3 4 5 5a 6 7 8 8a 8b"),
    ("phenanthro[9,10-d]imidazole", "n1c[nH]c2c3ccccc3c3ccccc3c12", "1 2 3 3a 3b 4 5 6 7 7a 7b 8 9 10 11 11a 11b"),
    ("benzo[c]acridine", "c1cccc2ccc3cc4ccccc4nc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 10 11 11a 12 12a 12b"),
    ("benzo[a]acridine", "c1cccc2ccc3nc4ccccc4cc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 10 11 11a 12 12a 12b"),
    ("naphtho[1,2-b]thiophene", "s1ccc2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("naphtho[2,1-b]thiophene", "c1csc2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("thieno[3,4-b]thiophene", "s1ccc2cscc12", "1 2 3 3a 4 5 6 6a"),
    ("dithieno[3,2-b:2',3'-d]thiophene", "s1ccc2sc3ccsc3c12", "1 2 3 3a 4 4a 5 6 7 7a 7b"),
    ("cyclopenta[b]thiophene", "S1CC=C2C=CC=C12", "1 2 3 3a 4 5 6 6a"),
    ("cyclopenta[c]pyridine", "c1[nH]ccc2cccc1-2", "1 2 3 4 4a 5 6 7 7a"),
    ("cyclopenta[d]pyrimidine", "[nH]1cncc2cccc1-2", "1 2 3 4 4a 5 6 7 7a"),
    ("pyrrolo[2,3-b]pyrazine", "[nH]1ccnc2nccc1-2", "1 2 3 4 4a 5 6 7 7a"),
    ("pyrrolo[3,2-d]pyrimidine", "[nH]1cncc2nccc1-2", "1 2 3 4 4a 5 6 7 7a"),
    ("pyrazolo[3,4-b]pyrazine", "[nH]1ncc2nccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[4,3-d]pyrimidine", "[nH]1ncc2ncncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("[1,2,3]triazolo[4,5-d]pyrimidine", "[nH]1nnc2ncncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("[1,2,4]triazolo[4,3-a]pyrimidine", "n1ncn2cccnc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,4]triazolo[1,5-c]pyrimidine", "n1cnn2cnccc12", "1 2 3 4 5 6 7 8 8a"),
    ("imidazo[1,5-a]pyrazine", "c1ncn2ccncc12", "1 2 3 4 5 6 7 8 8a"),
    ("imidazo[1,2-b]pyrazole", "n1ccn2[nH]ccc12", "1 2 3 4 5 6 7 7a"),
    ("pyrazolo[5,1-b][1,3]thiazole", "s1ccn2nccc12", "1 2 3 4 5 6 7 7a"),
    ("pyrazolo[1,5-b]pyridazine", "n1ccc2cccnn12", "1 2 3 3a 4 5 6 7 8"),
    ("pyrrolo[1,2-b]pyridazine", "n1cccc2cccn12", "1 2 3 4 4a 5 6 7 8"),
    ("pyrido[2,3-d]pyridazine", "n1cccc2cnncc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[3,4-b]pyrazine", "n1ccnc2cnccc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrido[1,2-a]pyrazine", "C1=C2N(CC=N1)C=CC=C2", "1 9a 5 4 3 2 6 7 8 9"),
    ("[1,3]dioxolo[4,5-g]quinoline", "O1COc2cc3ncccc3cc21", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("[1,3]dioxolo[4,5-b]pyridine", "O1COc2ncccc21", "1 2 3 3a 4 5 6 7 7a"),
    ("furo[3,4-c]pyridine", "c1occ2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("furo[3,4-b]pyridine", "n1cccc2cocc12", "1 2 3 4 4a 5 6 7 7a"),
    ("isoxazolo[4,5-b]pyridine", "o1ncc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("isoxazolo[5,4-b]pyridine", "o1ncc2cccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("isothiazolo[5,4-b]pyridine", "s1ncc2cccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("3,1-benzothiazine", "N1=c2c(cccc2)=CSC1", "1 8a 4a 5 6 7 8 4 3 2"),
    ("1,3-benzothiazine", "S1CN=Cc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,2-benzothiazine", "S1NC=Cc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("2,1-benzothiazine", "N1SC=Cc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,2-benzoxazine", "O1NC=Cc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("1,2,4-benzothiadiazine", "S1NC=Nc2ccccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrrolo[2,1-a]isoquinoline", "c1ccn2ccc3ccccc3c12", "1 2 3 4 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[a]quinolizine", "C1=CC=CN2CC=c3ccccc3=C12", "1 2 3 4 5 6 7 7a 8 9 10 11 11a 11b"),
    ("indolo[2,1-a]isoquinoline", "c1cccc2ccn3c4ccccc4cc3c12", "1 2 3 4 4a 5 6 7 7a 8 9 10 11 11a 12 12a 12b"),
    ("chromeno[2,3-b]pyridine", "n1cccc2c1Oc1c(cccc1)C2", "1 2 3 4 4a 10a 10 9a 5a 6 7 8 9 5"),
    ("pyrrolo[1,2-c]pyrimidine", "c1nccc2cccn12", "1 2 3 4 4a 5 6 7 8"),
    ("imidazo[1,5-a]pyrimidine", "n1cccn2cncc12", "1 2 3 4 5 6 7 8 8a"),
    ("benzo[f]isoquinoline", "c1cncc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[h]quinazoline", "n1cncc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("pyrazolo[1,5-a]pyrazine", "n1ccc2cnccn12", "1 2 3 3a 4 5 6 7 8"),
    ("[1,2,4]triazolo[1,5-b]pyridazine", "n1cnn2ncccc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,3]triazolo[1,5-a]pyridine", "n1ncc2ccccn12", "1 2 3 3a 4 5 6 7 8"),
    ("imidazo[4,5-b]pyrazine", "[nH]1cnc2nccnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("benzo[b][1,6]naphthyridine", "c1nccc2nc3ccccc3cc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[c][2,7]naphthyridine", "c1cncc2cnc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("quino[2,3-b]quinoxaline", "c1cccc2nc3nc4ccccc4nc3cc12", "1 2 3 4 4a 5 5a 6 6a 7 8 9 10 10a 11 11a 12 12a"),
    ("indeno[1,2-b]indole", "c1cccc2c1C=C1C2=Nc2ccccc21", "1 2 3 4 4a 10a 10 9b 4b 5 5a 6 7 8 9 9a"),
    ("cyclohepta[b]indole", "c1cccc2nc3cccccc-3c12", "1 2 3 4 4a 5 5a 6 7 8 9 10 10a 10b"),
    ("azepino[4,5-b]indole", "c1cnccc2nc3ccccc3c1-2", "1 2 3 4 5 5a 6 6a 7 8 9 10 10a 10b"),
    ("1-benzothiepine", "S1C=CC=Cc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("3-benzothiepine", "C1=CSC=Cc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("dibenzo[b,d]azepine", "c1cccc2c1-c1c(cccc1)C=CN2", "1 2 3 4 4a 11b 11a 7a 8 9 10 11 7 6 5"),
    ("dibenzo[c,e]azepine", "c1cccc2c1=c1c(cccc1)=CNC=2", "1 2 3 4 4a 11b 11a 7a 8 9 10 11 7 6 5"),
    ("dibenzo[b,e]thiepine", "c1cccc2c1C=c1c(cccc1)=CS2", "1 2 3 4 4a 11a 11 10a 6a 7 8 9 10 6 5"),
    ("dibenzo[b,f][1,4]thiazepine", "c1cccc2c1C=Nc1c(cccc1)S2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    ("dibenzo[a,d]cycloheptene", "c1cccc2c1C=Cc1c(cccc1)C2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    ("benzo[4,5]cyclohepta[1,2-b]pyridine", "n1cccc2c1C=Cc1c(cccc1)C2", "1 2 3 4 4a 11a 11 10 9a 5a 6 7 8 9 5"),
    # More seeded systems: benzochromenes, naphtho-azoles, carbazoles and
    # indoloquinolines, azapurines, benzodiazepines with fused azoles.
    ("[1,2,4]triazolo[3,4-b][1,3,4]thiadiazole", "n1ncn2ncsc12", "1 2 3 4 5 6 7 7a"),
    ("benzo[h]chromene", "O1CC=Cc2ccc3ccccc3c21", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[f]chromene", "C1=CCOc2ccc3ccccc3c21", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[g]chromene", "O1CC=Cc2cc3ccccc3cc21", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("naphtho[2,3-d]imidazole", "n1c[nH]c2cc3ccccc3cc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("naphtho[2,3-d]thiazole", "s1cnc2cc3ccccc3cc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("naphtho[1,2-d]imidazole", "n1c[nH]c2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("indeno[1,2-c]pyrazole", "N1=NC=C2C=c3ccccc3=C12", "1 2 3 3a 4 4a 5 6 7 8 8a 8b"),
    ("benzo[b]naphtho[2,1-d]thiophene", "c1cccc2ccc3c4ccccc4sc3c12", "1 2 3 4 4a 5 6 6a 6b 7 8 9 10 10a 11 11a 11b"),
    ("benzo[b]naphtho[1,2-d]furan", "c1cccc2ccc3oc4ccccc4c3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 10 11 11a 11b 11c"),
    ("dibenzo[f,h]quinoxaline", "n1ccnc2c3ccccc3c3ccccc3c12", "1 2 3 4 4a 4b 5 6 7 8 8a 8b 9 10 11 12 12a 12b"),
    ("dibenzo[f,h]quinoline", "n1cccc2c3ccccc3c3ccccc3c12", "1 2 3 4 4a 4b 5 6 7 8 8a 8b 9 10 11 12 12a 12b"),
    ("dibenzo[a,c]phenazine", "c1cccc2c3ccccc3c3nc4ccccc4nc3c12", "1 2 3 4 4a 4b 5 6 7 8 8a 8b 9 9a 10 11 12 13 13a 14 14a 14b"),
    ("thieno[2,3-b]indole", "s1ccc2c3ccccc3[nH]c12", "1 2 3 3a 3b 4 5 6 7 7a 8 8a"),
    ("furo[3,2-b]indole", "o1ccc2[nH]c3ccccc3c12", "1 2 3 3a 4 4a 5 6 7 8 8a 8b"),
    ("[1]benzothieno[2,3-d]pyrimidine", "n1cncc2c3ccccc3sc12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("pyrrolo[1,2-a]benzimidazole", "c1ccc2[nH]c3ccccc3n12", "1 2 3 3a 4 4a 5 6 7 8 8a 9"),
    ("[1,2,4]triazino[5,6-b]indole", "n1ncnc2[nH]c3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("pyrimido[4,5-b]quinoline", "n1cncc2cc3ccccc3nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("pyrimido[5,4-b]indole", "n1cncc2[nH]c3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("pyrazino[2,3-b]quinoxaline", "n1ccnc2nc3ccccc3nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[g]pteridine", "n1cncc2nc3ccccc3nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[c]chromene", "c1cccc2c1-c1c(cccc1)CO2", "1 2 3 4 4a 10b 10a 6a 7 8 9 10 6 5"),
    ("benzo[b]xanthene", "c1cccc2c1Cc1c(cc3ccccc3c1)O2", "1 2 3 4 4a 12a 12 11a 5a 6 6a 7 8 9 10 10a 11 5"),
    ("thiazolo[4,5-d]pyrimidine", "s1cnc2ncncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("oxazolo[5,4-d]pyrimidine", "n1coc2ncncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("isoxazolo[5,4-d]pyrimidine", "o1ncc2cncnc12", "1 2 3 3a 4 5 6 7 7a"),
    ("[1,2,3]triazolo[4,5-b]pyridine", "[nH]1nnc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("[1,2,3]triazolo[4,5-c]pyridine", "[nH]1nnc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("imidazo[4,5-c]quinoline", "[nH]1cnc2cnc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("pyrazolo[3,4-b]quinoline", "N1=NC=C2Cc3ccccc3N=C12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("benzo[a]fluorene", "c1cccc2ccc3c(c12)Cc1c-3cccc1", "1 2 3 4 4a 5 6 6a 11a 11b 11 10a 6b 7 8 9 10"),
    ("benzo[b]fluorene", "c1cccc2c1Cc1c-2cc2ccccc2c1", "1 2 3 4 4a 11a 11 10a 4b 5 5a 6 7 8 9 9a 10"),
    ("benzo[c]fluorene", "c1cccc2ccc3c(c12)-c1c(cccc1)C3", "1 2 3 4 4a 5 6 6a 11b 11c 11a 7a 8 9 10 11 7"),
    ("cyclopenta[def]phenanthrene", "c1ccc2c3c1ccc1cccc(c13)C2", "1 2 3 3a 9b 9a 9 8 7a 7 6 5 4a 9c 4"),
    ("cyclopenta[a]naphthalene", "C1C=Cc2ccc3ccccc3c21", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("cyclopenta[b]naphthalene", "C1=CC=C2Cc3ccccc3C=C12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("cyclopenta[b]chromene", "C1=CC=C2Oc3ccccc3C=C12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("benzocycloheptene", "C1C=CC=C2C=CC=CC=C12", "1 2 3 4 4a 5 6 7 8 9 9a"),
    ("benzocyclooctene", "c1cccc2c1C=CC=CC=C2", "1 2 3 4 4a 10a 10 9 8 7 6 5"),
    ("thieno[2,3-b]quinoline", "s1ccc2cc3ccccc3nc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("furo[2,3-b]quinoline", "o1ccc2cc3ccccc3nc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("pyrano[3,2-c]pyridine", "O1CC=Cc2cnccc21", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrano[2,3-d]pyrimidine", "n1cncc2c1OCC=C2", "1 2 3 4 4a 8a 8 7 6 5"),
    ("1,5-benzodioxepine", "O1CC=COc2ccccc21", "1 2 3 4 5 5a 6 7 8 9 9a"),
    ("pyrrolo[2,1-c][1,4]benzodiazepine", "C1=CCN2C=c3ccccc3=NC=C12", "1 2 3 4 5 5a 6 7 8 9 9a 10 11 11a"),
    ("imidazo[1,5-a][1,4]benzodiazepine", "C1N=CC2=CN=Cc3ccccc3N12", "1 2 3 3a 4 5 6 6a 7 8 9 10 10a 11"),
    ("[1,2,4]triazolo[4,3-a][1,4]benzodiazepine", "C1N=NC2=CN=Cc3ccccc3N12", "1 2 3 3a 4 5 6 6a 7 8 9 10 10a 11"),
    ("pyrrolo[3,4-b]pyridine", "[nH]1cccc2cncc1-2", "1 2 3 4 4a 5 6 7 7a"),
    ("pyrrolo[1,2-a]imidazole", "N1=CCn2cccc21", "1 2 3 4 5 6 7 7a"),
    ("imidazo[1,2-a]benzimidazole", "n1ccn2c3ccccc3[nH]c12", "1 2 3 4 4a 5 6 7 8 8a 9 9a"),
    ("thiazolo[3,2-a]benzimidazole", "s1ccn2c3ccccc3nc12", "1 2 3 4 4a 5 6 7 8 8a 9 9a"),
    ("[1,3]oxazolo[4,5-c]pyridine", "o1cnc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("thieno[3,2-c]quinoline", "s1ccc2cnc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("indolo[3,2-c]quinoline", "c1cccc2ncc3c4ccccc4[nH]c3c12", "1 2 3 4 4a 5 6 6a 6b 7 8 9 10 10a 11 11a 11b"),
    ("indolo[3,2-b]carbazole", "c1cccc2c1-c1c(cc3c(c1)=Nc1c-3cccc1)=N2", "1 2 3 4 4a 12b 12a 5a 6 6a 11a 12 11 10a 6b 7 8 9 10 5"),
    ("benzo[a]carbazole", "c1cccc2ccc3c4ccccc4[nH]c3c12", "1 2 3 4 4a 5 6 6a 6b 7 8 9 10 10a 11 11a 11b"),
    ("benzo[c]carbazole", "c1cccc2ccc3[nH]c4ccccc4c3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 10 11 11a 11b 11c"),
    ("pyrazolo[1,5-c]quinazoline", "c1cnn2cnc3ccccc3c12", "1 2 3 4 5 6 6a 7 8 9 10 10a 10b"),
    ("[1,2,4]triazolo[1,5-a]quinazoline", "n1cnc2ncc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("imidazo[1,2-a]quinoxaline", "c1cnc2cnc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("pyrrolo[1,2-a]quinoxaline", "c1ccc2cnc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("[1,2,4]triazolo[4,3-a]quinoxaline", "c1nnc2cnc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("thieno[2,3-c]quinoline", "c1csc2cnc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("benzofuro[2,3-b]pyridine", "n1cccc2c3ccccc3oc12", "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a"),
    ("benzofuro[3,2-d]pyrimidine", "n1cncc2oc3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("phenanthro[9,10-b]furan", "o1ccc2c3ccccc3c3ccccc3c12", "1 2 3 3a 3b 4 5 6 7 7a 7b 8 9 10 11 11a 11b"),
    # Systems of dyes and organic semiconductors, peri-fused and multi-parent
    # names.
    ("benzo[b]phenazine", "c1cccc2nc3cc4ccccc4cc3nc12", "1 2 3 4 4a 5 5a 6 6a 7 8 9 10 10a 11 11a 12 12a"),
    ("benzo[a]phenazine", "c1cccc2ccc3nc4ccccc4nc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 10 11 11a 12 12a 12b"),
    ("benzo[a]phenothiazine", "c1cccc2ccc3c(c12)Nc1c(cccc1)S3", "1 2 3 4 4a 5 6 6a 12a 12b 12 11a 7a 8 9 10 11 7"),
    ("oxanthrene", "c1cccc2c1Oc1c(cccc1)O2", "1 2 3 4 4a 10a 10 9a 5a 6 7 8 9 5"),
    ("selenanthrene", "c1cccc2c1[Se]c1c(cccc1)[Se]2", "1 2 3 4 4a 10a 10 9a 5a 6 7 8 9 5"),
    ("benzo[lmn][3,8]phenanthroline", "c1ncc2ccc3cncc4ccc1c2c34", "1 2 3 3a 4 5 5a 6 7 8 8a 9 10 10a 10b 10c"),
    ("anthra[2,1,9-def:6,5,10-d'e'f']diisoquinoline", "c1ncc2ccc3c4ccc5cncc6ccc(c7ccc1c2c37)c4c56", "1 2 3 3a 4 5 5a 5b 6 7 7a 8 9 10 10a 11 12 12a 12b 13 14 14a 14b 14c 14e 14d"),
    ("benzo[1,2-b:4,5-b']dithiophene", "s1ccc2cc3sccc3cc12", "1 2 3 3a 4 4a 5 6 7 7a 8 8a"),
    ("dithieno[3,2-b:2',3'-d]pyrrole", "s1ccc2[nH]c3ccsc3c12", "1 2 3 3a 4 4a 5 6 7 7a 7b"),
    ("cyclopenta[2,1-b:3,4-b']dithiophene", "S1CC=C2C=c3ccsc3=C12", "1 2 3 3a 4 4a 5 6 7 7a 7b"),
    ("[1,2,5]thiadiazolo[3,4-c]pyridine", "n1snc2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("benzo[1,2-b:4,5-b']difuran", "o1ccc2cc3occc3cc12", "1 2 3 3a 4 4a 5 6 7 7a 8 8a"),
    ("indeno[1,2-b]fluorene", "c1cccc2c1=Cc1c=2cc2c(c1)=c1c(cccc1)=C2", "1 2 3 4 4a 12a 12 11a 4b 5 5a 10b 11 10a 6a 7 8 9 10 6"),
    ("indolo[3,2,1-jk]carbazole", "c1ccc2c3ccccc3n3c4ccccc4c1c23", "1 2 3 3a 3b 4 5 6 7 7a 8 8a 9 10 11 12 12a 12b 12c"),
    ("thieno[3,2-b][1]benzothiophene", "s1ccc2sc3ccccc3c12", "1 2 3 3a 4 4a 5 6 7 8 8a 8b"),
    ("[1]benzothieno[3,2-b][1]benzothiophene", "c1cccc2c3sc4ccccc4c3sc12", "1 2 3 4 4a 4b 5 5a 6 7 8 9 9a 9b 10 10a"),
    ("indolo[2,1-b]quinazoline", "c1cccc2nc3cc4ccccc4n3cc12", "1 2 3 4 4a 5 5a 6 6a 7 8 9 10 10a 11 12 12a"),
    ("quinolino[2,1-b]quinazoline", "c1cccc2c1N1C(=Nc3ccccc3C1)C=C2", "1 2 3 4 4a 13a 13 6a 7 7a 8 9 10 11 11a 12 6 5"),
    ("benzo[de]quinoline", "N1C=Cc2cccc3cccc1c23", "1 2 3 3a 4 5 6 6a 7 8 9 9a 9b"),
    ("benzo[de]chromene", "O1C=Cc2cccc3cccc1c23", "1 2 3 3a 4 5 6 6a 7 8 9 9a 9b"),
    ("phenanthro[4,5-bcd]thiophene", "c1ccc2sc3cccc4ccc1c2c34", "1 2 3 3a 4 4a 5 6 7 7a 8 9 9a 9c 9b"),
    ("thieno[3,2-b]pyrrole", "s1ccc2[nH]ccc12", "1 2 3 3a 4 5 6 6a"),
    ("thieno[2,3-b]pyrrole", "s1ccc2cc[nH]c12", "1 2 3 3a 4 5 6 6a"),
    ("furo[3,2-b]pyrrole", "o1ccc2[nH]ccc12", "1 2 3 3a 4 5 6 6a"),
    ("pyrazolo[1,5-a]indole", "[nH]1ccc2cc3ccccc3n12", "1 2 3 3a 4 4a 5 6 7 8 8a 9"),
    ("imidazo[4,5-d]imidazole", "N1=CN=C2N=CN=C12", "1 2 3 3a 4 5 6 6a"),
    ("[1,2,4]triazolo[4,3-b][1,2,4]triazine", "n1ncn2nccnc12", "1 2 3 4 5 6 7 8 8a"),
    ("pyrimido[1,2-a]pyrimidine", "N1=C2N(CC=C1)C=CC=N2", "1 9a 5 4 3 2 6 7 8 9"),
    ("pyrido[2,1-b]quinazoline", "c1cccc2c1=CN1C(=CC=CC1)N=2", "1 2 3 4 4a 11a 11 10 5a 6 7 8 9 5"),
    ("pyrido[1,2-a]indole", "c1cccc2n3ccccc3cc12", "1 2 3 4 4a 5 6 7 8 9 9a 10 10a"),
    ("acenaphtho[1,2-b]quinoxaline", "c1ccc2cccc3c2c1-c1c-3nc2ccccc2n1", "1 2 3 3a 4 5 6 6a 12c 12b 12a 6b 7 7a 8 9 10 11 11a 12"),
    ("benzo[f]quinazoline", "c1ncnc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[h]cinnoline", "n1nccc2ccc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    # Further azolo-azines, dioxolo- and furo-fused chromenes and quinolines,
    # phenanthro-azoles, benzonaphthyridines.
    ("thieno[3,2-c]pyrazole", "n1[nH]cc2sccc12", "1 2 3 3a 4 5 6 6a"),
    ("thieno[2,3-c]pyrazole", "n1[nH]cc2ccsc12", "1 2 3 3a 4 5 6 6a"),
    ("thieno[3,4-d]pyrimidine", "n1cncc2cscc12", "1 2 3 4 4a 5 6 7 7a"),
    ("thieno[2,3-d]pyridazine", "s1ccc2cnncc12", "1 2 3 3a 4 5 6 7 7a"),
    ("furo[2,3-b]pyrazine", "n1ccnc2occc12", "1 2 3 4 4a 5 6 7 7a"),
    ("furo[3,4-d]pyrimidine", "n1cncc2cocc12", "1 2 3 4 4a 5 6 7 7a"),
    ("pyrrolo[2,1-b][1,3]thiazole", "s1ccn2cccc12", "1 2 3 4 5 6 7 7a"),
    ("imidazo[5,1-b]thiazole", "s1ccn2cncc12", "1 2 3 4 5 6 7 7a"),
    ("imidazo[2,1-b]oxazole", "o1ccn2ccnc12", "1 2 3 4 5 6 7 7a"),
    ("imidazo[1,2-d][1,2,4]triazine", "n1ccn2cnncc12", "1 2 3 4 5 6 7 8 8a"),
    ("[1,2,4]triazolo[3,4-b][1,3]benzothiazole", "n1ncn2c3ccccc3sc12", "1 2 3 4 4a 5 6 7 8 8a 9 9a"),
    ("[1,2,4]triazolo[1,5-a][1,3,5]triazine", "n1cnc2ncncn12", "1 2 3 3a 4 5 6 7 8"),
    ("[1,2,4]triazolo[4,3-a][1,3,5]triazine", "n1ncn2cncnc12", "1 2 3 4 5 6 7 8 8a"),
    ("tetrazolo[1,5-a]pyrimidine", "n1nnc2ncccn12", "1 2 3 3a 4 5 6 7 8"),
    ("tetrazolo[1,5-b]pyridazine", "n1nnn2ncccc12", "1 2 3 4 5 6 7 8 8a"),
    ("tetrazolo[1,5-a]quinoline", "n1nnc2ccc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("[1,2,3]triazolo[1,5-a]pyrimidine", "n1ncc2ncccn12", "1 2 3 3a 4 5 6 7 8"),
    ("isoxazolo[4,3-c]pyridine", "n1occ2cnccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("isothiazolo[4,5-b]pyridine", "s1ncc2ncccc12", "1 2 3 3a 4 5 6 7 7a"),
    ("pyrazolo[1,5-a]quinazoline", "n1ccc2ncc3ccccc3n12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 10"),
    ("pyrazolo[5,1-a]isoquinoline", "c1cnn2ccc3ccccc3c12", "1 2 3 4 5 6 6a 7 8 9 10 10a 10b"),
    ("pyrazolo[4,3-c]quinoline", "[nH]1ncc2cnc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("imidazo[2,1-a]isoquinoline", "n1ccn2ccc3ccccc3c12", "1 2 3 4 5 6 6a 7 8 9 10 10a 10b"),
    ("imidazo[5,1-a]isoquinoline", "c1ncn2ccc3ccccc3c12", "1 2 3 4 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[4,5]thieno[3,2-d]pyrimidine", "n1cncc2sc3ccccc3c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 9b"),
    ("pyrido[2,3-b]indolizine", "n1cccc2n3ccccc3cc12", "1 2 3 4 4a 5 6 7 8 9 9a 10 10a"),
    ("pyrido[1,2-a]quinoxaline", "c1cccc2c1N1C(=CC=CC1)C=N2", "1 2 3 4 4a 11a 11 6a 7 8 9 10 6 5"),
    ("pyrido[1,2-c]pyrimidine", "C1N=CC=C2C=CC=CN12", "1 2 3 4 4a 5 6 7 8 9"),
    ("pyrimido[4,5-c]pyridazine", "n1nccc2cncnc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("pyrazino[1,2-a]pyrazine", "C1=C2N(CC=N1)C=CN=C2", "1 9a 5 4 3 2 6 7 8 9"),
    ("pyridazino[4,5-d]pyridazine", "c1nncc2cnncc12", "1 2 3 4 4a 5 6 7 8 8a"),
    ("naphtho[2,3-c]furan", "c1occ2cc3ccccc3cc12", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("naphtho[1,2-c]furan", "c1occ2ccc3ccccc3c12", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("naphtho[2,3-d][1,3]dioxole", "O1COc2cc3ccccc3cc21", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("[1,3]dioxolo[4,5-g]isoquinoline", "O1COc2cc3cnccc3cc21", "1 2 3 3a 4 4a 5 6 7 8 8a 9 9a"),
    ("[1,3]dioxolo[4,5-g]chromene", "O1COc2cc3c(cc21)C=CCO3", "1 2 3 3a 4 4a 8a 9 9a 8 7 6 5"),
    ("[1,3]dioxolo[4,5-h]isoquinoline", "O1COc2ccc3ccncc3c21", "1 2 3 3a 4 5 5a 6 7 8 9 9a 9b"),
    ("furo[3,2-g]chromene", "o1ccc2cc3c(cc12)OCC=C3", "1 2 3 3a 4 4a 8a 9 9a 8 7 6 5"),
    ("chromeno[3,4-c]pyridine", "c1cncc2c1-c1c(cccc1)OC2", "1 2 3 4 4a 10b 10a 6a 7 8 9 10 6 5"),
    ("chromeno[4,3-b]pyridine", "n1cccc2c1-c1c(cccc1)OC2", "1 2 3 4 4a 10b 10a 6a 7 8 9 10 6 5"),
    ("thiochromeno[4,3-b]pyridine", "n1cccc2c1-c1c(cccc1)SC2", "1 2 3 4 4a 10b 10a 6a 7 8 9 10 6 5"),
    ("indeno[1,2-b]pyrazine", "n1ccnc2c1Cc1c-2cccc1", "1 2 3 4 4a 9a 9 8a 4b 5 6 7 8"),
    ("indeno[2,1-c]pyridine", "c1nccc2c1Cc1c-2cccc1", "1 2 3 4 4a 9a 9 8a 4b 5 6 7 8"),
    ("fluoreno[9,1-bc]furan", "o1cc2cccc3c2c1-c1c-3cccc1", "1 2 2a 3 4 5 5a 9c 9b 9a 5b 6 7 8 9"),
    ("acenaphtho[1,2-b]pyrazine", "c1ccc2cccc3c2c1-c1c-3nccn1", "1 2 3 3a 4 5 6 6a 10c 10b 10a 6b 7 8 9 10"),
    ("acenaphtho[1,2-d]imidazole", "c1ccc2cccc3c2c1-c1c-3[nH]cn1", "1 2 3 3a 4 5 6 6a 9c 9b 9a 6b 7 8 9"),
    ("phenanthro[9,10-d]oxazole", "o1cnc2c3ccccc3c3ccccc3c12", "1 2 3 3a 3b 4 5 6 7 7a 7b 8 9 10 11 11a 11b"),
    ("phenanthro[9,10-d]thiazole", "s1cnc2c3ccccc3c3ccccc3c12", "1 2 3 3a 3b 4 5 6 7 7a 7b 8 9 10 11 11a 11b"),
    ("triphenyleno[2,3-b]thiophene", "c1cccc2c3ccccc3c3cc4sccc4cc3c12", "1 2 3 4 4a 4b 5 6 7 8 8a 8b 9 9a 10 11 12 12a 13 13a 13b"),
    ("dibenzo[c,h]acridine", "c1cccc2ccc3cc4ccc5ccccc5c4nc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 9a 10 11 12 13 13a 13b 14 14a 14b"),
    ("dibenzo[a,j]acridine", "c1cccc2ccc3nc4ccc5ccccc5c4cc3c12", "1 2 3 4 4a 5 6 6a 7 7a 8 9 9a 10 11 12 13 13a 13b 14 14a 14b"),
    ("benzo[c]phenanthroline", "c1ccnc2c3ncc4ccccc4c3ccc12", "1 2 3 4 4a 4b 5 6 6a 7 8 9 10 10a 10b 11 12 12a"),
    ("benzo[b][1,8]naphthyridine", "n1cccc2cc3ccccc3nc12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    ("benzo[c][1,5]naphthyridine", "n1cccc2ncc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    ("benzo[f][1,7]naphthyridine", "c1ccnc2cnc3ccccc3c12", "1 2 3 4 4a 5 6 6a 7 8 9 10 10a 10b"),
    # Arsenic analogue of phenazine.
    ("phenarsazine", "c1cccc2nc3ccccc3[as]c12", "1 2 3 4 4a 5 5a 6 7 8 9 9a 10 10a"),
    # Spiro union of two fluorenes, the second primed.
    ("9,9'-spirobi[fluorene]", "c1cccc2-c3ccccc3C4(c12)c5ccccc5-c6ccccc64",
     "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a 9'a 1' 2' 3' 4' 4'a 4'b 5' 6' 7' 8' 8'a"),
    ("spiro[fluorene-9,9'-xanthene]", "c1cccc2-c3ccccc3C4(c12)c5ccccc5Oc6ccccc64",
     "1 2 3 4 4a 4b 5 6 7 8 8a 9 9a 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a"),
    # The steroid skeleton, numbered as steroids are (every atom a number).
    ("cyclopenta[a]phenanthrene", "c1cccc2ccc3c(c12)ccc4c3C=CC4",
     "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"),
    # Two more retained hydrocarbon names, seeded from the converter's locant
    # labels: peripheral atoms numbered clockwise, interior atoms lettered
    # after the highest number.
    ("pyranthrene", "c1cccc2c3cc4ccc5cc6ccccc6c6cc7ccc(cc12)c3c7c4c56",
     "1 2 3 4 4a 4b 5 5a 6 7 7a 8 8a 9 10 11 12 12a 12b 13 13a 14 15 15a 16 16a 15b 15c 15d 15e"),
    ("ovalene", "c1cc2ccc3ccc4cc5ccc6ccc7ccc8cc1c1c2c3c4c2c5c6c7c8c12",
     "1 2 2a 3 4 4a 5 6 6a 7 7a 8 9 9a 10 11 11a 12 13 13a 14 14a 14b 14c 14d 14e 14f 14g 14h 14i 14j 14k"),
    # The spiro lactone core of the xanthene dyes; its pattern starts on the
    # symmetric xanthene (an optional fourth field), so that both of its
    # numberings are found.
    ("spiro[isobenzofuran-1,9'-xanthene]", "C12(OCc3ccccc31)c1ccccc1Oc1ccccc12",
     "1 2 3 3a 4 5 6 7 7a 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a", "1'"),
]

# Template names: the dictionary names part of the system and leaves a place,
# between two marks, for a component (a monocycle or a von Baeyer system)
# that the engine names by its own nomenclature; the last character is the
# template marker ("|": a carbocycle; "^": a hetero-bridged bicycle, then a
# carbocycle). The drawing starts at the atom the component is joined at;
# the atoms whose locants are primed otherwise than that atom's are the
# component (the first component of "^"). Checked with the name that
# carries the components' names; "@locant" after it: the named part is
# symmetric, and its pattern starts at that atom instead, flagged for the
# numberings its images give.
# template text, checked name, SMILES, locant of each SMILES atom
TEMPLATES = [
    ("spiro[|x|-1,1'-indene]|", "spiro[cyclopentane-1,1'-indene]", "C12(C=Cc3ccccc31)CCCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4 5"),
    ("spiro[|x|-1,1'-indene]|", "spiro[cyclohexane-1,1'-indene]", "C12(C=Cc3ccccc31)CCCCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4 5 6"),
    ("spiro[|x|-1,9'-fluorene]|", "spiro[cyclohexane-1,9'-fluorene]@1'", "C12(c3ccccc3-c3ccccc31)CCCCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 4'b 5' 6' 7' 8' 8'a 2 3 4 5 6"),
    ("spiro[_x_-2,1'-|x|]^", "spiro[7-oxabicyclo[2.2.1]heptane-2,1'-cyclohexane]", "C12(CCCCC1)CC1CCC2O1",
     "1' 2' 3' 4' 5' 6' 3 4 5 6 1 7"),
    ("spiro[indene-1,4'-+x+]+", "spiro[indene-1,4'-piperidine]", "C12(C=Cc3ccccc31)CCNCC2",
     "1 2 3 3a 4 5 6 7 7a 3' 2' 1' 6' 5'"),
    ("spiro[indole-3,4'-+x+]+", "spiro[indole-3,4'-piperidine]", "C12(C=Nc3ccccc31)CCNCC2",
     "3 2 1 7a 7 6 5 4 3a 3' 2' 1' 6' 5'"),
    ("spiro[indole-3,3'-+x+]+", "spiro[indole-3,3'-pyrrolidine]", "C12(C=Nc3ccccc31)CNCC2",
     "3 2 1 7a 7 6 5 4 3a 2' 1' 5' 4'"),
    ("spiro[chromene-2,4'-+x+]+", "spiro[chromene-2,4'-piperidine]", "C12(C=Cc3ccccc3O1)CCNCC2",
     "2 3 4 4a 5 6 7 8 8a 1 3' 2' 1' 6' 5'"),
    ("spiro[isobenzofuran-1,4'-+x+]+", "spiro[isobenzofuran-1,4'-piperidine]", "C12(OCc3ccccc31)CCNCC2",
     "1 2 3 3a 4 5 6 7 7a 3' 2' 1' 6' 5'"),
    ("spiro[+x+-2,1'-indene]+", "spiro[1,3-dioxolane-2,1'-indene]", "C12(C=Cc3ccccc31)OCCO2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 1 5 4 3"),
    ("spiro[|x|-1,2'-indene]|", "spiro[cyclohexane-1,2'-indene]@1'", "C12(Cc3ccccc3C1)CCCCC2",
     "2' 1' 7'a 7' 6' 5' 4' 3'a 3' 2 3 4 5 6"),
    ("spiro[|x|-1,3'-indole]|", "spiro[cyclopropane-1,3'-indole]", "C12(C=Nc3ccccc31)CC2",
     "3' 2' 1' 7'a 7' 6' 5' 4' 3'a 2 3"),
    ("spiro[|x|-1,3'-indole]|", "spiro[cyclobutane-1,3'-indole]", "C12(C=Nc3ccccc31)CCC2",
     "3' 2' 1' 7'a 7' 6' 5' 4' 3'a 2 3 4"),
    ("spiro[|x|-1,1'-indene]|", "spiro[cyclopropane-1,1'-indene]", "C12(C=Cc3ccccc31)CC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3"),
    ("spiro[|x|-1,1'-indene]|", "spiro[cyclobutane-1,1'-indene]", "C12(C=Cc3ccccc31)CCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4"),
    ("spiro[|x|-1,3'-indole]|", "spiro[cyclopentane-1,3'-indole]", "C12(C=Nc3ccccc31)CCCC2",
     "3' 2' 1' 7'a 7' 6' 5' 4' 3'a 2 3 4 5"),
    ("spiro[|x|-1,3'-indole]|", "spiro[cyclohexane-1,3'-indole]", "C12(C=Nc3ccccc31)CCCCC2",
     "3' 2' 1' 7'a 7' 6' 5' 4' 3'a 2 3 4 5 6"),
    # Smaller carbocycles on the fluorene and on position 2 of indene.
    ("spiro[|x|-1,9'-fluorene]|", "spiro[cyclopropane-1,9'-fluorene]@1'", "C12(c3ccccc3-c3ccccc31)CC2",
     "9' 9'a 1' 2' 3' 4' 4'a 4'b 5' 6' 7' 8' 8'a 2 3"),
    ("spiro[|x|-1,9'-fluorene]|", "spiro[cyclobutane-1,9'-fluorene]@1'", "C12(c3ccccc3-c3ccccc31)CCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 4'b 5' 6' 7' 8' 8'a 2 3 4"),
    ("spiro[|x|-1,9'-fluorene]|", "spiro[cyclopentane-1,9'-fluorene]@1'", "C12(c3ccccc3-c3ccccc31)CCCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 4'b 5' 6' 7' 8' 8'a 2 3 4 5"),
    ("spiro[|x|-1,2'-indene]|", "spiro[cyclopropane-1,2'-indene]@1'", "C12(Cc3ccccc3C1)CC2",
     "2' 1' 7'a 7' 6' 5' 4' 3'a 3' 2 3"),
    ("spiro[|x|-1,2'-indene]|", "spiro[cyclobutane-1,2'-indene]@1'", "C12(Cc3ccccc3C1)CCC2",
     "2' 1' 7'a 7' 6' 5' 4' 3'a 3' 2 3 4"),
    ("spiro[|x|-1,2'-indene]|", "spiro[cyclopentane-1,2'-indene]@1'", "C12(Cc3ccccc3C1)CCCC2",
     "2' 1' 7'a 7' 6' 5' 4' 3'a 3' 2 3 4 5"),
    # Carbocycles spiro-joined to xanthene, chromene, isobenzofuran and
    # 1,3-benzodioxole; pyrrolidine at position 3 of indole.
    ("spiro[|x|-1,9'-xanthene]|", "spiro[cyclopropane-1,9'-xanthene]@1'", "C12(c3ccccc3Oc3ccccc31)CC2",
     "9' 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a 2 3"),
    ("spiro[|x|-1,9'-xanthene]|", "spiro[cyclobutane-1,9'-xanthene]@1'", "C12(c3ccccc3Oc3ccccc31)CCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a 2 3 4"),
    ("spiro[|x|-1,9'-xanthene]|", "spiro[cyclopentane-1,9'-xanthene]@1'", "C12(c3ccccc3Oc3ccccc31)CCCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a 2 3 4 5"),
    ("spiro[|x|-1,9'-xanthene]|", "spiro[cyclohexane-1,9'-xanthene]@1'", "C12(c3ccccc3Oc3ccccc31)CCCCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a 2 3 4 5 6"),
    ("spiro[chromene-2,1'-|x|]|", "spiro[chromene-2,1'-cyclobutane]", "C12(C=Cc3ccccc3O1)CCC2",
     "2 3 4 4a 5 6 7 8 8a 1 2' 3' 4'"),
    ("spiro[chromene-2,1'-|x|]|", "spiro[chromene-2,1'-cyclopentane]", "C12(C=Cc3ccccc3O1)CCCC2",
     "2 3 4 4a 5 6 7 8 8a 1 2' 3' 4' 5'"),
    ("spiro[chromene-2,1'-|x|]|", "spiro[chromene-2,1'-cyclohexane]", "C12(C=Cc3ccccc3O1)CCCCC2",
     "2 3 4 4a 5 6 7 8 8a 1 2' 3' 4' 5' 6'"),
    ("spiro[|x|-1,1'-isobenzofuran]|", "spiro[cyclobutane-1,1'-isobenzofuran]", "C12(OCc3ccccc31)CCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4"),
    ("spiro[|x|-1,1'-isobenzofuran]|", "spiro[cyclopentane-1,1'-isobenzofuran]", "C12(OCc3ccccc31)CCCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4 5"),
    ("spiro[|x|-1,1'-isobenzofuran]|", "spiro[cyclohexane-1,1'-isobenzofuran]", "C12(OCc3ccccc31)CCCCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4 5 6"),
    ("spiro[1,3-benzodioxole-2,1'-|x|]|", "spiro[1,3-benzodioxole-2,1'-cyclopentane]@4", "C12(Oc3ccccc3O1)CCCC2",
     "2 3 3a 4 5 6 7 7a 1 2' 3' 4' 5'"),
    ("spiro[1,3-benzodioxole-2,1'-|x|]|", "spiro[1,3-benzodioxole-2,1'-cyclohexane]@4", "C12(Oc3ccccc3O1)CCCCC2",
     "2 3 3a 4 5 6 7 7a 1 2' 3' 4' 5' 6'"),
    ("spiro[indole-3,2'-+x+]+", "spiro[indole-3,2'-pyrrolidine]", "C12(C=Nc3ccccc31)CCCN2",
     "3 2 1 7a 7 6 5 4 3a 3' 4' 5' 1'"),
    # Cyclopentane and cyclohexane spiro-joined to benzofuran, naphthalene,
    # isoindole, isochromene, isoquinoline and position 4 of chromene;
    # piperidine spiro-joined to benzofuran, isochromene and chromene.
    ("spiro[benzofuran-2,1'-|x|]|", "spiro[benzofuran-2,1'-cyclopentane]", "C12(Cc3ccccc3O1)CCCC2",
     "2 3 3a 4 5 6 7 7a 1 2' 3' 4' 5'"),
    ("spiro[benzofuran-2,1'-|x|]|", "spiro[benzofuran-2,1'-cyclohexane]", "C12(Cc3ccccc3O1)CCCCC2",
     "2 3 3a 4 5 6 7 7a 1 2' 3' 4' 5' 6'"),
    ("spiro[benzofuran-3,1'-|x|]|", "spiro[benzofuran-3,1'-cyclopentane]", "C12(COc3ccccc31)CCCC2",
     "3 2 1 7a 7 6 5 4 3a 2' 3' 4' 5'"),
    ("spiro[benzofuran-3,1'-|x|]|", "spiro[benzofuran-3,1'-cyclohexane]", "C12(COc3ccccc31)CCCCC2",
     "3 2 1 7a 7 6 5 4 3a 2' 3' 4' 5' 6'"),
    ("spiro[chromene-4,1'-|x|]|", "spiro[chromene-4,1'-cyclopentane]", "C12(CCOc3ccccc31)CCCC2",
     "4 3 2 1 8a 8 7 6 5 4a 2' 3' 4' 5'"),
    ("spiro[chromene-4,1'-|x|]|", "spiro[chromene-4,1'-cyclohexane]", "C12(CCOc3ccccc31)CCCCC2",
     "4 3 2 1 8a 8 7 6 5 4a 2' 3' 4' 5' 6'"),
    ("spiro[|x|-1,1'-naphthalene]|", "spiro[cyclopentane-1,1'-naphthalene]", "C12(C=CCc3ccccc31)CCCC2",
     "1' 2' 3' 4' 4'a 5' 6' 7' 8' 8'a 2 3 4 5"),
    ("spiro[|x|-1,1'-naphthalene]|", "spiro[cyclohexane-1,1'-naphthalene]", "C12(C=CCc3ccccc31)CCCCC2",
     "1' 2' 3' 4' 4'a 5' 6' 7' 8' 8'a 2 3 4 5 6"),
    ("spiro[|x|-1,2'-naphthalene]|", "spiro[cyclopentane-1,2'-naphthalene]", "C12(Cc3ccccc3C=C1)CCCC2",
     "2' 1' 8'a 8' 7' 6' 5' 4'a 4' 3' 2 3 4 5"),
    ("spiro[|x|-1,2'-naphthalene]|", "spiro[cyclohexane-1,2'-naphthalene]", "C12(Cc3ccccc3C=C1)CCCCC2",
     "2' 1' 8'a 8' 7' 6' 5' 4'a 4' 3' 2 3 4 5 6"),
    ("spiro[|x|-1,1'-isoindole]|", "spiro[cyclopentane-1,1'-isoindole]", "C12(N=Cc3ccccc31)CCCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4 5"),
    ("spiro[|x|-1,1'-isoindole]|", "spiro[cyclohexane-1,1'-isoindole]", "C12(N=Cc3ccccc31)CCCCC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 3 4 5 6"),
    ("spiro[|x|-1,1'-isochromene]|", "spiro[cyclopentane-1,1'-isochromene]", "C12(OC=Cc3ccccc31)CCCC2",
     "1' 2' 3' 4' 4'a 5' 6' 7' 8' 8'a 2 3 4 5"),
    ("spiro[|x|-1,1'-isochromene]|", "spiro[cyclohexane-1,1'-isochromene]", "C12(OC=Cc3ccccc31)CCCCC2",
     "1' 2' 3' 4' 4'a 5' 6' 7' 8' 8'a 2 3 4 5 6"),
    ("spiro[|x|-1,1'-isoquinoline]|", "spiro[cyclopentane-1,1'-isoquinoline]", "C12(NCCc3ccccc31)CCCC2",
     "1' 2' 3' 4' 4'a 5' 6' 7' 8' 8'a 2 3 4 5"),
    ("spiro[|x|-1,1'-isoquinoline]|", "spiro[cyclohexane-1,1'-isoquinoline]", "C12(NCCc3ccccc31)CCCCC2",
     "1' 2' 3' 4' 4'a 5' 6' 7' 8' 8'a 2 3 4 5 6"),
    ("spiro[benzofuran-3,4'-+x+]+", "spiro[benzofuran-3,4'-piperidine]", "C12(COc3ccccc31)CCNCC2",
     "3 2 1 7a 7 6 5 4 3a 3' 2' 1' 6' 5'"),
    ("spiro[benzofuran-2,4'-+x+]+", "spiro[benzofuran-2,4'-piperidine]", "C12(Cc3ccccc3O1)CCNCC2",
     "2 3 3a 4 5 6 7 7a 1 3' 2' 1' 6' 5'"),
    ("spiro[isochromene-1,4'-+x+]+", "spiro[isochromene-1,4'-piperidine]", "C12(OC=Cc3ccccc31)CCNCC2",
     "1 2 3 4 4a 5 6 7 8 8a 3' 2' 1' 6' 5'"),
    ("spiro[chromene-4,4'-+x+]+", "spiro[chromene-4,4'-piperidine]", "C12(CCOc3ccccc31)CCNCC2",
     "4 3 2 1 8a 8 7 6 5 4a 3' 2' 1' 6' 5'"),
    # Oxane, oxetane, pyrrolidine and azetidine spiro-joined to indene,
    # indole, benzofuran, chromene and isobenzofuran (azetidine, first in
    # alphabetical order, unprimed).
    ("spiro[indene-1,4'-+x+]+", "spiro[indene-1,4'-pyran]", "C12(C=Cc3ccccc31)CCOCC2",
     "1 2 3 3a 4 5 6 7 7a 3' 2' 1' 6' 5'"),
    ("spiro[indene-1,3'-+x+]+", "spiro[indene-1,3'-oxetane]", "C12(C=Cc3ccccc31)COC2",
     "1 2 3 3a 4 5 6 7 7a 2' 1' 4'"),
    ("spiro[indene-1,3'-+x+]+", "spiro[indene-1,3'-pyrrolidine]", "C12(C=Cc3ccccc31)CNCC2",
     "1 2 3 3a 4 5 6 7 7a 2' 1' 5' 4'"),
    ("spiro[+x+-3,1'-indene]+", "spiro[azetidine-3,1'-indene]", "C12(C=Cc3ccccc31)CNC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 1 4"),
    ("spiro[indole-3,4'-+x+]+", "spiro[indole-3,4'-pyran]", "C12(C=Nc3ccccc31)CCOCC2",
     "3 2 1 7a 7 6 5 4 3a 3' 2' 1' 6' 5'"),
    ("spiro[indole-3,3'-+x+]+", "spiro[indole-3,3'-oxetane]", "C12(C=Nc3ccccc31)COC2",
     "3 2 1 7a 7 6 5 4 3a 2' 1' 4'"),
    ("spiro[+x+-3,3'-indole]+", "spiro[azetidine-3,3'-indole]", "C12(C=Nc3ccccc31)CNC2",
     "3' 2' 1' 7'a 7' 6' 5' 4' 3'a 2 1 4"),
    ("spiro[benzofuran-3,4'-+x+]+", "spiro[benzofuran-3,4'-pyran]", "C12(COc3ccccc31)CCOCC2",
     "3 2 1 7a 7 6 5 4 3a 3' 2' 1' 6' 5'"),
    ("spiro[benzofuran-3,3'-+x+]+", "spiro[benzofuran-3,3'-oxetane]", "C12(COc3ccccc31)COC2",
     "3 2 1 7a 7 6 5 4 3a 2' 1' 4'"),
    ("spiro[benzofuran-3,3'-+x+]+", "spiro[benzofuran-3,3'-pyrrolidine]", "C12(COc3ccccc31)CNCC2",
     "3 2 1 7a 7 6 5 4 3a 2' 1' 5' 4'"),
    ("spiro[+x+-3,3'-benzofuran]+", "spiro[azetidine-3,3'-benzofuran]", "C12(COc3ccccc31)CNC2",
     "3' 2' 1' 7'a 7' 6' 5' 4' 3'a 2 1 4"),
    ("spiro[chromene-4,4'-+x+]+", "spiro[chromene-4,4'-pyran]", "C12(CCOc3ccccc31)CCOCC2",
     "4 3 2 1 8a 8 7 6 5 4a 3' 2' 1' 6' 5'"),
    ("spiro[chromene-4,3'-+x+]+", "spiro[chromene-4,3'-oxetane]", "C12(CCOc3ccccc31)COC2",
     "4 3 2 1 8a 8 7 6 5 4a 2' 1' 4'"),
    ("spiro[chromene-4,3'-+x+]+", "spiro[chromene-4,3'-pyrrolidine]", "C12(CCOc3ccccc31)CNCC2",
     "4 3 2 1 8a 8 7 6 5 4a 2' 1' 5' 4'"),
    ("spiro[+x+-3,4'-chromene]+", "spiro[azetidine-3,4'-chromene]", "C12(CCOc3ccccc31)CNC2",
     "4' 3' 2' 1' 8'a 8' 7' 6' 5' 4'a 2 1 4"),
    ("spiro[isobenzofuran-1,3'-+x+]+", "spiro[isobenzofuran-1,3'-oxetane]", "C12(OCc3ccccc31)COC2",
     "1 2 3 3a 4 5 6 7 7a 2' 1' 4'"),
    ("spiro[isobenzofuran-1,3'-+x+]+", "spiro[isobenzofuran-1,3'-pyrrolidine]", "C12(OCc3ccccc31)CNCC2",
     "1 2 3 3a 4 5 6 7 7a 2' 1' 5' 4'"),
    ("spiro[+x+-3,1'-isobenzofuran]+", "spiro[azetidine-3,1'-isobenzofuran]", "C12(OCc3ccccc31)CNC2",
     "1' 2' 3' 3'a 4' 5' 6' 7' 7'a 2 1 4"),
    # Piperidine on xanthene, cyclohexane on thioxanthene, acridine and
    # position 2 of indole.
    ("spiro[+x+-4,9'-xanthene]+", "spiro[piperidine-4,9'-xanthene]@1'", "C12(c3ccccc3Oc3ccccc31)CCNCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a 3 2 1 6 5"),
    ("spiro[|x|-1,9'-thioxanthene]|", "spiro[cyclohexane-1,9'-thioxanthene]@1'", "C12(c3ccccc3Sc3ccccc31)CCCCC2",
     "9' 9'a 1' 2' 3' 4' 4'a 10' 10'a 5' 6' 7' 8' 8'a 2 3 4 5 6"),
    ("spiro[acridine-9,1'-|x|]|", "spiro[acridine-9,1'-cyclohexane]@1", "C12(c3ccccc3Nc3ccccc31)CCCCC2",
     "9 9a 1 2 3 4 4a 10 10a 5 6 7 8 8a 2' 3' 4' 5' 6'"),
    ("spiro[|x|-1,2'-indole]|", "spiro[cyclohexane-1,2'-indole]", "C12(Cc3ccccc3N1)CCCCC2",
     "2' 3' 3'a 4' 5' 6' 7' 7'a 1' 2 3 4 5 6"),
    # Piperidine, oxane, pyrrolidine and oxolane on fluorene (which comes
    # first in the alphabet).
    ("spiro[fluorene-9,4'-+x+]+", "spiro[fluorene-9,4'-piperidine]@1", "C12(c3ccccc3-c3ccccc31)CCNCC2",
     "9 9a 1 2 3 4 4a 4b 5 6 7 8 8a 3' 2' 1' 6' 5'"),
    ("spiro[fluorene-9,4'-+x+]+", "spiro[fluorene-9,4'-oxane]@1", "C12(c3ccccc3-c3ccccc31)CCOCC2",
     "9 9a 1 2 3 4 4a 4b 5 6 7 8 8a 3' 2' 1' 6' 5'"),
    ("spiro[fluorene-9,3'-+x+]+", "spiro[fluorene-9,3'-pyrrolidine]@1", "C12(c3ccccc3-c3ccccc31)CNCC2",
     "9 9a 1 2 3 4 4a 4b 5 6 7 8 8a 2' 1' 5' 4'"),
    ("spiro[fluorene-9,3'-+x+]+", "spiro[fluorene-9,3'-oxolane]@1", "C12(c3ccccc3-c3ccccc31)COCC2",
     "9 9a 1 2 3 4 4a 4b 5 6 7 8 8a 2' 1' 5' 4'"),
]

# Bridged fused systems: the fused parent's name with its bridge prefix, the
# bridge letter "A" settled by the bonds of the bridge (ethano or etheno,
# methano or metheno); the marked locants are the bridge atoms, whose bonds
# the name accounts for (2), or (5) a bridge the pattern cannot tell from an
# equal path of the system, chosen by its double bonds.
# name text, checked name, SMILES, locant of each SMILES atom, marks
BRIDGED = [
    ("9,10-methAnoanthracene", "9,10-dihydro-9,10-methanoanthracene", "C1C2c3ccccc3C1c1ccccc21",
     "11 9 9a 1 2 3 4 4a 10 10a 5 6 7 8 8a", {"11": 2}),
    ("9,10-ethAnoanthracene", "9,10-dihydro-9,10-ethanoanthracene", "C1CC2c3ccccc3C1c1ccccc21",
     "11 12 9 9a 1 2 3 4 4a 10 10a 5 6 7 8 8a", {"11": 2, "12": 2}),
    ("1,4-methAnonaphthalene", "1,4-dihydro-1,4-methanonaphthalene", "C1C2C=CC1c1ccccc21",
     "9 1 2 3 4 4a 5 6 7 8 8a", {"9": 2}),
    ("1,4-ethAnonaphthalene", "1,4-dihydro-1,4-ethanonaphthalene", "C1CC2C=CC1c1ccccc21",
     "9 10 1 2 3 4 4a 5 6 7 8 8a", {"9": 5, "10": 5}),
]

KEY_ORDER = ["O", "S", "Se", "Te", "N", "P", "As", "Sb", "Bi", "Si", "Ge", "Sn", "Pb", "B", "Hg"]


def skeleton(mol):
    """The graph of heavy atoms with every bond single, as canonical SMILES."""
    rw = Chem.RWMol(mol)
    for a in rw.GetAtoms():
        a.SetIsAromatic(False)
        a.SetNoImplicit(True)
        a.SetNumExplicitHs(0)
        a.SetFormalCharge(0)
    for b in rw.GetBonds():
        b.SetBondType(Chem.BondType.SINGLE)
        b.SetIsAromatic(False)
    return Chem.MolToSmiles(rw.GetMol(), canonical=True)


def parse(names):
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(names) + "\n",
                         capture_output=True, text=True, check=False)
    out = run.stdout.split("\n")
    mols = []
    for k in range(len(names)):
        text = out[k].strip() if k < len(out) else ""
        mols.append(Chem.MolFromSmiles(text) if text else None)
    return mols


def with_atom(mol, index, element):
    rw = Chem.RWMol(mol)
    added = rw.AddAtom(Chem.Atom(element))
    rw.AddBond(index, added, Chem.BondType.SINGLE)
    return rw.GetMol()


def locant_field(locant):
    # A primed locant: its number with the prime ("1'" is 1") or with its
    # primed letter ("3'a" is 3A).
    if "'" in locant:
        number, letter = locant.split("'", 1)
        return "l" + number + (letter.upper() if letter else '"')
    return "l" + locant


def pattern(mol, locants, start=None):
    """The pattern atoms of the drawing, a depth-first walk from locant 1
    (or from the atom start)."""
    if start is None:
        start = locants.index("1")
    order, parent = [], {}
    seen = set()
    stack = [(start, None)]
    while stack:
        a, p = stack.pop()
        if a in seen:
            continue
        seen.add(a)
        order.append(a)
        parent[a] = p
        nbrs = sorted((n.GetIdx() for n in mol.GetAtomWithIdx(a).GetNeighbors()), reverse=True)
        for n in nbrs:
            if n not in seen:
                stack.append((n, a))
    position = {a: k + 1 for k, a in enumerate(order)}
    fields = []
    for a in order:
        atom = mol.GetAtomWithIdx(a)
        degree = atom.GetDegree()
        symbol = atom.GetSymbol()
        top = {"C": 4, "N": 4, "O": 2, "S": 4, "Se": 4}.get(symbol, degree)
        words = [symbol]
        if parent[a] is not None:
            words.append("p%d" % position[parent[a]])
        closures = [position[n.GetIdx()] for n in atom.GetNeighbors()
                    if position[n.GetIdx()] < position[a] and n.GetIdx() != parent[a]]
        if closures:
            words.append("c" + ",".join(str(c) for c in sorted(closures)))
        words.append("n%d-%d" % (degree, max(degree, top)) if top > degree else "n%d" % degree)
        words.append(locant_field(locants[a]))
        fields.append(" ".join(words))
    return " ; ".join(fields)


def marked_pattern(mol, locants, marks):
    """The pattern with, after its ring atoms, an optional attachment on each
    marked atom carrying the mark in its element field."""
    text = pattern(mol, locants)
    fields = text.split(" ; ")
    position = {}
    for k, field in enumerate(fields):
        position[field.split(" l")[-1]] = k + 1
    for locant, mark in sorted(marks.items(), key=lambda m: position[m[0]]):
        fields.append("%d k9 p%d" % (mark, position[locant]))
    return " ; ".join(fields)


def section_key(mol):
    counts = {}
    for a in mol.GetAtoms():
        counts[a.GetSymbol()] = counts.get(a.GetSymbol(), 0) + 1
    # The ring count of the key is the number of independent rings (RDKit's
    # ring list of a bridged system holds symmetric extras).
    rings = mol.GetNumBonds() - mol.GetNumAtoms() + 1
    words = ["section", "ring", str(rings), str(mol.GetNumAtoms())]
    if counts.get("C"):
        words.append("C%d" % counts["C"])
    for symbol in KEY_ORDER:
        if counts.get(symbol):
            words.append("%s%d" % (symbol, counts[symbol]))
    return " ".join(words)


# Retained names whose numbering is an exception to the fused-ring rules
# (IUPAC 2013, P-25.2.1.4 and P-25.2.2.4: purine, acridine, xanthene and its
# chalcogen analogues; porphine's inner nitrogens are numbered last).
NUMBERING_EXCEPTIONS = {"purine", "acridine", "xanthene", "thioxanthene", "porphine"}


def heteroatoms_out_of_turn(mol, locants):
    """Locants of heteroatoms that do not follow the atom numbered before
    them: a heteroatom numbered n (no letter, so on the periphery) is bonded
    to the last atom of the n-1 series (n-1 or its highest letter). This
    catches locants exchanged between heteroatoms, which the substituent
    checks do not see when the carbons around them are numbered right."""
    index = {l: k for k, l in enumerate(locants)}
    out = []
    for a in mol.GetAtoms():
        locant = locants[a.GetIdx()]
        if a.GetSymbol() == "C" or not locant.isdigit() or locant == "1":
            continue
        series = sorted(l for l in locants if l.rstrip("abcdefghijklm") == str(int(locant) - 1))
        if not series:
            continue
        before = index[series[-1]]
        if mol.GetBondBetweenAtoms(a.GetIdx(), before) is None:
            out.append(locant)
    return out


def main():
    entries, names, wanted = [], [], []
    bad = set()
    for name, smiles, locant_text, *start in RINGS:
        mol = Chem.MolFromSmiles(smiles)
        locants = locant_text.split()
        if mol is None or len(locants) != mol.GetNumAtoms() or len(set(locants)) != len(locants):
            print("bad drawing or locant list:", name)
            continue
        entries.append((name, mol, locants, start[0] if start else "1"))
        name = name.replace("#", "")  # the italic mark of the name text
        names.append(name)
        wanted.append(skeleton(mol))
        for a in mol.GetAtoms():
            if a.GetTotalNumHs() == 0:
                if a.GetSymbol() in ("N", "S") and a.GetDegree() == 2:
                    names.append("%s %s-oxide" % (name, locants[a.GetIdx()]))
                    wanted.append(skeleton(with_atom(mol, a.GetIdx(), 8)))
                continue
            carbon = a.GetSymbol() == "C"
            names.append("%s-%s%s" % (locants[a.GetIdx()], "chloro" if carbon else "methyl", name))
            wanted.append(skeleton(with_atom(mol, a.GetIdx(), 17 if carbon else 6)))
        misplaced = [] if name in NUMBERING_EXCEPTIONS else heteroatoms_out_of_turn(mol, locants)
        if misplaced:
            print("heteroatom locants out of turn:", name, " ".join(misplaced))
            bad.add(entries[-1][0])
    def drawn(checked, smiles, locant_text):
        """The drawing and its locants, with the checked name and its chloro
        names queued; None for a bad drawing."""
        mol = Chem.MolFromSmiles(smiles)
        locants = locant_text.split()
        if mol is None or len(locants) != mol.GetNumAtoms() or len(set(locants)) != len(locants):
            print("bad drawing or locant list:", checked)
            return None, None
        names.append(checked)
        wanted.append(skeleton(mol))
        hyphen = "-" if checked[0].isdigit() else ""
        for a in mol.GetAtoms():
            if a.GetTotalNumHs():
                names.append("%s-chloro%s%s" % (locants[a.GetIdx()], hyphen, checked))
                wanted.append(skeleton(with_atom(mol, a.GetIdx(), 17)))
        return mol, locants

    templates = []
    for text, checked, smiles, locant_text in TEMPLATES:
        checked, start = checked.split("@") if "@" in checked else (checked, None)
        mol, locants = drawn(checked, smiles, locant_text)
        if mol is not None:
            templates.append((text, checked, mol, locants, start))
    bridged = []
    for text, checked, smiles, locant_text, marks in BRIDGED:
        mol, locants = drawn(checked, smiles, locant_text)
        if mol is not None:
            bridged.append((text, checked, mol, locants, marks))
    parsed = parse(names)
    failed = set(bad)
    for text, mol, want in zip(names, parsed, wanted):
        if mol is None or skeleton(mol) != want:
            failed.update(e[0] for e in entries if e[0].replace("#", "") in text)
            failed.update(t[1] for t in templates if text.endswith(t[1]))
            failed.update(b[1] for b in bridged if text.endswith(b[1]))
            print("check failed:", text, skeleton(mol) if mol else "-", want)
    sections = {}
    for name, mol, locants, start in entries:
        if name in failed:
            continue
        sections.setdefault(section_key(mol), []).append('1 1 "%s" | %s' % (name, pattern(mol, locants, locants.index(start))))
    # Templates: one numbering, the mancude flag when the named part is.
    for text, checked, mol, locants, start in templates:
        if checked in failed:
            continue
        mancude = 1 if any(a.GetIsAromatic() for a in mol.GetAtoms()) else 0
        # A template whose named part is symmetric starts at a named atom
        # that the symmetry moves ("checked@locant"): each image of it gives
        # one numbering.
        first = locants.index(start) if start else 0
        sections.setdefault(section_key(mol), []).append('%d %d "%s" | %s' % (
            1 if start else 0, mancude, text, pattern(mol, locants, first)))
    for text, checked, mol, locants, marks in bridged:
        if checked in failed:
            continue
        sections.setdefault(section_key(mol), []).append('1 1 "%s" | %s' % (
            text, marked_pattern(mol, locants, marks)))
    with open(OUT, "w", newline="\n") as f:
        f.write("# Ring systems named from the dictionary, written by tools/refs/naming_rings_source.py\n"
                "# from its table (change the table and run it again, do not edit here): under the\n"
                "# composition key of the ring system (rings, atoms, then the counts of carbon and of\n"
                "# each heteroatom), the ring patterns with their names and the locant of each atom.\n"
                "# Names and numbering as in the IUPAC Recommendations (2013, P-25) and the\n"
                "# fused-ring nomenclature recommendations (1998).\n"
                "#\n"
                "# Record: flag class \"name\" | atoms. Flag 1: every mapping of the pattern gives a\n"
                "# numbering; class 1: the name is that of the mancude system. l gives an atom's\n"
                "# locant (number and letter), c the earlier atoms it must also be bonded to.\n")
        for key in sorted(sections):
            f.write("\n" + key + "\n")
            for line in sections[key]:
                f.write(line + "\n")
    print("%d entries written, %d failed" % (len(entries) + len(templates) + len(bridged) - len(failed),
                                             len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
