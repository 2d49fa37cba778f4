// Functional groups that cannot be built atom by atom from their label text (nitro, azide,
// carbonyl, ...): fixed patterns with one or more forms, and the label group built from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/portable/LabelGroup.h"

struct LabelChars;
class LabelGroupException;

// One form of a pattern: atoms, bonds (-1 the outside), and what selects it.
struct PatternForm {
    int32_t externalValence = 0;
    int32_t charge = 0;
    int32_t reserved = 0;
    std::vector<LabelAtom> atoms;
    std::vector<LabelBond> bonds;
    void AddAtom(int32_t z, int32_t charge = 0, int32_t hydrogens = 0);
    void AddBond(int32_t a, int32_t b, int32_t order, int32_t kind);
};

// One special group pattern.
class ParseException {
public:
    ParseException(std::string text, bool allowedInside) : text_(std::move(text)), inside_(allowedInside) {}
    const std::string& Text() const { return text_; }
    bool AllowedInside() const { return inside_; }
    std::vector<PatternForm>& Forms() { return forms_; }
    const std::vector<PatternForm>& Forms() const { return forms_; }

    void ExternalValenceRange(int32_t& min, int32_t& max) const;
    // The first form's atom whose symbol starts at offset of the pattern text, -1 none.
    int32_t AtomAtChar(int32_t offset) const;
    const PatternForm& ChooseForm(const LabelGroupException& group) const;
    int32_t AtomCount() const { return forms_.empty() ? 0 : int32_t(forms_[0].atoms.size()); }
    int32_t BondCount() const { return forms_.empty() ? 0 : int32_t(forms_[0].bonds.size()); }
    void BuildFragment(const LabelGroupException& group, LabelFragment& fragment) const;
    int32_t AttachmentAtom(const LabelGroupException& group, int32_t i) const;

private:
    std::string text_;
    bool inside_;
    std::vector<PatternForm> forms_;
};

// A special group in a label.
class LabelGroupException : public LabelGroupReal {
public:
    static constexpr int32_t kMaxAtoms = 7;
    LabelGroupException(LabelBuildContext& context, const ParseException& pattern);
    void FreeValence(int32_t& lowest, int32_t& highest) override;
    void BuildFragment(LabelFragment& fragment) override { pattern_->BuildFragment(*this, fragment); }
    std::unique_ptr<LabelGroup> Clone() const override;
    void CheckBond(LabelGroupReal* partner, int32_t order, int32_t side) override;
    int32_t AttachmentAtom(int32_t i) const override { return pattern_->AttachmentAtom(*this, i); }

    const ParseException& Pattern() const { return *pattern_; }
    int32_t isotopes[kMaxAtoms] = {};
    int32_t chargeAdjustments[kMaxAtoms] = {};
    int32_t radicalAdjustments[kMaxAtoms] = {};

private:
    const ParseException* pattern_;
};

// The pattern registered under the text, or under its longest proper prefix when the rest is a
// sign run; none otherwise.
const ParseException* SpecialGroup_Find(const std::string& text);
// How many characters from start the special group there covers (0 none).
int32_t SpecialGroup_MatchLength(const LabelChars& chars, int32_t start, int32_t length,
                                 const ParseException** found = nullptr);
std::unique_ptr<LabelGroupException> SpecialGroup_Create(LabelBuildContext& context, const LabelChars& chars,
                                                         int32_t start, int32_t length, int32_t& matched);
