// Writing lexicon files in the form nomConverter::LoadLexicon reads.
#include <fstream>
#include <stdexcept>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "nametostructure/LexiconFormat.h"

// Builds a lexicon file in memory as decimal entry count, entries, spelling count and spelling
// pairs. Write drives WriteEntry, which hands the sites and free valences to WriteCounts and the
// structure to WriteFragment, and all of them append through one LexiconBytes to the same buffer.
// The fields carry no tags, so the order of the calls is itself the format. The helpers throw
// std::invalid_argument for a value that does not fit, and Write turns that into false and a
// message.
bool LexiconFormat_DecodeShort(uint16_t word, int& value) {
    if (word & 0xF000) return false;
    // With the sign bit set the word is 2048 plus the magnitude, so the subtraction leaves the
    // negated magnitude: 0x0805 is 2053 and gives -5. 0x0800 decodes to 0.
    value = (word & 0x0800) ? 2048 - static_cast<int>(word) : static_cast<int>(word);
    return true;
}

bool LexiconFormat_EncodeShort(int value, uint16_t& word) {
    if (value < -2047 || value > 2047) return false;
    // -5 becomes 5 | 0x0800 = 0x0805. Zero takes the unsigned branch, so it is written as 0x0000
    // and not as 0x0800.
    word = static_cast<uint16_t>(value < 0 ? (-value) | 0x0800 : value);
    return true;
}

namespace {

class LexiconBytes {
public:
    explicit LexiconBytes(std::vector<uint8_t>& out) : m_out(out) {}

    // Keeps only the low eight bits and reports nothing, so a range check has to come before the
    // call.
    void Byte(int b) { m_out.push_back(static_cast<uint8_t>(b)); }
    // A negative value is stored in two's complement: -1 becomes the byte 0xFF.
    void SignedByte(int b, const char* what) {
        if (b < -128 || b > 127) throw std::invalid_argument(what);
        Byte(b);
    }
    void Short(int value, const char* what) {
        uint16_t word = 0;
        if (!LexiconFormat_EncodeShort(value, word)) throw std::invalid_argument(what);
        Byte(word & 0xFF);
        Byte(word >> 8);
    }
    // A length byte and then the characters, with no terminator; an empty string is the single
    // byte 0.
    void String(const std::string& text, const char* what) {
        if (text.size() > 127) throw std::invalid_argument(what);
        Byte(static_cast<int>(text.size()));
        m_out.insert(m_out.end(), text.begin(), text.end());
    }

private:
    // Held by reference: the vector must outlive this object.
    std::vector<uint8_t>& m_out;
};

void WriteFragment(LexiconBytes& out, const kvMolecule& fragment) {
    const int atoms = fragment.GetNA();
    if (atoms > 127) throw std::invalid_argument("fragment of more than 127 atoms");
    out.Byte(atoms);
    // In the bond stereo list below, the atom field holds a bond index.
    struct Item {
        int atom;
        int value;
    };
    // Gathered before anything is written, because the counts of all five lists come ahead of the
    // first item.
    std::vector<Item> charges, masses, stereo, radicals, valences;
    for (int i = 0; i < atoms; ++i) {
        const kvAtom* atom = fragment.GetAtom(static_cast<int16_t>(i));
        if (!atom) throw std::invalid_argument("fragment with an empty atom slot");
        if (atom->GetType() < 0 || atom->GetType() > 127) throw std::invalid_argument("atom type above 127");
        out.Byte(atom->GetType());
        // Zero gets no item, so an atom missing from the list is an uncharged one; masses and
        // valences work the same way.
        if (atom->GetCharge()) charges.push_back({i, atom->GetCharge()});
        if (atom->GetMass()) masses.push_back({i, atom->GetMass()});
        if (atom->GetExtSter() == 1 || atom->GetExtSter() == 2) stereo.push_back({i, atom->GetExtSter()});
        if (atom->GetRadical() >= 1 && atom->GetRadical() <= 3) radicals.push_back({i, atom->GetRadical()});
        if (atom->GetValence()) valences.push_back({i, atom->GetValence()});
    }
    // The counts go out in the same order as the lists below. A fragment whose only item is charge
    // -1 on atom 3 gives 01 00, four times 00 00, then 03 01 08.
    for (const auto* list : {&charges, &masses, &stereo, &radicals, &valences})
        out.Short(static_cast<int>(list->size()), "too many atom entries");
    for (const Item& c : charges) out.Byte(c.atom), out.Short(c.value, "charge out of range");
    for (const Item& m : masses) out.Byte(m.atom), out.Short(m.value, "isotope mass out of range");
    // The code is written as a character, so 1 becomes the byte 0x31.
    for (const Item& s : stereo) out.Byte(s.atom), out.Byte(s.value == 1 ? '1' : '2');
    // Radical 2 (doublet) is written "1", 1 (singlet) "2", 3 (triplet) "3".
    for (const Item& r : radicals) out.Byte(r.atom), out.Byte(r.value == 2 ? '1' : r.value == 1 ? '2' : '3');
    for (const Item& v : valences) out.Byte(v.atom), out.Short(v.value, "valence out of range");
    const int bonds = fragment.GetNB();
    out.Short(bonds, "too many bonds");
    std::vector<Item> bondStereo;
    for (int i = 0; i < bonds; ++i) {
        const kvBond* bond = fragment.GetBond(static_cast<int16_t>(i));
        if (!bond) throw std::invalid_argument("fragment with an empty bond slot");
        out.Byte(bond->GetAtom1());
        out.Byte(bond->GetAtom2());
        if (bond->GetOrder() < 0 || bond->GetOrder() > 255) throw std::invalid_argument("bond order above 255");
        out.Byte(bond->GetOrder());
        if (bond->GetExtSter() == 1 || bond->GetExtSter() == 2) {
            // The stereo list stores the bond index in one byte; bonds past 255 are accepted as
            // long as they have no stereo code.
            if (i > 255) throw std::invalid_argument("stereo code on a bond above 255");
            bondStereo.push_back({i, bond->GetExtSter()});
        }
    }
    out.Short(static_cast<int>(bondStereo.size()), "too many bond stereo codes");
    for (const Item& s : bondStereo) out.Byte(s.atom), out.Byte(s.value == 1 ? '1' : '2');
}

void WriteCounts(LexiconBytes& out, const nomToken::AtomCounts& counts, int atoms) {
    if (counts.size() > 127) throw std::invalid_argument("more than 127 sites");
    out.Byte(static_cast<int>(counts.size()));
    for (const auto& [atom, n] : counts) {
        if (atom < 0 || atom >= atoms) throw std::invalid_argument("site outside the fragment");
        out.SignedByte(atom, "site outside the fragment");
        out.SignedByte(n, "site count out of range");
    }
}

void WriteEntry(LexiconBytes& out, const nomToken& token) {
    // Needed up front: the locants and sites are checked against the atom count, although the
    // fragment is written last.
    const int atoms = token.fragment.GetNA();
    out.String(token.name, "name longer than 127 bytes");
    if (token.type < 0 || token.type > 255 || token.subtype < 0 || token.subtype > 255)
        throw std::invalid_argument("token code above 255");
    out.Byte(token.type);
    out.Byte(token.subtype);
    out.Short(token.value, "value outside -2047 to 2047");
    if (token.locants.size() > 255) throw std::invalid_argument("more than 255 locants");
    out.Byte(static_cast<int>(token.locants.size()));
    for (const auto& [locant, atom] : token.locants) {
        if (atom < 0 || atom >= atoms) throw std::invalid_argument("locant outside the fragment");
        out.String(locant, "locant longer than 127 bytes");
        out.SignedByte(atom, "locant outside the fragment");
    }
    WriteCounts(out, token.sites, atoms);
    WriteCounts(out, token.freeValences, atoms);
    WriteFragment(out, token.fragment);
}

} // namespace

