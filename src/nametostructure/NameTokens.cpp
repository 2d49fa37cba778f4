// Tokens, nodes, their predicates and the report texts of the two errors.
#include "nametostructure/NameTokens.h"

#include <algorithm>
#include <cstdlib>

#include "core/kvAtom.h"
#include "core/kvText.h"
#include "nametostructure/TokenCodes.h"

// --- nomToken -------------------------------------------------------------

nomToken::nomToken(const std::string& name, const std::string& typeName, const std::string& subtypeName,
                   const std::string& definition)
    : nomToken(name, TokenTypeCode(typeName), TokenSubtypeCode(subtypeName), definition) {}

nomToken::nomToken(const std::string& name, int type, int subtype, const std::string& definition)
    : name(name), type(type), subtype(subtype) {
    // Must follow the setting of type and subtype, since the type decides whether the definition
    // is read as a fragment or as a number.
    ParseDefinition(definition);
}

// The multimap may hold several entries for one atom, and each adds its order: entries 3:1 and 3:2
// give 3.
int nomToken::FreeValenceCount() const {
    int total = 0;
    for (const auto& [atom, n] : freeValences) total += n;
    return total;
}

bool nomToken::FreeValencesSingle() const {
    // The loop below would accept an empty map, so a token without free valences is refused first.
    if (freeValences.empty()) return false;
    for (const auto& [atom, order] : freeValences)
        if (order != 1) return false;
    return true;
}

// The keys are sorted, so with two entries the first and last differ exactly when the atoms do;
// 4:1 and 4:1 on one atom fail. The size test also guards the dereferences.
bool nomToken::HasTwoSingleEnds() const {
    return freeValences.size() == 2 && FreeValencesSingle() &&
           freeValences.begin()->first != freeValences.rbegin()->first;
}

int nomToken::SiteCount() const {
    int total = 0;
    for (const auto& [atom, n] : sites) total += n;
    return total;
}

int nomToken::NetCharge() const {
    int total = 0;
    for (int16_t i = 0; i < fragment.GetNA(); ++i)
        if (const kvAtom* atom = fragment.GetAtom(i)) total += atom->GetCharge();
    return total;
}

// Without a prime, find gives npos and substr keeps the whole name; 2'' gives 2, and a leading
// prime gives an empty text.
std::string nomToken::BaseName() const { return name.substr(0, name.find('\'')); }

// --- LigandNode -----------------------------------------------------------

LigandNode::LigandNode() : nomToken("unknown", "unknown", "unknown", "x,x") { separator = ' '; }

LigandNode::LigandNode(const nomToken& token) : nomToken(token) {}

LigandNode::LigandNode(const std::string& name, const std::string& typeName, const std::string& subtypeName,
                       const std::string& definition)
    : nomToken(name, typeName, subtypeName, definition) {}

LigandNode::LigandNode(const std::string& name, int type, int subtype, const std::string& definition)
    : nomToken(name, type, subtype, definition) {}

// prev and next stay null, so destroying the copy cannot unlink the original's neighbours.
// CopyList comes back here for each child, which makes the copy deep at every level.
LigandNode::LigandNode(const LigandNode& other)
    : nomToken(other), separator(other.separator), mark(other.mark), pending(other.pending),
      endsBracket(other.endsBracket), afterHyphen(other.afterHyphen),
      wordClosed(other.wordClosed) {
    prefixes = CopyList(other.prefixes);
    suffixes = CopyList(other.suffixes);
}

// The neighbours are joined to each other, but an owner's prefixes or suffixes pointer is not
// updated: whoever deletes the first child must move that pointer on beforehand.
LigandNode::~LigandNode() {
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    DeleteList(prefixes);
    DeleteList(suffixes);
}

// Expects the head of a list, because a node before first would keep a dangling next. The
// successor is saved and the links cleared before each delete, so the destructor has no neighbours
// to relink.
void LigandNode::DeleteList(LigandNode* first) {
    while (first) {
        LigandNode* following = first->next;
        first->prev = nullptr;
        first->next = nullptr;
        delete first;
        first = following;
    }
}

LigandNode* LigandNode::CopyList(const LigandNode* first) {
    LigandNode* head = nullptr;
    LigandNode* tail = nullptr;
    for (const LigandNode* node = first; node; node = node->next) {
        auto* copy = new LigandNode(*node);
        // The copied node arrives unlinked, so only the new list's links are set; the first copy
        // becomes the head, and the last keeps a null next.
        copy->prev = tail;
        (tail ? tail->next : head) = copy;
        tail = copy;
    }
    return head;
}

// Adds the yl suffixes to the fragment's own valences: one of value 1 and count 2 adds 2. Only
// direct suffixes are read, not prefixes or deeper children.
int LigandNode::FreeValenceCount() const {
    int total = nomToken::FreeValenceCount();
    for (const LigandNode* s = suffixes; s; s = s->next)
        if (s->type == kTypeSuffix && s->subtype == kSubYl) total += s->value * s->count;
    return total;
}

// Charge-giving suffixes count on top of the atoms' charges: value -1 with count 2 lowers the sum
// by 2.
int LigandNode::NetCharge() const {
    int total = nomToken::NetCharge();
    for (const LigandNode* s = suffixes; s; s = s->next)
        if (s->type == kTypeChargeGiver) total += s->value * s->count;
    return total;
}

// --- Report texts ---------------------------------------------------------

