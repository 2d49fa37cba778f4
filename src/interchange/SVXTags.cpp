/*
 * Translates between the numeric tags of the binary form and the names of the XML form. Two
 * constant arrays hold the pairs; the first lookup in each group builds maps from its array, and
 * later calls share them read-only. Property names go both ways, element names only from name to
 * tag. A property tag without a name is written as a generated "attrib" name, which
 * SVXFallbackNameToTag turns back into the number. SVXAttributeNameToTag does not try that form
 * itself, so a caller that wants both has to ask both functions. No lookup throws for an unknown
 * name; each has a reserved result for it.
 */
#include "interchange/SVXTags.h"

#include <cstdio>
#include <map>

namespace {

// One row of either name array. The name points to a string literal, so the row owns nothing and
// copying it is cheap.
struct TagName {
    uint16_t tag;
    const char* name;
};

// Property tags with an XML name, as the format lists them.
const TagName kPropertyNames[] = {
    {0x0001, "CreationUserName"},
    {0x0002, "CreationDate"},
    {0x0003, "CreationProgram"},
    {0x0004, "ModificationUserName"},
    {0x0005, "ModificationDate"},
    {0x0006, "ModificationProgram"},
    {0x0008, "Name"},
    {0x0009, "Comment"},
    {0x000A, "Z"},
    {0x000B, "RegistryNumber"},
    {0x000C, "RegistryAuthority"},
    {0x000E, "RepresentsProperty"},
    {0x000F, "IgnoreWarnings"},
    {0x0010, "Warning"},
    {0x0011, "Visible"},
    {0x0100, "FontTable"},
    {0x0200, "p"},
    {0x0201, "xyz"},
    {0x0202, "extent"},
    {0x0203, "extent3D"},
    {0x0204, "BoundingBox"},
    {0x0205, "RotationAngle"},
    {0x0206, "BoundsInParent"},
    {0x0300, "ColorTable"},
    {0x0301, "color"},
    {0x0302, "bgcolor"},
    {0x0400, "NodeType"},
    {0x0401, "LabelDisplay"},
    {0x0402, "Element"},
    {0x0403, "ElementList"},
    {0x0404, "NodeFormula"},
    {0x0420, "Isotope"},
    {0x0421, "Charge"},
    {0x0422, "Radical"},
    {0x0423, "FreeSites"},
    {0x0424, "ImplicitHydrogens"},
    {0x0425, "RingBondCount"},
    {0x0426, "UnsaturatedBonds"},
    {0x0427, "RxnChange"},
    {0x0428, "RxnStereo"},
    {0x0429, "AbnormalValence"},
    {0x042B, "NumHydrogens"},
    {0x042E, "HDot"},
    {0x042F, "HDash"},
    {0x0430, "Geometry"},
    {0x0431, "BondOrdering"},
    {0x0432, "Attachments"},
    {0x0433, "GenericNickname"},
    {0x0434, "AltGroupID"},
    {0x0435, "SubstituentsUpTo"},
    {0x0436, "SubstituentsExactly"},
    {0x0437, "AS"},
    {0x0438, "Translation"},
    {0x0439, "AtomNumber"},
    {0x043A, "ShowAtomQuery"},
    {0x043B, "ShowAtomStereo"},
    {0x043C, "ShowAtomNumber"},
    {0x043D, "LinkCountLow"},
    {0x043E, "LinkCountHigh"},
    {0x0500, "Racemic"},
    {0x0501, "Absolute"},
    {0x0502, "Relative"},
    {0x0503, "Formula"},
    {0x0504, "Weight"},
    {0x0505, "ConnectionOrder"},
    {0x0600, "Order"},
    {0x0601, "Display"},
    {0x0602, "Display2"},
    {0x0603, "DoublePosition"},
    {0x0604, "B"},
    {0x0605, "E"},
    {0x0606, "Topology"},
    {0x0607, "RxnParticipation"},
    {0x0608, "BeginAttach"},
    {0x0609, "EndAttach"},
    {0x060A, "BS"},
    {0x060B, "BondCircularOrdering"},
    {0x060C, "ShowBondQuery"},
    {0x060D, "ShowBondStereo"},
    {0x0700, "Text"},
    {0x0701, "Justification"},
    {0x0702, "LineHeight"},
    {0x0703, "WordWrapWidth"},
    {0x0704, "LineStarts"},
    {0x0705, "LabelAlignment"},
    {0x0706, "LabelLineHeight"},
    {0x0707, "CaptionLineHeight"},
    {0x0800, "MacPrintInfo"},
    {0x0801, "WinPrintInfo"},
    {0x0802, "PrintMargins"},
    {0x0803, "ChainAngle"},
    {0x0804, "BondSpacing"},
    {0x0805, "BondLength"},
    {0x0806, "BoldWidth"},
    {0x0807, "LineWidth"},
    {0x0808, "MarginWidth"},
    {0x0809, "HashSpacing"},
    {0x080C, "CaptionJustification"},
    {0x080D, "FractionalWidths"},
    {0x080E, "Magnification"},
    {0x080F, "WidthPages"},
    {0x0810, "HeightPages"},
    {0x0811, "DrawingSpace"},
    {0x0812, "Width"},
    {0x0813, "Height"},
    {0x0814, "PageOverlap"},
    {0x0815, "Header"},
    {0x0816, "HeaderPosition"},
    {0x0817, "Footer"},
    {0x0818, "FooterPosition"},
    {0x0819, "PrintTrimMarks"},
    {0x081A, "LabelFont"},
    {0x081B, "CaptionFont"},
    {0x081C, "LabelSize"},
    {0x081D, "CaptionSize"},
    {0x081E, "LabelFace"},
    {0x081F, "CaptionFace"},
    {0x0820, "LabelColor"},
    {0x0821, "CaptionColor"},
    {0x0822, "BondSpacingAbs"},
    {0x0823, "LabelJustification"},
    {0x0824, "FixInPlaceExtent"},
    {0x0825, "Side"},
    {0x0900, "WindowIsZoomed"},
    {0x0901, "WindowPosition"},
    {0x0902, "WindowSize"},
    {0x0A00, "GraphicType"},
    {0x0A01, "LineType"},
    {0x0A02, "ArrowType"},
    {0x0A03, "RectangleType"},
    {0x0A04, "OvalType"},
    {0x0A05, "OrbitalType"},
    {0x0A06, "BracketType"},
    {0x0A07, "SymbolType"},
    {0x0A08, "CurveType"},
    {0x0A20, "HeadSize"},
    {0x0A21, "AngularSize"},
    {0x0A22, "LipSize"},
    {0x0A23, "CurvePoints"},
    {0x0A24, "BracketUsage"},
    {0x0A25, "PolymerRepeatPattern"},
    {0x0A26, "PolymerFlipType"},
    {0x0A27, "BracketedObjectIDs"},
    {0x0A28, "RepeatCount"},
    {0x0A29, "ComponentOrder"},
    {0x0A2A, "SRULabel"},
    {0x0A2B, "GraphicID"},
    {0x0A2C, "BondID"},
    {0x0A2D, "InnerAtomID"},
    {0x0A60, "Edition"},
    {0x0A61, "EditionAlias"},
    {0x0A62, "MacPICT"},
    {0x0A63, "WindowsMetafile"},
    {0x0A64, "OLEObject"},
    {0x0A80, "XSpacing"},
    {0x0A81, "XLow"},
    {0x0A82, "XType"},
    {0x0A83, "YType"},
    {0x0A84, "XAxisLabel"},
    {0x0A85, "YAxisLabel"},
    {0x0A87, "Class"},
    {0x0A88, "YLow"},
    {0x0A89, "YScale"},
    {0x0B00, "TextFrame"},
    {0x0B01, "GroupFrame"},
    {0x0B02, "Valence"},
    {0x0C00, "ReactionStepAtomMap"},
    {0x0C01, "ReactionStepReactants"},
    {0x0C02, "ReactionStepProducts"},
    {0x0C03, "ReactionStepPlusses"},
    {0x0C04, "ReactionStepArrows"},
    {0x0D00, "TagType"},
    {0x0D03, "Tracking"},
    {0x0D04, "Persistent"},
    {0x0D05, "Value"},
    {0x0D06, "PositioningType"},
    {0x0D07, "PositioningAngle"},
    {0x0D08, "PositioningOffset"},
    {0x0E00, "SequenceIdentifier"},
    {0x0F00, "CrossReferenceContainer"},
    {0x0F01, "CrossReferenceDocument"},
    {0x0F02, "CrossReferenceIdentifier"},
    {0x0F03, "CrossReferenceSequence"},
    {0x1000, "PaneHeight"},
    {0x1001, "NumRows"},
    {0x1002, "NumColumns"},
    {0x1100, "Integral"},
    {0x1FF0, "SplitterPositions"},
    {0x1FF1, "PageDefinition"},
};

// The two directions of the property names. byName is derived from byTag, so kPropertyNames stays
// the single source for both.
struct PropertyTables {
    std::map<uint16_t, std::string> byTag;
    std::map<std::string, uint16_t> byName;
};

// Builds both maps on the first call and returns the same object from then on. The language makes
// the initialisation of a local static run once even with several threads, and lookups made during
// the start-up of other files find the maps ready.
const PropertyTables& Properties()
{
    static const PropertyTables tables = [] {
        PropertyTables t;
        // A later row replaces an earlier one with the same tag, so the last name listed for a tag
        // is the one that gets written.
        for (const TagName& row : kPropertyNames)
            t.byTag.insert_or_assign(row.tag, row.name);
        // Runs over the finished byTag in ascending tag order. As try_emplace keeps an existing
        // entry, a name shared by two tags would resolve to the lower tag.
        for (const auto& [tag, name] : t.byTag)
            t.byName.try_emplace(name, tag);
        return t;
    }();
    return tables;
}

// Element names by object tag. Several differ from the constants in SVXObj, such as "n" for Node
// and "altgroup" for NamedAlternativeGroup, so a name cannot be derived from its constant.
const TagName kElementNames[] = {
    {0x8000, "SVXML"}, {0x8001, "page"}, {0x8002, "group"}, {0x8003, "fragment"},
    {0x8004, "n"}, {0x8005, "b"}, {0x8006, "t"}, {0x8007, "graphic"}, {0x8008, "curve"},
    {0x8009, "embeddedobject"}, {0x800A, "altgroup"}, {0x800B, "templategrid"},
    {0x800C, "regnum"}, {0x800D, "scheme"}, {0x800E, "step"}, {0x800F, "objectdefinition"},
    {0x8010, "spectrum"}, {0x8011, "objecttag"}, {0x8013, "sequence"},
    {0x8014, "crossreference"}, {0x8015, "splitter"}, {0x8016, "table"},
    {0x8017, "bracketedgroup"}, {0x8018, "bracketattachment"}, {0x8019, "crossingbond"},
    {0x801A, "border"},
};

// The value 0 to 15 of a hexadecimal digit in either case, or -1 for any other character, which
// the caller must test before using the result.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string SVXTagToAttributeName(uint16_t tag)
{
    const auto& byTag = Properties().byTag;
    auto it = byTag.find(tag);
    if (it != byTag.end())
        return it->second;
    // Six letters, four digits and the terminating zero take 11 bytes, so the buffer has room to
    // spare.
    char name[16];
    // A 16-bit tag never needs more than four digits, and smaller ones are padded with zeros:
    // 0x080A gives "attrib080a".
    std::snprintf(name, sizeof name, "attrib%04x", static_cast<unsigned>(tag));
    return name;
}

uint16_t SVXAttributeNameToTag(const std::string& name)
{
    const auto& byName = Properties().byName;
    auto it = byName.find(name);
    // Zero can stand for "not found" because no row of kPropertyNames uses tag 0.
    return it == byName.end() ? 0 : it->second;
}

uint16_t SVXElementNameToTag(const std::string& name)
{
    static const std::map<std::string, uint16_t> table = [] {
        std::map<std::string, uint16_t> t;
        // emplace leaves an existing entry alone, so the first row would win if a name were listed
        // twice.
        for (const TagName& row : kElementNames)
            t.emplace(row.name, row.tag);
        return t;
    }();
    auto it = table.find(name);
    // The literal has the same value as SVXObj::UnknownElement; the two must change together.
    return it == table.end() ? 0x8FFF : it->second;
}

uint16_t SVXFallbackNameToTag(const std::string& name)
{
    // The length test comes first and makes the indexes 6 to 9 below valid. The prefix is compared
    // exactly, so "Attrib080a" gives 0.
    if (name.size() != 10 || name.compare(0, 6, "attrib") != 0)
        return 0;
    unsigned tag = 0;
    for (size_t i = 6; i < 10; ++i) {
        int digit = HexDigit(name[i]);
        if (digit < 0)
            return 0;
        // Shifts the digits in from the left: "080a" runs through 0, 8, 128 and 2058, which is
        // 0x080A.
        tag = tag * 16 + static_cast<unsigned>(digit);
    }
    // Values from 0x8000 up are object tags, so "attrib8001" gives 0. A tag that has a proper name
    // is still accepted: "attrib0008" gives 8, the tag of "Name".
    return tag < 0x8000 ? static_cast<uint16_t>(tag) : 0;
}
