// A plain one-line caption that a file lays over an unlabelled atom, and that reads as a label,
// becomes that atom's label after the page is read (other programs write labels as captions).
#include <cmath>
#include <limits>
#include <memory>

#include "docio/SVXReadContext.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

namespace {

bool IsPlainCaption(const SVText& text) {
    return !text.OwnerAtom() && !text.IsAltGroup() && !text.IsSequence() && !text.IsCrossReference() &&
           !text.IsObjectTag() && !text.StyleRuns().empty() && !text.Characters().empty() &&
           text.Characters().find('\r') == std::string::npos && text.Characters().find('\n') == std::string::npos;
}

// The unlabelled atom of the drawing nearest the caption's centre among those inside its bounds.
SVAtom* AtomUnder(SVText& caption, SVDrawing& drawing) {
    DRect box;
    caption.GetBounds(box);
    const double cy = (box.top + box.bottom) / 2, cx = (box.left + box.right) / 2;
    SVAtom* best = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) {
        auto* atom = static_cast<SVAtom*>(object);
        const DPoint& p = atom->position;
        if (atom->IsDeleted() || atom->Label() || atom->nodeType == NodeType::ConnectionPoint ||
            atom->nodeType == NodeType::AttachmentPoint)
            continue;
        if (p.y < box.top || p.y > box.bottom || p.x < box.left || p.x > box.right) continue;
        const double d = std::hypot(p.y - cy, p.x - cx);
        if (d < nearest) nearest = d, best = atom;
    }
    return best;
}

// The caption reads as a label when its parser, run on it in the formula face, succeeds.
bool ReadsAsLabel(SVText& caption) {
    const std::vector<TextStyleRun> saved = caption.StyleRuns();
    TextStyleRun formula = saved.front();
    formula.start = 0;
    formula.face = 0x60;
    caption.SetStyleRuns({formula});
    LabelParserDerived parser(&caption, nullptr, nullptr, false);
    std::vector<std::pair<LabelAtom, double>> entries;
    const int32_t status = parser.GetStatus();
    const bool reads = status == 0 || (status == 1 && parser.ParseFormula(entries) && !entries.empty());
    caption.SetStyleRuns(saved);
    return reads;
}

} // namespace

bool Docio_AttachCaptionToAtom(SVText* caption) {
    SVDrawing* drawing = caption ? caption->GetDrawing() : nullptr;
    if (!drawing || !IsPlainCaption(*caption)) return false;
    SVAtom* atom = AtomUnder(*caption, *drawing);
    if (!atom || !ReadsAsLabel(*caption)) return false;
    SVUndoSuspender quiet(drawing->GetDocument());
    const int32_t j = static_cast<int8_t>(caption->GetSetting(SVSettingId::CaptionJustification).intValue);
    drawing->RemoveObject(caption);
    caption->SetParser(nullptr); // a label's parser is made for its atom
    atom->AttachLabel(std::unique_ptr<SVAtomLabel>(caption));
    caption->SetOwnerAtom(atom);
    atom->nodeType = j == -1 ? NodeType::LabelRight : j == 1 ? NodeType::LabelCentre : NodeType::LabelAuto;
    caption->SetPositionNoUndo(atom->position);
    caption->Invalidate();
    atom->MarkChanged();
    return true;
}

void SVXReadContext::AttachCaptionsToAtoms(SVDrawing& drawing, int32_t startCount) {
    std::vector<SVText*> captions;
    int32_t number = 0;
    for (SVObject* object : drawing.Objects())
        if (number++ >= startCount && object->Kind() == SVObjectKind::Text)
            if (auto* text = dynamic_cast<SVText*>(object)) captions.push_back(text);
    for (SVText* caption : captions) Docio_AttachCaptionToAtom(caption);
}
