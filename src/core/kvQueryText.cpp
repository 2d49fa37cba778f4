/*
 * Turns codes into characters, words and bracketed descriptions. Most functions look their code up
 * in a small table through Pick, which supplies a fallback for codes beyond it. The atom and bond
 * descriptions join one piece for each condition that is set, so an object without conditions
 * gives an empty string.
 */
#include "core/kvQueryText.h"

#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"

namespace {
// The row with the null name closes the table, so new rows go before it.
const kvCodeNamesMap<kvGStereoCode>::Entry kGStereoRows[] = {
    {kvGStereo_None, " "},        {kvGStereo_Up, "U"},       {kvGStereo_Down, "D"},
    {kvGStereo_Either, "~"},      {kvGStereo_RectHash, "H"}, {kvGStereo_RectSolid, "S"},
    {kvGStereo_HollowWedge, "W"}, {kvGStereo_LineDash, "L"}, {kvGStereo_SchematicDash, "_"},
    {kvGStereo_WavyCut, "/"},     {kvGStereo_None, nullptr},
};

const kvCodeNamesMap<kvRxnCenterStatus>::Entry kRxnCenterRows[] = {
    {kvRxnCtr_None, "<none>"},
    {kvRxnCtr_Involved, "involved"},
    {kvRxnCtr_MadeBroken, "made/broken"},
    {kvRxnCtr_Changed, "changed"},
    {kvRxnCtr_QueryNotInvolved, "not involved (query)"},
    {kvRxnCtr_QueryMadeBrokenChanged, "made/br/chgd (query)"},
    {kvRxnCtr_QueryNotModified, "not modified (query)"},
    {kvRxnCtr_Unmapped, "unmapped"},
    {kvRxnCtr_None, nullptr},
};

// Built before main runs, so the first use from another thread finds them.
const kvCodeNamesMap<kvGStereoCode>& gGStereoMap = kvGStereoMap();
const kvCodeNamesMap<kvRxnCenterStatus>& gRxnCenterMap = kvRxnCenterMarkMap();

// The entry of a small table, or fallback outside it.
template <class T, size_t N> T Pick(const T (&table)[N], int code, T fallback) {
    // In a four-entry table codes 0 to 3 hit an entry, while -1 and 4 both give the fallback.
    return code >= 0 && size_t(code) < N ? table[code] : fallback;
}

// A single value is still written as a pair, 3 as "3-3". Callers test IsSet first, otherwise the
// -487 marker would be printed.
std::string RangeText(const kvRange& range) {
    return std::to_string(range.low) + "-" + std::to_string(range.high);
}

std::string ElementListPiece(const kvQueryAtom& atom, bool shortForm) {
    std::string text = shortForm ? "<E " : "<Elms = ";
    return text + kvPeriodicTable::Instance().ElementListText(atom.GetTypes(), true, true) + ">";
}

std::string RingBondPiece(const kvRange& range, bool shortForm) {
    // Indexed by the ring-bond count itself, so entry 1 is there to keep 2, 3 and 4 in place.
    static const char* const kinds[] = {"(any ring)", "(?1?)", "(simple ring)", "(fusion)", "(spiro)"};
    std::string text = shortForm ? "<R" : "<Ring bond count = ";
    text += RangeText(range);
    // Only a single count has a kind: 3 to 3 gives "<Ring bond count = 3-3(fusion)>", while 2 to 3
    // and 5 to 5 get no suffix.
    if (!shortForm && range.low == range.high) text += Pick(kinds, range.low, "");
    return text + ">";
}

std::string UnsaturationPiece(int value, bool shortForm) {
    // Entry 0 keeps the names aligned with the codes; kvQueryAtomText leaves kvUnsat_None out
    // before coming here.
    static const char* const names[] = {"???", "sat", "Not arom", "Unsat", "Arom"};
    return std::string(shortForm ? "<Unsat " : "<Unsat = ") + Pick(names, value, "???") + ">";
}

std::string SubCountPiece(const kvQueryAtom& atom, bool shortForm) {
    std::string text = shortForm ? "<#Sub= " : "<Substit count = ";
    text += RangeText(atom.GetSubCountRange());
    // Range 1 to 2 with mode 3 gives "<Substit count = 1-2/Up To>".
    if (atom.GetSubCountMode() != kvSubCount_Undefined) text += "/" + kvSubstModeName(atom.GetSubCountMode());
    return text + ">";
}
} // namespace

const kvCodeNamesMap<kvGStereoCode>& kvGStereoMap() {
    static const kvCodeNamesMap<kvGStereoCode> map("", kGStereoRows);
    return map;
}

