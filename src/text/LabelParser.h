// The label parser of an atom label or formula caption: the base that a text owns and the
// drawing asks (status, kind, expansion moved with the label), the parser that reads a label
// text, and the contracted parser that holds drawing objects contracted into a label.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/SVAtomLabel.h"
#include "document/SVObject.h"
#include "framework/portable/Geometry.h"
#include "text/portable/LabelFragment.h"
#include "text/portable/LabelParserCore.h"

class SVAtom;
class SVBond;
class SVText;
class SvSelection;

// What a label reads of the drawing around it: the charge and radical symbols drawn beside its
// atom (or beside the caption), each at its anchor, and whether a bond of the atom is
// delocalised. The chemistry layer installs them; without them a label has neither.
struct LabelDrawnSymbol {
    DPoint position;
    int32_t tag = 0; // kLabelChargeTag or kLabelRadicalTag
    int32_t value = 0;
};
// What the charge and radical symbols drawn beside a bare atom give it.
struct HiddenAtomMarks {
    int8_t charge = 0;
    int8_t radicals = 0; // radical electrons
};
struct LabelDrawingLookups {
    void (*symbols)(SVObject* target, std::vector<LabelDrawnSymbol>& out) = nullptr;
    bool (*delocalised)(const SVBond& bond) = nullptr;
    // The marks that the charge and radical symbols among contracted objects give their bare
    // atoms (the symbols are held with them, outside the drawing).
    void (*hiddenMarks)(const std::vector<SVObject*>& objects, std::map<const SVAtom*, HiddenAtomMarks>& out) = nullptr;
};
LabelDrawingLookups& Label_DrawingLookups();

class LabelParser : public SVLabelParser {
public:
    ~LabelParser() override = default;

    virtual int16_t Parse() = 0;
    virtual int32_t GetStatus();
    // The interchange node type of the label (1 one element, 2 an element list, 5 a fragment,
    // 8 an anonymous alternative group, 13 a link node, 0 when it does not parse, ...).
    virtual int32_t Classify() = 0;
    virtual void CollectSymbols(SVObjectSet& set, bool include);
    virtual void SetKeepContracted(bool keep) { keep_ = keep; }
    virtual bool KeepContracted() const { return keep_; }
    // Moves the positions of the label's expansion by the transform.
    virtual void Transform(const VwTransform& transform);
    // Mirrors the expansion about the axis (x, or y when vertical); reflect swaps the stereo
    // display of single bonds.
    virtual void Flip(bool vertical, double axis, bool reflect);
    virtual bool ParseFormula(std::vector<std::pair<LabelAtom, double>>& list);
    void StatusMessage(std::string& out);

    virtual LabelFragment& Fragment() { return fragment_; }

    // What the atom asks of its label's parser.
    int32_t ParseResult() override { return GetStatus(); }
    int32_t SingleGroup() override { return Classify() == LabelKind::Element ? 1 : 0; }
    void HydrogenQuery(int32_t& position, int32_t& needed) override;
    void GroupValues(int32_t& element, int32_t& charge, int32_t& shown) override;

protected:
    // The element token where the hydrogens go and the count it needs (-1: nothing to fix).
    virtual int32_t HydrogenFix(LabelAtom& token, int32_t& hydrogens);

    LabelFragment fragment_;
    int32_t status_ = 0;
    bool keep_ = true;
};

// The parser of a label text, over the text, its atom and the drawing's objects.
class LabelParserDerived : public LabelParser {
public:
    LabelParserDerived(SVText* text, SVAtom* atom, SvSelection* selection, bool option);
    ~LabelParserDerived() override;

    int16_t Parse() override { return core_->Parse(); }
    int32_t GetStatus() override { return core_->GetStatus(); }
    int32_t Classify() override;
    bool ParseFormula(std::vector<std::pair<LabelAtom, double>>& list) override {
        return core_->ParseFormula(list);
    }
    LabelFragment& Fragment() override;
    int32_t CountAlternatives() const { return core_->CountAlternatives(); }
    int16_t ParseAlternative(int32_t n) { return core_->ParseAlternative(n); }
    bool RepeatRange(int32_t* low, int32_t* high) const { return core_->RepeatRange(low, high); }
    int32_t AtomListLength(bool* negated, std::vector<int32_t>* elements) const {
        return core_->AtomListLength(negated, elements);
    }
    // Parses the text again (nicknames and settings may have changed).
    void Reparse();
    LabelParserCore& Core() { return *core_; }

protected:
    int32_t HydrogenFix(LabelAtom& token, int32_t& hydrogens) override;

private:
    class TextSource;
    std::unique_ptr<TextSource> source_;
    std::unique_ptr<LabelParserCore> core_;
    bool option_;
};

// The parser of a label that stands for contracted drawing objects: it never parses, answers
// kind 5 (a fragment) and owns the hidden objects.
class LabelParserContracted : public LabelParser {
public:
    LabelParserContracted(std::vector<SVObject*> objects, const LabelFragment& fragment,
                          const std::map<SVAtom*, SVBond*>* attachments, int32_t status);
    ~LabelParserContracted() override;

    int16_t Parse() override { return 0; }
    int32_t Classify() override { return LabelKind::Fragment; }
    void CollectSymbols(SVObjectSet&, bool) override {}
    bool HoldsObjects() const override { return true; }
    void Transform(const VwTransform& transform) override;
    void Flip(bool vertical, double axis, bool reflect) override;
    bool ParseFormula(std::vector<std::pair<LabelAtom, double>>& list) override {
        list.clear();
        return false;
    }

    void GetObjects(SVObjectSet& out) const;
    // Replaces the held objects by the set's members; the objects that leave are handed back
    // to the caller, who owns them from now on.
    std::vector<SVObject*> SetObjects(const SVObjectSet& objects);
    const std::map<SVAtom*, SVBond*>& AttachmentMap() const { return attachments_; }
    void SetAttachmentMap(std::map<SVAtom*, SVBond*> map) { attachments_ = std::move(map); }

private:
    std::vector<std::unique_ptr<SVObject>> objects_;
    std::map<SVAtom*, SVBond*> attachments_;
};

// The document reader's contracted label: a parser over the objects of a label's hidden
// structure, read from a file. The objects leave the drawing and belong to the parser; the
// fragment is built from the hidden atoms and bonds (a connection point's bonds become bonds to
// the outside), the status is the kind the reader found for them, and the keep flag is clear,
// so that the clean-up command expands the label. None when the structure has more atoms or
// bonds than a fragment can index; the objects then stay in the drawing.
std::unique_ptr<SVLabelParser> Text_MakeContractedParser(const std::vector<SVObject*>& objects, SVAtom* atom,
                                                         int32_t kind);
// The fragment of contracted objects, as a contracted label's parser holds it: atoms of node type
// 16 among them are where bonds leave for the outside; a bare atom takes its charge and radical
// electrons from the marks given for it (its symbols leave the drawing with it), else from the
// symbols among the objects. False when the indices run out.
bool Text_ContractedFragment(const std::vector<SVObject*>& objects, LabelFragment& fragment,
                             const std::map<const SVAtom*, HiddenAtomMarks>* marks = nullptr);
// Whether the parser is a contracted label's (the document reader keeps those on its atoms).
bool Text_IsContractedParser(const SVLabelParser* parser);
