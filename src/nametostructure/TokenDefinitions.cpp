// Definition texts of tokens made from text: the fragment pieces in the
// linear fragment notation with their locant names and atom marks, or a
// number, by token type.
#include <cctype>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvText.h"
#include "nametostructure/FragmentReader.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// The type alone decides here, except for suffixes, where the subtype splits them: three subtypes
// are left to ReadsNumber and the rest build a fragment. A type listed in neither function makes
// ParseDefinition leave the token as it is.
bool BuildsFragment(int type, int subtype) {
    switch (type) {
    case kTypeRoot:
    case kTypeInfix:
    case kTypeReplacement:
    case kTypeCounterion:
    case kTypeCarbeth:
    case kTypeGlycol:
    case kTypeAcid:
    case kTypeOin:
    case kTypeGlycerin:
    case kTypeHeterocyc:
    case kTypePart2Acid:
    case kTypeDeriverAcid:
    case kTypeDeriverDiacid:
    case kTypeLoverAcid:
    case kTypeThio:
    case kTypeImide:
    case kTypeToluene:
    case kTypeToluidide:
    case kTypeImine:
    case kTypeAzo:
    case kTypeAminoAcid:
    case kTypeEnderAminoAcid:
    case kTypeReqineAminoAcid:
    case kTypeAminoDiacid:
    case kTypeHydroH:
    case kTypeOpFuser:
    case kTypeBenzo:
    case kTypeAcene:
    case kTypeSugar:
    case kTypeCyanic:
    case kTypeBasic:
    case kTypeTailDeriverDiacid:
    case kTypeStructSugarEnder:
    case kTypeDeoxy:
    case kTypeNucleotide:
    case kTypeIsotope:
        return true;
    case kTypeSuffix:
        return subtype != kSubBondChange && subtype != kSubNamedCharge && subtype != kSubYl;
    default:
        return false;
    }
}

bool ReadsNumber(int type, int subtype) {
    switch (type) {
    case kTypePrefix:
    case kTypeCyclo:
    case kTypeRoman:
    case kTypeTert:
    case kTypeChargeGiver:
    case kTypePyranose:
    case kTypeMultSugar:
        return true;
    case kTypeSuffix:
        return subtype == kSubBondChange || subtype == kSubNamedCharge || subtype == kSubYl;
    default:
        return false;
    }
}

// Empty fields are kept, because BuildFragment pairs fields by position: "C,,C" gives three
// fields, and an empty text gives one empty field.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(separator, begin);
        fields.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return fields;
        begin = end + 1;
    }
}

} // namespace

bool nomToken::DefinitionIsFragment(int type, int subtype) { return BuildsFragment(type, subtype); }

// Fragment types go to BuildFragment. Number types read the text up to the first comma, or the
// whole text without one. The limit of nine characters keeps the value inside int32_t (999999999
// at most); longer or non-integer text gives 0.
void nomToken::ParseDefinition(const std::string& definition) {
    if (BuildsFragment(type, subtype)) {
        BuildFragment(definition);
    } else if (ReadsNumber(type, subtype)) {
        const std::string number = definition.substr(0, definition.find(','));
        value = static_cast<int32_t>(
            kvIsIntegerText(number.c_str()) && number.size() < 10 ? kvParseLong(number.c_str()) : 0);
    }
}

