#include "naming/NameSuffixes.h"

namespace tavlex {

namespace {

struct ChainForm {
    const char* ring;
    const char* chain;
};
const ChainForm kChainForms[] = {
    {"carboxylic acid", "oic acid"},
    {"carboperoxoic acid", "peroxoic acid"},
    {"carboperoxothioic acid", "peroxothioic acid"},
    {"carbothioic acid", "thioic acid"},
    // The acid whose hydrogen sits on the chalcogen keeps the locant that
    // says so on a chain too ("ethanethioic S-acid"): without it the name
    // would stand for the other acid as well.
    {"carbothioic^acid", "thioic^acid"},
    {"thiosulfonic^acid", "thiosulfonic acid"},
    {"carbodithioic acid", "dithioic acid"},
    {"carboselenoic acid", "selenoic acid"},
    {"carboselenoic\xB2"
     "acid",
     "selenoic\xB2"
     "acid"},
    {"carbotelluroic acid", "telluroic acid"},
    {"carbotelluroic\xB3"
     "acid",
     "telluroic\xB3"
     "acid"},
    {"carbaldehyde", "al"},
    {"carbothioaldehyde", "thial"},
    {"carboselenoaldehyde", "selenal"},
    {"carbotelluroaldehyde", "tellural"},
    {"carbonitrile", "nitrile"},
    {"carbonitrile oxide", "nitrile oxide"},
    {"carboximidic acid", "imidic acid"},
    {"carboximidothioic acid", "imidothioic acid"},
    {"carboximidoselenoic acid", "imidoselenoic acid"},
    {"carboximidotelluroic acid", "imidotelluroic acid"},
    {"carboxamidine", "amidine"},
    {"carbohydrazide", "hydrazide"},
    {"carbonyl fluoride", "oyl fluoride"},
    {"carbonyl chloride", "oyl chloride"},
    {"carbonyl bromide", "oyl bromide"},
    {"carbonyl iodide", "oyl iodide"},
    {"carbothioyl fluoride", "thioyl fluoride"},
    {"carbothioyl chloride", "thioyl chloride"},
    {"carbothioyl bromide", "thioyl bromide"},
    {"carbonyl azide", "oyl azide"},
    {"carbonyl isocyanate", "oyl isocyanate"},
    {"carbonyl isothiocyanate", "oyl isothiocyanate"},
    {"carbonyl isoselenocyanate", "oyl isoselenocyanate"},
    {"carbothioyl azide", "thioyl azide"},
    {"carbothioyl isocyanate", "thioyl isocyanate"},
    {"carbothioyl isothiocyanate", "thioyl isothiocyanate"},
    {"carboselenoyl chloride", "selenoyl chloride"},
    {"carbotelluroyl chloride", "telluroyl chloride"},
    {"carbonimidoyl chloride", "imidoyl chloride"},
    {"carbonyl cyanide", "oyl cyanide"},
    {"carbonyl isocyanide", "oyl isocyanide"},
};

bool IsVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

} // namespace

bool ChainSuffixForm(std::string& suffix) {
    for (const ChainForm& f : kChainForms)
        if (suffix == f.ring) {
            suffix = f.chain;
            return true;
        }
    return false;
}

std::string JoinSuffix(std::string parent, std::string_view locants, std::string_view suffix) {
    // "oxide" is an additive term, not a suffix: the parent keeps its
    // spelling (IUPAC 2013, P-74.2.1: "pyridine 1-oxide", "thiophene
    // 1,1-dioxide"), as it does before "dioxide".
    const bool additive = suffix.starts_with("oxide");
    if (!suffix.empty() && IsVowel(suffix[0]) && !additive && !parent.empty() && parent.back() == 'e')
        parent.pop_back();
    if (!locants.empty()) {
        parent += '-';
        parent += locants;
        parent += '-';
    }
    parent += suffix;
    return parent;
}

} // namespace tavlex
