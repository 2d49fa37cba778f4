// The Atom Properties (352), Bond Properties (353) and Bracket Properties (354) dialogs: the
// query properties of the selected atoms or bonds and the polymer properties of the selected
// brackets, shown where they all agree, changed at OK only where they differ from the choice, one
// undo record for each changed object in one undo group.
#pragma once

#include <cstdint>
#include <set>

#include "framework/Dialog.h"
#include "framework/CommandIds.h"

class SvSelection;
class SVArrow;
class SVBond;

constexpr int32_t kBracketPropertiesTemplate = 277;
constexpr int32_t kAtomPropertiesTemplate = 278;
constexpr int32_t kBondPropertiesTemplate = 279;
constexpr int32_t kPropertiesDefaultsItem = 3;

class AtomPropertiesDialog : public VwDialog {
public:
    explicit AtomPropertiesDialog(SvSelection* selection);
    void ItemChanged(int32_t item) override;
    void Spin(int32_t item, int32_t delta) override;

    // -1: no choice, the property stays on every atom. Entries of lists 14 to 20 in control order.
    int32_t substituents = -1, count = 0;
    int32_t entries[7] = {-1, -1, -1, -1, -1, -1, -1};

private:
    void Ok();
    SvSelection* selection_;
    uint8_t countEnabled_ = 0;
};

class BondPropertiesDialog : public VwDialog {
public:
    explicit BondPropertiesDialog(SvSelection* selection);
    void ItemChanged(int32_t item) override;

    int32_t type = -1, topology = -1, reactionCenter = -1;

private:
    void Ok();
    SvSelection* selection_;
};

class BracketPropertiesDialog : public VwDialog {
public:
    explicit BracketPropertiesDialog(SvSelection* selection);
    void InitItems() override;
    void ItemChanged(int32_t item) override;

    // -1: no choice, the property stays on every bracket.
    int32_t usage = -1, repeat = -1, flip = -1;
    int32_t order = 1, repeatCount = 2;

private:
    void ShowIndicatorEdit(int32_t entry);
    void Ok();
    SvSelection* selection_;
    std::set<SVArrow*> flippable_;
};

// The usage code of an entry of list 26 (none: -1) and the entry of a usage code (none: -1).
int32_t BracketProperties_UsageCode(int32_t entry);
int32_t BracketProperties_UsageEntry(int32_t code);

// The entry of list 23 a bond shows, and the type code and order an entry gives the bond.
int32_t BondProperties_EntryOf(const SVBond& bond);
void BondProperties_CodesOf(int32_t entry, const SVBond& bond, int8_t& typeCode, int8_t& order);

// Commands 352, 353 and 354 on the target selection.
void AtomProperties_Run(SvSelection* selection);
void BondProperties_Run(SvSelection* selection);
void BracketProperties_Run(SvSelection* selection);
