// The labels of documents read from the older formats in the current form: captions lying on
// atoms become their labels, the placement codes of the atoms become justifications, detached
// labels captions beside their atoms, stacked labels several lines, and the control characters
// style runs.
#include <cmath>
#include <memory>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/OlderFormatReading.h"
#include "docio/portable/OlderLabelText.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "document/selection/SvSelection.h"
#include "text/SVText.h"
#include "drawing/portable/TextSizes.h"

namespace {

constexpr int8_t kLeft = 0, kCentre = 1, kRight = -1;
constexpr uint8_t kFormulaFace = 0x60;
// What the older documents meant by the node type 12: a label standing beside its atom.
constexpr int32_t kDetachedLabel = NodeType::AutoWritten;

int8_t JustificationOf(int32_t placementCode) {
    return placementCode == NodeType::LabelCentre  ? kCentre
           : placementCode == NodeType::LabelRight ? kRight
                                                   : kLeft;
}

double LargerSize(double size) {
    return Text_LargerSize(static_cast<int32_t>(size), App_TwipsPerPixel());
}

double SmallerSize(double size) {
    return Text_SmallerSize(static_cast<int32_t>(size), App_TwipsPerPixel());
}

// Where a detached label goes: beside its atom on the side its bonds leave free, raised or
// lowered by the label font's ascent.
DPoint DetachedPosition(const SVAtom& atom, int32_t& code) {
    std::vector<OlderBondDirection> bonds;
    for (const SVBond* bond : atom.bonds)
        if (const SVAtom* other = bond->OtherAtom(&atom))
            bonds.push_back(
                OlderBondDirection{other->position.x - atom.position.x, other->position.y - atom.position.y});
    const OlderLabelPlacement placement = OlderLabel_DetachedPlacement(bonds);
    code = placement.code;
    const SVDrawing* drawing = atom.GetDrawing();
    double ascent = 0.0;
    if (placement.ascents != 0 && drawing) {
        const double size = std::trunc(drawing->Setting(SVSettingId::LabelSize).doubleValue);
        VwFontRecord* font =
            Font_Get(static_cast<int16_t>(drawing->Setting(SVSettingId::LabelFont).intValue), size / 20.0,
                     static_cast<uint8_t>(drawing->Setting(SVSettingId::LabelFace).intValue));
        ascent = font ? std::trunc(Font_GetAscent(font)) : 0.0;
    }
    const double scale = drawing && drawing->View() ? drawing->View()->scale : 1.0;
    return DPoint{atom.position.y + placement.ascents * ascent * scale, atom.position.x};
}

// The label leaves its atom and stays, as a new caption of the drawing, beside it.
void Detach(SVAtom& atom, SVText& text) {
    SVDrawing* drawing = atom.GetDrawing();
    if (!drawing) return;
    int32_t code = NodeType::LabelLeft;
    const DPoint at = DetachedPosition(atom, code);
    std::unique_ptr<SVAtomLabel> label = atom.DetachLabel();
    (void)label.release(); // the text lives on as a caption of the drawing
    text.SetOwnerAtom(nullptr);
    text.SetJustificationSetting(JustificationOf(code));
    text.SetPositionNoUndo(at);
    drawing->AppendToKindList(&text);
    drawing->RegisterObject(&text, -1);
    atom.nodeType = NodeType::Vertex;
    text.Invalidate();
    atom.Invalidate();
}

// One run in the drawing's label style and the atom's colour, then the control characters as
// style changes.
void ApplyControlCodes(SVAtom& atom, SVText& text) {
    const SVDrawing* drawing = text.GetDrawing();
    if (!drawing) return;
    const TextStyleRun first{
        0, static_cast<int16_t>(drawing->Setting(SVSettingId::LabelFont).intValue),
        drawing->Setting(SVSettingId::LabelSize).doubleValue,
        static_cast<uint8_t>(drawing->Setting(SVSettingId::LabelFace).intValue | kFormulaFace),
        atom.GetColor()};
    text.SetStyleRuns({first});
    const OlderLabelCodes codes = OlderLabel_ReadControlCodes(
        text.Characters(), OlderLabelStyle{first.font, first.size, first.face}, LargerSize, SmallerSize);
    if (codes.changes.empty() && codes.characters == text.Characters()) return;
    text.SetText(codes.characters);
    for (const OlderLabelChange& change : codes.changes) {
        if (change.position >= static_cast<int32_t>(codes.characters.size())) continue;
        const TextStyleRun run{static_cast<int16_t>(change.position), change.style.font, change.style.size,
                               change.style.face, first.color};
        text.ApplyStyle(run, 255);
    }
}

void ConvertLabel(SVAtom& atom, SVText& text) {
    SVDrawing* drawing = atom.GetDrawing();
    bool changed = true;
    switch (atom.nodeType) {
    case NodeType::LabelLeft:
    case NodeType::LabelCentre:
    case NodeType::LabelRight:
        text.SetJustificationSetting(JustificationOf(atom.nodeType));
        break;
    case NodeType::LabelAbove: {
        text.SetJustificationSetting(kLeft);
        const std::string stacked = OlderLabel_StackAbove(text.Characters());
        if (stacked != text.Characters()) text.SetText(stacked);
        break;
    }
    case NodeType::LabelBelow: {
        atom.nodeType = NodeType::LabelLeft;
        text.SetJustificationSetting(kLeft);
        const std::string stacked = OlderLabel_StackBelow(text.Characters());
        if (stacked != text.Characters()) text.SetText(stacked);
        break;
    }
    case kDetachedLabel:
        break;
    default:
        changed = false;
        break;
    }
    if (changed && drawing) drawing->NoteTextStyleStale();
    ApplyControlCodes(atom, text);
    if (atom.nodeType == kDetachedLabel) Detach(atom, text);
}

} // namespace

OSErr OlderDocument_ConvertLabels(SvSelection& selection) {
    std::vector<SVText*> captions;
    for (SVObject* object : selection.SelectedTexts())
        if (auto* text = dynamic_cast<SVText*>(object); text && !text->IsLabel()) captions.push_back(text);
    for (SVText* caption : captions)
        Docio_AttachCaptionToAtom(caption);
    selection.ForgetCaches();

    std::vector<SVText*> texts;
    for (SVObject* object : selection.AllTexts())
        if (auto* text = dynamic_cast<SVText*>(object)) texts.push_back(text);
    for (SVText* text : texts)
        text->Recompute();

    std::vector<SVAtom*> atoms;
    for (SVObject* object : selection.SelectedAtoms())
        atoms.push_back(static_cast<SVAtom*>(object));
    for (SVAtom* atom : atoms) {
        auto* label = atom->Label() ? dynamic_cast<SVText*>(atom->Label()->Object()) : nullptr;
        if (label && !label->Characters().empty()) ConvertLabel(*atom, *label);
        if (!atom->Label() && atom->nodeType != NodeType::HydrogenDot &&
            atom->nodeType != NodeType::HydrogenDash && atom->nodeType != NodeType::ConnectionPoint)
            atom->nodeType = NodeType::Vertex;
    }
    selection.ForgetCaches();
    return noErr;
}