namespace {

// Indexed by the exception's code, so the order matters, and the upper bound in
// ChemNameException_Report must change with the number of entries.
const char* const kExceptionTexts[] = {
    "Parse error",
    "Lexicon error",
    "Invalid multicyclic system",
    "Bad Smiles Input",
    "Not handled in this release",
    "Structure cannot be generated for biological macromolecules",
    "Structure cannot be generated for mixtures",
    "Structure cannot be generated for bulk solids",
    "Color terms cannot be used to generate a structure",
    "Structure cannot currently be generated for polymers",
    "Structure cannot currently be generated for inorganic complexes",
    "Structure cannot currently be generated for isotopes",
    "Fractional multipliers cannot be depicted",
    "Structure cannot currently be generated for fullerenes",
    "Structure cannot currently be generated for polyboranes",
};

// Numbered apart from the table above: code 1 is a parse error here but a lexicon error there.
const char* const kVerboseTexts[] = {"Program error", "Parse error", "No such locant", "Invalid pericyclic system"};

} // namespace

std::string ChemNameException_Report(const ChemNameException& error) {
    // Code 15 lies just past the table and must be tested before the range check, which would
    // report it as a program error. Neither of these two returns includes the detail text.
    if (error.code == 15) return "failure";
    if (error.code < 0 || error.code > 14) return "Program error";
    return std::string(kExceptionTexts[error.code]) + ": " + error.what();
}

std::string ChemNameExceptionVerbose_Report(const ChemNameExceptionVerbose& error) {
    if (error.code < 0 || error.code > 3) return "Program error";
    return std::string(kVerboseTexts[error.code]) + ": " + error.what();
}

// --- Predicates -----------------------------------------------------------

namespace {
bool HasType(const nomToken* t, int type) { return t && t->type == type; }
} // namespace

bool IsAminoAcidLike(const nomToken* t) {
    // The amino acid subtype is enough by itself, whatever the type.
    return t && (t->type == kTypeAminoAcid || t->type == kTypeReqineAminoAcid || t->type == kTypeAminoDiacid ||
                 t->subtype == kSubAminoAcid);
}

bool IsRootLike(const nomToken* t) {
    return t && (t->type == kTypeRoot || t->type == kTypeLoverAcid || IsAminoAcidLike(t));
}

bool IsHeterocycleLike(const nomToken* t) {
    return t && (t->type == kTypeHeterocyc ||
                 (t->type == kTypeOpFuser && (t->subtype == kSubHeterocyc || t->subtype == kSubIne)));
}

bool IsSugarEnder(const nomToken* t) {
    return t && (t->type == kTypeEnderSugar || t->type == kTypeStructSugarEnder);
}

// HasType is false for null and the && stops there, so the subtype is read only from an existing
// token.
bool IsMakeFreeAcid(const nomToken* t) { return HasType(t, kTypeAcid) && t->subtype == kSubMakeFree; }
bool IsNitrileAcid(const nomToken* t) { return HasType(t, kTypeAcid) && t->subtype == kSubNitrile; }
bool IsReplacement(const nomToken* t) { return HasType(t, kTypeReplacement); }
bool IsSuffix(const nomToken* t) { return HasType(t, kTypeSuffix); }
bool IsAcid(const nomToken* t) { return HasType(t, kTypeAcid); }
bool IsTert(const nomToken* t) { return HasType(t, kTypeTert); }
bool IsPart2Acid(const nomToken* t) { return HasType(t, kTypePart2Acid); }
bool IsDeriverDiacid(const nomToken* t) { return HasType(t, kTypeDeriverDiacid); }
bool IsStopword(const nomToken* t) { return HasType(t, kTypeStopword); }
bool IsRoman(const nomToken* t) { return HasType(t, kTypeRoman); }
bool IsOrganometallicAnion(const nomToken* t) { return HasType(t, kTypeOrganometallicAnion); }
bool IsBenzo(const nomToken* t) { return HasType(t, kTypeBenzo); }

// --- Numbers --------------------------------------------------------------

int LeastCommonMultiple(int a, int b) {
    // Leaves before the loop, where a zero would be the divisor of the remainder.
    if (a == 0 || b == 0) return 0;
    const long long larger = std::max(std::llabs(a), std::llabs(b));
    const long long smaller = std::min(std::llabs(a), std::llabs(b));
    // Signs are already dropped. For 4 and 6 it starts at 6, which leaves 2, then reaches 12,
    // which 4 divides.
    long long multiple = larger;
    while (multiple % smaller != 0) multiple += larger;
    return static_cast<int>(multiple);
}

int VonBaeyerAtomCount(const LigandNode* node) {
    if (!node || node->type == 0 || node->type != kTypeCyclo || node->value <= 1) return 0;
    // Three numbers describe the main ring and main bridge, and each further ring adds three more:
    // two rings need 3, three rings need 6.
    const int numbers = 3 * node->value - 3;
    int total = 2;
    const LigandNode* word = node->next;
    for (int p = 1; p <= numbers; ++p, word = word->next) {
        if (!word || !kvIsIntegerText(word->name.c_str())) return 0;
        // Counts the first three numbers, then the first of each later triple (p = 4, 7 and so
        // on); the other two are attachment locants, not lengths. Bicyclo with 2, 2, 1 gives 2 + 2
        // + 2 + 1 = 7.
        if (p <= 3 || (p - 1) % 3 == 0) total += static_cast<int>(kvParseLong(word->name.c_str()));
    }
    return total;
}