bool nomLexiconWriter::Write(std::vector<uint8_t>& bytes, std::string& error) const {
    // Filled apart from the caller's vector, which therefore stays unchanged on failure.
    std::vector<uint8_t> out;
    // The count is decimal text ended by a space, unlike the binary numbers after it; a writer
    // with nothing added yields "0 " and two zero bytes.
    const std::string count = std::to_string(m_entries.size()) + " ";
    out.insert(out.end(), count.begin(), count.end());
    LexiconBytes writer(out);
    // The entry being written, for the error message; null while the spellings are written, so
    // their errors name no entry.
    const nomToken* current = nullptr;
    try {
        for (const nomToken& token : m_entries) {
            current = &token;
            WriteEntry(writer, token);
        }
        current = nullptr;
        writer.Short(static_cast<int>(m_spellings.size()), "more than 2047 spellings");
        for (const auto& [key, replacement] : m_spellings) {
            writer.String(key, "spelling longer than 127 bytes");
            writer.String(replacement, "spelling longer than 127 bytes");
        }
    } catch (const std::invalid_argument& problem) {
        error = current ? "entry \"" + current->name + "\": " + problem.what() : problem.what();
        return false;
    }
    bytes = std::move(out);
    return true;
}

bool nomLexiconWriter::WriteFile(const std::string& path, std::string& error) const {
    std::vector<uint8_t> bytes;
    // Encoding comes before opening, since opening truncates: an entry that does not fit leaves an
    // existing file as it was.
    if (!Write(bytes, error)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A failed open leaves the stream in a failed state, so this one test also covers a path that
    // cannot be opened.
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