// Pieces are joined into one text while names and marks remember character offsets in it. After
// the text is read, atomAt turns those offsets into atoms. "C,1,C,2" becomes "CC" with name 1 at
// offset 0 and name 2 at offset 1.
bool nomToken::BuildFragment(const std::string& definition) {
    if (definition == "x,x") return true;
    std::string text;
    std::vector<std::pair<size_t, std::string>> names;
    std::vector<std::pair<size_t, int>> marks;

    const std::vector<std::string> fields = Split(definition, ',');
    // Fields go in pairs of piece and locant field. With an odd number the last field has no
    // partner and is appended after the loop.
    for (size_t k = 0; k + 1 < fields.size(); k += 2) {
        const std::string& piece = fields[k];
        std::string locantField = fields[k + 1];
        const size_t at = locantField.find('@');
        // Digits before '@' are a mark for ApplyAtomMarks and the rest are names: "5@1|2" gives
        // mark 5 and the names 1 and 2.
        if (at != std::string::npos) {
            const std::string number = locantField.substr(0, at);
            const int mark = kvIsIntegerText(number.c_str()) && number.size() < 10
                                 ? static_cast<int>(kvParseLong(number.c_str()))
                                 : 0;
            marks.emplace_back(text.size(), mark);
            locantField = locantField.substr(at + 1);
        }
        if (piece == "Ring") {
            // A ring-closure number joining two earlier pieces; it names nothing.
            size_t d = 0;
            while (d < locantField.size() && !std::isdigit(static_cast<unsigned char>(locantField[d])))
                ++d;
            while (d < locantField.size() && std::isdigit(static_cast<unsigned char>(locantField[d])))
                text += locantField[d++];
            continue;
        }
        // The offset is taken before the piece is appended, so it points at the start of the
        // piece, and names parted by '|' share it.
        const size_t start = text.size();
        text += piece;
        for (const std::string& name : Split(locantField, '|'))
            if (!name.empty() && name != "x" && name.compare(0, 4, "Ring") != 0)
                names.emplace_back(start, name);
    }
    if (fields.size() % 2 == 1) text += fields.back(); // a last piece without a locant field

    BracketDanglingBonds(text, 1);
    std::vector<int16_t> atomAt(text.size() + 1, -1);
    std::unique_ptr<MolWithLocants> read =
        ReadFragment(text.c_str(), 0, nullptr, atomAt.data(), kvErr_Discard);
    // The token has not been changed up to here, so a failed read leaves its fragment, locants and
    // valences as they were.
    if (!read) return false;
    fragment.AddMolecule(*read, true);
    fragment.DiscardPerception();

    // A remembered position names the atom of the first character at or
    // after it that begins an atom.
    auto atomAtPosition = [&](size_t p) -> int16_t {
        for (size_t i = p; i < text.size(); ++i)
            if (atomAt[i] >= 0) return atomAt[i];
        return -1;
    };
    for (const auto& [position, name] : names) {
        const int16_t atom = atomAtPosition(position);
        if (atom >= 0) locants[name] = atom;
    }
    // Marks come after AddMolecule because ApplyAtomMarks checks the index against the fragment
    // and sets radicals on its atoms.
    for (const auto& [position, mark] : marks) {
        const int16_t atom = atomAtPosition(position);
        if (atom >= 0) ApplyAtomMarks(mark, atom);
    }
    if (subtype == kSubSteroid) {
        // Orientation anchors of the ring skeleton.
        for (const auto& [anchor, locant] :
             {std::pair<const char*, const char*>{"a-t", "11"}, {"a-b", "9"}, {"a-r", "8"}}) {
            // This lookup needs the names stored above. An anchor that the definition names itself
            // is kept, and one whose locant is absent is left out.
            const auto found = locants.find(locant);
            if (found != locants.end() && !locants.count(anchor)) locants.emplace(anchor, found->second);
        }
    }
    return true;
}

// The mark packs three two-bit numbers: a count in bits 0 and 1, a bond order in bits 2 and 3, and
// radical bits in 4 and 5. Mark 37 is 1 + 4 + 32, so the count is 1, the order 1 and the radical
// bits 2, which ends in SetRadical(3).
void nomToken::ApplyAtomMarks(int mark, int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return;
    const int n = mark & 3;
    const int order = (mark >> 2) & 3;
    const int radical = (mark >> 4) & 3;
    const bool valenceEntries = subtype == kSubBridge || subtype == kSubMetheno || type == kTypeImine;
    for (int k = 0; k < n; ++k) {
        if (valenceEntries)
            freeValences.emplace(atom, static_cast<int16_t>(order));
        else
            sites.emplace(atom, 1);
    }
    // For diacid parents and amino diacids, value takes the atom index instead of a free valence
    // being entered for the order.
    if (order != 0) {
        if (IsDiacidParent(this) || type == kTypeAminoDiacid)
            value = atom;
        else
            freeValences.emplace(atom, static_cast<int16_t>(order));
    }
    // The lower bit wins when both radical bits are set.
    if (radical & 1)
        fragment.GetAtom(atom)->SetRadical(1);
    else if (radical & 2)
        fragment.GetAtom(atom)->SetRadical(3);
}
