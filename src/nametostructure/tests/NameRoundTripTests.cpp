// Names of real molecules read back: every seventh record of the measured-shift set
// (../shared/data/nmr/nmr_shifts.sdf, 7,567 organic compounds) is named by the program's namer,
// the name converted back, and the two structures compared as labelled graphs with their CIP
// labels. The stored answers of the reference converter for the same names
// (roundtrip_opsin.txt, written by tools/refs/roundtrip_opsin.py) tell a name the converter
// misreads from a name that does not describe the molecule. The figures are printed; the test
// fails when fewer names come back right than the floor below, or more come back wrong without
// a caution.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/MolfileMolecule.h"
#include "formats/MolfileReader.h"
#include "naming/NamingCall.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/PlainName.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

constexpr int kEvery = 7; // records 0, 7, 14, ... chosen by their place in the file alone

struct Record {
    int index = 0;
    std::string molfile;
};

std::vector<Record> ChosenRecords(std::istream& in) {
    std::vector<Record> chosen;
    std::string block, line;
    int index = 0;
    while (std::getline(in, line)) {
        if (line.rfind("$$$$", 0) == 0) {
            if (index % kEvery == 0) chosen.push_back({index, block.substr(0, block.find("M  END") + 6) + "\n"});
            block.clear();
            ++index;
            continue;
        }
        // Only the records chosen are kept.
        if (index % kEvery != 0) continue;
        block += line;
        block += '\n';
    }
    return chosen;
}


std::string NameOf(const std::string& molfile) {
    std::string folder = SKELVANE_NAMING_DICTIONARY;
    folder.erase(folder.find_last_of('/') + 1);
    char name[tavlex::kNameBufferSize] = {}, second[tavlex::kNameBufferSize] = {}, text[801] = {},
         message[tavlex::kMessageBufferSize] = {};
    if (tavlex::NameStructure(molfile.c_str(), "MOLFILE", folder.c_str(), name, second, text, message, folder) != 0)
        return "";
    return PlainName(name);
}

// The reference converter's verdict on each name, by record: "same" when its structure is the
// molecule's, "other" when it is another, "none" when it gives none; the name it was given.
struct Reference {
    std::string name, verdict;
};

std::map<int, Reference> References() {
    std::map<int, Reference> references;
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/roundtrip_opsin.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string index, name, verdict;
        std::getline(fields, index, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, verdict, '\t');
        references[std::stoi(index)] = {name, verdict};
    }
    return references;
}

} // namespace

TEST(NameRoundTrip, NamesOfMeasuredMoleculesConvertBackToTheSameStructure) {
    std::ifstream set(SKELVANE_NMR_MEASURED);
    if (!set) GTEST_SKIP() << "no measured-shift set at " << SKELVANE_NMR_MEASURED;
    const std::vector<Record> records = ChosenRecords(set);
    ASSERT_GE(records.size(), 1000u);
    const std::map<int, Reference> references = References();
    // With SKELVANE_ROUNDTRIP_NAMES set, the names are written there for the reference script.
    std::unique_ptr<std::ofstream> written;
    if (const char* path = std::getenv("SKELVANE_ROUNDTRIP_NAMES")) written = std::make_unique<std::ofstream>(path);
    if (written) *written << "# record\tname (the namer's, written by NameRoundTripTests with SKELVANE_ROUNDTRIP_NAMES)\n";

    int unreadable = 0, unnamed = 0, named = 0, same = 0, none = 0, cautioned = 0, silent = 0;
    int converterFaults = 0, nameFaults = 0, stale = 0, readable = 0;
    std::vector<std::string> silentCases;
    for (const Record& record : records) {
        std::unique_ptr<kvMolecule> original;
        std::vector<bool> unsure; // double bonds the drawing marks as either configuration
        try {
            std::istringstream text(record.molfile);
            const MDLMolFile file = Molfile_Read(text);
            for (const MDLBond& bond : file.bonds)
                unsure.push_back(bond.type == 2 && bond.stereo == 3);
            original = Molfile_ToMolecule(file);
        } catch (const std::exception&) {
            ++unreadable;
            continue;
        }
        const std::string name = NameOf(record.molfile);
        if (name.empty() || name.rfind("ERR", 0) == 0) {
            ++unnamed;
            continue;
        }
        ++named;
        if (written) *written << record.index << "\t" << name << "\n";
        const auto reference = references.find(record.index);
        const bool current = reference != references.end() && reference->second.name == name;
        stale += !current;
        readable += current && reference->second.verdict == "same";

        std::string message;
        auto back = ShippedLexicon().ConvertName(name, message, true, false, true);
        bool agrees = false;
        if (back) agrees = SameStructure(GraphOfMolecule(*original, true, unsure), GraphOfMolecule(*back));
        if (agrees) {
            ++same;
            continue;
        }
        if (!back)
            ++none;
        else if (!message.empty())
            ++cautioned;
        else {
            ++silent;
            silentCases.push_back(std::to_string(record.index) + " " + name);
        }
        if (current && reference->second.verdict == "same")
            ++converterFaults;
        else if (current)
            ++nameFaults;
        std::printf("round trip %d: %s: %s%s\n", record.index, name.c_str(),
                    !back ? "no structure: " : message.empty() ? "another structure" : "another structure, caution: ",
                    message.c_str());
    }
    const double rate = named ? 100.0 * same / named : 0.0;
    std::printf("round trip: %zu records, %d unreadable, %d not named, %d named; back to the same structure %d "
                "(%.1f %%), no structure %d, another with a caution %d, another without a caution %d; of the "
                "misses %d are the converter's (the reference converter reads the name right) and %d the "
                "name's; %d names not in the stored answers; the reference converter reads %d of the names back "
                "to the molecule\n",
                records.size(), unreadable, unnamed, named, same, rate, none, cautioned, silent, converterFaults,
                nameFaults, stale, readable);
    for (const std::string& c : silentCases)
        std::printf("another structure without a caution: %s\n", c.c_str());
    // The figures as measured (1,034 of 1,038, 99.6 % back, no silent miss); raise the floor
    // as the converter and the namer improve.
    EXPECT_GE(named, 1000);
    EXPECT_GE(rate, 99.6);
    EXPECT_EQ(silent, 0);
}

