#include "clipboard/portable/ExportText.h"

#include "formats/CTabTextWriter.h"
#include "formats/ChemNoteWriter.h"
#include "formats/DarcF1File.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXOpenGroups.h"
#include "formats/SVXToMolfile.h"
#include "formats/SmdWriter.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLForm.h"
#include "sketch/SketchBuilder.h"

#include <memory>
#include <sstream>
#include <stdexcept>

const char* const kSVXMLSystemIdentifier = "svxml.dtd";

namespace {

constexpr TypeCode kF1 = TypeCode_Make("SKF1");
constexpr TypeCode kF1Query = TypeCode_Make("SKFQ");
constexpr TypeCode kSketch = TypeCode_Make("mSKC");
constexpr TypeCode kSketchTemplate = TypeCode_Make("mTGF");
constexpr TypeCode kMolfile = TypeCode_Make("mMOL");
constexpr TypeCode kMolfileText = TypeCode_Make("MDL~");
constexpr TypeCode kRxnfile = TypeCode_Make("mRXN");
constexpr TypeCode kChemNote = TypeCode_Make("msiM");
constexpr TypeCode kConnTab = TypeCode_Make("TEXT");
constexpr TypeCode kConnTabText = TypeCode_Make("SvCt");
constexpr TypeCode kSmd = TypeCode_Make("cSmd");
constexpr TypeCode kSmiles = TypeCode_Make("SMI~");
constexpr TypeCode kSln = TypeCode_Make("SLN~");
constexpr TypeCode kXml = TypeCode_Make("SvxM");
constexpr TypeCode kName = TypeCode_Make("nAme");

std::string XmlText(const SVXDocument& tree) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" << SVXNewline;
    out << "<!DOCTYPE SVXML SYSTEM \"" << kSVXMLSystemIdentifier << "\">" << SVXNewline;
    tree.WriteXML(out);
    return out.str();
}

ffTextStructure TableOf(const SVXDocument& tree) {
    ffTextStructure table;
    ffTextStructure_FromSVXDocument(table, tree);
    return table;
}

OSErr Write(TypeCode code, const SVXDocument& tree, std::string& out) {
    if (code == kF1 || code == kF1Query) {
        out = F1File(tree).Serialize(code == kF1 ? 0 : 1);
        return noErr;
    }
    if (code == kMolfile || code == kMolfileText) {
        out = Molfile_Text(Molfile_FromSVX(tree), kMolfileOptions);
        return noErr;
    }
    if (code == kRxnfile) {
        const MDLRxnFile rxn = Rxnfile_FromSVX(tree);
        if (rxn.reactants.empty() && rxn.products.empty()) return kMsgNoReactionCenter;
        out = Rxnfile_Text(rxn);
        return noErr;
    }
    if (code == kChemNote) {
        out = ffTextStructure_WriteChemNote(TableOf(tree));
        return noErr;
    }
    if (code == kConnTab || code == kConnTabText) {
        out = ffTextStructure_WriteConnectionTable(TableOf(tree));
        return noErr;
    }
    if (code == kSmd) {
        out = ffTextStructure_WriteSMD(TableOf(tree));
        return noErr;
    }
    if (code == kSmiles || code == kSln) {
        LinearConnTab table;
        table.FromSVXDocument(tree);
        out = code == kSmiles ? table.WriteSMILES() : table.WriteSLN();
        return noErr;
    }
    if (code == kXml) {
        out = XmlText(tree);
        return noErr;
    }
    if (code == kSketch || code == kSketchTemplate) {
        std::string message;
        const int16_t status = Sketch_WriteFromSVX(tree, code == kSketch ? 1 : 2, out, &message);
        if (status != 0) throw std::runtime_error(message.empty() ? "The sketch could not be written." : message);
        return noErr;
    }
    // The structure name is made from the selection by the naming library, not from a tree: the
    // dispatcher over selections answers it; from a tree alone it is refused, never written empty.
    if (code == kName) return kMsgTypeNotSupported;
    return paramErr;
}

} // namespace

OSErr Export_TreeText(TypeCode code, const SVXDocument& tree, std::string& out) {
    out.clear();
    std::string text;
    // The structure writers read a page's fragments; a grouped structure is written as well (the
    // interchange text and the sketch formats keep the groups themselves).
    const bool keepsGroups = code == kXml || code == kSketch || code == kSketchTemplate;
    const std::unique_ptr<SVXDocument> opened = keepsGroups ? nullptr : SVX_WithGroupsOpened(tree);
    const OSErr status = Write(code, opened ? *opened : tree, text);
    if (status == noErr) out = std::move(text);
    return status;
}
