#include "docio/ImportByType.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/OlderFormatReading.h"
#include "docio/PastePlacement.h"
#include "framework/portable/OlderFormatStream.h"
#include "docio/SpectrumImport.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/PropertyChanges.h"
#include "graphics/RingCircle.h"
#include "formats/AromaticKekule.h"
#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"
#include "formats/MolfileReader.h"
#include "formats/MolfileToSVX.h"
#include "formats/SmilesConnTab.h"
#include "formats/ffTextError.h"
#include "formats/ffTextStructure.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/FormatTable.h"
#include "framework/portable/Stream.h"
#include "interchange/SVXAtomTable.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/DocumentWindows.h"
#include "app/Messages.h"
#include "sketch/MDLSketchObj.h"
#include "sketch/SketchToSVXConverter.h"

namespace {

constexpr OSErr kNotAStructureDocument = 526;
constexpr OSErr kNotUnderstood = 536;
constexpr int16_t kMsgSmilesError = 529;
constexpr int16_t kMsgTextLineError = 530;
constexpr int16_t kVerbRead = 533;

constexpr OSErr kDamaged = 535;
constexpr int32_t kSketchVersion = 1, kSketchObject = 3;

// Raised by a reader for data that cannot be of its format.
struct DamagedFile {};

bool StartsWith(const std::string& data, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    return data.size() >= n && data.compare(0, n, prefix) == 0;
}

// Text formats are read with line feeds alone. The first control byte other than a TAB decides:
// none or a line feed leaves the data alone, a carriage return turns CR LF and lone CR into LF,
// any other (a NUL among them) means the data is not text of this kind (false). Letters beyond
// ASCII, as in a title "Caf\xE9", are text.
bool NormaliseLineEnds(std::string& data) {
    const auto first = std::find_if(data.begin(), data.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t';
    });
    if (first == data.end() || *first == '\n') return true;
    if (*first != '\r') return false;
    std::string out;
    out.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r') {
            out += '\n';
            if (i + 1 < data.size() && data[i + 1] == '\n') ++i;
        } else {
            out += data[i];
        }
    }
    data.swap(out);
    return true;
}

// The interchange tree of a structure format, or none for a type that is not one.
// The label an atom's own fields give: its symbol and stated hydrogens ("O", "NH3").
std::string ElementLabel(const ParsedAtomRecord& atom) {
    if (atom.hydrogens <= 0) return atom.symbol;
    return atom.symbol + "H" + (atom.hydrogens > 1 ? std::to_string(atom.hydrogens) : std::string());
}

// The label text less what an atom's fields already say: a leading mass number of its isotope,
// and a trailing radical mark and charge ("2-", "+").
std::string WithoutMarks(const ParsedAtomRecord& atom) {
    std::string text = atom.label;
    const std::string mass = atom.isotope > 0 ? std::to_string(atom.isotope) : std::string();
    if (!mass.empty() && text.rfind(mass, 0) == 0) text.erase(0, mass.size());
    while (!text.empty() && (text.back() == '\x95' || text.back() == ':')) text.pop_back();
    const size_t signs = text.find_last_not_of("+-");
    if (atom.charge != 0 && signs != std::string::npos && signs + 1 < text.size()) {
        text.erase(signs + 1);
        const std::string count = std::to_string(atom.charge < 0 ? -atom.charge : atom.charge);
        if (count != "1" && text.size() > count.size() && text.compare(text.size() - count.size(), count.size(), count) == 0)
            text.erase(text.size() - count.size());
    }
    return text;
}

// A table's label that only spells its atom's element and hydrogens, on an atom whose fields carry
// a charge, radical or isotope, is left out: the drawing it came from showed the charge as a symbol
// beside that label (a label read as written says the atom is neutral), and a mass number written
// in plain text before the symbol reads as a count ("13CH3" as thirteen methyls). The atom gets the
// label its fields give, with the mass number raised and the charge and radical in it.
void LeaveMarkedAtomsTheirOwnLabels(ParsedAtomTable& table) {
    for (ParsedAtomRecord& atom : table.atoms)
        if ((atom.charge != 0 || atom.radical != 0 || atom.isotope != 0) && atom.hydrogens >= 0 &&
            !atom.label.empty() && WithoutMarks(atom) == ElementLabel(atom))
            atom.label.clear();
}

