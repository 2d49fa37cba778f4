// Test fixtures: a small line-notation reader that builds core molecules for
// the perception tests. It reads atoms (organic subset, lower case for atoms
// joined by delocalised bonds, bracket atoms with isotope, hydrogen count and
// charge, "[#n]" for any type code), bonds - = # $ :, branches, ring closures
// (digits and %nn) and '.'. A hydrogen count written in brackets becomes the
// atom's imported hydrogen count. Not part of the program.
#pragma once

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"

#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvtest {

// Reads one text once: Read moves the finished molecule out and leaves the position at the end, so
// each text needs its own reader.
class SmilesReader {
public:
    explicit SmilesReader(const std::string& text) : m_text(text) {}

    std::unique_ptr<kvMolecule> Read() {
        m_mol = std::make_unique<kvMolecule>();
        // The value -1 means there is no atom to bond to, which holds at the start and after a
        // '.', so the next atom begins a new fragment. A pending order of 0 means no bond symbol
        // was written.
        int16_t previous = -1;
        int pendingOrder = 0;
        std::vector<int16_t> branches;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '(') {
                // Remembers the atom to return to. In "CC(C)C" the '(' saves atom 1, the branch
                // adds atom 2, and the ')' restores atom 1, so atom 3 is bonded to 1 and not to 2.
                branches.push_back(previous);
                ++m_pos;
            } else if (c == ')') {
                previous = branches.back();
                branches.pop_back();
                ++m_pos;
            } else if (c == '.') {
                previous = -1;
                ++m_pos;
            } else if (c == '-' || c == '=' || c == '#' || c == '$' || c == ':') {
                // Delocalised bonds have the order code 6; the other symbols map to 1 to 4.
                pendingOrder = c == '-' ? 1 : c == '=' ? 2 : c == '#' ? 3 : c == '$' ? 4 : 6;
                ++m_pos;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '%') {
                // The previous atom stays as it is, so the chain goes on from the atom that
                // carries the ring digit.
                RingClosure(previous, pendingOrder);
                pendingOrder = 0;
            } else {
                const int16_t atom = ReadAtom();
                // Bonds are added as soon as their second end is read, so bond numbers follow the
                // text and a ring bond is numbered where its second digit stands. The tests rely
                // on these numbers.
                if (previous >= 0) Connect(previous, atom, pendingOrder);
                pendingOrder = 0;
                previous = atom;
            }
        }
        if (!m_openRings.empty()) throw std::runtime_error("unclosed ring in " + m_text);
        return std::move(m_mol);
    }

