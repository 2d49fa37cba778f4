// The atom's PostScript: the marks of the special node types as procedure-set calls (a filled
// dot, two bars, a diamond, an asterisk), then the label, a connection point's number and the
// attached objects.
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/AtomDrawing.h"
#include "drawing/DrawPreferences.h"
#include "drawing/DrawServices.h"
#include "drawing/ObjectPostScript.h"

namespace {

constexpr int16_t kOpTwoBars = 4;      // "Ha"
constexpr int16_t kOpFilledCircle = 5; // "np 0 360 arc fill"
constexpr int16_t kOpAsterisk = 44;    // "dM"
constexpr int16_t kConnectionNumberColor = 2;

bool HasPostScriptMark(int32_t type) {
    return type == NodeType::HydrogenDot || type == NodeType::HydrogenDash || type == NodeType::ConnectionPoint ||
           type == NodeType::AttachmentPoint;
}

// A length in the pixels of the atom's view, sign kept.
double Pixels(const SVAtom& atom, double length) {
    const double scale = atom.View() ? atom.View()->scale : 0.0;
    return scale != 0 ? length / scale : length;
}

void WriteMark(SVAtom& atom, PostScriptSink& sink) {
    const double half = Pixels(atom, Atom_MarkerRadius(atom) / 2);
    switch (atom.nodeType) {
    case NodeType::HydrogenDot:
        PostScript_EmitPoint(sink, atom, atom.position);
        sink.EmitReal(half);
        sink.EmitOperator(kOpFilledCircle);
        break;
    case NodeType::HydrogenDash:
        PostScript_EmitPoint(sink, atom, atom.position);
        sink.EmitReal(half);
        sink.EmitOperator(kOpTwoBars);
        break;
    case NodeType::ConnectionPoint:
        PostScript_EmitPoint(sink, atom, atom.position);
        sink.EmitReal(half);
        sink.EmitReal(1);
        for (const char* line : {"gs", "dD", "gr"}) {
            sink.EmitChar('\r');
            sink.EmitToken(line);
        }
        break;
    case NodeType::AttachmentPoint:
        // An asterisk stands only for a point not yet bonded to anything.
        if (!atom.bonds.empty() || !atom.GetDocument()) break;
        PostScript_EmitPoint(sink, atom, atom.position);
        sink.EmitReal(atom.GetLineWidth());
        sink.EmitOperator(kOpAsterisk);
        break;
    default:
        break;
    }
}

} // namespace

void Atom_DrawToPostScript(SVAtom& atom, PostScriptSink* sink) {
    if (!sink || !atom.IsVisible() || !atom.View()) return;
    if (HasPostScriptMark(atom.nodeType)) {
        PostScriptObjectBracket bracket(atom, *sink, atom.colorIndex);
        WriteMark(atom, *sink);
    }
    const DrawServices& services = Drawing_Services();
    if (services.writeMapHighlight && services.showsMapNumber && services.showsMapNumber(atom))
        services.writeMapHighlight(atom, sink);
}

void Atom_DrawAttachedToPostScript(SVAtom& atom, PostScriptSink* sink) {
    if (!sink || !atom.IsVisible()) return;
    if (SVObject* label = atom.LabelObject()) {
        label->DrawAttachedToPostScript(sink);
    } else if (atom.nodeType == NodeType::ConnectionPoint && Drawing_Preferences().showAttachmentRankIndicators &&
               atom.GetDrawing()) {
        Drawing_DrawNumberLabelPostScript(*atom.GetDrawing(), *sink, atom.position, kConnectionNumberColor,
                                          AttachmentNumbering(atom.GetDrawing()).NumberOf(&atom));
    }
    for (SVObject* attached : SVObjectSet(atom.Attached()))
        if (attached != atom.LabelObject() && attached->IsVisible()) attached->DrawAttachedToPostScript(sink);
}
