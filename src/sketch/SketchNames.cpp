/*
 * Translates property and object-type names of sketch streams to codes and back, and picks a
 * valence from an atom's packed list. Two constant arrays hold the pairs; each is loaded into a
 * NameTable, with one map per direction, when it is first asked for and is just read after that.
 * The four lookups answer an unmatched key with code 0 or the table's unknown name, so a caller
 * cannot tell a miss from the real entry for 0. The valence function uses neither table and keeps
 * no state.
 */
#include "sketch/SketchNames.h"

#include <map>

namespace {

struct NameEntry {
    int32_t code;
    const char* name;
};

// Names are matched byte for byte, with the "$" and the closing colon. Entries 79, 80 and 235 are
// spelled without a colon, so asking for them with one gives 0. Codes 19 and 20 are listed under
// two spellings so that both can be read. The numbers have gaps, and a code in a gap has no name.
const NameEntry kPropertyNames[] = {
    {0, "$Unknown:"}, {1, "$Version:"}, {2, "$Totobjs:"}, {3, "$Obj:"}, {4, "$Locked:"},
    {5, "$Pen_width:"}, {6, "$Pen_style:"}, {7, "$Pen_color:"}, {8, "$Transparent:"},
    {9, "$Fill_style:"}, {10, "$Fill_color:"}, {11, "$Font:"}, {12, "$Parent:"},
    {13, "$Obj_coords:"}, {14, "$Crop_coords:"}, {15, "$Roundrect_curve:"}, {16, "$Arc_endpts:"},
    {17, "$Poly_points:"}, {18, "$Poly_smoothed:"}, {19, "$BegSketch:"}, {19, "$Begsketch:"},
    {20, "$EndSketch:"}, {20, "$Endsketch:"}, {21, "$MDLEdittext:"}, {22, "$Atom_coords:"},
    {23, "$Atom_type:"}, {24, "$Atom_list:"}, {25, "$Atom_alias:"}, {26, "$Atom_number:"},
    {27, "$Atom_chg:"}, {28, "$Atom_rad:"}, {29, "$Atom_msdif:"}, {30, "$Atom_valence:"},
    {31, "$Atom_rbcount:"}, {32, "$Atom_substcount:"}, {33, "$Atom_stereo_care:"},
    {34, "$Atom_h0bit:"}, {35, "$Atom_unsat:"}, {36, "$Atom_value:"}, {37, "$Atom_dispflags:"},
    {38, "$Atom_hpos:"}, {39, "$Bond_atoms:"}, {40, "$Bond_type:"}, {41, "$Bond_stereo_type:"},
    {42, "$Bond_topo:"}, {43, "$Bond_qtopo:"}, {44, "$Bond_rxncenter:"}, {45, "$Bond_stereo_care:"},
    {46, "$Bond_dbl_side:"}, {47, "$Bond_dbl_width:"}, {48, "$RxnAtch:"}, {49, "$RGroupNo:"},
    {50, "$RLogic:"}, {51, "$SGroupAtch:"}, {52, "$SGroupName:"}, {53, "$Atom_rgroupAtch:"},
    {54, "$SGroupType:"}, {55, "$SGroupLinkVal:"}, {56, "$ArrowDir:"}, {57, "$ArrowStyle:"},
    {58, "$MetaData:"}, {59, "$Mol_type:"}, {60, "$Abbrev_atch:"}, {61, "$SGroupAtchPt:"},
    {62, "$Atom_npos:"}, {63, "$Atom_aamapped:"}, {64, "$Name:"}, {65, "$Comments:"},
    {66, "$Atom_fixed:"}, {67, "$3D_num_basis_objs:"}, {68, "$3D_basis_objs:"}, {69, "$3D_name:"},
    {70, "$3D_minval:"}, {71, "$3D_maxval:"}, {72, "$3D_tolerance:"}, {73, "$3D_point_dist:"},
    {74, "$3D_dihed_chiral:"}, {75, "$3D_exclus_radius:"}, {76, "$3D_point_dir:"},
    {77, "$3D_atom_query:"}, {78, "$Atom_zcoord:"}, {79, "$Atom_exact_change"},
    {80, "$Atom_rxn_stereo"}, {81, "$Bond_crossed:"}, {82, "$Bond_alt_stereo:"},
    {83, "$3D_exclus_ignore:"}, {84, "$Pen_style_token:"}, {85, "$BigMetaData:"},
    {88, "$Pen_RGB2Color:"}, {89, "$Fill_RGB2Color:"}, {91, "$Atom_tplatchpt:"},
    {92, "$Is_A_Model:"}, {96, "$Atom_aamap_num:"}, {98, "$Atom_hshow:"}, {164, "$SGroupNewAtch:"},
    {202, "$SGroupContext:"}, {203, "$Nostruct_label:"}, {204, "$Nostruct_regno:"},
    {205, "$Circ_Arc_Points:"}, {206, "$Bond_hash_spacing:"}, {207, "$Bond_bond_spacing:"},
    {208, "$Atom_marginwidth:"}, {220, "$ArrowType:"}, {223, "$Atom_Orig_coords:"},
    {224, "$Atom_AttachLen:"}, {225, "$Atom_DotWidth:"}, {226, "$SGroupBracketLen:"},
    {227, "$3D_marker_rf:"}, {228, "$Model_Rotated:"}, {229, "$ArrowSize:"},
    {230, "$ArrowShaftSp:"}, {231, "$Pen_widthUnit:"}, {232, "$Atom_symbol:"},
    {233, "$Atom_NumSize:"}, {234, "$3D_exclus_dradius:"}, {235, "$Atom_can_reverse"},
    {236, "$3D_point_ddist:"}, {241, "$SGroupConfig:"}, {242, "$SGroupBrackets:"},
    {244, "$SGroupRepeatCount:"}, {245, "$SGroupCompOrder:"}, {246, "$SGroupCorres:"},
    {247, "$SGroupBracketStyl:"}, {248, "$SGroupSRULabel:"}, {249, "$SGroupBracketWid:"},
    {250, "$Num_basis_objs:"}, {251, "$Basis_objs:"}, {252, "$DataSgrpFieldName:"},
    {253, "$DataSgrpFieldType:"}, {254, "$DataSgrpUnits:"}, {255, "$DataSgrpTagAlign:"},
    {256, "$SGroupNestLevel:"}, {257, "$Atom_rgroupAtLow:"},
};

// A number space of its own: 2 is "rect" here but "$Totobjs:" among the properties, so the two
// kinds of code must not be mixed.
const NameEntry kObjectTypeNames[] = {
    {0, "unknown"}, {2, "rect"}, {3, "rounded_rect"}, {4, "line"}, {5, "polygon"},
    {6, "ellipse"}, {7, "arc"}, {8, "spline"}, {9, "text"}, {10, "subsketch"}, {11, "meta"},
    {12, "mol"}, {13, "rxnplus"}, {14, "rxnarrow"}, {17, "rgroupid"}, {19, "chiral"},
    {20, "rlogic"}, {21, "bracket_rect"}, {24, "circ_arc"}, {25, "smooth_spline"},
    {26, "nostruct"}, {32, "bond"}, {33, "atom"}, {34, "sgroup"}, {35, "datasgroup"},
    {48, "3D_point_distance"}, {49, "3D_point_percent"}, {50, "3D_point_normal"},
    {51, "3D_line"}, {52, "3D_plain_point"}, {53, "3D_plane_line"}, {54, "3D_centroid"},
    {55, "3D_normal"}, {56, "3D_distance_point"}, {57, "3D_distance_line"},
    {58, "3D_distance_plane"}, {59, "3D_angle_point"}, {60, "3D_angle_line"},
    {61, "3D_angle_plane"}, {62, "3D_dihedral"}, {63, "3D_exclusion"}, {64, "3D_atom_data"},
    {65, "3D_atompair_data"},
};

// Name to code and code to name; a code with two names keeps the name that
// sorts first (std::string compares bytes as unsigned characters).
struct NameTable {
    // Must be an ordered map, because the constructor relies on walking it in name order to choose
    // between two names of one code.
    std::map<std::string, int32_t> codes;
    std::map<int32_t, std::string> names;

