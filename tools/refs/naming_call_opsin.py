#!/usr/bin/python3
"""Reference check of whole names from the naming call: each structure below is
written as a molfile, named by the library (TavlexName through ctypes), and
the name, with its italic marks "#" and "!" dropped, is parsed back by the
name-to-structure program of Debian's libopsin-java; the structure it gives
is compared with the input.

Run by hand from the repository root after changing the list below or the
naming engine, with a library built without sanitizers:

  cmake --preset bench -B build/naming-ref && cmake --build build/naming-ref --target tavlex naming_dictionary
  /usr/bin/python3 tools/refs/naming_call_opsin.py build/naming-ref/stage/Skelvane

(apt-get install -y libopsin-java first; /usr/bin/python3 has python3-rdkit).
It writes src/naming/tests/data/names/<key>.mol (Kekule form, no hydrogens)
and src/naming/tests/data/names/names_opsin.txt, one line per structure:

    key <TAB> category <TAB> result <TAB> name <TAB> structure of the parsed name <TAB> structure of the input
(for the category "stereo centres" the input without its stereo marks: the
library cites no stereodescriptors)

Structures are RDKit canonical SMILES (Debian's converter writes no InChI and
Debian's RDKit is built without it); "-" when the converter cannot parse the
name or the library gave no name. The test NamingCall.NamesParseBackToTheStructure
names the same molfiles and checks the stored names, results and round trips.
"""
import ctypes
import os
import subprocess
import sys

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "naming", "tests", "data", "names")
JAR = "/usr/share/java/opsin-cli.jar"