std::unique_ptr<SVXDocument> ReadStructureFormat(TypeCode type, const std::string& data, bool& known) {
    known = true;
    std::istringstream in(data);
    const FormatReader reader = Format_ReaderOf(type);
    switch (reader) {
    case FormatReader::Molfile:
        return Molfile_MakeSVXDocument(Molfile_Read(in));
    case FormatReader::Reaction:
        return Rxnfile_MakeSVXDocument(Rxnfile_Read(in));
    case FormatReader::Smiles: {
        LinearConnTab table;
        table.ReadSMILES(in);
        return table.MakeSVXDocument();
    }
    case FormatReader::ChemNote:
    case FormatReader::ConnectionTable:
    case FormatReader::Smd: {
        const int mode = reader == FormatReader::ChemNote          ? 0
                         : reader == FormatReader::ConnectionTable ? 1
                                                                   : 2;
        ffTextStructure structure(in, mode);
        ParsedAtomTable table = structure.AtomTable();
        LeaveMarkedAtomsTheirOwnLabels(table);
        return SVXBuildFromAtomTable(table);
    }
    case FormatReader::DarcF1:
        return F1File(in).ToSVX();
    case FormatReader::Sketch: {
        const MDLSketchFile sketch(data);
        // Bytes of no sketch read as records the reader passes over; a sketch holds at least its
        // version or an object at its top level.
        const bool any = std::any_of(sketch.children.begin(), sketch.children.end(), [](const auto& record) {
            return record->type == kSketchVersion || record->type == kSketchObject;
        });
        if (!data.empty() && !any) throw DamagedFile{};
        return ConvertSketchToSVX(sketch);
    }
    default:
        break;
    }
    known = false;
    return nullptr;
}

OSErr StoreMessage(int16_t id, const std::string& a0, const std::string& a1 = "", const std::string& a2 = "",
                   const std::string& a3 = "") {
    std::string text;
    Rsrc_GetString(text, id, a0, a1, a2, a3);
    return Err_SetMessageText(text);
}

void UnselectAllUnlessSelect(SVDrawing* drawing, bool select) {
    if (!select) drawing->GetDocument()->UnselectAllQuietly();
}

SVObjectSet NewObjects(SVDrawing& drawing, const std::set<SVObject*>& before) {
    SVObjectSet added;
    for (SVObject* object : drawing.Objects())
        if (!before.count(object)) added.insert(object);
    return added;
}

// The older native forms: the data passes on when it is native data, is read by the reader of
// the older format when it starts with its signature, becomes interchange XML when it is XML, and
// is refused otherwise. Answers true when the type was decided here (status set).
bool ImportOlderNative(SVDrawing* drawing, const std::string& data, const std::string& name, TypeCode& type,
                       bool select, int mode, OSErr& status) {
    const FormatReader reader = Format_ReaderOf(type);
    const bool older = reader == FormatReader::OlderDocument;
    if (!older && reader != FormatReader::Xml && reader != FormatReader::Document) return false;
    if (data.size() > 4) {
        // The signature in either byte order: this program's writer puts it reversed ("VLKS").
        if (StartsWith(data, "SKLV") || StartsWith(data, "VLKS")) {
            const std::set<SVObject*> before(drawing->Objects().begin(), drawing->Objects().end());
            drawing->GetDocument()->UnselectAllQuietly();
            status = OlderFormat_ReadBlock(drawing->GetDocument(), data.data(), static_cast<uint32_t>(data.size()),
                                           mode, name, kReconcileNone);
            for (SVObject* object : NewObjects(*drawing, before)) object->SetSelected(true);
            Selection_PlaceImported(drawing, 1.0, false);
            UnselectAllUnlessSelect(drawing, select);
            return true;
        }
        if (StartsWith(data, "<?xm")) {
            type = TypeCode_FromText("SvxM");
            return false;
        }
    }
    if (!older) return false;
    status = kNotAStructureDocument;
    return true;
}

// A heteroatom of another program's structure file that states no hydrogens carries those its
// element's valence leaves (the oxygen of a molfile's methanol is OH), so that its label reads
// as the structure the file means; carbons keep the carbon rule of the reader.
// Aromatic bonds count at the order of their fragment's Kekule form, when it has one: a ring
// nitrogen of two aromatic bonds and a methyl (caffeine's) has its three bonds and no hydrogen,
// where one and a half for each aromatic bond made four, and a hydrogen to reach five.
void StateImplicitHydrogens(SVXObject& object, const std::map<const SVXBond*, int32_t>& kekule = {}) {
    if (dynamic_cast<SVXFragment*>(&object)) {
        const std::map<const SVXBond*, int32_t> form = SVXFragment_KekuleForm(object).orders;
        for (const auto& [tag, child] : object.ChildRange())
            StateImplicitHydrogens(*child, form);
        return;
    }
    if (auto* node = dynamic_cast<SVXNode*>(&object);
        node && node->NodeType == SVXNode::kElementNode && node->Element != 6 && node->Element > 0 &&
        node->NumHydrogens < 0 && node->FindChildrenByTag(SVXObj::Text).empty()) {
        const int32_t bonds = SVXNode_ValenceSum(*node, false, kekule);
        const int32_t valence = SVXNode_ValenceSum(*node, true, kekule);
        int32_t count = valence < 0 ? 0 : valence - bonds;
        const int32_t radical = node->Details().Radical;
        count -= radical == 1 || radical == 3 ? 2 : radical == 2 ? 1 : 0;
        node->NumHydrogens = static_cast<int16_t>(std::max(count, 0));
    }
    for (const auto& [tag, child] : object.ChildRange())
        StateImplicitHydrogens(*child, kekule);
}

