// The electronic states of the bond-order solver: the 23 state templates,
// the template lists of the elements, the process-wide state table built
// from them, the code-name maps of mode and state bits, and the state texts.
#include "perception/kvDekek.h"

#include "core/kvPeriodicTable.h"
#include "core/kvQueryText.h"

#include <algorithm>

using namespace kvDekekBits;

namespace {

// One element-independent state, referred to elsewhere by its row number in kTemplates. Each row
// has bond1 <= bond2 with values 1 or 2, and MaskOf relies on this. Row 8, for example, is neutral
// without a radical, has one single and one double internal bond, external order 1 and one ring
// electron.
struct Template {
    int8_t charge, radical, bond1, bond2, extOrder, ringElectrons;
};

// Charge, radical, internal bonds, external order, ring electrons.
constexpr Template kTemplates[23] = {
    {0, 0, 1, 1, 0, 2},  {0, 0, 1, 1, 1, 0},  {0, 0, 1, 1, 1, 2}, {0, 0, 1, 1, 2, 0}, {0, 0, 1, 1, 3, 1},
    {0, 0, 1, 2, 3, 1},  {0, 0, 1, 2, 5, 1},  {0, 0, 1, 2, 0, 1}, {0, 0, 1, 2, 1, 1}, {0, 0, 1, 2, 2, 1},
    {0, 0, 1, 2, 4, 1},  {0, 0, 2, 2, 0, 2},  {0, 1, 1, 1, 1, 1}, {0, 1, 1, 2, 0, 1}, {-1, 0, 1, 1, 0, 2},
    {-1, 0, 1, 1, 1, 1}, {-1, 0, 1, 2, 1, 1}, {1, 0, 1, 1, 0, 2}, {1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 2},
    {1, 0, 1, 2, 0, 1},  {1, 0, 1, 2, 1, 1},  {1, 1, 1, 1, 1, 1},
};

// The numbers index kTemplates. Their order within a list has no effect, because BuildTable sorts
// each list before making records.
struct OwnList {
    int element;
    std::vector<int> templates;
};
// Elements with lists of their own.
const OwnList kOwnLists[] = {
    {5, {1, 16, 7}},            // B
    {6, {8, 18, 15, 12, 3}},    // C
    {7, {2, 7, 14, 21, 22}},    // N
    {8, {0, 19, 20}},           // O
    {9, {17}},                  // F
    {17, {20, 2, 9, 5, 6, 10}}, // Cl
};

// Copied lists, in order (a later copy sees an earlier one): target, source.
const int kCopies[][2] = {
    {14, 6},  {32, 6},  {50, 6}, {82, 6},          // Si Ge Sn Pb from C
    {16, 8},                                       // S from O
    {35, 17}, {53, 35},                            // Br from Cl, I from Br
    {15, 7},  {33, 7},                             // P As from N
    {34, 8},  {52, 8},  {84, 8},                   // Se Te Po from O
    {13, 5},  {31, 5},  {49, 5}, {81, 5}, {83, 5}, // Al Ga In Tl Bi from B
};

// Turns a template into flags, so that a condition such as "not minus" can be tested with one bit
// instead of by comparing fields. Template 8 gets neutral, not-plus and not-minus (0x1900), no
// radical (0x4000), a single and a double bond (0x5) and an external bond (0x10), in all 0x5915
// with the values in kMaskRows.
uint32_t MaskOf(const Template& t) {
    uint32_t mask = 0;
    if (t.charge < 0)
        mask |= kCharge_Minus | kCharge_NotPlus;
    else if (t.charge == 0)
        mask |= kCharge_Neutral | kCharge_NotMinus | kCharge_NotPlus;
    else
        mask |= kCharge_Plus | kCharge_NotMinus;
    mask |= t.radical ? kHasRadical : kDoesNotHaveRadical;
    // A mixed pair falls to the last branch and sets the single and the double bit but neither of
    // the "two" bits.
    if (t.bond1 == 2 && t.bond2 == 2)
        mask |= kHasInternalDoubleBond | kHasTwoInternalDoubleBonds;
    else if (t.bond1 == 1 && t.bond2 == 1)
        mask |= kHasInternalSingleBond | kHasTwoInternalSingleBonds;
    else
        mask |= kHasInternalSingleBond | kHasInternalDoubleBond;
    mask |= t.extOrder > 0 ? kHasExternalBond : kDoesNotHaveExternalBond;
    return mask;
}

// Flattens the lists into one record array in element order, so the states of an element are
// contiguous and a record's position serves as its state number.
kvDekekStateTable BuildTable() {
    std::vector<std::vector<int>> lists(104); // elements 1 to 103
    for (const OwnList& own : kOwnLists)
        lists[own.element] = own.templates;
    for (const auto& copy : kCopies)
        lists[copy[0]] = lists[copy[1]];
    // These additions must follow the copies, which overwrite lists 15 and 16 whole. As and Se
    // copy from N and O, so they do not receive them.
    lists[15].push_back(9);  // P
    lists[16].push_back(11); // S

    kvDekekStateTable table;
    // An element without templates keeps {-1, -1}, since the loop skips it.
    table.range.assign(lists.size(), {-1, -1});
    for (size_t element = 0; element < lists.size(); ++element) {
        std::vector<int> templates = lists[element];
        if (templates.empty()) continue;
        // Sorting fixes the record order by template number: carbon's 8, 18, 15, 12, 3 become 3,
        // 8, 12, 15, 18.
        std::sort(templates.begin(), templates.end());
        const int32_t first = int32_t(table.records.size());
        for (int number : templates) {
            const Template& t = kTemplates[number];
            kvDekekESVD record;
            record.element = int32_t(element);
            record.charge = t.charge;
            record.radical = t.radical;
            record.bond1 = t.bond1;
            record.bond2 = t.bond2;
            record.extOrder = t.extOrder;
            record.ringElectrons = t.ringElectrons;
            record.mask = MaskOf(t);
            table.records.push_back(record);
            table.templateOf.push_back(number);
        }
        // The end is exclusive. Boron, the first element with a list, has three states and gets
        // {0, 3}; carbon follows with {3, 8}.
        table.range[element] = {first, int32_t(table.records.size())};
    }
    return table;
}

// The row 0xc combines 0x4 and 0x8. The named rows with value 0 set no bit; they spell out the
// absence of an option.
const kvCodeNamesMapFlags::Entry kModeRows[] = {
    {0x1, "kDoesNotIncludeImplicitH"},
    {0x2, "kIfFailWithOneSystem_FailWithAll"},
    {0x4, "kDoNotCreateCharges"},
    {0x8, "kDoNotCreateRadicals"},
    {0x10, "kConfineChargesToHeteroatoms"},
    {0x20, "kConfineRadicalsToHeteroatoms"},
    {0x40, "kFavorMultiplyBondedHetero"},
    {0x80, "kDisfavorAntiaromaticSystems"},
    {0x100, "kSolutionMustBeFullyAlternating"},
    {0x200, "kAnyKekuleForm"},
    {0xc, "kDefault"},
    {0, "kMayContainImplicitHydrogen"},
    {0, "kOkToCreateCharges"},
    {0, "kOkToCreateRadicals"},
    {0, "kDontDisfavorAntiaromaticSystems"},
    {0, nullptr},
};

// The values are written out here, so they must stay in step with the constants that MaskOf
// combines.
const kvCodeNamesMapFlags::Entry kMaskRows[] = {
    {0x1, "kHasInternalSingleBond"}, {0x2, "kHasTwoInternalSingleBonds"},
    {0x4, "kHasInternalDoubleBond"}, {0x8, "kHasTwoInternalDoubleBonds"},
    {0x10, "kHasExternalBond"},      {0x20, "kDoesNotHaveExternalBond"},
    {0x100, "kCharge_Neutral"},      {0x200, "kCharge_Plus"},
    {0x400, "kCharge_Minus"},        {0x800, "kCharge_NotMinus"},
    {0x1000, "kCharge_NotPlus"},     {0x2000, "kHasRadical"},
    {0x4000, "kDoesNotHaveRadical"}, {0, nullptr},
};

} // namespace

