/*
 * Turns a selected structure into a chemical name and draws it as a caption, or returns it as
 * plain text for export. The selection is first checked, then its interchange data is converted to
 * a molfile, whose text goes to the naming library. The reply comes back as styled text, plain
 * text and a list of atom numbers. Selection_GenerateName is the shared entry for the command and
 * the export, and turns exceptions into message statuses. The command also keeps the molfile,
 * because its atom map links the library's numbers to the drawn atoms.
 */
#include "analysis/StructureToName.h"

#include <exception>

#include "analysis/CheckStructureCommand.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/StructureToNameLibrary.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "framework/Dialog.h"
#include "formats/MolfileModel.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXOpenGroups.h"
#include "formats/SVXToMolfile.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "document/selection/SvSelection.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "text/SVText.h"

namespace {

constexpr const char* kNoNameMessage = "Sorry, no name could be generated for this structure";

// Ring markers with ring bonds, or any curve: what the library cannot name as drawn.
bool HasDelocalisedMarkers(SvSelection& target) {
    if (!target.SelectedCurves().empty()) return true;
    std::vector<AnalysisRingMarker> markers;
    // The ring marker hook may be unset; the list then stays empty and curves alone decide the
    // answer.
    if (Analysis_Graphics().ringMarkers) Analysis_Graphics().ringMarkers(target, markers);
    for (const AnalysisRingMarker& marker : markers)
        if (!marker.bonds.empty()) return true;
    return false;
}

// The selection's interchange data read back and written as a molfile without S-groups.
std::unique_ptr<MDLMolFile> SelectionMolfile(SvSelection& target) {
    const std::string& bytes = target.InterchangeData();
    SVXMemorySource source(bytes.data(), bytes.size());
    std::unique_ptr<SVXDocument> tree = SVXReadDocument(source, true);
    // Selection_GenerateName catches this and makes its text the error message.
    if (!tree) throw std::runtime_error(kNoNameMessage);
    // A grouped structure is named as well as a loose one.
    const std::unique_ptr<SVXDocument> opened = SVX_WithGroupsOpened(*tree);
    auto molfile = std::make_unique<MDLMolFile>(Molfile_FromSVX(opened ? *opened : *tree));
    molfile->sgroups.clear();
    return molfile;
}

OSErr GenerateName(SvSelection& target, GeneratedName& out, bool keepMolfile) {
    SVDrawing* drawing = target.GetDrawing();
    if (!drawing) return noErr;
    // The drawing's problems first: Stop there names nothing.
    if (const OSErr checked = CheckStructure(target, false)) return checked;
    std::unique_ptr<MDLMolFile> molfile = SelectionMolfile(target);
    const std::string text = Molfile_Text(*molfile, kMolfileOptions);
    NamingReply reply;
    std::string numbers;
    // The marker flag is taken from the drawing itself and passed beside the molfile text.
    const OSErr status = StructureToName_Call(text, HasDelocalisedMarkers(target), reply, numbers);
    if (status != noErr) {
        // A message from the library takes precedence over its bare status code.
        if (!reply.message.empty()) return Err_SetMessageText(reply.message);
        return status;
    }
    out.styled = Name_ApplyMarkup(reply.text, ResultCaption_Style(*drawing));
    // Plain text is taken after the markup has been applied, so an export gets the name without
    // markup codes.
    out.plain = out.styled.text;
    out.atomNumbers = numbers;
    if (keepMolfile) out.molfile = std::move(molfile);
    return noErr;
}

// Entry n of the library's list goes to the selected atom that is molfile atom n.
void AssignAtomNumbers(const SVObjectSet& atoms, const GeneratedName& name) {
    // Without the kept molfile there is no atom map, so no atom can be matched to an entry.
    if (name.atomNumbers.empty() || !name.molfile) return;
    const std::vector<std::string> numbers = Name_SplitAtomNumbers(name.atomNumbers);
    for (SVObject* object : atoms) {
        const auto entry = name.molfile->atomMap.find(object->ID());
        if (entry == name.molfile->atomMap.end()) continue;
        // Molfile atoms count from 1 and the list from 0: atom 3 takes numbers[2]. With five
        // entries, atom 6 keeps the number text it had.
        if (entry->second >= 1 && size_t(entry->second) <= numbers.size())
            static_cast<SVAtom*>(object)->SetNumberText(numbers[size_t(entry->second) - 1]);
    }
}

} // namespace