bool IsNativeStart(const std::string& data) {
    if (StartsWith(data, "VjSV0100")) return true;
    if (data.size() < 2 || data[0] != 'V') return false;
    const char c = data[1];
    return (c >= 'A' && c <= 'Z') || c == 'a' || c == 'b' || c == 'c';
}

} // namespace

std::string Import_InterchangeHeader() {
    std::string header("VjSV0100", 8);
    header.append("\x04\x03\x02\x01", 4);
    header.append(10, '\0');
    return header;
}

OSErr Document_ImportStream(SVDrawing* drawing, const std::string& given, const std::string& name, TypeCode type,
                            bool select, int mode) {
    if (!drawing || !drawing->GetDocument()) return paramErr;
    std::string data = given;
    if (Format_Has(type, kFormatLines) && !NormaliseLineEnds(data))
        return Err_FileOperationFailedForPath(name, kVerbRead, kNotUnderstood);

    if (Format_ReaderOf(type) == FormatReader::Spectra) {
        const OSErr status = ImportSpectra(drawing, data);
        Selection_PlaceImported(drawing, 1.0, false);
        UnselectAllUnlessSelect(drawing, select);
        return status;
    }
    OSErr status = noErr;
    if (ImportOlderNative(drawing, data, name, type, select, mode, status)) return status;

    const std::set<SVObject*> before(drawing->Objects().begin(), drawing->Objects().end());
    if (Format_ReaderOf(type) == FormatReader::Molfile && data.size() > 4 && StartsWith(data, "$RXN"))
        type = TypeCode_FromText("mRXN");

    std::string output;
    bool cleanUp = !Format_Has(type, kFormatKeepsBonds);
    const FormatReader reader = Format_ReaderOf(type);
    try {
        if (reader == FormatReader::Xml) {
            VwInStreamPtr stream(data.data(), static_cast<uint32_t>(data.size()));
            std::string binary;
            status = ConvertSVXMLToBinary(&stream, binary);
            if (status != noErr) return status;
            output = binary;
        } else if (reader == FormatReader::Document) {
            if (data.size() > 100000 && !IsNativeStart(data)) {
                std::string text;
                return Err_SetMessageText(Rsrc_GetString(text, kNotAStructureDocument));
            }
            output = data;
        } else if (reader == FormatReader::Name) {
            // The callers (a paste, automation, DDE) report what the conversion did.
            auto convert = Docio_ReaderHost().nameToStructure;
            return convert ? convert(drawing, data, false) : kNotUnderstood;
        } else {
            bool known = false;
            std::unique_ptr<SVXDocument> tree = ReadStructureFormat(type, data, known);
            if (!known) return kNotUnderstood;
            output = Import_InterchangeHeader();
            if (tree) {
                StateImplicitHydrogens(*tree);
                std::ostringstream binary;
                SVXostream sink(binary);
                tree->Write(sink);
                output += binary.str();
            }
        }
    } catch (const DamagedFile&) {
        return kDamaged;
    } catch (const ffTextError& error) {
        // A line without text (the file ended there) has nothing to quote: its place and the
        // blank line after it go, so the error follows the heading after one blank line.
        std::string text;
        Rsrc_GetString(text, kMsgTextLineError);
        if (error.LineText().empty())
            if (const size_t at = text.find("^1\r\n\r\n"); at != std::string::npos) text.erase(at, 6);
        return Err_SetMessageText(
            Rsrc_ReplaceArguments(text, error.what(), error.LineText(), name, std::to_string(error.LineNumber())));
    } catch (const ffSMILESError& error) {
        return StoreMessage(kMsgSmilesError, error.what());
    } catch (const ffBinaryError& error) {
        return Err_SetMessageText(error.what());
    } catch (const std::runtime_error& error) {
        return Err_SetMessageText(error.what());
    }
    return Document_ReadInterchangeData(drawing, output, before, select, mode, cleanUp);
}

