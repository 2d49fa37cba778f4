// The vocabulary of the name converter: lexicon entries and name words
// (nomToken), parsed words with links and child lists (LigandNode), stereo
// descriptors (StereoObj) and the converter's two errors.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kvMolecule.h"
#include "core/kvObject.h"

// A stereo descriptor of a name: the word as written, the locant written
// with it, its kind and the atoms it is tied to once the builder knows them.
class StereoObj : public kvObject {
public:
    StereoObj(const std::string& word, int kind, const std::string& locant)
        : word(word), locant(locant), kind(kind) {}

    std::string word;   // the descriptor as written: "e", "z", "r", "cis", "-" ...
    std::string locant; // the locant written in front of it, empty when none
    int32_t kind = 0;
    int16_t atom = -1;  // first atom the term is tied to, -1 while untied
    int16_t atom2 = -1; // second atom, -1 when none
    uint8_t used = 0;
};

// A lexicon entry or a word of a name with its token codes, its number and
// the structure fragment it stands for.
class nomToken : public kvObject {
public:
    using AtomCounts = std::multimap<int16_t, int16_t>;

    // Name, type name, subtype name and definition text; the two names are
    // looked up in the code tables (1 when a table has no such name).
    nomToken(const std::string& name, const std::string& typeName, const std::string& subtypeName,
             const std::string& definition);
    nomToken(const std::string& name, int type, int subtype, const std::string& definition);
    nomToken(const nomToken&) = default;
    nomToken& operator=(const nomToken&) = default;
    ~nomToken() override = default;

    // The sum of the counts of the free valences, and of the sites.
    virtual int FreeValenceCount() const;
    virtual int SiteCount() const;
    // The sum of the formal charges of the fragment's atoms.
    virtual int NetCharge() const;

    // The name up to its first prime, the whole name when it has none.
    std::string BaseName() const;

    // Applies a definition text to the token: the fragment's description or
    // the token's number, by type.
    void ParseDefinition(const std::string& definition);

    std::string name;
    int32_t type = 1;
    int32_t subtype = 1;
    int32_t count = 1;
    uint8_t countGiven = 0;
    int32_t value = -1;
    kvMolecule fragment;
    std::map<std::string, int16_t> locants;
    AtomCounts sites;
    AtomCounts freeValences;
    std::vector<StereoObj> stereoTerms;
    int16_t atomOffset = -1;
    uint8_t loaded = 1;
    int64_t filePosition = -1;
};

// A word of a parsed name: a token with its neighbours in one list and the
// child lists of the words standing before and after it.
class LigandNode : public nomToken {
public:
    LigandNode();
    explicit LigandNode(const nomToken& token);
    LigandNode(const std::string& name, const std::string& typeName, const std::string& subtypeName,
               const std::string& definition);
    LigandNode(const std::string& name, int type, int subtype, const std::string& definition);
    // Deep: both child lists are copied node by node; the copy has no links.
    LigandNode(const LigandNode& other);
    LigandNode& operator=(const LigandNode&) = delete;
    // Unlinks the node from its neighbours and deletes both child lists.
    ~LigandNode() override;

    int FreeValenceCount() const override;
    int NetCharge() const override;

    // Fragment queries and locant edits used by the numbering.
    int AtomElement(int16_t atom) const;
    double AtomX(int16_t atom) const;
    double AtomY(int16_t atom) const;
    // The number of rings through the atom; 0 without perception.
    int RingCountOfAtom(int16_t atom);
    // Gives the atom a further locant name (ignored for a negative atom; a
    // name already in use keeps its atom).
    void AddLocant(const std::string& text, int16_t atom);
    void ClearLocantNames() { locants.clear(); }

    // Peripheral locants of a fused ring system the builder has assembled:
    // the system is oriented in the manner of fused-ring nomenclature and its
    // perimeter numbered clockwise from the upper right ring.
    void RenumberFusedSystem();
    void FusedNumberingCandidates(std::vector<std::vector<int16_t>>& candidates);
    std::vector<std::vector<int16_t>> KeepHeteroatomLowLocants(const std::vector<std::vector<int16_t>>& list);
    std::vector<std::vector<int16_t>> KeepFusionCarbonLowLocants(const std::vector<std::vector<int16_t>>& list);
    void AssignPeripheralLocants(const std::vector<int16_t>& numbering);
    // When the ring system is one of the parents with a retained numbering
    // (anthracene, acridine, phenanthrene, carbazole, purine), gives its atoms
    // those locants and answers true.
    bool AssignRetainedLocants();

    // Steps of the final build and its checks (each in its own source file).
    void AssignBondOrders();
    void FinishStructure();
    bool IsWithinValence();

    // Deletes every node of a list starting at first.
    static void DeleteList(LigandNode* first);
    // A copy of the list starting at first, node by node.
    static LigandNode* CopyList(const LigandNode* first);

    LigandNode* next = nullptr;
    LigandNode* prev = nullptr;
    char separator = 'a';
    LigandNode* prefixes = nullptr;
    LigandNode* suffixes = nullptr;
    uint8_t mark = 0;
    uint8_t pending = 1;
};

// Fresh 2-D coordinates for a fragment through the structure layout (the
// sets choose the atoms and bonds to place, none: all); the layout's answer.
bool LayoutFragment(kvMolecule* molecule, const kvSet* atoms, const kvSet* bonds, double bondLength);

// The converter's errors: code and detail text. ChemNameException is reported
// in detail in every mode, ChemNameExceptionVerbose only in verbose mode.
class ChemNameException : public std::runtime_error {
public:
    ChemNameException(int code, const std::string& text) : std::runtime_error(text), code(code) {}
    int code;
};

class ChemNameExceptionVerbose : public std::runtime_error {
public:
    ChemNameExceptionVerbose(int code, const std::string& text) : std::runtime_error(text), code(code) {}
    int code;
};

// The report texts of the two errors ("Parse error: Missing closing
// parenthesis" and the like).
std::string ChemNameException_Report(const ChemNameException& error);
std::string ChemNameExceptionVerbose_Report(const ChemNameExceptionVerbose& error);

// Token predicates; each is false for no token.
bool IsAminoAcidLike(const nomToken* token);
bool IsRootLike(const nomToken* token);
bool IsHeterocycleLike(const nomToken* token);
bool IsSugarEnder(const nomToken* token);
bool IsMakeFreeAcid(const nomToken* token);
bool IsNitrileAcid(const nomToken* token);
bool IsReplacement(const nomToken* token);
bool IsSuffix(const nomToken* token);
bool IsAcid(const nomToken* token);
bool IsTert(const nomToken* token);
bool IsPart2Acid(const nomToken* token);
bool IsDeriverDiacid(const nomToken* token);
bool IsStopword(const nomToken* token);
bool IsRoman(const nomToken* token);
bool IsOrganometallicAnion(const nomToken* token);
bool IsBenzo(const nomToken* token);

// 0 when either is 0; otherwise the smallest multiple of the larger that the
// smaller divides.
int LeastCommonMultiple(int a, int b);

// The atom count of a von Baeyer system: for a cyclo node whose value n (the
// number of rings) is above 1, 2 plus the bridge lengths among the 3n - 3
// integer words after it; 0 when a number is missing or the node does not
// qualify.
int VonBaeyerAtomCount(const LigandNode* node);
