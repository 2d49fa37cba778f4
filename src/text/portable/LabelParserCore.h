// The label parser's work on the characters of one atom label: reading the label into label
// groups and its expansion, classifying it as an interchange node type, reading it as comma
// alternatives, a link node or a molecular formula. The label and its atom come through an
// abstract source, so that the parser needs nothing of the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "text/portable/LabelGroup.h"
#include "text/portable/LabelReversal.h"
#include "text/portable/LabelTokenizer.h"
#include "text/portable/TextStyleRun.h"

class LabelGroupSuperGroup;

// One bond of the labelled atom as the drawing gives it.
struct LabelBondInfo {
    int32_t order = 1;
    uint8_t type = 0;         // the bond's type byte (0x04 or 0x40 aromatic, 12 and 13 dative)
    bool delocalised = false; // among the drawing's delocalised bonds
    int32_t key = -1;         // label character at this atom's end (drawn or by its end point), -1 none
    double multiplier = 1.0;  // product of the repeat counts of multiple-group brackets it crosses
    bool atomIsFirst = true;  // the labelled atom is the bond's first atom
};

// A charge or radical symbol drawn beside a label character.
struct LabelCharProperty {
    int32_t key = -1;
    int32_t tag = 0; // 1057 charge, 1058 radical
    int32_t value = 0;
};
constexpr int32_t kLabelChargeTag = 1057;
constexpr int32_t kLabelRadicalTag = 1058;

// An alternative group of the drawing that a label names.
struct LabelAltGroupMatch {
    int32_t length = 0; // characters of the name, 0 none
    const void* group = nullptr;
    std::string name;
};

// What the parser reads of a label and its atom.
class LabelSource {
public:
    virtual ~LabelSource() = default;
    virtual std::string Characters() const = 0;
    virtual std::vector<TextStyleRun> Runs() const = 0;
    virtual int32_t LineStartCount() const { return 0; }
    virtual bool HasAtom() const { return false; }
    virtual int32_t AtomType() const { return 15; }       // 9 right, 13 above
    virtual bool JustifiedRight() const { return false; } // the label's justification is Right
    virtual bool HasContractedParser() const {
        return false;
    } // the label already stands for contracted objects
    virtual std::vector<LabelBondInfo> Bonds() const { return {}; }
    virtual std::vector<LabelCharProperty> CharProperties() const { return {}; }
    virtual void Origin(double& x, double& y) const { x = y = 0.0; }
    // The element options of the atom: end mode and attribute count of the element reader.
    virtual void ElementOptions(int32_t& endMode, int32_t& attribute) const { endMode = attribute = 0; }
    // With exactly one bond, a single one: true, and element receives the atomic number of the
    // other atom's label when that label is one element (0 otherwise).
    virtual bool SingleBondPartner(int32_t& element) const {
        element = 0;
        return false;
    }
    virtual LabelAltGroupMatch AltGroupAt(const char*, int32_t) const { return {}; }
    virtual char DecimalSeparator() const { return '.'; }
    virtual const NicknameTable* Nicknames() const { return nullptr; }
    virtual const GenericNicknameList* GenericNicknames() const { return nullptr; }
};

// One bond of the labelled atom as the parser binds it.
struct LabelAttachment {
    int32_t order = 1;
    int32_t chargeAdjustment = 0;
    int32_t key = 0;
    LabelGroupReal* group = nullptr;
    int32_t connection = 0;
};

// Interchange node types that classification answers.
namespace LabelKind {
constexpr int32_t Unspecified = 0, Element = 1, ElementList = 2, Nickname = 4, Fragment = 5,
                  GenericNickname = 7, AnonymousAlternativeGroup = 8, NamedAlternativeGroup = 9,
                  LinkNode = 13;
}

// Most attachments one label takes (bonds times the counts of multiple-group brackets).
constexpr int32_t kLabelMaxAttachments = 999;
// Largest repeat count or leading multiplier.
constexpr int32_t kLabelMaxRepeat = 999;

// The status of an exception that is not a parse error: "parameter error".
constexpr int16_t kLabelParamErr = -50;

class LabelParserCore : public LabelMarks {
public:
    // full: the parser of a label text (dot rule, char properties, the "(CH2)" rule, salts);
    // otherwise the plain parser that checks comma alternatives.
    LabelParserCore(const LabelSource& source, bool full = true);
    ~LabelParserCore() override;

    int16_t Parse();
    int32_t GetStatus();
    int32_t Classify();
    int32_t CountAlternatives() const;
    int16_t ParseAlternative(int32_t n);
    bool RepeatRange(int32_t* low, int32_t* high) const;
    int32_t AtomListLength(bool* negated, std::vector<int32_t>* elements) const;
    bool ParseFormula(std::vector<std::pair<LabelAtom, double>>& list) const;
    int32_t HydrogenFixPosition(LabelAtom& token, int32_t& hydrogens) const;
    // Clears the parsed and classified state so that the next question parses again.
    void Reset();