// Structures of the naming corpus (src/naming/tests/data/names) whose kinds the namer once
// refused or named in a form this converter misread: each is named and its name converted
// back to the same structure.
TEST(NameRoundTrip, NamesOfOnceRefusedKindsConvertBack) {
    const char* keys[] = {
        // Iminium ions and the dyes drawn in their iminium form.
        "iminiumchloride", "formamidiniumchloride", "quinoneiminium", "carboxyiminium", "malachitegreen",
        "pyroninb",
        // Arsonium and stibonium ions.
        "tetramethylarsoniumiodide", "tetraphenylarsoniumchloride", "tetraphenylstiboniumbromide",
        // Oxonium ions.
        "triethyloxoniumtetrafluoroborate", "trimethyloxoniumtetrafluoroborate",
        // Halonium ions.
        "diphenyliodoniumchloride", "ditolyliodoniumhexafluorophosphate", "carboxyphenylphenyliodonium",
        // The guanidinium ion.
        "guanidiniumchloride", "guanidiniumacetate",
        // Sulfonium, selenonium and telluronium ions.
        "trimethylsulfoniumiodide", "dimethylphenylsulfoniumiodide", "phenacyldimethylsulfoniumbromide",
        "methioninesulfonium", "trimethylselenoniumiodide", "dimethylphenyltelluroniumiodide",
        // Amides on a urea's nitrogen.
        "biuret", "methylbiuret",
        // Nitramines.
        "dimethylnitramine", "diethylnitramine", "nitraminoethanol", "methylnitraminoaceticacid",
        // Azodicarbonamide, with its drawn configuration.
        "azodicarbonamide", "eazodicarbonamide",
        // Sulfonylguanidines.
        "sulfaguanidine", "sulfaguanidineimino", "methylphenylsulfonylguanidine",
        // Thiocarbamate and dithiocarbamate esters.
        "eptc", "butyldimethylthiocarbamate", "phenyldimethylthiocarbamate", "butyldimethylthionocarbamate",
        "propyldimethyldithiocarbamate",
        // Disiloxanes.
        "hexamethyldisiloxane", "divinyltetramethyldisiloxane", "dichlorotetramethyldisiloxane",
        "pentamethylphenyldisiloxane",
        // Silanols and silanediols.
        "trimethylsilanol", "tertbutyldimethylsilanol", "diphenylsilanediol", "dimethylphenylsilanol",
        "aminopropyldimethylsilanol", "hydroxydimethylsilylpropionicacid",
        // Sulfenic esters; arsenoso groups.
        "ethylethanesulfenate", "methylbenzenesulfenate", "hydroxyethylsulfenate", "phenylchlorobenzenesulfenate",
        "methoxysulfanylbenzoicacid", "methylsulfanyloxyethanol", "methoxysulfanylethanol",
        "methylsulfanyloxybenzoicacid", "chlorophenylsulfanyloxybenzene", "arsenosobenzene",
        // Organomercury hydroxides, acetates and diorganomercury compounds, and two mercurio
        // prefixes on one parent.
        "hydroxymercuriobenzoicacid", "phenylmercurichydroxide", "hydroxymercurioethanol", "phenylmercuricacetate",
        "acetoxymercuriochlorophenol", "bisacetoxymercuriodimethoxybutane", "diphenylmercury", "methylmercuriophenol",
        "ethylmercurioethanol", "bischloromercuriopropane",
        // N-Halo imines.
        "quinonechlorimide", "dibromoquinonechlorimide", "quinonebromimide", "acetonechlorimine",
        "cyclohexanonechlorimine",
        // Several amines on a chain whose nitrogens carry a ring with a ring on it.
        "benzylphenylethylenediamine", "biphenylylaminoethyldiethylamine", "phenoxyphenylpropanediamine",
        "phenylpyrazolopyrimidinylethylenediamine", "aminopropylbenzylaniline", "benzylanilinoethylethylenediamine",
        // Polyamines whose nitrogens carry alkyls with further amines.
        "triethylenetetramine", "methyldiethylenetriamine", "dimethyldiethylenetriamine",
        "aminopropylaminoethylpropanediamine",
        // Amides of isobutyric acid and of 2-methyl-propionic acids.
        "isobutyramide", "thioisobutyramide", "methylisobutyramide", "isobutyranilide", "methylphenylpropionamide",
        "ethylphenylisobutyramide",
        // Sulfamoyl prefixes whose nitrogen carries two groups.
        "probenecid", "dimethylsulfamoylpropionicacid", "dimethylsulfamoylbenzamide",
        "chlorodimethylsulfamoylbenzoicacid",
        // Carbamoyl groups on the nitrogen of a carbamate.
        "ethylallophanate", "ethylmethylallophanate", "carboxyphenylallophanate",
        // Hydrazides on the nitrogen of a carbamate.
        "ethylhydrazinocarbonylcarbamate", "phenylhydrazinocarbonylcarbamate",
        // Amidines on the nitrogen of a urea.
        "amidinourea", "amidinomethylurea", "amidinophenylurea",
        // Nitriles on the nitrogen of a guanidine.
        "cyanoguanidine", "cyanodimethylguanidine", "cyanophenylguanidine", "acetylcyanoguanidine",
        // Bases beside an uncharged thiocyanic acid.
        "guanidinethiocyanicacid", "pyridinethiocyanicacid",
        // A fused ring's interior locant in the prefix of a methyl on an amine ("4a", once cited "4").
        "dimethyldecahydronaphthylmethylamine",
        // Quinone dioximes and dichlorimides: a configuration is cited only where the two ring
        // sides of the imine's carbon differ, and the chlorimides are multiplied as compound prefixes.
        "dichloroquinonedichlorimide", "quinonedioximecarboxylicacid", "quinonedioxime",
        // Azoxy compounds whose two sides are alike, as diazene oxides.
        "azoxybenzene", "dimethoxyazoxybenzene", "bisphenylsulfanylazoxybenzene",
        // A quinone dioxime whose ring sides differ cites both configurations.
        "methylquinonedioxime",
        // Esters of the phosphoric and phosphorous acid halides, pseudohalides, amides and hydrazides.
        "diethylphosphorofluoridate", "phenyldichlorophosphate", "diethylbromophosphate", "ethyldibromophosphate",
        "diethyliodophosphate", "diethylphosphorocyanatidate", "diethylphosphorothiocyanatidate",
        "diphenylphosphorylazide", "diethylphosphoroisocyanatidate", "diethylphosphoroisothiocyanatidate",
        "diethylphosphorohydrazidate", "diethylphosphoramidate", "ethylphosphorodichloridite",
        "diethylphosphorochloridite", "diethylphosphoramidite",
        // Naphthacene, the older name of tetracene.
        "naphthacene", "naphthacenequinone",
        // Isothioureas with the drawn configuration of their C=N.
        "edimethyldecylisothiourea", "zdiethylmethylisothiourea",
        // A carbinol between two rings whose wedges end at it, which the drawing leaves open.
        "dioxanylcarbinolopen",
        // Carbamates and thiocarbamates whose every carbon but the carbonyl's is a methyl.
        "methylmethylcarbamate", "methyldimethylcarbamate", "smethyldimethylthiocarbamate",
        "omethyldimethylthiocarbamate", "methyldimethyldithiocarbamate",
        // Carbamoyl chlorides on an open-chain nitrogen.
        "dimethylcarbamoylchloride", "carbamoylchloride", "methylphenylcarbamoylchloride",
        "chloroethylmethylcarbamoylchloride",
        // Oxime ethers beside a ketone, as alkoxyimino prefixes.
        "methoxyiminobutanone", "emethoxyiminobutanone", "ethoxyiminocyclopentanone", "benzyloxyiminobutanone",
    };
    for (const char* key : keys) {
        std::ifstream in(std::string(SKELVANE_NAMING_NAMES) + "/" + key + ".mol");
        ASSERT_TRUE(in) << key;
        std::stringstream text;
        text << in.rdbuf();
        const std::string molfile = text.str();
        std::istringstream reading(molfile);
        const std::unique_ptr<kvMolecule> original = Molfile_ToMolecule(Molfile_Read(reading));
        const std::string name = NameOf(molfile);
        ASSERT_FALSE(name.empty() || name.rfind("ERR", 0) == 0) << key << ": " << name;
        std::string message;
        auto back = ShippedLexicon().ConvertName(name, message, true, false, true);
        ASSERT_TRUE(back) << key << ": " << name << " gives no structure";
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*original, true), GraphOfMolecule(*back)))
            << key << ": " << name << " converts to another structure " << message;
    }
}
