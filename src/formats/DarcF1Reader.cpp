// Reading DARC-F1 data (plain and query forms) into the F1File model.
#include <cctype>
#include <cmath>
#include <sstream>

#include "core/kvIsotopes.h"
#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"

namespace {

constexpr size_t kHeaderBytes = 36;
const std::string kDarcTrailer = "$$$$";
const char kNotF1[] = "This does not appear to be a DARC-F1 file.";

struct TextPair {
    const char* file;
    const char* label;
};

const TextPair kGroupTexts[] = {
    {"ACE", "Ace"}, {"ET", "Et"},   {"NPR", "nPr"}, {"NBU", "Nbu"}, {"IPR", "iPr"}, {"IBU", "iBu"},
    {"SBU", "sBu"}, {"TBU", "tBu"}, {"PH", "Ph"},   {"OBE", "oBe"}, {"MBE", "mBe"}, {"PBE", "pBe"},
};

struct CodePair {
    int32_t word, code;
};

// Words of the plain form, matched whole; a word not listed here leaves the bond single.
const CodePair kPlainCodes[] = {
    {4, F1Code::Single}, {20, F1Code::PairedFirst}, {28, F1Code::PairedSecond},
    {32, F1Code::Double}, {128, F1Code::Triple},
};

std::string ReadBytes(std::istream& in, size_t count)
{
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    // A short read throws here, so callers never see a string padded with zero bytes.
    if (size_t(in.gcount()) != count) throw ffBinaryError("Unexpected end of file.");
    return bytes;
}

std::string AtomText(std::istream& in)
{
    std::string text;
    // Blanks are dropped wherever they stand, so the padded field "PH  " becomes "PH" and then the
    // label "Ph".
    for (char c : ReadBytes(in, 4))
        if (c != ' ') text += c;
    for (const TextPair& pair : kGroupTexts)
        if (text == pair.file) return pair.label;
    return text;
}

// Sets the element when the text is an element symbol (upper-case file text
// such as "CL" is retried as "Cl"); the text is then cleared.
void MatchElement(F1Atom& atom)
{
    const std::string& text = atom.symbolText;
    if (text.empty()) return;
    char length = 0;
    int number = Elements_LookupSymbol(text.c_str(), int(text.size()), &length, false);
    // The length test demands that the symbol cover the whole text, so a longer label that merely
    // begins with an element symbol stays a label.
    if (number != 0 && size_t(length) == text.size()) {
        atom.element = number;
        atom.symbolText.clear();
        return;
    }
    if (text.size() != 2) return;
    std::string retry = text;
    retry[1] = char(std::tolower(static_cast<unsigned char>(retry[1])));
    number = Elements_LookupSymbol(retry.c_str(), 2, &length, false);
    if (number != 0 && length == 2) {
        atom.element = number;
        atom.symbolText.clear();
    }
}

F1Bond ReadBond(std::istream& in, int32_t atom, bool queryCodes)
{
    F1Bond bond;
    bond.atom = atom;
    bond.partner = F1_ReadWord(in);
    int32_t word = F1_ReadWord(in);
    if (!queryCodes) {
        bond.code = F1Code::Single;
        for (const CodePair& pair : kPlainCodes)
            if (pair.word == word) bond.code = pair.code;
    } else {
        // A negative word also carries the connection index in its upper part: -516 becomes 516,
        // which gives index 2 and the rest 4, a single bond with topology 0.
        if (word < 0) {
            word = -word;
            bond.connectionIndex = word / 256;
            word %= 256;
        }
        // The low two bits are the topology and the rest is the code: 34 gives code 8, a double
        // bond, and topology 2, ring.
        bond.code = word / 4;
        bond.topology = word % 4;
    }
    bond.stereo = F1_ReadWord(in);
    return bond;
}

F1Atom ReadAtom(std::istream& in, int32_t number, bool queryAtoms, bool queryCodes)
{
    F1Atom atom;
    atom.symbolText = AtomText(in);
    MatchElement(atom);
    const int32_t chargeWord = F1_ReadWord(in);
    // Thousands hold the radical and the rest the charge: 1001 is radical 1 with charge 1.
    // Division truncates toward zero, so -1 stays charge -1 without a radical.
    atom.radical = chargeWord / 1000;
    atom.charge = chargeWord % 1000;
    const int32_t hydrogenWord = F1_ReadWord(in);
    // The query form packs two counts into one word: 513 means two hydrogens and one free site.
    // The plain form uses the whole word for hydrogens.
    atom.hydrogenCount = queryAtoms ? hydrogenWord / 256 : hydrogenWord;
    atom.freeSites = queryAtoms ? hydrogenWord % 256 : 0;
    atom.x = F1_ReadWord(in);
    atom.y = F1_ReadWord(in);
    atom.number = number;
    const int32_t bondCount = F1_ReadWord(in);
    for (int32_t i = 0; i < bondCount; ++i)
        atom.bonds.push_back(ReadBond(in, number, queryCodes));
    return atom;
}

double SquaredDistance(const F1Atom& a, const F1Atom& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The empty text matters because a carbon that already has a label must keep it.
bool PlainCarbon(const F1Atom& atom)
{
    return atom.element == 6 && atom.charge == 0 && atom.radical == 0 && atom.isotopeMass == 0 &&
           atom.symbolText.empty();
}

} // namespace

// The order follows the stream, and the later steps lean on the earlier ones. Keyword records need
// the atoms in place, and the clean-up must come after them, since an "AM" record gives a carbon a
// mass and so takes it out of the plain ones.
F1File::F1File(std::istream& in)
{
    // A stream shorter than the header is not noticed here; the next word read then throws.
    in.ignore(kHeaderBytes);
    structureCount = F1_ReadWord(in);
    // The plain form has a structure count of 0 but still holds one block.
    const int32_t blocks = structureCount > 1 ? structureCount : 1;
    int32_t offset = 0;
    for (int32_t b = 0; b < blocks; ++b) {
        ReadStructure(in, b, offset);
        // Numbers run on from block to block: after a main structure of five atoms, the first
        // G-group starts at atom 6.
        offset += (b == 0 ? main : groups.back()).atomCount;
    }
    ReadRecords(in);
    ReadTail(in);
    CleanUp(main);
    for (F1Structure& group : groups)
        CleanUp(group);
}

void F1File::ReadStructure(std::istream& in, int32_t block, int32_t offset)
{
    F1Structure structure;
    structure.index = F1_ReadWord(in);
    int32_t count = F1_ReadWord(in);
    if (structureCount > 0) {
        // The query form packs two counts here: 2005 means alternativeCount 2 and five atoms.
        structure.alternativeCount = count / 1000;
        count %= 1000;
    }
    structure.atomOffset = offset;
    for (int32_t i = 0; i < count; ++i)
        structure.atoms.push_back(ReadAtom(in, offset + i + 1, structureCount > 0, structureCount != 0));
    structure.atomCount = int32_t(structure.atoms.size());
    if (block == 0)
        main = std::move(structure);
    else
        groups.push_back(std::move(structure));
}

// The plain form ends with its ratio list, the query form with three words 1;
// both then with "$$$$", so that data cut anywhere is known to be cut. A plain
// file without atoms has no ratio list.
void F1File::ReadTail(std::istream& in)
{
    // These two bytes are either a count or the first half of the trailer, so they are kept as
    // text until the form and the atoms decide.
    std::string next = ReadBytes(in, 2);
    if (structureCount != 0) {
        // Together with the two bytes above this passes over the three words of the query form;
        // their values are not checked.
        ReadBytes(in, 4);
        next = ReadBytes(in, 2);
    } else if (!(main.atoms.empty() && next == kDarcTrailer.substr(0, 2))) {
        // The bytes are already taken from the stream, so the count is decoded from the copy.
        std::istringstream countWord(next);
        const int32_t count = F1_ReadWord(countWord);
        for (int32_t i = 0; i < count; ++i) {
            // Each ratio entry has two words, of which only the first is kept.
            main.ratios.push_back(F1_ReadWord(in));
            F1_ReadWord(in);
        }
        next = ReadBytes(in, 2);
    }
    if (next + ReadBytes(in, 2) != kDarcTrailer) throw ffBinaryError(kNotF1);
}

// Three lists follow one another, each led by its own count. Nothing marks where a list ends, so
// each field must be read even if its value is of no use.
void F1File::ReadRecords(std::istream& in)
{
    const int32_t groupCount = F1_ReadWord(in);
    for (int32_t i = 0; i < groupCount; ++i) {
        F1GroupAttachment record;
        record.groupIndex = F1_ReadWord(in);
        record.groupAtom = F1_ReadWord(in);
        record.userIndex = F1_ReadWord(in);
        record.userAtom = F1_ReadWord(in);
        groupAttachments.push_back(record);
    }
    const int32_t variableCount = F1_ReadWord(in);
    for (int32_t i = 0; i < variableCount; ++i) {
        F1VariableAttachment record;
        record.structureIndex = F1_ReadWord(in);
        record.atom = F1_ReadWord(in);
        const int32_t count = F1_ReadWord(in);
        for (int32_t j = 0; j < count; ++j)
            record.atoms.push_back(F1_ReadWord(in));
        variableAttachments.push_back(std::move(record));
    }
    const int32_t keywordCount = F1_ReadWord(in);
    for (int32_t i = 0; i < keywordCount; ++i)
        ReadKeyword(in);
}

void F1File::ReadKeyword(std::istream& in)
{
    // The four fields are read before any return, so a dropped record still uses up its 8 bytes
    // and the next one starts in the right place.
    const std::string keyword = ReadBytes(in, 2);
    const int32_t index = F1_ReadWord(in);
    const int32_t number = F1_ReadWord(in);
    const int32_t value = F1_ReadWord(in);
    F1Structure* structure = StructureByIndex(index);
    if (!structure) return;
    // This comes before the atom lookup because the mark belongs to the main structure and needs
    // no valid atom number.
    if (keyword == "RA") {
        main.racemic = true;
        return;
    }
    F1Atom* atom = structure->FindAtom(number);
    if (!atom) return; // an unknown atom: the record is lost
    if (keyword == "AM") atom->isotopeMass = value;
    else if (keyword == "DT") atom->hydrogenIsotopes = value;
    else if (keyword == "AV") atom->abnormalValence = value;
    else if (keyword == "PC") atom->configurationPrefix = value;
    else if (keyword == "CR") atom->qualifiers = value;
    else if (keyword == "TR") atom->translation = value;
}

// Gives a lone carbon the text "CH4", and a carbon between two bonds that
// are nearly straight or very unequal in length the text 0x95.
void F1File::CleanUp(F1Structure& structure)
{
    for (F1Atom& atom : structure.atoms) {
        if (!PlainCarbon(atom)) continue;
        if (atom.bonds.empty()) {
            atom.symbolText = "CH4";
            continue;
        }
        if (atom.bonds.size() != 2) continue;
        const int32_t t = atom.bonds[0].partner, u = atom.bonds[1].partner;
        if (t <= 0 || u <= 0) continue;
        // A copy, because the second lookup may reset the shared scratch atom that the first one
        // returned.
        const F1Atom at = structure.AtomByNumber(t);
        const F1Atom& au = structure.AtomByNumber(u);
        const double a = SquaredDistance(atom, at), b = SquaredDistance(atom, au), c = SquaredDistance(at, au);
        // The values are squared lengths. By the law of cosines the first test holds when the
        // cosine is below -0.94, an angle above about 160 degrees: two bonds of 10 in line give
        // 100 + 100 + 188 = 388 < 400, while at 120 degrees c is 300 and the test fails. The
        // factor 400 means one bond over 20 times as long as the other.
        if (a + b + 1.88 * std::sqrt(a) * std::sqrt(b) < c || a > 400 * b || b > 400 * a)
            atom.symbolText = std::string(1, '\x95');
    }
}
