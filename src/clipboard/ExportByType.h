// Export by type code: the one routine that writes a selection in the format a four-character
// type code names, to the stream its caller hands it.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/FileType.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class SvSelection;
class VwFileSpec;
class VwStream;

// What export, copy and save ask of the layers above: the analysis layer's structure checks and
// name, the templates layer's picture cache. Filled at start-up (Analysis_Install,
// TemplateCache_InstallWriterServices); an empty entry checks nothing, names nothing (-50) or
// writes no cache.
struct ExportServices {
    // The structure check before a write, from the selection's own analysis: its status when it
    // failed; with warn, its problems walked (the document writer's showWarnings) and -128 when
    // the user chose Stop.
    OSErr (*checkStructures)(SvSelection& selection, bool warn) = nullptr;
    // The structure check before a copy, from a fresh analysis that reports query atoms too: 0,
    // -128 when the user chose Stop, or the analysis' status.
    OSErr (*checkBeforeCopy)(SvSelection& selection) = nullptr;
    // The plain name of the selection's structure for the "nAme" export.
    OSErr (*structureName)(SvSelection& selection, std::string& text) = nullptr;
    // A template document's picture cache beside the file being written, and its renaming to the
    // document's file once written.
    OSErr (*writeTemplateCache)(Document* document, const VwFileSpec& file, VwFileSpec& cache, bool& written) = nullptr;
    OSErr (*renameTemplateCache)(VwFileSpec& cache, const VwFileSpec& documentFile) = nullptr;
};
ExportServices& Export_Services();

// Keeps a drawing's view scale: the scale it had when armed is set back once, by Restore or at
// the end of the scope.
class ScaleKeeper {
public:
    explicit ScaleKeeper(SVDrawing* drawing);
    ~ScaleKeeper() { Restore(); }
    ScaleKeeper(const ScaleKeeper&) = delete;
    ScaleKeeper& operator=(const ScaleKeeper&) = delete;
    void Restore();

private:
    SVDrawing* drawing_;
    double saved_ = 1.0;
    bool armed_ = false;
};

// The drawing layer's export flag for a scope: while set, objects draw at full quality for
// output rather than for the screen.
class ExportFlagScope {
public:
    ExportFlagScope();
    ~ExportFlagScope();
    ExportFlagScope(const ExportFlagScope&) = delete;
    ExportFlagScope& operator=(const ExportFlagScope&) = delete;

private:
    uint8_t saved_;
};

// The selection's bounds widened by the line width on every side: the area a picture of it takes,
// strokes on its edge included.
DRect Export_StrokeBounds(SvSelection& selection, SVDrawing& drawing);

// 1440 divided by the screen's pixels per inch, as the frame fixed it when it was made: the view
// scale of the screen-resolution exports.
double Export_ScreenScale();

// Installs the selection's interchange bytes and its export by type code (the molfile and
// SMILES texts) as the selection services, the comment prompt of Save As and the picture
// brackets of PostScript output.
void Export_InstallServices();

// Writes the members of the selection in the format of the code to the stream.
// A resolution of 0 takes the fitted resolution. 0 on success; 561 for a reaction file of a
// selection without a reaction; 536 for query values asked to be written in an older native
// version that cannot hold them; the naming status when the structure name cannot be made; -50
// for a code that names no format, or without a selection (nothing is written then); a writer's error (a structure too large for its format, bad interchange data) is
// kept as the message of 741.
// The drawing's view scale is the same after the call as before it.
OSErr Document_ExportByType(TypeCode code, SvSelection* selection, VwStream& stream, double fittedResolution,
                            double resolution);