OSErr Document_ReadInterchangeData(SVDrawing* drawing, const std::string& bytes, const std::set<SVObject*>& before,
                                   bool select, int mode, bool cleanUp) {
    Document& document = *drawing->GetDocument();
    document.UnselectAllQuietly();
    const bool whole = (mode & kImportWholeDocument) != 0;
    const bool keepPosition = (mode & kImportKeepPosition) != 0;
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Docio_LastReadResult().reactionRows.clear(); // rows of this read only
    OSErr status;
    if (!StartsWith(bytes, "VjSV0100")) {
        status = ReadDocumentFromStream(drawing, &stream, 0);
        // Bytes of the older format; data that is neither keeps the first reader's status.
        if (status != noErr) {
            const OSErr older = OlderFormat_ReadBlock(&document, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                      whole ? kOlderPlaceAsStoredWhole : kOlderPlaceAsStored, "",
                                                      kReconcileNone);
            if (older != kOlderFormatUnknownVersion) status = older;
        }
    } else
        status = Document_ReadSVXStream(drawing, &stream, whole ? kReadWholeDocument : kReadInsert,
                                        whole ? kReadAdoptBondLength | kReadKeepPositions : kReadKeepPositions);

    const SVObjectSet added = NewObjects(*drawing, before);
    for (SVObject* object : added)
        object->SetSelected(true);
    double scale = 1.0;
    if (SvLassoedOnly* selection = Drawing_UserSelection(drawing, true)) {
        selection->ForgetMedianBondLength();
        const double median = selection->MedianBondLength();
        if (median > 0) {
            const double bond = drawing->Setting(SVXProp::BondLength).doubleValue;
            if (whole)
                document.SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(median));
            else if (bond > 0)
                scale = bond / median;
        }
    }
    if (!(keepPosition && scale == 1.0)) Selection_PlaceImported(drawing, scale, keepPosition);
    // The rows of reactions the read laid out, in the units the import scaled them to.
    Docio_SettleReactionRows(*drawing);
    UnselectAllUnlessSelect(drawing, select);
    if (cleanUp && !added.empty()) {
        SvSetSelection set(drawing, true, added);
        Import_RedrawDelocalizedRings(set);
    }
    document.ClearNewSelection();
    for (SVObject* object : NewObjects(*drawing, before))
        document.AddToNewSelection(object);
    if (document.Port()) DocWindows_Select(document.Port());
    return status;
}

void Selection_PlaceImported(SVDrawing* drawing, double scale, bool keepPosition) {
    SvLassoedOnly* selection = Drawing_UserSelection(drawing, true);
    if (!selection || selection->Members().empty() || !drawing->View()) return;
    const DRect r = selection->Bounds();
    const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    double tx = cx, ty = cy;
    if (!keepPosition) {
        const DRect area = drawing->View()->PixelRectToDoc(drawing->GetDocument()->GetDrawingAreaInWindow());
        const double h = drawing->Setting(SVXProp::BondLength).doubleValue / 2;
        tx = std::max((area.left + area.right) / 2, h + scale * (r.right - r.left) / 2);
        ty = std::max((area.top + area.bottom) / 2, h + scale * (r.bottom - r.top) / 2);
    }
    VwTransform t;
    Transform_SetIdentity(t);
    Transform_Translate(t, -cx, -cy);
    Transform_Scale(t, scale);
    Transform_Translate(t, tx, ty);
    const std::vector<SVObject*> objects = selection->OrderedObjects();
    for (SVObject* object : objects)
        object->Transform(t);
    for (SVObject* object : objects)
        if (object->Kind() == SVObjectKind::Bond) SVBond::UpdateCrossings(static_cast<SVBond*>(object));
    selection->InvalidateMembers();
}