    const LabelFragment& Fragment() const { return fragment_; }
    LabelFragment& Fragment() { return fragment_; }
    const std::string& Text() const { return text_; }
    const std::string& Faces() const { return faces_; }
    const std::vector<int32_t>& Keys() const { return keys_; }
    const std::vector<LabelAttachment>& Attachments() const { return attachments_; }
    bool Delocalised() const { return delocalised_; }
    int32_t ErrorPosition() const { return errorPosition_; }
    int32_t ErrorHydrogens() const { return errorHydrogens_; }

    void ChargeAndRadicalOfRange(int32_t start, int32_t length, int32_t& charge,
                                 int32_t& radicals) const override;
    int32_t ZeroRadicalsOfRange(int32_t start, int32_t length) const override;

private:
    struct Item {
        std::unique_ptr<LabelGroup> group;
        int32_t consumed = 0;
        int32_t multiplier = 0;
    };
    LabelChars Chars() const;
    void ComputeFaces(const std::vector<TextStyleRun>& runs);
    void JoinLines(bool reversed);
    void AnalyseAttachments();
    void NormaliseSalt();
    void MoveFront(int32_t n);
    void ParseRange(int32_t start, int32_t length);
    std::unique_ptr<LabelGroupSuperGroup> ParseSequence(int32_t start, int32_t length, int32_t depth);
    Item ParseItem(int32_t start, int32_t length, int32_t depth);
    void FindUnitStops();
    int32_t BondSum(int32_t from, int32_t to) const;
    bool KeyIn(int32_t key, int32_t from, int32_t to) const;
    void Bind(LabelAttachment& attachment, LabelGroupReal* group, int32_t side);
    void FoldHydrogens();
    void ClearForRetry();
    int32_t ClassifyOnce();
    bool Covers(int32_t length) const { return length > 0 && length == static_cast<int32_t>(text_.size()); }
    int32_t CheckCommaList(int32_t value) const;
    bool ReadFormula(int32_t from, int32_t to, double multiplier, int32_t depth,
                     std::vector<std::pair<LabelAtom, double>>& list) const;
    bool ReadFlat(int32_t from, int32_t to, double multiplier,
                  std::vector<std::pair<LabelAtom, double>>& list) const;
    double ReadCount(int32_t& i, int32_t to) const;

    const LabelSource& source_;
    bool full_;
    LabelBuildContext context_;
    LabelFragment fragment_;
    bool parsed_ = false;
    bool built_ = false; // the expansion was written completely
    int32_t status_ = 0;
    int32_t kind_ = 0;
    bool classified_ = false;
    bool retrying_ = false;
    int32_t setupStatus_ = 0;
    std::vector<LabelAttachment> attachments_;
    std::vector<LabelCharProperty> charProperties_;
    std::string text_;
    std::string faces_;
    std::vector<int32_t> keys_;
    std::vector<int32_t> unitStops_; // by character: the first unit stop at or after it (FindUnitStops)
    std::vector<TextStyleRun> runs_; // the source's runs, over its own characters (keys)
    int32_t keyOffset_ = 0;
    bool delocalised_ = false;
    double originX_ = 0.0, originY_ = 0.0;
    int32_t endMode_ = 0, attributeCount_ = 0;
    int32_t errorPosition_ = -1, errorHydrogens_ = -1;
    char decimal_ = '.';
};

// The length of the atom list at the start of a text (Cl,Br or NOT [N,O]); negated receives
// whether it is negated and elements its atomic numbers; 0 when the text is no atom list.
int32_t AtomListLength(const std::string& text, bool* negated, std::vector<int32_t>* elements);

// A label typed on the left of its atom, the way a chemist writes it there: reading towards the
// atom (HO2C, MeO, F3C, NC). The layout turns a left-hand label's units round for display, so
// such a label is kept with its units in reading order from the atom (CO2H, OMe, CF3, CN). True,
// with that text and its runs in stored and storedRuns, when the typed text, read with its bonds
// (orders) where the display puts them, gives no single group, while its units turned round give
// one bonded at its first atom and are shown as typed again. A label that already reads right as
// typed (OMe, CO2H, HO, H2N) answers false.
bool Label_StoredFromLeftHand(const std::string& typed, const std::vector<TextStyleRun>& runs,
                              const std::vector<int32_t>& orders, const LabelUnitNames& names,
                              std::string& stored, std::vector<TextStyleRun>& storedRuns);
