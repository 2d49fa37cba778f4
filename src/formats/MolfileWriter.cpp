/*
 * Writes the molfile model as V2000 text. Molfile_Text chooses between a plain molfile and the
 * R-group layout, and Rxnfile_Text calls it for the members of a reaction; both layouts get their
 * tables from Molfile_ConnTabText, which joins the counts line, the atom and bond lines and the
 * property lines. The helpers return finished pieces of text and keep no state between calls.
 * Option bits decide which fields and property lines are filled, and a field left out of the
 * middle of a line is padded so that those after it keep their columns.
 */
#include "formats/MolfileWriter.h"

#include <stdexcept>

#include "core/kvIsotopes.h"
#include "formats/FormatShared.h"
#include "interchange/SVXMLForm.h"

namespace {

// Atom and bond numbers have three columns in the V2000 layout.
constexpr size_t kMaxV2000Count = 999;
const char kTooLarge[] = "The structure has more than 999 atoms or bonds, too many for a molfile.";

const std::string& Eol()
{
    return SVXNewline;
}

// V2000 fields are found by column and touch each other: a bond between atoms 1 and 12 starts with
// "  1 12".
std::string F3(int32_t value)
{
    return MDL_Field(value, 3);
}

// Only pads. A text as wide as the column or wider comes back whole, so the caller has to see that
// it fits.
std::string LeftAligned(const std::string& text, size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A text that takes one line of the file: each line break in it (a label or a document name of
// several lines) becomes a space, so that it cannot end its line early and start another that the
// reader takes for a record.
std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

std::string RightAligned(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

int32_t ElementOfSymbol(const std::string& symbol)
{
    char length = 0;
    return Elements_LookupSymbol(symbol.c_str(), int(symbol.size()), &length, true);
}

// The atom line takes differences from -3 to 4. Outside that range 0 is written, and PropertyLines
// gives the mass number itself in "M  ISO".
int32_t MassDifference(const MDLAtom& atom)
{
    if (atom.massNumber == 0) return 0;
    const int32_t difference =
        int32_t(atom.massNumber - Elements_MainIsotopeMass(ElementOfSymbol(atom.symbol)) + 0.5);
    return difference < -3 || difference > 4 ? 0 : difference;
}

int32_t ChargeCode(const MDLAtom& atom)
{
    if (atom.charge == 0) return 0;
    // +1 becomes 3 and -1 becomes 5. Charges beyond 3 either way have no code here; PropertyLines
    // states them in "M  CHG".
    if (atom.charge >= -3 && atom.charge <= 3) return 4 - atom.charge;
    return atom.radical == 2 ? 4 : 0;
}

// Types 0 to 2 become 1 to 3, which leaves 0 to say that there is no such type.
int32_t ComponentTypeCode(int32_t type)
{
    return type >= 0 && type <= 2 ? type + 1 : 0;
}

// Readers take the atom and bond counts from fixed columns to know how many lines of each table
// follow, so the counts must match the lines Molfile_ConnTabText writes.
std::string CountsLine(const MDLConnTab& t)
{
    std::string line = F3(int32_t(t.atoms.size())) + F3(int32_t(t.bonds.size())) + F3(t.atomListCount) +
                       "  0" + F3(t.chiral ? 1 : 0) + F3(int32_t(t.stexts.size()));
    // Without components the four fields are still written, as zeros, so that "999 V2000" stays in
    // its columns.
    if (t.componentCount != 0)
        line += F3(t.componentCount + 1) + F3(t.reactantCount) + F3(t.productCount) + F3(t.intermediateCount);
    else
        line += "  0  0  0  0";
    return line + "999 V2000" + Eol();
}

// The component and mapping options each cover three fields. Their else branches write nine
// columns of zeros instead, so the position of a field does not depend on the options.
std::string AtomLine(const MDLConnTab& t, const MDLAtom& a, uint32_t options)
{
    const bool query = options & kMolOptQuery;
    std::string line = MDL_Real(a.x) + MDL_Real(a.y) + MDL_Real(a.z) + " " + LeftAligned(a.symbol, 3) +
                       MDL_Field(MassDifference(a), 2) + F3(ChargeCode(a)) + F3(a.stereoParity) +
                       F3(query ? a.hydrogenCount : 0) + F3(query && a.stereoCare ? 1 : 0) + F3(a.valence);
    if (options & kMolOptComponents) {
        line += F3(a.h0Designator ? 1 : 0);
        line +=
            t.componentCount != 0 ? F3(ComponentTypeCode(a.componentType)) + F3(a.componentNumber) : "  0  0";
    } else {
        line += "  0  0  0";
    }
    if (options & kMolOptMapping) {
        // Values other than 1 and 2 are written as 0.
        const int32_t inversion =
            a.inversionRetention == 1 || a.inversionRetention == 2 ? a.inversionRetention : 0;
        line += F3(a.mappingNumber) + F3(inversion) + F3(query && a.exactChange ? 1 : 0);
    } else {
        line += "  0  0  0";
    }
    return line + Eol();
}

std::string BondLine(const MDLBond& b, uint32_t options)
{
    std::string line = F3(b.atom1) + F3(b.atom2) + F3(b.type) + F3(b.stereo) + "   ";
    // The reacting centre is written only when the query and mapping options are both set; without
    // the query option the line ends after the blank field.
    if (options & kMolOptQuery) {
        // A reacting centre that follows needs the topology column filled: left blank, readers
        // take the centre for the topology (a mapped reaction file was refused).
        const bool centre = (options & kMolOptMapping) != 0;
        line += b.topology == 1 ? "  1" : b.topology == 2 ? "  2" : centre ? "  0" : "   ";
        if (centre) line += F3(b.reactingCentre);
    }
    return line + Eol();
}

// Shared by AtomListLine and the "M  ALS" line in PerAtomLines, so that both name the same
// elements and their counts agree with the entries written.
constexpr size_t kMaxListEntries = 5;

// Atom 4 excluding elements 7 and 8 gives "  4 T    2   7   8".
std::string AtomListLine(const MDLAtom& a)
{
    const size_t count = std::min(a.atomList.size(), kMaxListEntries);
    std::string line = F3(a.number) + (a.listExcludes ? " T    " : " F    ") + std::to_string(count);
    for (size_t i = 0; i < count; ++i)
        line += MDL_Field(a.atomList[i], 4);
    return line + Eol();
}

// Gathers the values of all atoms in one pass, so that atoms with the same property share lines.
// Zero is the default and is not listed. In V2000 the "M  CHG" and "M  RAD" lines replace the
// charges of the atom lines, so every charged atom is listed, including those whose charge has a
// code there.
std::string PropertyLines(const MDLConnTab& t, uint32_t options)
{
    MDLPropertyLine chg("CHG"), rad("RAD"), iso("ISO"), rbc("RBC"), sub("SUB"), uns("UNS"), rgp("RGP");
    for (const MDLAtom& a : t.atoms) {
        if (a.charge != 0) chg.Add(a.number, a.charge);
        if (a.radical != 0) rad.Add(a.number, a.radical);
        if (a.massNumber != 0) iso.Add(a.number, a.massNumber);
        if (a.ringBondCount != 0) rbc.Add(a.number, a.ringBondCount);
        if (a.substitutionCount != 0) sub.Add(a.number, a.substitutionCount);
        if (a.unsaturated) uns.Add(a.number, 1);
        if (a.rgroupNumber != 0) rgp.Add(a.number, a.rgroupNumber);
    }
    std::string text = chg.Text(Eol()) + rad.Text(Eol()) + iso.Text(Eol());
    if (options & kMolOptQuery) text += rbc.Text(Eol()) + sub.Text(Eol()) + uns.Text(Eol());
    if (options & kMolOptAttachments) text += rgp.Text(Eol());
    return text;
}

std::string PerAtomLines(const MDLAtom& a, uint32_t options)
{
    std::string text;
    // An alias takes two lines, one with the atom number and one with the text, while a value
    // shares the line with its number.
    if (!a.alias.empty()) text += "A  " + F3(a.number) + Eol() + OneLine(a.alias) + Eol();
    if (!a.value.empty()) text += "V  " + F3(a.number) + " " + OneLine(a.value) + Eol();
    // A repeat count of 1 or less is an ordinary atom and gets no link line.
    if ((options & kMolOptQuery) && a.linkRepeat > 1)
        text += "M  LIN  1 " + F3(a.number) + " " + F3(a.linkRepeat) + " " + F3(a.linkNeighbour1) + " " +
                F3(a.linkNeighbour2) + Eol();
    if ((options & kMolOptQuery) && !a.atomList.empty()) {
        const size_t count = std::min(a.atomList.size(), kMaxListEntries);
        text += "M  ALS " + F3(a.number) + F3(int32_t(count)) + (a.listExcludes ? " T " : " F ");
        for (size_t i = 0; i < count; ++i)
            text += LeftAligned(Elements_GetByNumber(a.atomList[i]).Symbol(), 4);
        text += Eol();
    }
    if ((options & kMolOptAttachments) && a.attachmentPoint != 0)
        text += "M  APO  1 " + F3(a.number) + " " + F3(a.attachmentPoint) + Eol();
    if ((options & kMolOptAttachments) && a.attachmentOrderCount > 0) {
        text += "M  AAL " + F3(a.number) + F3(a.attachmentOrderCount) + " " + F3(a.orderNeighbour1) + " " +
                F3(a.order1);
        if (a.attachmentOrderCount > 1) text += " " + F3(a.orderNeighbour2) + " " + F3(a.order2);
        text += Eol();
    }
    return text;
}

std::string RLogicLine(const MDLRLogic& l)
{
    return "M  LOG  1 " + F3(l.rgroup) + " " + F3(l.ifRgroup) + (l.restH ? "   1" : "   0") + " " +
           l.occurrence + Eol();
}

// "M  SAL", "M  SBL" or "M  SPA" lines of up to 15 entries.
std::string NumberListLines(const char* head, const std::string& k, const std::vector<int32_t>& list)
{
    std::string text;
    // A list of 20 numbers gives one line of 15 and one of 5, each with the group number and its
    // own count. An empty list writes nothing.
    for (size_t first = 0; first < list.size(); first += 15) {
        const size_t count = std::min<size_t>(15, list.size() - first);
        text += head + k + F3(int32_t(count));
        for (size_t i = first; i < first + count; ++i)
            text += " " + F3(list[i]);
        text += Eol();
    }
    return text;
}

// The group types that get an "M  SCN" line; for the others the connectivity value is not written.
bool HasConnectivity(int32_t type)
{
    return type == kSgSRU || type == kSgCOP || type == kSgCRO || type == kSgMOD || type == kSgGRA ||
           type == kSgANY;
}

// A zero character becomes a space, which keeps the column width and puts no NUL into the text.
std::string Chars(const char* chars, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += chars[i] ? chars[i] : ' ';
    return text;
}

std::string DataLines(const MDLSGroup& g, const std::string& k)
{
    std::string text;
    if (!g.fieldName.empty())
        text += "M  SDT " + k + " " + RightAligned(g.fieldName, 30) +
                RightAligned(Chars(&g.fieldType, 1), 2) + RightAligned(g.units, 20) +
                RightAligned(Chars(&g.queryType, 1), 2) + g.queryOperator + Eol();
    if (g.displayLength > 0)
        text += "M  SDD " + k + " " + MDL_Real(g.displayX) + MDL_Real(g.displayY) + "    " +
                Chars(g.displayChars, 3) + "   " + F3(g.displayLength) + "  1    " +
                Chars(g.displayChars2, 1) + " " + Chars(g.displayChars2 + 1, 1) + Eol();
    // "SCD" says that more data follows and "SED" ends it: three pieces are written as SCD, SCD,
    // SED, a single one as SED alone.
    for (size_t i = 0; i < g.data.size(); ++i)
        text += (i + 1 < g.data.size() ? "M  SCD " : "M  SED ") + k + " " + g.data[i] + Eol();
    return text;
}

// The index is the group's place in the table, counted from 1. Each line repeats it, which is what
// ties the lines of one group together. "M  STY" comes first because it declares the group that
// the others describe.
std::string SGroupLines(const MDLSGroup& g, int32_t index)
{
    static const char* const kSubtypes[] = {"COP", "ALT", "RAN", "BLO"};
    static const char* const kConnectivity[] = {"HH ", "HT ", "EU "};
    const std::string k = F3(index);
    std::string text = "M  STY  1 " + k + " " + MDL_SGroupTypeText(g.type) + Eol();
    // A nonzero subtype outside 1 to 3 falls back to COP, which keeps the index inside kSubtypes.
    if (g.subtype != 0)
        text += "M  SST  1 " + k + " " + kSubtypes[g.subtype >= 1 && g.subtype <= 3 ? g.subtype : 0] + Eol();
    if (g.labelNumber != 0) text += "M  SLB  1 " + k + " " + F3(g.labelNumber) + Eol();
    // Connectivity values other than 0 and 2 are written as HT, so the table is not read out of
    // range.
    if (HasConnectivity(g.type))
        text += "M  SCN  1 " + k + " " +
                kConnectivity[g.connectivity == 0 || g.connectivity == 2 ? g.connectivity : 1] + Eol();
    if (g.expanded) text += "M  SDS EXP  1 " + k + Eol();
    text += NumberListLines("M  SAL ", k, g.atoms) + NumberListLines("M  SBL ", k, g.crossingBonds) +
            NumberListLines("M  SPA ", k, g.parentAtoms);
    if (!g.subscript.empty()) text += "M  SMT " + k + " " + OneLine(g.subscript) + Eol();
    // Written only when all three bonds are set; a partial correspondence is left out.
    if (g.correspondence[0] && g.correspondence[1] && g.correspondence[2])
        text += "M  CRS " + k + "  3 " + F3(g.correspondence[0]) + " " + F3(g.correspondence[1]) + " " +
                F3(g.correspondence[2]) + Eol();
    // One line per bracket of four coordinates. An incomplete last set is skipped, as it is in
    // MolfileToSVX::ConvertBrackets.
    for (size_t i = 0; i + 3 < g.displayCoords.size(); i += 4)
        text += "M  SDI " + k + "  4" + MDL_Real(g.displayCoords[i]) + MDL_Real(g.displayCoords[i + 1]) +
                MDL_Real(g.displayCoords[i + 2]) + MDL_Real(g.displayCoords[i + 3]) + Eol();
    if (g.bracketStyle != 0) text += "M  SBT  1 " + k + " " + F3(g.bracketStyle) + Eol();
    for (const MDLBondVector& v : g.bondVectors)
        text += "M  SBV " + k + " " + F3(v.bond) + MDL_Real(v.x) + MDL_Real(v.y) + Eol();
    text += DataLines(g, k);
    if (g.parentSGroup != 0) text += "M  SPL  1 " + k + " " + F3(g.parentSGroup) + Eol();
    if (g.componentNumber != 0) text += "M  SNC  1 " + k + " " + F3(g.componentNumber) + Eol();
    return text;
}

// Always three lines, even for empty texts, because readers reach the counts line by counting
// lines.
std::string HeaderLines(const MDLMolFile& m)
{
    return OneLine(m.nameLine) + Eol() + OneLine(m.programLine) + Eol() + OneLine(m.commentLine) + Eol();
}

std::string TwoDigits(int32_t value)
{
    // The remainder keeps the sign of the value, so 100 is added before the second one: -1 gives
    // 99, 2024 gives 24 and 7 gives "07".
    const int32_t v = ((value % 100) + 100) % 100;
    // Begins with a std::string because adding two chars would give an int.
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
}

// The header and the main table come first, then one "$RGP" block per R-group with a "$CTAB" block
// for each member.
std::string RGroupFileText(const MDLMolFile& m, uint32_t options)
{
    DateRecord date;
    Date_Now(date);
    std::string text = "$MDL REV 1 " + TwoDigits(date.day) + Date_MonthAbbrev(date) + TwoDigits(date.year) +
                       " " + TwoDigits(date.hour) + ":" + TwoDigits(date.minute) + Eol();
    text += "$MOL" + Eol() + "$HDR" + Eol() + HeaderLines(m) + "$END HDR" + Eol() + "$CTAB" + Eol();
    text += Molfile_ConnTabText(m, options ^ kMolOptComponents) + "$END CTAB" + Eol();
    for (size_t k = 0; k < m.rgroups.size(); ++k) {
        text += "$RGP" + Eol() + F3(int32_t(k + 1)) + Eol();
        // Members are written with kMolfileOptions, whatever options the caller passed for the
        // main table.
        for (const MDLConnTab& member : m.rgroups[k].members)
            text += "$CTAB" + Eol() + Molfile_ConnTabText(member, kMolfileOptions) + "$END CTAB" + Eol();
        text += "$END RGP" + Eol();
    }
    return text + "$END MOL" + Eol();
}

} // namespace

// The V2000 layout fixes this order: counts, atoms, bonds, atom lists, texts, property lines and
// "M  END". S-groups are numbered by their position in t.sgroups.
std::string Molfile_ConnTabText(const MDLConnTab& t, uint32_t options)
{
    // Checked before any text is built. A count or atom number of 1000 needs four columns and
    // would shift the rest of its line. The limit applies to each table, not to a whole R-group or
    // reaction file.
    if (t.atoms.size() > kMaxV2000Count || t.bonds.size() > kMaxV2000Count)
        throw std::runtime_error(kTooLarge);
    std::string text = CountsLine(t);
    for (const MDLAtom& a : t.atoms)
        text += AtomLine(t, a, options);
    for (const MDLBond& b : t.bonds)
        text += BondLine(b, options);
    if (options & kMolOptQuery)
        for (const MDLAtom& a : t.atoms)
            if (!a.atomList.empty()) text += AtomListLine(a);
    for (const MDLSText& s : t.stexts)
        text += MDL_Real(s.x) + MDL_Real(s.y) + Eol() + s.text + Eol();
    text += PropertyLines(t, options);
    for (const MDLAtom& a : t.atoms)
        text += PerAtomLines(a, options);
    for (const MDLRLogic& l : t.rlogic)
        text += RLogicLine(l);
    if (options & kMolOptSGroups)
        for (size_t i = 0; i < t.sgroups.size(); ++i)
            text += SGroupLines(t.sgroups[i], int32_t(i + 1));
    return text + "M  END" + Eol();
}

std::string Molfile_Text(const MDLMolFile& molfile, uint32_t options)
{
    if (molfile.rgroups.empty()) return HeaderLines(molfile) + Molfile_ConnTabText(molfile, options);
    return RGroupFileText(molfile, options);
}

// Nothing but the counts line separates reactants from products, so the members must follow in
// that order, all reactants before the first product. The two empty lines keep header2 on the
// fourth line of the file.
std::string Rxnfile_Text(const MDLRxnFile& rxn)
{
    std::string text = "$RXN" + Eol() + Eol() + Eol() + rxn.header2 + Eol();
    text += F3(int32_t(rxn.reactants.size())) + F3(int32_t(rxn.products.size())) + Eol();
    for (const std::vector<MDLMolFile>* list : {&rxn.reactants, &rxn.products})
        for (const MDLMolFile& member : *list)
            text += "$MOL" + Eol() + Molfile_Text(member, kRxnMemberOptions);
    return text;
}