namespace {

bool IsDelocalised(const SVBond* bond) {
    return bond->order == 2 && (static_cast<uint8_t>(bond->displayType) & 0x40) != 0;
}

struct Turn {
    SVAtom* first;
    SVAtom* middle;
    SVAtom* last;
};

using Adjacency = std::map<SVAtom*, std::vector<SVAtom*>>;

Adjacency DelocalisedAdjacency(const std::vector<SVBond*>& bonds) {
    Adjacency adjacency;
    for (SVBond* bond : bonds)
        if (IsDelocalised(bond) && bond->atom1 && bond->atom2) {
            adjacency[bond->atom1].push_back(bond->atom2);
            adjacency[bond->atom2].push_back(bond->atom1);
        }
    return adjacency;
}

SVBond* BondBetween(SVAtom* a, SVAtom* b) {
    for (SVBond* bond : a->bonds)
        if (bond->OtherAtom(a) == b) return bond;
    return nullptr;
}

// One turn per atom and unordered pair of its delocalised neighbours, oriented by the side on
// which the angle opens; ordered by the middle atom's ID.
std::vector<Turn> MakeTurns(const Adjacency& adjacency) {
    std::vector<Turn> turns;
    for (const auto& [a, neighbours] : adjacency)
        for (size_t i = 0; i < neighbours.size(); ++i)
            for (size_t j = i + 1; j < neighbours.size(); ++j) {
                SVAtom* b = neighbours[i];
                SVAtom* c = neighbours[j];
                const DPoint &A = a->position, &B = b->position, &C = c->position;
                const double n = (A.y - C.y) * (B.y - C.y) + (A.x - C.x) * (B.x - C.x);
                const double d = 2 * ((A.x - C.x) * (A.y - B.y) - (B.x - A.x) * (C.y - A.y));
                const double q = n / d;
                turns.push_back(std::isfinite(q) && q >= 0 ? Turn{b, a, c} : Turn{c, a, b});
            }
    std::stable_sort(turns.begin(), turns.end(),
                     [](const Turn& x, const Turn& y) { return x.middle->ID() < y.middle->ID(); });
    return turns;
}

std::vector<std::vector<Turn>> ClosedChains(std::vector<Turn> turns) {
    std::vector<std::vector<Turn>> rings;
    while (!turns.empty()) {
        std::vector<Turn> chain{turns.front()};
        turns.erase(turns.begin());
        bool dropped = false;
        while (chain.front().middle != chain.back().last) {
            const Turn& tail = chain.back();
            const auto next = std::find_if(turns.begin(), turns.end(), [&](const Turn& t) {
                return t.middle == tail.last && t.first == tail.middle;
            });
            if (next == turns.end()) {
                dropped = true;
                break;
            }
            chain.push_back(*next);
            turns.erase(next);
        }
        if (!dropped) rings.push_back(std::move(chain));
    }
    return rings;
}

// While the import turns delocalised bonds into single bonds in a circled ring, the labels keep
// the hydrogens they were read with: the file stated them (a ring nitrogen of indole carries its
// hydrogen, pyridine's none), and single bonds in a circle cannot tell the two apart.
class LabelsKeepTheirHydrogens {
public:
    LabelsKeepTheirHydrogens() : saved_(Objects_HydrogenRewriteOff()) {
        Objects_HydrogenRewriteOff() = [](const Document*) { return true; };
    }
    ~LabelsKeepTheirHydrogens() { Objects_HydrogenRewriteOff() = saved_; }
    LabelsKeepTheirHydrogens(const LabelsKeepTheirHydrogens&) = delete;
    LabelsKeepTheirHydrogens& operator=(const LabelsKeepTheirHydrogens&) = delete;

private:
    HydrogenRewriteCheck saved_;
};

} // namespace

void Import_RedrawDelocalizedRings(SvSelection& selection) {
    const LabelsKeepTheirHydrogens keep;
    std::vector<SVBond*> bonds;
    for (SVObject* object : selection.Members())
        if (object->Kind() == SVObjectKind::Bond) bonds.push_back(static_cast<SVBond*>(object));
    const Adjacency before = DelocalisedAdjacency(bonds);
    for (const std::vector<Turn>& ring : ClosedChains(MakeTurns(before))) {
        if (ring.size() < 3 || ring.size() > 8) continue;
        std::vector<SVAtom*> atoms;
        for (const Turn& turn : ring)
            atoms.push_back(turn.first);
        if (!Ring_AddCircle(atoms)) continue;
        for (const Turn& turn : ring)
            if (SVBond* bond = BondBetween(turn.first, turn.middle); bond && bond->order == 2)
                bond->SetTypeAndOrder(1, 1);
    }
    const Adjacency after = DelocalisedAdjacency(bonds);
    for (SVBond* bond : bonds) {
        if (!IsDelocalised(bond)) continue;
        const auto a = after.find(bond->atom1);
        const auto b = after.find(bond->atom2);
        const bool alone = a != after.end() && b != after.end() && a->second.size() == 1 && b->second.size() == 1;
        if (alone && before.at(bond->atom1).size() > 1 && before.at(bond->atom2).size() > 1)
            bond->SetTypeAndOrder(1, 1);
    }
}