const kvCodeNamesMap<kvRxnCenterStatus>& kvRxnCenterMarkMap() {
    static const kvCodeNamesMap<kvRxnCenterStatus> map("RxnCenterTypes", kRxnCenterRows);
    return map;
}

char kvBondOrderChar(int order, bool reversed) {
    // Of the bond orders, only the dative one looks different when read from its other end.
    if (reversed && order == kvBond_Dative) return '<';
    static const char chars[] = {'W', '-', '=', '#', '@', '>', '~', 'F'};
    return Pick(chars, order, '?');
}

char kvMstSterChar(int code) {
    static const char chars[] = {' ', '1', '2', '~', 'X'};
    return Pick(chars, code, '?');
}

char kvExtSterChar(int code) {
    static const char chars[] = {' ', '1', '2', '~'};
    return Pick(chars, code, '?');
}

char kvGStereoChar(int code, bool reversed) {
    const auto g = kvGStereoCode(code);
    // Tested before Name is called, so an unknown code ends as '?'.
    if (!gGStereoMap.Contains(g)) return '?';
    const char letter = gGStereoMap.Name(g)[0];
    // Adding 32 turns an ASCII capital into its small letter, 'W' into 'w'. It must stay limited
    // to wedge codes, because a mark such as '~' would leave the ASCII range.
    return reversed && kvBond::IsWedgeCode(code) ? char(letter + 32) : letter;
}

char kvRadicalChar(int code) {
    static const char chars[] = {' ', '*', '1', '3'};
    return Pick(chars, code, '3');
}

std::string kvBondOrderName(int order, bool reversed) {
    if (reversed && order == kvBond_Dative) return "Dative<";
    static const char* const names[] = {"Any", "-", "=", "#", "@", "Dative>", "Deloc", "List"};
    return Pick(names, order, "?");
}

std::string kvChargeText(int charge) {
    // Only +1 and -1 shrink to a bare sign; 2 gives "2" without a plus and -2 gives "-2".
    switch (charge) {
    case 0:
        return " ";
    case 1:
        return "+";
    case -1:
        return "-";
    case 4094:
        return "F";
    case 4095:
        return "W";
    default:
        return std::to_string(charge);
    }
}

std::string kvRxnCenterOriginText(const kvReaction& reaction) {
    static const char* const texts[] = {"Externally supplied", "Osw-generated", "Synthesized"};
    return Pick(texts, reaction.RCOrigin(), "???");
}

std::string kvSubstModeName(int mode) {
    static const char* const names[] = {"Undefined", "Exact", "Free Sites", "Up To"};
    return Pick(names, mode, "?");
}

std::string kvQueryAtomText(const kvQueryAtom& atom, bool shortForm) {
    std::string text;
    if (atom.GetType() == kvType_ElementList) text += ElementListPiece(atom, shortForm);
    if (atom.GetRingBondRange().IsSet()) text += RingBondPiece(atom.GetRingBondRange(), shortForm);
    if (atom.GetUnsaturation() != kvUnsat_None) text += UnsaturationPiece(atom.GetUnsaturation(), shortForm);
    if (atom.GetHCountRange().IsSet())
        text +=
            std::string(shortForm ? "<Impl_H " : "<Impl_H range = ") + RangeText(atom.GetHCountRange()) + ">";
    if (atom.GetSubCountRange().IsSet()) text += SubCountPiece(atom, shortForm);
    return text;
}

std::string kvQueryBondText(const kvQueryBond& bond, bool shortForm) {
    std::string text;
    if (bond.GetOrder() == kvBond_Flex) {
        text = "{";
        const kvSet& orders = bond.GetOrders();
        // The names follow each other without a separator: orders 1 and 6 give "{-Deloc}", or
        // "{-~}" in short form. An empty list gives "{}".
        for (int code = orders.FirstMember(); code >= 0; code = orders.NextMember(code))
            text += shortForm ? std::string(1, kvBondOrderChar(code)) : kvBondOrderName(code);
        text += "}";
    } else if (bond.GetOrder() == kvBond_Any) {
        text = shortForm ? "{W}" : "{Any}";
    }
    // The space is added only after an order part, so a ring condition on an any-order bond reads
    // "{W} <Ring>" and on a plain bond "<Ring>".
    if (bond.GetTopology() != 0) {
        static const char* const names[] = {"??", "Ring", "Chain"};
        if (!text.empty()) text += " ";
        text += std::string(shortForm ? "<" : "<topology = ") + Pick(names, bond.GetTopology(), "??") + ">";
    }
    return text;
}
