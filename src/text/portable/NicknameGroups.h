// Label tokens that stand for something other than elements: nicknames (names of stored
// structure fragments), generic nicknames (names from a list file that become one pseudo-atom)
// and names of alternative groups of the document; their label groups and their expansion.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "text/portable/LabelGroup.h"

struct LabelChars;

// One atom of a nickname's stored structure.
struct NicknameItem {
    int32_t element = 6;     // atomic number of an item without label text
    double x = 0.0, y = 0.0; // position
    std::string label;       // empty for a plain element atom
    int32_t radical = 0;     // 0 none, 1 singlet, 2 doublet, 3 triplet
    int8_t charge = 0;
    LabelFragment fragment; // the label's expansion; for a plain atom its atom count is the hydrogen count
};

struct NicknameLink {
    uint8_t kind = 1;
    int16_t first = 0, second = 0; // item indices
    uint8_t order = 1;
};

// A nickname as the nickname table hands it out.
struct NicknameDefinition {
    std::string name;
    std::vector<NicknameItem> items;
    std::vector<NicknameLink> links;
    int16_t attachmentCount = 0; // 0 to 2
    int16_t attachmentItems[2] = {0, 0};
    int16_t attachmentOrders[2] = {1, 1};
    // Whether every item and link index lies inside the definition.
    bool IsValid() const;
};

// The nickname table: the longest nickname whose name begins a text.
class NicknameTable {
public:
    virtual ~NicknameTable() = default;
    // Fills out (when given) with a copy of the nickname whose name is the longest prefix of the
    // text's first length bytes; false when none.
    virtual bool FindLongestPrefix(const char* text, size_t length, NicknameDefinition* out) const = 0;
    int32_t MatchLength(const char* text, size_t length) const;
};

// The generic nicknames, in file order.
class GenericNicknameList {
public:
    // Replaces the list by the entries of a file's text: empty lines and lines beginning with
    // "-" or "#" are skipped; a line loses everything from its first tab, then its first ";".
    void ReadText(const std::string& text);
    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    // The longest entry that begins the text (index and length; -1 and 0 when none). With the
    // R-number rule, a one-letter "R" followed only by digits takes the whole text.
    void FindPrefix(const char* text, int32_t length, int32_t& index, int32_t& matched,
                    bool rNumberRule) const;
    int32_t MatchLength(const char* text, int32_t length) const;

private:
    std::vector<std::string> entries_;
};

// A nickname in a label: expands to the nickname's stored structure.
class LabelGroupShortCut : public LabelGroupReal {
public:
    // position: the label's position, to which attachment item 0 is moved (none: kept).
    LabelGroupShortCut(LabelBuildContext& context, const NicknameDefinition& definition,
                       const double* position);
    void FreeValence(int32_t& lowest, int32_t& highest) override;
    void BuildFragment(LabelFragment& fragment) override;
    std::unique_ptr<LabelGroup> Clone() const override;
    void AddConnection(LabelGroupReal* partner, int32_t order, int32_t side) override;
    void CheckBond(LabelGroupReal* partner, int32_t order, int32_t side) override;
    int32_t AttachmentAtom(int32_t i) const override;
    void CopyConnections(const LabelGroupReal& from) override;

private:
    struct CopyTag {};
    LabelGroupShortCut(LabelBuildContext& context, const NicknameDefinition& definition, CopyTag);
    void AssignAtoms();
    int32_t FreePointOrderSum() const;
    int32_t ResolveLinkEnd(int32_t item, std::vector<int32_t>& counters) const;
    int32_t Mapped(int32_t item, int32_t atom) const;

    NicknameDefinition definition_;
    std::map<std::pair<int32_t, int32_t>, int32_t> atomMap_;
    std::vector<int32_t> attachmentSlots_;
    std::vector<int32_t> connectionSlots_;
};

// A generic nickname: one pseudo-atom of atomic number 110.
class LabelGroupGeneric : public LabelGroupReal {
public:
    LabelGroupGeneric(LabelBuildContext& context, const LabelAtom& atom);
    void FreeValence(int32_t& lowest, int32_t& highest) override {
        lowest = 0;
        highest = 1;
    }
    void BuildFragment(LabelFragment& fragment) override;
    std::unique_ptr<LabelGroup> Clone() const override;
    void CheckBond(LabelGroupReal*, int32_t, int32_t) override {}
    const LabelAtom& Atom() const { return atom_; }

private:
    LabelAtom atom_;
};

// A reference to a named alternative group of the document: one atom of atomic number 111.
class LabelGroupAltGroup : public LabelGroupReal {
public:
    LabelGroupAltGroup(LabelBuildContext& context, const void* group, const std::string& name);
    void FreeValence(int32_t& lowest, int32_t& highest) override {
        lowest = 0;
        highest = 99;
    }
    void BuildFragment(LabelFragment& fragment) override;
    std::unique_ptr<LabelGroup> Clone() const override;
    void CheckBond(LabelGroupReal*, int32_t, int32_t) override {}
    const void* Group() const { return group_; }
    const std::string& Name() const { return *name_; }

private:
    const void* group_;
    const std::string* name_; // entry of the process-wide name set
};

// The names of every alternative group that a label referred to while the program runs.
const std::string& AltGroupNames_Add(const std::string& name);

// The generic-nickname token at start: a sign run, a list entry, a second sign run; 0 when
// there is none. The R-number rule applies at position 0 without a leading sign.
int32_t GenericNickname_Scan(const LabelChars& chars, const GenericNicknameList* list, int32_t start,
                             int32_t length, LabelAtom& atom);
std::unique_ptr<LabelGroupGeneric> GenericNickname_CreateGroup(LabelBuildContext& context,
                                                               const LabelChars& chars, int32_t start,
                                                               int32_t length, int32_t& matched);

// The process-wide generic nicknames and how the program reads their file ("Generic
// Nicknames.txt"): the reader fills text when force is set or the file changed since the last
// read, then sets force; it answers a status.
using GenericNicknameReader = int16_t (*)(bool* force, std::string* text);
void Labels_SetGenericNicknameReader(GenericNicknameReader reader);
GenericNicknameList& Labels_GenericNicknames();
// The program's nickname table, installed by the settings layer that keeps it; none: labels
// read no nicknames.
const NicknameTable*& Labels_NicknameTable();
// Reads the file again when the list is empty or the file changed; a failed read answers its
// status and keeps the list.
int16_t Labels_LoadDefinitions();
