// Reading the lexicon file "NameToStructure.dat" into the word table and the
// spelling table, and the word-table lookups that complete entries.
//
// The whole file is read into the engine at load and every record is checked
// there in full (atom and bond indices against the fragment's counts, lengths
// against the data), so that a damaged file is refused at once; entries are
// then completed from the engine's own copy of the bytes on first lookup.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"

namespace {

// The largest lexicon file read (the shipped one is a few hundred kB).
constexpr std::streamoff kMaxLexiconBytes = 64 << 20;

class LexiconReader {
public:
    LexiconReader(const uint8_t* data, size_t size, size_t at = 0) : m_data(data), m_size(size), m_at(at) {}

    size_t Position() const { return m_at; }
    size_t Remaining() const { return m_size - m_at; }

    uint8_t Byte() {
        Need(1);
        return m_data[m_at++];
    }
    int SignedByte() { return static_cast<int8_t>(Byte()); }
    int Short() {
        Need(2);
        const unsigned word = m_data[m_at] | (m_data[m_at + 1] << 8);
        m_at += 2;
        int value = 0;
        if (!LexiconFormat_DecodeShort(static_cast<uint16_t>(word), value))
            throw std::runtime_error("bad number in lexicon");
        return value;
    }
    std::string String() {
        const uint8_t length = Byte();
        if (length > 127) throw std::runtime_error("string too long in lexicon");
        Need(length);
        std::string text(reinterpret_cast<const char*>(m_data + m_at), length);
        m_at += length;
        return text;
    }
    // A non-negative count no larger than the items the rest could hold.
    int Count(int value, size_t bytesPerItem) {
        if (value < 0 || static_cast<size_t>(value) * bytesPerItem > Remaining())
            throw std::runtime_error("count beyond the end of the lexicon");
        return value;
    }
    // The decimal entry count in front of the records, then its one separator.
    long EntryCount() {
        while (m_at < m_size && std::isspace(m_data[m_at])) ++m_at;
        bool negative = false;
        if (m_at < m_size && (m_data[m_at] == '+' || m_data[m_at] == '-')) negative = m_data[m_at++] == '-';
        long count = 0;
        bool digits = false;
        while (m_at < m_size && std::isdigit(m_data[m_at])) {
            count = count * 10 + (m_data[m_at++] - '0');
            digits = true;
            if (count > 100000000) throw std::runtime_error("entry count too large");
        }
        if (!digits || negative) throw std::runtime_error("no entry count");
        Byte();
        return count;
    }

private:
    void Need(size_t n) const {
        if (n > Remaining()) throw std::runtime_error("unexpected end of lexicon");
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

int AtomIndex(LexiconReader& in, int atoms) {
    const int index = in.SignedByte();
    if (index < 0 || index >= atoms) throw std::runtime_error("atom index out of range in lexicon");
    return index;
}

// One atom list of the fragment block: index, then a value read by `value`.
template <class Apply>
void AtomList(LexiconReader& in, int length, int atoms, size_t itemBytes, Apply apply) {
    for (int i = in.Count(length, itemBytes); i > 0; --i) apply(AtomIndex(in, atoms));
}

// Reads the record at the reader's position into the token, checking every
// count against the data left and every index against the fragment.
void ReadRecord(LexiconReader& in, nomToken& token) {
    token.name = in.String();
    token.type = in.Byte();
    token.subtype = in.Byte();
    token.value = in.Short();
    token.locants.clear();
    std::vector<int> locantAtoms;
    for (int n = in.Count(in.Byte(), 2); n > 0; --n) {
        std::string locant = in.String();
        const int atom = in.SignedByte();
        token.locants.emplace(std::move(locant), static_cast<int16_t>(atom));
        locantAtoms.push_back(atom);
    }
    std::vector<std::pair<int, int>> sites, freeValences;
    for (auto* list : {&sites, &freeValences}) {
        const int n = in.Count(in.Byte(), 2);
        if (n > 127) throw std::runtime_error("too many sites in lexicon");
        for (int i = 0; i < n; ++i) {
            const int atom = in.SignedByte();
            const int count = in.SignedByte();
            if (count < 0) throw std::runtime_error("bad site in lexicon");
            list->emplace_back(atom, count);
        }
    }
    // The fragment block.
    const int atoms = in.Count(in.SignedByte(), 1);
    kvMolecule& fragment = token.fragment;
    fragment.Clear();
    for (int i = 0; i < atoms; ++i) {
        const int element = in.SignedByte();
        if (element < 0) throw std::runtime_error("bad atom type in lexicon");
        fragment.AddAtom(kvAtom::Create(element, 0, 0));
    }
    auto inFragment = [atoms](int atom) { return atom >= 0 && atom < atoms; };
    for (int atom : locantAtoms)
        if (!inFragment(atom)) throw std::runtime_error("locant out of range in lexicon");
    for (const auto& [atom, count] : sites)
        if (!inFragment(atom)) throw std::runtime_error("site out of range in lexicon");
    for (const auto& [atom, count] : freeValences)
        if (!inFragment(atom)) throw std::runtime_error("free valence out of range in lexicon");
    int lengths[5];
    for (int& length : lengths) length = in.Short();
    auto atomAt = [&](int i) { return fragment.GetAtom(static_cast<int16_t>(i)); };
    AtomList(in, lengths[0], atoms, 3, [&](int i) { atomAt(i)->SetCharge(in.Short()); });
    AtomList(in, lengths[1], atoms, 3, [&](int i) { atomAt(i)->SetMass(in.Short()); });
    AtomList(in, lengths[2], atoms, 2, [&](int i) { atomAt(i)->SetExtSter(in.Byte() == '1' ? 1 : 2); });
    AtomList(in, lengths[3], atoms, 2, [&](int i) {
        // "1" a doublet (2), "2" a singlet (1), "3" a triplet; others nothing.
        const char code = static_cast<char>(in.Byte());
        if (code == '1') atomAt(i)->SetRadical(2);
        else if (code == '2') atomAt(i)->SetRadical(1);
        else if (code == '3') atomAt(i)->SetRadical(3);
    });
    AtomList(in, lengths[4], atoms, 3, [&](int i) { atomAt(i)->SetValence(in.Short()); });
    const int bonds = in.Count(in.Short(), 3);
    for (int i = 0; i < bonds; ++i) {
        const int a1 = AtomIndex(in, atoms);
        const int a2 = AtomIndex(in, atoms);
        const int order = in.Byte();
        if (a1 == a2) throw std::runtime_error("bond to itself in lexicon");
        fragment.AddBond(kvBond_New(static_cast<int16_t>(a1), static_cast<int16_t>(a2), order));
    }
    for (int n = in.Count(in.Short(), 2); n > 0; --n) {
        const int bond = in.Byte();
        const char code = static_cast<char>(in.Byte());
        if (bond >= bonds) throw std::runtime_error("bond index out of range in lexicon");
        fragment.GetBond(static_cast<int16_t>(bond))->SetExtSter(code == '1' ? 1 : 2);
    }
    token.sites.clear();
    token.freeValences.clear();
    for (const auto& [atom, count] : sites) token.sites.emplace(atom, count);
    for (const auto& [atom, count] : freeValences) token.freeValences.emplace(atom, count);
    fragment.DiscardPerception();
}

} // namespace

nomConverter::nomConverter() = default;
nomConverter::~nomConverter() = default;

bool nomConverter::LoadLexicon(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxLexiconBytes) {
        m_words.clear();
        m_spellings.clear();
        return false;
    }
    file.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        m_words.clear();
        m_spellings.clear();
        return false;
    }
    return LoadLexiconData(bytes.data(), bytes.size());
}

