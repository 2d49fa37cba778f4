// A small lexicon for tests and fuzz entries: a few chain stems, suffixes,
// multipliers, substituent and parent words, written by nomLexiconWriter.
#pragma once

#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/TokenCodes.h"

namespace fixture {

// A token with a fragment of the given elements, bonded as a chain (or a ring
// when ring is set), optionally with a free valence on atom 0.
inline nomToken Word(const std::string& name, int type, int subtype, int value,
                     std::vector<int> elements = {}, bool ring = false, bool freeValence = false) {
    nomToken token(name, type, subtype, "x,x");
    token.value = value;
    for (int element : elements)
        token.fragment.AddAtom(kvAtom::Create(element, 0, 0));
    const int n = static_cast<int>(elements.size());
    for (int i = 0; i + 1 < n; ++i)
        token.fragment.AddBond(kvBond_New(static_cast<int16_t>(i), static_cast<int16_t>(i + 1), 1));
    if (ring && n > 2) token.fragment.AddBond(kvBond_New(static_cast<int16_t>(n - 1), 0, 1));
    for (int i = 0; i < n; ++i)
        token.locants.emplace(std::to_string(i + 1), static_cast<int16_t>(i));
    if (freeValence) token.freeValences.emplace(0, 1);
    return token;
}

inline std::vector<nomToken> Words() {
    nomToken anchored = Word("anchored", kTypeRoot, kSubTrivial, -1, {6, 6});
    anchored.locants.emplace("~", 1);
    return {
        anchored,
        Word("oxime", kTypeRoot, kSubOxime, -1, {7, 8}),
        Word("infix", kTypeInfix, kSubUnknown, -1, {6}),
        Word("meth", kTypeRoot, kSubAlkane, 1, {6}),
        Word("eth", kTypeRoot, kSubAlkane, 2, {6, 6}),
        Word("prop", kTypeRoot, kSubAlkane, 3, {6, 6, 6}),
        Word("but", kTypeRoot, kSubAlkane, 4, {6, 6, 6, 6}),
        Word("hex", kTypeRoot, kSubAlkane, 6, {6, 6, 6, 6, 6, 6}),
        Word("hept", kTypeRoot, kSubAlkane, 7, {6, 6, 6, 6, 6, 6, 6}),
        Word("ane", kTypeSuffix, kSubAne, 0),
        Word("ene", kTypeSuffix, kSubBondChange, 2),
        Word("yl", kTypeSuffix, kSubYl, 1),
        Word("ol", kTypeSuffix, kSubSuffix, 1),
        Word("chloro", kTypeRoot, kSubUnknown, -1, {17}, false, true),
        Word("bromo", kTypeRoot, kSubUnknown, -1, {35}, false, true),
        Word("di", kTypePrefix, kSubChainable, 2),
        Word("tri", kTypePrefix, kSubChainable, 3),
        Word("bis", kTypePrefix, kSubUnknown, 2),
        Word("penta", kTypePrefix, kSubUnknown, 5),
        Word("cyclo", kTypeCyclo, kSubCyclo, 1),
        Word("bicyclo", kTypeCyclo, kSubCyclo, 2),
        Word("ether", kTypeRoot, kSubEther, -1, {8}),
        Word("benzene", kTypeRoot, kSubTrivial, 6, {6, 6, 6, 6, 6, 6}, true),
        Word("pyridine", kTypeRoot, kSubTrivial, 6, {7, 6, 6, 6, 6, 6}, true),
        Word("nothing", kTypeRoot, kSubRoot, -1),
        Word("sodium", kTypeRoot, kSubMetal, -1, {11}),
        // Class words and whole-structure prefixes: counter-ions, the ketone,
        // ester, salt and inner-salt words, ring-assembly and per- prefixes,
        // a hydrogen label, a Roman numeral and an acid anion with its site.
        nomToken("chloride", kTypeCounterion, kSubIonable, "Cl,4@x"),
        nomToken("oxide", kTypeCounterion, kSubOxide, "O,8@x"),
        nomToken("ketone", kTypeRoot, kSubKetone, "C,2@x,=O,x"),
        nomToken("ester", kTypeEster, kSubUnknown, "x,x"),
        nomToken("salt", kTypeSalt, kSubUnknown, "x,x"),
        nomToken("innersalt", kTypeInnerSalt, kSubUnknown, "x,x"),
        nomToken("bi", kTypePrefix, kSubRingMult, "2"),
        nomToken("per", kTypePrefix, kSubPermult, "1"),
        nomToken("d", kTypeIsotope, kSubDeutero, "[2H],x"),
        nomToken("deutero", kTypeIsotope, kSubDeutero, "[2H],x"),
        nomToken("iii", kTypeRoman, kSubUnknown, "3"),
        nomToken("acetate", kTypeRoot, kSubTrivial, "C,2,C(=O),1,O,1@x"),
        // Skeletons generated from numbers: numerical terms that join, the
        // crown, annulene and acene words.
        Word("hen", kTypePrefix, kSubChainable, 1),
        Word("triaconta", kTypePrefix, kSubChainable, 30),
        Word("hecta", kTypePrefix, kSubChainable, 100),
        nomToken("an", kTypeSuffix, kSubIgnore, "x,x"),
        nomToken("crown", kTypeCrown, kSubUnknown, "x,x"),
        nomToken("annulene", kTypeAnnulene, kSubUnknown, "x,x"),
        nomToken("cene", kTypeAcene, kSubAcene, "c1,1,c,2,c,3,c,4,c,5,c1,6"),
        // Parents that reach the final build: delocalised rings with and
        // without indicated hydrogen, a pair of ions, a steroid-like skeleton
        // with orientation anchors and fusion atoms.
        nomToken("pyrrole", kTypeRoot, kSubTrivial, "n1,1,c,2,c,3,c,4,c1,5"),
        nomToken("naphthalene", kTypeRoot, kSubTrivial, "c1,1,c,2,c,3,c,4,c2,4a,c,5,c,6,c,7,c,8,c12,8a"),
        nomToken("saltpair", kTypeRoot, kSubTrivial, "[Na+],1,.CC(=O)[O-],2"),
        nomToken("steroidring", kTypeRoot, kSubSteroid,
                 "C1,1,C,2,C,3,C2,10,C,9,C3,8,C,14,C,13,C,12,C,11,C3,x,C,7,C,6,C,5,C12,x"),
        // A carbocyclic fusion prefix with its saturated ring, a short
        // configurational stem with its ending, and an acid anion ending.
        nomToken("cyclohepta", kTypeOpFuser, kSubRoot, "c1,1,c,2,c,3,c,4,c,5,c,6,c1,7"),
        nomToken("cycloheptane", kTypeRoot, kSubRoot, "C1,1,C,2,C,3,C,4,C,5,C,6,C1,7"),
        nomToken("gul", kTypeSugar, kSubHexose,
                 "C,1,(=O),o1,[C@H],2,(O),o2,[C@H],3,(O),o3,[C@@H],4,(O),o4,[C@H],5,(O),o5,C,6,O,o6"),
        nomToken("ose", kTypeEnderSugar, kSubOse, "x,x"),
        // A second stem, a chain-length word and the ketose words; fusion
        // prefixes with the ring they fuse to.
        nomToken("glycero", kTypeSugar, kSubUnknown, "C,1,(=O),o1,[C@H],2,(O),o2,C,3,O,o3"),
        nomToken("tetr", kTypeMultSugar, kSubUnknown, "4"),
        nomToken("ul", kTypeEnderSugar, kSubUlose, "x,x"),
        nomToken("ulo", kTypeEnderSugar, kSubUlose, "x,x"),
        nomToken("thieno", kTypeOpFuser, kSubRoot, "s1,1,c,2,c,3,c,4,c1,5"),
        nomToken("thiophene", kTypeRoot, kSubRoot, "s1,1,c,2,c,3,c,4,c1,5"),
        nomToken("benzo", kTypeBenzo, kSubBenzo, "c1,1,c,2,c,3,c,4,c,5,c1,6"),
        nomToken("sulfonate", kTypeSuffix, kSubSuffix, "S(=O)(=O),4@x,O,1@x"),
        // An acid named whole and the amine and amide endings, so that class
        // words after an acid are reached.
        nomToken("formicacid", kTypeRoot, kSubTrivial, "OC=O,x"),
        nomToken("amine", kTypeSuffix, kSubSuffix, "N,4@x"),
        nomToken("amide", kTypeSuffix, kSubSuffix, "N,4@x,.O,8@x"),
        nomToken("hydrazide", kTypeSuffix, kSubSuffix, "N,4@x,N,x,.O,8@x"),
        nomToken("radical", kTypeRadical, kSubUnknown, "x,x"),
        // A divalent chain and the imine that closes it into a ring; an
        // oxoacid anion with its grade word.
        nomToken("ethylene", kTypeRoot, kSubYlene, "C,4@1,C,4@2"),
        nomToken("imine", kTypeImine, kSubInfix, "N,x"),
        nomToken("imine", kTypeSuffix, kSubSuffix, "N,8@x"),
        nomToken("phosphate", kTypeRoot, kSubTrivial, "O,1@x,P(=O)(,x,O,1@x,)O,1@x"),
        nomToken("basic", kTypeBasic, kSubUnknown, "[H],4@x"),
        // Acid words of the acid transform: a numbered dibasic anion whose
        // locants place ester groups, and a thio acid anion whose element
        // locant picks the ester atom.
        nomToken("succinate", kTypeRoot, kSubTrivial, "O,1@x,C(=O),1,C,2,C,3,C(=O),4,O,1@x"),
        nomToken("thioacetate", kTypeRoot, kSubTrivial, "C,2,C(=S),1,O,1@x"),
        // A cyanic acid stem with its endings, the bridge ending of a chain
        // stem, and a pseudo-sugar with its numbered oxygens.
        nomToken("selenocyan", kTypeCyanic, kSubCyanic, "[SeH],1@x,C#N,x"),
        nomToken("ic", kTypeAcid, kSubIc, "x,x"),
        nomToken("acid", kTypeEnderCyanic, kSubUnknown, "x,x"),
        nomToken("ate", kTypeOrganometallicAnion, kSubAte, "x,x"),
        nomToken("ano", kTypeMethanoMaker, kSubUnknown, "x,x"),
        nomToken("inositol", kTypePseudoSugar, kSubUnknown, "x,x"),
        nomToken("inositol", kTypeRoot, kSubTrivial, "O,o1,C1,1,C,2,(O),o2,C,3,(O),o3,C,4,(O),o4,C,5,(O),o5,C1,6,O,o6"),
        // Linking groups, so that chains of them and their repeated units
        // are reached (oxymethyleneoxy, dicarbonyl, ethylenedithio).
        nomToken("oxy", kTypeInfix, kSubInfix, "O,8@x"),
        nomToken("methylene", kTypeInfix, kSubYlene, "C,8@1"),
        nomToken("carbonyl", kTypeInfix, kSubCarbonyl, "C(=O),8@x"),
        nomToken("thio", kTypeInfix, kSubDoubleBondable, "S,8@x"),
    };
}

// The fixture's bytes, with a spelling table that turns "sulph" into "sulf".
inline std::vector<uint8_t> Bytes() {
    nomLexiconWriter writer;
    for (const nomToken& word : Words())
        writer.AddEntry(word);
    writer.AddSpelling("sulph", "sulf");
    writer.AddSpelling("aluminium", "aluminum");
    std::vector<uint8_t> bytes;
    std::string error;
    writer.Write(bytes, error);
    return bytes;
}

} // namespace fixture