# key, category, SMILES
STRUCTURES = [
    ("methane", "alkanes", "C"),
    ("propane", "alkanes", "CCC"),
    ("hexane", "alkanes", "CCCCCC"),
    ("decane", "alkanes", "CCCCCCCCCC"),
    ("isobutane", "alkanes", "CC(C)C"),
    ("ethene", "alkenes and alkynes", "C=C"),
    ("but1ene", "alkenes and alkynes", "C=CCC"),
    ("but2ene", "alkenes and alkynes", "CC=CC"),
    ("butadiene", "alkenes and alkynes", "C=CC=C"),
    ("propyne", "alkenes and alkynes", "C#CC"),
    ("penteneyne", "alkenes and alkynes", "C=CCC#C"),
    ("methanol", "alcohols and thiols", "CO"),
    ("ethanol", "alcohols and thiols", "CCO"),
    ("propan1ol", "alcohols and thiols", "CCCO"),
    ("propan2ol", "alcohols and thiols", "CC(O)C"),
    ("hexan3ol", "alcohols and thiols", "CCCC(O)CC"),
    ("allylalcohol", "alcohols and thiols", "C=CCO"),
    ("ethanethiol", "alcohols and thiols", "CCS"),
    ("cyclohexanol", "alcohols and thiols", "OC1CCCCC1"),
    ("phenol", "alcohols and thiols", "Oc1ccccc1"),
    ("benzenethiol", "alcohols and thiols", "Sc1ccccc1"),
    ("acetone", "ketones", "CC(=O)C"),
    ("butanone", "ketones", "CCC(=O)C"),
    ("pentan3one", "ketones", "CCC(=O)CC"),
    ("cyclohexanone", "ketones", "O=C1CCCCC1"),
    ("butenone", "ketones", "C=CC(=O)C"),
    ("formicacid", "acids", "OC=O"),
    ("aceticacid", "acids", "CC(=O)O"),
    ("butanoicacid", "acids", "CCCC(=O)O"),
    ("acrylicacid", "acids", "C=CC(=O)O"),
    ("benzoicacid", "acids", "OC(=O)c1ccccc1"),
    ("cyclohexanecarboxylicacid", "acids", "OC(=O)C1CCCCC1"),
    ("butanal", "aldehydes", "CCCC=O"),
    ("ethylamine", "amines", "CCN"),
    ("aniline", "amines", "Nc1ccccc1"),
    ("methylamine", "amines", "CN"),
    ("propylamine", "amines", "CCCN"),
    ("isopropylamine", "amines", "CC(C)N"),
    ("tertbutylamine", "amines", "CC(C)(C)N"),
    ("secbutylamine", "amines", "CCC(C)N"),
    ("allylamine", "amines", "C=CCN"),
    ("cyclohexylamine", "amines", "NC1CCCCC1"),
    ("chloroaniline", "amines", "Nc1ccc(Cl)cc1"),
    ("toluidine", "amines", "Cc1ccccc1N"),
    ("aminopyridine", "amines", "Nc1ccccn1"),
    ("aminopyridine3", "amines", "Nc1cccnc1"),
    ("nitroaniline", "amines", "Nc1cccc([N+](=O)[O-])c1"),
    ("dimethylamine", "amines", "CNC"),
    ("ethanolamine", "amines", "NCCO"),
    ("triethylamine", "amines", "CCN(CC)CC"),
    ("ethylmethylamine", "amines", "CCNC"),
    ("nmethylaniline", "amines", "CNc1ccccc1"),
    ("dimethylaniline", "amines", "CN(C)c1ccccc1"),
    ("ptoluidine", "amines", "Cc1ccc(N)cc1"),
    ("benzylamine", "amines", "NCc1ccccc1"),
    ("nmethylbenzylamine", "amines", "CNCc1ccccc1"),
    ("pyridylmethylamine", "amines", "NCc1ccccn1"),
    ("chlorobenzylamine", "amines", "NCc1ccc(Cl)cc1"),
    ("diphenylamine", "amines", "c1ccc(Nc2ccccc2)cc1"),
    ("dichloroaniline", "amines", "Nc1ccc(Cl)cc1Cl"),
    ("chloroethane", "halides", "CCCl"),
    ("chlorobenzene", "halides", "Clc1ccccc1"),
    ("nitromethane", "nitro", "C[N+](=O)[O-]"),
    ("diethylether", "ethers", "CCOCC"),
    ("anisole", "ethers", "COc1ccccc1"),
    ("methoxyphenol", "ethers", "COc1ccc(O)cc1"),
    ("dimethoxybenzene", "ethers", "COc1ccccc1OC"),
    ("mtbe", "ethers", "COC(C)(C)C"),
    ("methoxyaceticacid", "ethers", "COCC(=O)O"),
    ("ethoxyethanol", "ethers", "CCOCCO"),
    ("propoxybenzene", "ethers", "CCCOc1ccccc1"),
    ("isopropoxypropane", "ethers", "CCCOC(C)C"),
    ("pentyloxybenzene", "ethers", "CCCCCOc1ccccc1"),
    ("methoxypyridine", "ethers", "COc1ccccn1"),
    ("ethylacetate", "esters", "CCOC(C)=O"),
    ("methylbenzoate", "esters", "COC(=O)c1ccccc1"),
    ("aminophenol", "several groups", "Nc1ccc(O)cc1"),
    ("ethyleneglycol", "multiplied groups", "OCCO"),
    ("benzylalcohol", "rings on chains", "OCc1ccccc1"),
    ("phenylaceticacid", "rings on chains", "OC(=O)Cc1ccccc1"),
    ("phenylethanol", "rings on chains", "OCCc1ccccc1"),
    ("phenylpropanone", "rings on chains", "CC(=O)Cc1ccccc1"),
    ("chlorobenzylalcohol", "rings on chains", "OCc1ccc(Cl)cc1"),
    ("pyridylethanol", "rings on chains", "CC(O)c1cccnc1"),
    ("cyclohexylaceticacid", "rings on chains", "OC(=O)CC1CCCCC1"),
    ("ibuprofen", "rings on chains", "CC(C)Cc1ccc(C(C)C(=O)O)cc1"),
    ("acetophenone", "rings on chains", "CC(=O)c1ccccc1"),
    ("propiophenone", "rings on chains", "CCC(=O)c1ccccc1"),
    ("chloroacetophenone", "rings on chains", "CC(=O)c1ccc(Cl)cc1"),
    ("hexylbenzene", "rings on chains", "CCCCCCc1ccccc1"),
    ("benzotrifluoride", "halogenated alkyls", "FC(F)(F)c1ccccc1"),
    ("thioanisole", "sulfides", "CSc1ccccc1"),
    ("dimethylsulfide", "sulfides", "CSC"),
    ("methionine", "sulfides", "CSCCC(N)C(=O)O"),
    ("ethylthiopyridine", "sulfides", "CCSc1ccccn1"),
    ("benzylchloride", "halogenated alkyls", "ClCc1ccccc1"),
    ("trifluoromethylaniline", "halogenated alkyls", "Nc1ccc(C(F)(F)F)cc1"),
    ("trifluoroaceticacid", "halogenated alkyls", "OC(=O)C(F)(F)F"),
    ("trifluoromethylpyridine", "halogenated alkyls", "FC(F)(F)c1ccccn1"),
    ("chlorotrifluoromethylbenzene", "halogenated alkyls", "FC(F)(F)c1ccc(Cl)cc1"),
    ("chlorodifluoromethylbenzene", "halogenated alkyls", "FC(F)(Cl)c1ccccc1"),
    ("glycerol", "multiplied groups", "OCC(O)CO"),
    ("propanediol", "multiplied groups", "CC(O)CO"),
    ("adipicacid", "multiplied groups", "OC(=O)CCCCC(=O)O"),
    ("succinicacid", "multiplied groups", "OC(=O)CCC(=O)O"),
    ("terephthalicacid", "multiplied groups", "OC(=O)c1ccc(C(=O)O)cc1"),
    ("phthalicacid", "multiplied groups", "OC(=O)c1ccccc1C(=O)O"),
    ("hydroquinone", "multiplied groups", "Oc1ccc(O)cc1"),
    ("resorcinol", "multiplied groups", "Oc1cccc(O)c1"),
    ("pentanedione", "multiplied groups", "CC(=O)CC(C)=O"),
    ("butanediol14", "multiplied groups", "OCCCCO"),
    ("chlorosuccinicacid", "multiplied groups", "OC(=O)CC(Cl)C(=O)O"),
    ("methylresorcinol", "multiplied groups", "Cc1cc(O)cc(O)c1"),
    ("glutaraldehyde", "multiplied groups", "O=CCCCC=O"),
    ("adiponitrile", "multiplied groups", "N#CCCCCC#N"),
    ("malononitrile", "multiplied groups", "N#CCC#N"),
    ("citricacid", "multiplied groups", "OC(=O)CC(O)(CC(=O)O)C(=O)O"),
    ("glutamicacid", "multiplied groups", "NC(CCC(=O)O)C(=O)O"),
    ("lysine", "several groups", "NCCCCC(N)C(=O)O"),
    ("valine", "several groups", "CC(C)C(N)C(=O)O"),
    ("serine", "several groups", "NC(CO)C(=O)O"),
    ("cysteine", "several groups", "NC(CS)C(=O)O"),
    ("dmf", "amides", "CN(C)C=O"),
    ("nmethylpiperidine", "heterocycles", "CN1CCCCC1"),
    ("nmp", "heterocycles", "CN1CCCC1=O"),
    ("pyridinol", "heterocycles", "Oc1cccnc1"),
    ("furfural", "heterocycles", "O=Cc1ccco1"),
    ("tricarballylicacid", "multiplied groups", "OC(=O)CC(CC(=O)O)C(=O)O"),
    ("benzenetricarboxylicacid", "multiplied groups", "OC(=O)c1cc(C(=O)O)cc(C(=O)O)c1"),
    ("cyclopropanedinitrile", "multiplied groups", "N#CC1CC1C#N"),
    ("cyclohexanediol", "multiplied groups", "OC1CCCCC1O"),
    ("phenylenediamine", "multiplied groups", "Nc1ccc(N)cc1"),
    ("ethylenediamine", "multiplied groups", "NCCN"),
    ("hexamethylenediamine", "multiplied groups", "NCCCCCCN"),
    ("diaminotoluene", "multiplied groups", "Cc1ccc(N)cc1N"),
    ("hydroxybenzoicacid", "several groups", "OC(=O)c1ccc(O)cc1"),
    ("lacticacid", "several groups", "CC(O)C(=O)O"),
    ("glycine", "several groups", "NCC(=O)O"),
    ("acetoaceticacid", "several groups", "CC(=O)CC(=O)O"),
    ("hydroxyacetone", "several groups", "CC(=O)CO"),
    ("aminobenzonitrile", "several groups", "N#Cc1ccc(N)cc1"),
    ("nitrophenol", "several groups", "Oc1ccc([N+](=O)[O-])cc1"),
    ("cyanoaceticacid", "several groups", "N#CCC(=O)O"),
    ("hydroxybenzaldehyde", "several groups", "O=Cc1ccccc1O"),
    ("aminoethanol", "several groups", "NCCO"),
    ("sulfanilamide", "several groups", "Nc1ccc(S(N)(=O)=O)cc1"),
    ("paracetamol", "several groups", "CC(=O)Nc1ccc(O)cc1"),
    ("aspirin", "several groups", "CC(=O)Oc1ccccc1C(=O)O"),
    ("methylhexanoate", "esters", "CCCCCC(=O)OC"),
    ("isopropylacetate", "esters", "CC(=O)OC(C)C"),
    ("ethylchlorobenzoate", "esters", "CCOC(=O)c1ccc(Cl)cc1"),
    ("methylacrylate", "esters", "C=CC(=O)OC"),
    ("phenylacetate", "esters", "CC(=O)Oc1ccccc1"),
    ("benzylacetate", "esters", "CC(=O)OCc1ccccc1"),
    ("chlorophenylpropionate", "esters", "CCC(=O)Oc1ccc(Cl)cc1"),
    ("phenylbenzoate", "esters", "O=C(Oc1ccccc1)c1ccccc1"),
    ("diphenylmethanol", "rings on chains", "OC(c1ccccc1)c1ccccc1"),
    ("triphenylmethanol", "rings on chains", "OC(c1ccccc1)(c1ccccc1)c1ccccc1"),
    ("benzophenone", "rings on chains", "O=C(c1ccccc1)c1ccccc1"),
    ("cyclohexylphenylketone", "rings on chains", "O=C(C1CCCCC1)c1ccccc1"),
    ("phenylethanediol", "rings on chains", "OCC(O)c1ccccc1"),
    ("pyridylbutyricacid", "rings on chains", "OC(=O)CCCc1ccccn1"),
    ("acetanilide", "amides", "CC(=O)Nc1ccccc1"),
    ("nmethylformamide", "amides", "CNC=O"),
    ("formanilide", "amides", "O=CNc1ccccc1"),
    ("nmethylformanilide", "amides", "O=CN(C)c1ccccc1"),
    ("adipamide", "amides", "NC(=O)CCCCC(N)=O"),
    ("phenylbenzoate2", "esters", "O=C(Oc1ccccc1)c1ccccn1"),
    ("monoethylsuccinate", "esters", "CCOC(=O)CCC(O)=O"),
    ("monoethylterephthalate", "esters", "CCOC(=O)c1ccc(C(=O)O)cc1"),
    ("diethylphenylsuccinate", "esters", "CCOC(=O)CC(c1ccccc1)C(=O)OCC"),
    ("ethylhydrogenphenylsuccinate", "esters", "OC(=O)CC(c1ccccc1)C(=O)OCC"),
    ("chloroethylhydrogensuccinate", "esters", "OC(=O)CCC(=O)OCCCl"),
    ("triacetin", "esters", "CC(=O)OCC(COC(C)=O)OC(C)=O"),
    ("chloroisophthalicacid", "several groups", "OC(=O)c1cc(Cl)cc(C(O)=O)c1"),
    ("chlorohydroquinone", "several groups", "Oc1ccc(O)c(Cl)c1"),
    ("quinolinicacid", "several groups", "OC(=O)c1cccnc1C(O)=O"),
    ("cyclohexanedione", "several groups", "O=C1CCC(=O)CC1"),
    ("chlorocyclohexanediol", "several groups", "OC1CCCC(O)C1Cl"),
    ("succinonitrile", "nitriles", "N#CCCC#N"),
    ("phenoxybenzoicacid", "ethers", "OC(=O)c1ccc(Oc2ccccc2)cc1"),
    ("dinitrobenzoicacid", "several groups", "OC(=O)c1cc(cc(c1)[N+](=O)[O-])[N+](=O)[O-]"),
    ("chloronitrobenzoicacid", "several groups", "OC(=O)c1ccc(cc1Cl)[N+](=O)[O-]"),
    ("nmethylacetamide", "amides", "CNC(C)=O"),
    ("dimethylacetamide", "amides", "CC(=O)N(C)C"),
    ("diethylbenzamide", "amides", "CCN(CC)C(=O)c1ccccc1"),
    ("benzanilide", "amides", "O=C(Nc1ccccc1)c1ccccc1"),
    ("nethylpropionamide", "amides", "CCC(=O)NCC"),
    ("pentananilide", "amides", "CCCCC(=O)Nc1ccccc1"),
    ("nmethylpentananilide", "amides", "CCCCC(=O)N(C)c1ccccc1"),
    ("dimethylpentanamide", "amides", "CCCCC(=O)N(C)C"),
    ("cyclohexylcyclohexanecarboxamide", "amides", "O=C(NC1CCCCC1)C1CCCCC1"),
    ("hydroxyethylacetamide", "amides", "CC(=O)NCCO"),
    ("hippuricacid", "several groups", "OC(=O)CNC(=O)c1ccccc1"),
    ("acetamidobenzoicacid", "several groups", "CC(=O)Nc1ccc(cc1)C(O)=O"),
    ("benzamidobenzoicacid", "several groups", "OC(=O)c1ccc(NC(=O)c2ccccc2)cc1"),
    ("benzoylbenzoicacid", "several groups", "OC(=O)c1ccc(cc1)C(=O)c1ccccc1"),
    ("benzoyloxybenzoicacid", "several groups", "OC(=O)c1ccc(OC(=O)c2ccccc2)cc1"),
    ("picolinoylbenzoicacid", "several groups", "OC(=O)c1ccc(cc1)C(=O)c1ccccn1"),
    ("adamantylmethanol", "bridged and spiro", "OCC12CC3CC(CC(C3)C1)C2"),
    ("norbornylaceticacid", "bridged and spiro", "OC(=O)CC1CC2CCC1C2"),
    ("spirodecylmethanol", "bridged and spiro", "OCC1CCC2(CC1)CCCC2"),
    ("adamantylbenzoicacid", "bridged and spiro", "OC(=O)c1ccc(cc1)C12CC3CC(CC(C3)C1)C2"),
    ("norbornanecarboxylicacid", "bridged and spiro", "OC(=O)C1CC2CCC1C2"),
    ("spirodecanol", "bridged and spiro", "OC1CCC2(CC1)CCCC2"),
    ("norcamphor", "bridged and spiro", "O=C1CC2CCC1C2"),
    ("oxanorbornanol", "bridged and spiro", "OC1CC2CCC1O2"),
    ("camphor", "bridged and spiro", "CC1(C)C2CCC1(C)C(=O)C2"),
    ("adamantanecarboxylicacid", "bridged and spiro", "OC(=O)C12CC3CC(CC(C3)C1)C2"),
    ("adamantan2ol", "bridged and spiro", "OC1C2CC3CC(C2)CC1C3"),
    ("spirononanone", "bridged and spiro", "O=C1CCCC11CCCC1"),
    ("dioxaspirodecanecarboxylicacid", "bridged and spiro", "OC(=O)C1CCC2(CC1)OCCO2"),
    ("urea", "ureas", "NC(N)=O"),
    ("dimethylurea", "ureas", "CNC(=O)NC"),
    ("trimethylurea", "ureas", "CNC(=O)N(C)C"),
    ("tetramethylurea", "ureas", "CN(C)C(=O)N(C)C"),
    ("phenylurea", "ureas", "NC(=O)Nc1ccccc1"),
    ("dimethylphenylurea", "ureas", "CN(C)C(=O)Nc1ccccc1"),
    ("diphenylurea", "ureas", "O=C(Nc1ccccc1)Nc1ccccc1"),
    ("succinamicacid", "amic acids", "OC(=O)CCC(N)=O"),
    ("succinanilicacid", "amic acids", "OC(=O)CCC(=O)Nc1ccccc1"),
    ("carbamoylbenzoicacid", "amic acids", "NC(=O)c1ccc(cc1)C(O)=O"),
    ("ethylmalonamate", "amic acids", "CCOC(=O)CC(N)=O"),
    ("adipamicacid", "amic acids", "OC(=O)CCCCC(N)=O"),
    ("nmethylethylenediamine", "amines", "NCCNC"),
    ("nmethylphenylenediamine", "amines", "Nc1ccc(NC)cc1"),
    ("formylmethylaminobutyramide", "amides", "C(=O)N(C)CCCC(=O)N(C)C"),
    ("ethylformate", "esters", "CCOC=O"),
    ("phenylformate", "esters", "O=COc1ccccc1"),
    ("benzylformate", "esters", "O=COCc1ccccc1"),
    ("methyldiphenylamine", "amines", "c1ccc(N(C)c2ccccc2)cc1"),
    ("benzylaniline", "amines", "c1ccc(NCc2ccccc2)cc1"),
    ("triphenylamine", "amines", "c1ccc(N(c2ccccc2)c2ccccc2)cc1"),
    ("chlorodiphenylamine", "amines", "Clc1ccc(Nc2ccccc2)cc1"),
    ("phenylpyridinylamine", "amines", "c1ccc(Nc2ccccn2)cc1"),
    ("acetamide", "amides", "CC(N)=O"),
    ("formamide", "amides", "NC=O"),
    ("benzamide", "amides", "NC(=O)c1ccccc1"),
    ("hexanamide", "amides", "CCCCCC(N)=O"),
    ("propionamide", "amides", "CCC(N)=O"),
    ("chlorobenzamide", "amides", "NC(=O)c1ccc(Cl)cc1"),
    ("cyclohexanecarboxamide", "amides", "NC(=O)C1CCCCC1"),
    ("nicotinamide", "amides", "NC(=O)c1cccnc1"),
    ("acetonitrile", "nitriles", "CC#N"),
    ("benzonitrile", "nitriles", "N#Cc1ccccc1"),
    ("propionitrile", "nitriles", "CCC#N"),
    ("chlorobenzonitrile", "nitriles", "N#Cc1ccc(Cl)cc1"),
    ("cyanopyridine", "nitriles", "N#Cc1ccncc1"),
    ("acetaldehyde", "aldehydes", "CC=O"),
    ("benzaldehyde", "aldehydes", "O=Cc1ccccc1"),
    ("cyclohexanecarbaldehyde", "aldehydes", "O=CC1CCCCC1"),
    ("anisaldehyde", "aldehydes", "COc1ccc(C=O)cc1"),
    ("crotonaldehyde", "aldehydes", "CC=CC=O"),
    ("isobutyraldehyde", "aldehydes", "CC(C)C=O"),
    ("methylformate", "esters", "COC=O"),
    ("benzene", "rings", "c1ccccc1"),
    ("toluene", "rings", "Cc1ccccc1"),
    ("cyclohexane", "rings", "C1CCCCC1"),
    ("cyclopentene", "rings", "C1CCC=C1"),
    ("cyclooctatetraene", "rings", "C1=CC=CC=CC=C1"),
    ("pyridine", "heterocycles", "c1ccncc1"),
    ("furan", "heterocycles", "c1ccoc1"),
    ("thiophene", "heterocycles", "c1ccsc1"),
    ("pyrrole", "heterocycles", "c1cc[nH]c1"),
    ("piperidine", "heterocycles", "C1CCNCC1"),
    ("morpholine", "heterocycles", "C1COCCN1"),
    ("tetrahydrofuran", "heterocycles", "C1CCOC1"),
    ("dioxane", "heterocycles", "C1COCCO1"),
    ("naphthalene", "fused rings", "c1ccc2ccccc2c1"),
    ("indole", "fused rings", "c1ccc2[nH]ccc2c1"),
    ("norbornane", "bridged rings", "C1CC2CCC1C2"),
    ("adamantane", "bridged rings", "C1C2CC3CC1CC(C2)C3"),
    ("bicyclooctene", "bridged rings", "C1CC2CCC1C=C2"),
    ("oxanorbornane", "bridged rings", "C1CC2CCC1O2"),
    ("spirodecane", "spiro rings", "C1CCC2(CC1)CCCC2"),
    ("spiroundecane", "spiro rings", "C1CCC2(CC1)CCCCC2"),
    ("biphenyl", "ring assemblies", "c1ccc(cc1)-c1ccccc1"),
    ("sodiumacetate", "salts", "CC(=O)[O-].[Na+]"),
    ("aniliniumacetate", "salts", "[NH3+]c1ccccc1.CC(=O)[O-]"),
    ("acetateanilinium", "salts", "CC(=O)[O-].[NH3+]c1ccccc1"),
    ("pyridiniumacetate", "salts", "c1cc[nH+]cc1.CC(=O)[O-]"),
    ("methylammoniumbenzoate", "salts", "C[NH3+].[O-]C(=O)c1ccccc1"),
    ("triethylammoniumchloride", "salts", "CC[NH+](CC)CC.[Cl-]"),
    ("benzenemethanol", "component pairs", "c1ccccc1.CO"),
    ("anilineaceticacid", "component pairs", "Nc1ccccc1.CC(=O)O"),
    ("pyridinephenol", "component pairs", "c1ccncc1.Oc1ccccc1"),
    ("tolueneacetone", "component pairs", "Cc1ccccc1.CC(C)=O"),
    ("ethanolhydrate", "component pairs", "CCO.O"),
    ("sodiumbenzoate", "salts", "[Na+].[O-]C(=O)c1ccccc1"),
    ("potassiumacetate", "salts", "CC(=O)[O-].[K+]"),
    ("lithiumpropanoate", "salts", "CCC(=O)[O-].[Li+]"),
    ("ammoniumacetate", "salts", "CC(=O)[O-].[NH4+]"),
    ("methylammoniumchloride", "salts", "C[NH3+].[Cl-]"),
    ("aniliniumchloride", "salts", "[Cl-].[NH3+]c1ccccc1"),
    ("pyridiniumbromide", "salts", "c1cc[nH+]cc1.[Br-]"),
    ("ethylammoniumiodide", "salts", "CC[NH3+].[I-]"),
    ("tetramethylammoniumhydroxide", "salts", "C[N+](C)(C)C.[OH-]"),
    ("anilinehydrochloride", "salts", "Nc1ccccc1.Cl"),
    ("triethylaminehydrobromide", "salts", "CCN(CC)CC.Br"),
    ("pyridinehydrochloride", "salts", "Cl.c1ccncc1"),
    ("aceticacidammonia", "component pairs", "CC(=O)O.N"),
    ("methylammoniumnitrate", "salts", "C[NH3+].[O-][N+](=O)[O-]"),
    ("aniliniumhydrogensulfate", "salts", "[NH3+]c1ccccc1.O=S(=O)(O)[O-]"),
    ("pyridiniumperchlorate", "salts", "c1cc[nH+]cc1.[O-]Cl(=O)(=O)=O"),
    ("triethylammoniumtetrafluoroborate", "salts", "CC[NH+](CC)CC.F[B-](F)(F)F"),
    ("pyridiniumhexafluorophosphate", "salts", "c1cc[nH+]cc1.F[P-](F)(F)(F)(F)F"),
    ("ethylammoniumdihydrogenphosphate", "salts", "CC[NH3+].O=P(O)(O)[O-]"),
    ("methylammoniumbicarbonate", "salts", "C[NH3+].OC(=O)[O-]"),
    ("ethylammoniumcyanide", "salts", "CC[NH3+].[C-]#N"),
    ("sodiumhydroxide", "salts", "[Na+].[OH-]"),
    ("pyridinehydrate", "component pairs", "c1ccncc1.O"),
    ("glycinehydrate", "component pairs", "O.NCC(=O)O"),
    ("citricacidhydrate", "component pairs", "OC(=O)CC(O)(CC(=O)O)C(=O)O.O"),
    ("lalanine", "stereo centres", "C[C@H](N)C(=O)O"),
    ("oleicacid", "stereo centres", "CCCCCCCC/C=C\\CCCCCCCC(=O)O"),
    ("dimethylaminoethanol", "several groups", "CN(C)CCO"),
    ("diethylmalonate", "esters", "CCOC(=O)CC(=O)OCC"),
    ("dimethylphthalate", "esters", "COC(=O)c1ccccc1C(=O)OC"),
    ("diethylsuccinate", "esters", "CCOC(=O)CCC(=O)OCC"),
    ("ethylmethylsuccinate", "esters", "CCOC(=O)CCC(=O)OC"),
    # substituted parents
    ("methylpentane", "branched chains", "CCCC(C)C"),
    ("dimethylpropane", "branched chains", "CC(C)(C)C"),
    ("ethylmethylpentane", "branched chains", "CCC(CC)C(C)C"),
    ("dimethylbutane", "branched chains", "CC(C)C(C)C"),
    ("dichloromethane", "halides", "ClCCl"),
    ("dichloroethane12", "halides", "ClCCCl"),
    ("dichloroethane11", "halides", "CC(Cl)Cl"),
    ("bromochloropropane", "halides", "ClCCCBr"),
    ("bromochlorobenzene", "halides", "Clc1ccccc1Br"),
    ("chloromethylbenzene", "halides", "Cc1ccccc1Cl"),
    ("nitrobenzene", "nitro", "[O-][N+](=O)c1ccccc1"),
    ("mxylene", "rings", "Cc1cccc(C)c1"),
    ("mesitylene", "rings", "Cc1cc(C)cc(C)c1"),
    ("ethylbenzene", "rings", "CCc1ccccc1"),
    ("styrene", "rings", "C=Cc1ccccc1"),
    ("methylcyclohexane", "rings", "CC1CCCCC1"),
    ("picoline", "heterocycles", "Cc1ccccn1"),
    ("bromopyridine", "heterocycles", "Brc1cccnc1"),
    ("methylpropanol", "alcohols and thiols", "CC(C)CO"),
    ("chloroethanol", "alcohols and thiols", "OCCCl"),
    ("chlorobutanone", "ketones", "CC(=O)CCCl"),
    ("chloroaceticacid", "acids", "OC(=O)CCl"),
    ("pcresol", "alcohols and thiols", "Cc1ccc(O)cc1"),
    ("chlorophenol", "alcohols and thiols", "Oc1ccccc1Cl"),
    ("methylcyclohexanone", "ketones", "CC1CCCCC1=O"),
    ("methylcyclohexanol", "alcohols and thiols", "CC1CCCC(O)C1"),
    ("picricacid", "nitro", "O=[N+]([O-])c1cc([N+](=O)[O-])c(O)c([N+](=O)[O-])c1"),
    ("nicotinicacid", "acids", "OC(=O)c1cccnc1"),
    ("toluicacid", "acids", "Cc1ccc(cc1)C(=O)O"),
    ("pyridinethiol", "heterocycles", "Sc1ccncc1"),
    ("isonicotinicacid", "acids", "OC(=O)c1ccncc1"),
    ("propionicacid", "acids", "CCC(=O)O"),
    ("isobutyricacid", "acids", "CC(C)C(=O)O"),
    ("chloropropionicacid", "acids", "OC(=O)CCCl"),
    ("hexanoicacid", "acids", "CCCCCC(=O)O"),
    ("cumene", "rings", "CC(C)c1ccccc1"),
    ("pcymene", "rings", "CC(C)c1ccc(C)cc1"),
    ("tertbutylbenzene", "rings", "CC(C)(C)c1ccccc1"),
    ("ditertbutylbenzene", "rings", "CC(C)(C)c1ccc(cc1)C(C)(C)C"),
    ("isobutylbenzene", "rings", "CC(C)Cc1ccccc1"),
    ("secbutylbenzene", "rings", "CCC(C)c1ccccc1"),
    ("neopentylbenzene", "rings", "CC(C)(C)Cc1ccccc1"),
    ("tertbutylphenol", "alcohols and thiols", "CC(C)(C)c1ccc(O)cc1"),
    ("isopropylpyridine", "heterocycles", "CC(C)c1ccncc1"),
    ("isopropylcyclohexane", "rings", "CC(C)C1CCCCC1"),
]