bool nomConverter::LoadLexiconData(const uint8_t* data, size_t size) {
    m_words.clear();
    m_spellings.clear();
    m_file.assign(data, data + size);
    try {
        LexiconReader in(m_file.data(), m_file.size());
        const long count = in.EntryCount();
        const nomToken model("name", "kTypeNotHandled", "kSubtypeUnknown", "x,x");
        // Every record is read once to check it and to move past it, into one
        // token: a record sets or clears every part of the token it reads.
        nomToken probe(model);
        for (long i = 0; i < count; ++i) {
            const size_t start = in.Position();
            auto token = std::make_unique<nomToken>(model);
            LexiconReader head(m_file.data(), m_file.size(), start);
            token->name = head.String();
            token->type = head.Byte();
            token->subtype = head.Byte();
            token->value = head.Short();
            token->filePosition = static_cast<int64_t>(start);
            token->loaded = 0;
            ReadRecord(in, probe);
            std::string name = token->name;
            m_words.emplace(std::move(name), std::move(token));
        }
        for (int n = in.Count(in.Short(), 2); n > 0; --n) {
            std::string key = in.String();
            std::string replacement = in.String();
            if (!key.empty()) m_spellings.emplace(std::move(key), std::move(replacement));
        }
        return true;
    } catch (const std::exception& error) {
        std::printf("Exception = %s\n", error.what());
        m_words.clear();
        m_spellings.clear();
        m_file.clear();
        return false;
    }
}

void nomConverter::Complete(nomToken& token) {
    if (token.loaded) return;
    token.loaded = 1;
    if (token.filePosition < 0 || static_cast<size_t>(token.filePosition) >= m_file.size()) return;
    try {
        LexiconReader in(m_file.data(), m_file.size(), static_cast<size_t>(token.filePosition));
        ReadRecord(in, token);
    } catch (const std::exception&) {
        // Checked at load; a record that still fails keeps its head only.
        token.fragment.Clear();
        token.locants.clear();
        token.sites.clear();
        token.freeValences.clear();
    }
}

int nomConverter::Count(const std::string& word) const { return static_cast<int>(m_words.count(word)); }

bool nomConverter::Find(const std::string& word) const { return m_words.find(word) != m_words.end(); }

const nomToken* nomConverter::FindExact(const std::string& word) {
    nomToken* best = nullptr;
    const auto [first, last] = m_words.equal_range(word);
    for (auto it = first; it != last; ++it)
        if (!best || it->second->type > best->type) best = it->second.get();
    if (best) Complete(*best);
    return best;
}

const nomToken* nomConverter::FindAlternative(const nomToken* token) {
    if (!token || m_words.empty() || Count(token->name) < 2) return nullptr;
    nomToken* best = nullptr;
    const auto [first, last] = m_words.equal_range(token->name);
    for (auto it = first; it != last; ++it)
        if (it->second->type < token->type && (!best || it->second->type > best->type)) best = it->second.get();
    if (best) Complete(*best);
    return best;
}