private:
    // The first end of a ring bond, waiting for its partner. The order is the one written before
    // the first digit, or 0 if none was.
    struct OpenRing {
        int16_t atom;
        int order;
    };

    // An unwritten bond is delocalised only between two lower-case atoms. A single bond between
    // two such atoms, as in biphenyl, needs an explicit '-'.
    int DefaultOrder(int16_t a, int16_t b) const { return m_aromatic[a] && m_aromatic[b] ? 6 : 1; }

    void Connect(int16_t a, int16_t b, int order) {
        m_mol->AddBond(kvBond_New(a, b, order ? order : DefaultOrder(a, b)));
    }

    void RingClosure(int16_t previous, int order) {
        int number = 0;
        if (m_text[m_pos] == '%') {
            // Two characters after '%' form the number, so "%12" is ring 12 and takes up three
            // characters.
            number = std::stoi(m_text.substr(m_pos + 1, 2));
            m_pos += 3;
        } else {
            number = m_text[m_pos] - '0';
            ++m_pos;
        }
        auto open = m_openRings.find(number);
        if (open == m_openRings.end()) {
            m_openRings[number] = OpenRing{previous, order};
            return;
        }
        // An order written at the closing digit wins over the one at the opening digit, so
        // "C=1CCCCC1" still closes with a double bond.
        Connect(open->second.atom, previous, order ? order : open->second.order);
        // Frees the number, so that a later ring in the same text can use it again.
        m_openRings.erase(open);
    }

    int16_t AddAtom(int type, bool aromatic) {
        // Each atom is created here, which keeps the flag at the same index as the atom for
        // DefaultOrder. Positions start at the origin; tests that need a drawing set them later.
        m_aromatic.push_back(aromatic);
        return m_mol->AddAtom(kvAtom::Create(type, 0.0, 0.0));
    }

    int16_t ReadAtom() {
        if (m_text[m_pos] == '[') return ReadBracketAtom();
        static const char* const twoLetter[] = {"Cl", "Br"};
        // Two-letter symbols come first, or "Cl" would be read as a carbon followed by an unknown
        // 'l'. At the end of the text compare sees just the one character left, so a final "C"
        // does not match.
        for (const char* symbol : twoLetter) {
            if (m_text.compare(m_pos, 2, symbol) == 0) {
                m_pos += 2;
                return AddAtom(kvPeriodicTable::Instance().NumberOf(symbol), false);
            }
        }
        const char c = m_text[m_pos++];
        const bool aromatic = std::islower(static_cast<unsigned char>(c)) != 0;
        const std::string symbol(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        const int type = kvPeriodicTable::Instance().NumberOf(symbol);
        if (type == 0) throw std::runtime_error("unknown atom in " + m_text);
        return AddAtom(type, aromatic);
    }

    // Gives 0 and leaves the position alone when no digit follows, so a missing mass reads as 0.
    int ReadNumber() {
        int value = 0;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
            value = value * 10 + (m_text[m_pos++] - '0');
        return value;
    }

    // The parts are taken in a fixed order: mass, symbol or type code, hydrogen count, charge,
    // closing bracket. "[2H]" gives mass 2 and type hydrogen, with no hydrogen count.
    int16_t ReadBracketAtom() {
        ++m_pos;
        const int mass = ReadNumber();
        int type = 0;
        bool aromatic = false;
        if (m_text[m_pos] == '#') {
            ++m_pos;
            // The number is used as the type code directly, without a periodic-table lookup, so it
            // can name types that have no element symbol.
            type = ReadNumber();
        } else {
            std::string symbol(1, m_text[m_pos++]);
            aromatic = std::islower(static_cast<unsigned char>(symbol[0])) != 0;
            symbol[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
            if (std::islower(static_cast<unsigned char>(m_text[m_pos])) && m_text[m_pos] != 'h')
                symbol += m_text[m_pos++];
            type = kvPeriodicTable::Instance().NumberOf(symbol);
        }
        // Keeps "no count written", -1, apart from a written "H0", which gives 0. A bare 'H'
        // counts as 1.
        int hydrogens = -1;
        if (m_text[m_pos] == 'H') {
            ++m_pos;
            hydrogens = std::isdigit(static_cast<unsigned char>(m_text[m_pos])) ? ReadNumber() : 1;
        }
        int charge = 0;
        // Signs add up, so "++" and "+2" both give 2.
        while (m_text[m_pos] == '+' || m_text[m_pos] == '-') {
            const int sign = m_text[m_pos++] == '+' ? 1 : -1;
            const int n = std::isdigit(static_cast<unsigned char>(m_text[m_pos])) ? ReadNumber() : 1;
            charge += sign * n;
        }
        if (m_text[m_pos] != ']') throw std::runtime_error("bad bracket atom in " + m_text);
        ++m_pos;
        const int16_t index = AddAtom(type, aromatic);
        kvAtom* atom = m_mol->GetAtom(index);
        atom->SetMass(mass);
        atom->SetCharge(charge);
        atom->SetNumImportedHs(hydrogens);
        return index;
    }

    std::string m_text;
    size_t m_pos = 0;
    std::unique_ptr<kvMolecule> m_mol;
    std::vector<bool> m_aromatic;
    std::map<int, OpenRing> m_openRings;
};

inline std::unique_ptr<kvMolecule> FromSmiles(const std::string& text) {
    // Symbols are looked up while reading, so the table must be filled first. It is loaded only
    // when empty, which lets each test call this without any set-up.
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    return SmilesReader(text).Read();
}

} // namespace kvtest