    template <size_t N>
    explicit NameTable(const NameEntry (&entries)[N])
    {
        // A name listed twice would keep its first code, since emplace leaves an existing key
        // alone.
        for (const NameEntry& entry : entries) codes.emplace(entry.name, entry.code);
        // The first name met for a code stays. "$BegSketch:" sorts before "$Begsketch:" because
        // 'S' is 0x53 and 's' is 0x73, so code 19 is written with the capital. Assigning with []
        // would keep the last name instead.
        for (const auto& [name, code] : codes) names.emplace(code, name);
    }
};

const NameTable& PropertyTable()
{
    // A local static is built on the first call and once only, even when several threads arrive
    // together. The reference handed out stays valid while the program runs.
    static const NameTable table(kPropertyNames);
    return table;
}

const NameTable& ObjectTypeTable()
{
    static const NameTable table(kObjectTypeNames);
    return table;
}

} // namespace

int32_t SketchPropertyCodeOf(const std::string& name)
{
    // Uses find because the table is const, and a miss must not add an entry as [] would.
    auto found = PropertyTable().codes.find(name);
    return found == PropertyTable().codes.end() ? 0 : found->second;
}

std::string SketchPropertyNameOf(int32_t code)
{
    // For a code with two names this gives the one the constructor kept, so reading "$Endsketch:"
    // and writing it back yields "$EndSketch:".
    auto found = PropertyTable().names.find(code);
    return found == PropertyTable().names.end() ? "$Unknown:" : found->second;
}

int32_t SketchObjectTypeOf(const std::string& name)
{
    auto found = ObjectTypeTable().codes.find(name);
    return found == ObjectTypeTable().codes.end() ? 0 : found->second;
}

std::string SketchObjectTypeName(int32_t code)
{
    auto found = ObjectTypeTable().names.find(code);
    return found == ObjectTypeTable().names.end() ? "unknown" : found->second;
}

// Walks down from the last value while values are still large enough, then answers with the one
// just above the stop. For bytes 3, 2, 4, 6 and sum 3 it passes 6 and 4, stops at 2 and returns 4.
// Sum 7 stops at once and gives -1; sum 1 passes all three and returns 2.
int32_t NextAllowedValence(const std::string& valenceList, int32_t sum)
{
    if (valenceList.empty()) return -1;
    // The count is signed: a byte from 0x80 up becomes negative, skips the loop and ends at the -1
    // below without reading a value.
    int32_t n = static_cast<int8_t>(valenceList[0]);
    // A count beyond the bytes present is cut to the values that are there.
    if (n > static_cast<int32_t>(valenceList.size()) - 1) n = static_cast<int32_t>(valenceList.size()) - 1;
    auto value = [&](int32_t i) { return static_cast<int32_t>(static_cast<int8_t>(valenceList[i])); };
    // Index 0 holds the count, so values sit at 1 to n and the loop must not test index 0.
    int32_t i = n;
    while (i > 0 && value(i) >= sum) --i;
    // Still at n means that the last value is below sum, or that there were no values. Past this
    // test i + 1 is at most n, so the read stays inside the list.
    if (i >= n) return -1;
    return value(i + 1);
}