OSErr Selection_GenerateName(SvSelection& target, GeneratedName& out, bool keepMolfile) {
    // Clearing first keeps an earlier name out of a reused result when this run fails.
    out = GeneratedName{};
    try {
        return GenerateName(target, out, keepMolfile);
    } catch (const MacError& error) {
        return Err_SetMessageText(error.what());
    } catch (const std::exception& error) {
        return Err_SetMessageText(error.what());
    } catch (...) {
        return Err_SetMessageText(kNoNameMessage);
    }
}

OSErr Cmd_StructureToName(SvSelection* target) {
    if (!target || !Document_CanChange(target->GetDocument())) return noErr;
    GeneratedName name;
    const OSErr status = Selection_GenerateName(*target, name, true);
    // A selection without a drawing gives noErr and an empty name, so no caption is added.
    if (status != noErr || name.plain.empty()) return status;
    const SVObjectSet atoms = target->SelectedAtoms(); // before the caption becomes the selection
    const DRect bounds = target->Bounds();
    SVText* caption = Drawing_AddResultCaption(target->GetDrawing(), name.styled.text, name.styled.runs,
                                               DPoint{bounds.bottom, (bounds.left + bounds.right) / 2});
    // A structure selected without its caption (the one Convert Name to Structure gave it, or an
    // earlier name) gets the new name below that caption, not over it.
    ResultCaption_MoveClearOfCaptions(caption);
    AssignAtomNumbers(atoms, name);
    return noErr;
}

// Points are given as y, then x. The start is the middle of the bottom edge, raised by twice the
// label size if that much room is lacking below: with label size 10, bounds ending at 490 and a
// visible bottom of 500, 510 is too low and y becomes 470. Without a port or view the point isn't
// adjusted.
DPoint ResultCaption_PalettePoint(const Document& document, const SVDrawing& drawing, const DRect& bounds) {
    const double lower = 2 * drawing.Setting(SVSettingId::LabelSize).doubleValue;
    DPoint at{bounds.bottom, (bounds.left + bounds.right) / 2};
    if (document.Port() && drawing.View()) {
        const DRect visible = Document_PixelRectToDoc(document, document.GetDrawingAreaInWindow());
        if (at.y + lower > visible.bottom) at.y -= lower;
    }
    return at;
}

TextStyleRun ResultCaption_Style(const SVDrawing& drawing) {
    TextStyleRun run;
    run.font = static_cast<int16_t>(drawing.Setting(SVSettingId::CaptionFont).intValue);
    run.size = drawing.Setting(SVSettingId::CaptionSize).doubleValue;
    // The mask clears bits 0x20 and 0x40 of the face setting and keeps the rest, so 0x61 becomes
    // 0x01.
    run.face = static_cast<uint8_t>(drawing.Setting(SVSettingId::CaptionFace).intValue & 0x9F);
    run.color = 3;
    return run;
}

OSErr Export_StructureName(SvSelection& selection, std::string& text) {
    GeneratedName name;
    const OSErr status = Selection_GenerateName(selection, name, false);
    // On failure the caller's string is emptied, so it can't be left holding older text.
    text = status == noErr ? name.plain : std::string();
    return status;
}

void Cmd_AboutNamingEngine() {
    VwDialog dialog(kAboutNamingEngineDialog);
    dialog.ParamText(StructureToName_VersionText());
    dialog.RunModal(false, 0);
}
