// Readers of the label tokens that are not names: element tokens (a symbol with its isotope,
// oxidation state, hydrogens, charges and radicals, such as CH3, NH2+ or Fe(III)) and runs of
// charge and radical signs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "text/portable/LabelGroup.h"

namespace LabelFace {
constexpr uint8_t Plain = 0;
constexpr uint8_t Subscript = 0x20;
constexpr uint8_t Superscript = 0x40;
} // namespace LabelFace

// The charge and radical symbols drawn beside a label's characters, by character position.
class LabelMarks {
public:
    virtual ~LabelMarks() = default;
    virtual void ChargeAndRadicalOfRange(int32_t start, int32_t length, int32_t& charge,
                                         int32_t& radicals) const = 0;
    // Radical symbols of value 0 (electron pairs) over the range.
    virtual int32_t ZeroRadicalsOfRange(int32_t start, int32_t length) const = 0;
};

// The characters of a label as the token readers see them: one face per character.
struct LabelChars {
    const std::string* text = nullptr;
    const std::string* faces = nullptr; // LabelFace per character
    const LabelMarks* marks = nullptr;  // may be none
    const NicknameTable* nicknames = nullptr;

    int32_t Size() const { return static_cast<int32_t>(text->size()); }
    uint8_t At(int32_t i) const { return static_cast<uint8_t>((*text)[static_cast<size_t>(i)]); }
    uint8_t Face(int32_t i) const { return static_cast<uint8_t>((*faces)[static_cast<size_t>(i)]); }
    bool IsSuper(int32_t i) const { return Face(i) == LabelFace::Superscript; }
    // Whether a nickname's name begins the text at i (within length characters).
    bool NicknameAt(int32_t i, int32_t length) const;
};

bool Label_IsPlus(uint8_t c);
bool Label_IsMinus(uint8_t c);
bool Label_IsRadicalDot(uint8_t c);
bool Label_IsDigit(uint8_t c);

// Most digits a charge number may have; a larger charge than a signed byte holds is a
// charge error.
constexpr int32_t kLabelMaxChargeDigits = 3;
constexpr int32_t kLabelMaxCharge = 127;

// Reads the run of signs at start (at most length characters): consumed receives its length;
// charge and radicals are added to.
void Label_ScanSignRun(const LabelChars& chars, int32_t start, int32_t length, int32_t& consumed,
                       int32_t& charge, int32_t& radicals);

// Reads one element token; the result is its length, 0 when there is none. oxidation receives
// the roman-numeral oxidation state (-1 none).
int32_t Label_ScanElementToken(const LabelChars& chars, int32_t start, int32_t length, LabelAtom& atom,
                               int32_t& oxidation, bool allowHydrogenPrefix);
int32_t Label_ElementTokenLength(const LabelChars& chars, int32_t start, int32_t length, LabelAtom& atom,
                                 bool allowHydrogenPrefix);

// Builds the element group of the token at start (hydrogen prefix allowed); none when there is
// no token. With end mode 1, 2 or 3 and a token that ends the range, the group takes the
// attribute count (strict for mode 3).
std::unique_ptr<LabelGroupElement> Label_CreateElementGroup(LabelBuildContext& context,
                                                            const LabelChars& chars, int32_t start,
                                                            int32_t length, int32_t& end, int32_t endMode,
                                                            int32_t attributeCount);