// The table is built on the first call and shared read-only afterwards; C++ runs this
// initialisation once even if threads arrive together.
const kvDekekStateTable& kvDekek_States() {
    static const kvDekekStateTable table = BuildTable();
    return table;
}

const kvCodeNamesMapFlags& kvDekek_ModeMap() {
    static const kvCodeNamesMapFlags map("Dekek mode bits", kModeRows);
    return map;
}

const kvCodeNamesMapFlags& kvDekek_MaskMap() {
    static const kvCodeNamesMapFlags map("Dekek bitmask bits", kMaskRows);
    return map;
}

// At most the first 100 characters reach the parser, so a name that crosses that limit is cut.
int64_t kvDekek_ParseMode(const std::string& text) {
    return kvDekek_ModeMap().Parse(text.substr(0, 100), true, 0);
}

std::string kvDekek_FormatMode(uint32_t mode) {
    return kvDekek_ModeMap().Format(mode);
}

// The long form of carbon's template 18 is the symbol, two bond characters, then "1(+)/0" inside
// the brackets; the short form drops the symbol, the parentheses and the ring electrons.
std::string kvDekekESVD::Text(bool longForm) const {
    std::string text = "[";
    if (longForm) text += kvPeriodicTable::Instance().SymbolOf(element);
    text += kvBondOrderChar(bond1);
    text += kvBondOrderChar(bond2);
    text += std::to_string(extOrder);
    if (charge != 0 || radical != 0) {
        if (longForm) text += "(";
        if (radical) text += "*";
        if (charge > 0) text += "+";
        if (charge < 0) text += "-";
        if (!longForm) return text + "]";
        text += ")";
    }
    if (longForm) text += "/" + std::to_string(ringElectrons);
    return text + "]";
}

// The negative test comes before the cast to size_t, so -1 also yields "<undefined>".
std::string kvDekek_ESVDText(int32_t esvd, bool longForm) {
    const auto& records = kvDekek_States().records;
    if (esvd < 0 || size_t(esvd) >= records.size()) return "<undefined>";
    return records[size_t(esvd)].Text(longForm);
}
