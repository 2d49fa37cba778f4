// Structure to name: the selection's structure sent as a molfile to the structure-to-name
// library, and its answer used three ways: as a caption under the structure with the atom
// numbers the library assigned (command 366), as the text of the "nAme" export, and as the
// plain name for callers that want it.
#pragma once

#include <memory>
#include <string>

#include "analysis/portable/StructureToNameText.h"
#include "formats/MolfileModel.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
class SvSelection;
class SVDrawing;

constexpr int32_t kAboutNamingEngineDialog = 304;

struct GeneratedName {
    std::string plain;                   // the styled name's characters
    StyledName styled;                   // with the library's markup applied in the caption style
    std::string atomNumbers;             // "_"-separated, molfile atom order
    std::unique_ptr<MDLMolFile> molfile; // the molfile sent, when asked for
};

// Names the selection: 0 with the name, or 741 with the stored message (library errors, bad
// interchange data, any other failure), or the library's load status. Nothing is changed.
OSErr Selection_GenerateName(SvSelection& target, GeneratedName& out, bool keepMolfile);

// Command 366: the name as a caption below the middle of the selection, and the library's atom
// numbers as the number texts of the selected atoms. Nothing when the document may not change.
OSErr Cmd_StructureToName(SvSelection* target);

// The style of a result caption: the drawing's caption font, size and face less its sub- and
// superscript bits, in the default colour.
TextStyleRun ResultCaption_Style(const SVDrawing& drawing);
// Where a palette puts its caption under the bounds: at their middle, twice LabelSize below
// their bottom, or at their bottom when that lies below the window's visible area. Given as the
// point Drawing_AddResultCaption takes (it adds the two label sizes itself).
DPoint ResultCaption_PalettePoint(const Document& document, const SVDrawing& drawing, const DRect& bounds);

// The "nAme" export: the plain name (read-only documents are named too).
OSErr Export_StructureName(SvSelection& selection, std::string& text);

// Command 367: the notice of the naming engine with its version (the library is loaded for it).
void Cmd_AboutNamingEngine();