def name_with_library(library, molfile):
    name = ctypes.create_string_buffer(601)
    second = ctypes.create_string_buffer(601)
    text = ctypes.create_string_buffer(801)
    message = ctypes.create_string_buffer(241)
    folder = os.path.dirname(os.path.abspath(library)).encode() + b"/"
    result = ctypes.CDLL(library).TavlexName(molfile.encode(), b"MOLFILE", folder, name, second, text, message)
    return result, name.value.decode("latin-1")


def parse_back(names):
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(names) + "\n",
                         capture_output=True, text=True, check=False)
    out = run.stdout.split("\n")
    smiles = []
    for k in range(len(names)):
        mol = Chem.MolFromSmiles(out[k].strip()) if k < len(out) and out[k].strip() else None
        smiles.append(Chem.MolToSmiles(mol) if mol else "-")
    return smiles


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "naming-ref", "stage", "Skelvane")
    library = os.path.join(folder, "libtavlex.so")
    os.makedirs(DATA, exist_ok=True)
    rows = []
    for key, category, smiles in STRUCTURES:
        mol = Chem.MolFromSmiles(smiles)
        Chem.Kekulize(mol, clearAromaticFlags=True)
        block = Chem.MolToMolBlock(mol, kekulize=True)
        with open(os.path.join(DATA, key + ".mol"), "w", newline="\n") as f:
            f.write(block)
        result, name = name_with_library(library, block)
        rendered = name.replace("#", "").replace("!", "") if result == 0 else ""
        # The library cites no stereodescriptors: for the stereo category the
        # input is compared by its constitution alone.
        isomeric = category != "stereo centres"
        rows.append((key, category, result, name, rendered,
                     Chem.MolToSmiles(Chem.MolFromSmiles(smiles), isomericSmiles=isomeric)))
    parsed = parse_back([r[4] or "x" for r in rows])
    with open(os.path.join(DATA, "names_opsin.txt"), "w", newline="\n") as f:
        f.write("# Written by tools/refs/naming_call_opsin.py: key, category, result, name, structure of the "
                "parsed name, structure of the input (RDKit canonical SMILES).\n")
        for (key, category, result, name, rendered, expected), back in zip(rows, parsed):
            f.write("\t".join([key, category, str(result), name, back if rendered else "-", expected]) + "\n")


if __name__ == "__main__":
    main()
