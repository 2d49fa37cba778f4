// The document writer: writing a document, or part of it, to a file by type code through a
// temporary file that replaces the earlier file only after a complete write, the binding of the
// document to the file, and the Save command with its offer to convert a document of a foreign
// format into the native one.
#pragma once

#include <string>

#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

#include "framework/portable/Geometry.h"

class ChemicalAnalysis;
class Document;
class SVDrawing;
class SvSelection;
class VwFileSpec;

constexpr int32_t kDialogSaveFormat = 305;     // "&Original", "&SVX", "Cancel"
constexpr int16_t kItemSaveOriginal = 1;
constexpr int16_t kItemSaveCancel = 2;
constexpr int16_t kItemSaveSvx = 3;
constexpr int16_t kMsgFileExistsReplace = 556; // ""^0" already exists. ... replace it?"
constexpr int32_t kDialogPossibleError = 284;  // "Possible Error in Drawing": Ignore, Stop, Ignore All

// Writes the selection in the format of the code into the file. A document format binds the
// document to the file and its type after the write succeeded; a complete format also clears the
// modified flag. A code with no writer in this program (or none at all) writes nothing and
// answers 536 or -50. The earlier file stays as it was, and no temporary file remains, unless the
// whole write succeeded. Before anything is written the selection's structure analysis is taken:
// with warn, the problems it found are shown one at a time, and Stop in that walk answers -128
// with nothing written. A failure of the file itself answers 741 with the message that the
// document was not saved and why (Err_DocumentNotSaved).
OSErr Doc_WriteFile(Document* document, SvSelection* selection, TypeCode type, VwFileSpec& spec, bool warn,
                    double fittedResolution, double resolution);

// Writes the objects of the drawing that meet the bounds (document units) into the file as
// Encapsulated PostScript (EPSF and EPSP binary, EPSI and EPST text), through a temporary file as
// Doc_WriteFile does; the document window shows the file's name meanwhile. Binds nothing. The
// EPS codes of Doc_WriteFile come here with the bounds of every object at scale 1.
OSErr Doc_ExportEPSFile(SVDrawing* drawing, VwFileSpec& spec, TypeCode type, const DRect& bounds);

// The Save command of a document: one held for a DDE client goes back to it, an untitled one goes
// to Save As (as a style sheet when it holds no object); one of a foreign format asks first
// whether to write its original format or a native ".svx" file beside it; the others are written
// to their own file in the native form.
OSErr Doc_SaveCommand(Document* document);

// Saves the current drawing to a path: a type code of 0 takes the type of the file name's
// extension (a failure of that lookup is the result). With a picture size that fits
// (Rect_FitInto), the objects meeting the fitted rectangle are written with the fitted
// resolution; otherwise every object with no size. The document is bound as Doc_WriteFile does.
OSErr Doc_SaveToPath(Document* document, const std::string& path, TypeCode type, double resolution, int32_t width,
                     int32_t height);

// Starts a safe write of the file: the file, new or not, is written under the first free name
// "SV_Temp.<n>" of its folder (made there exclusively) and is then open for writing. Refused
// before anything is made: a device's name or an over-long path (-37), a folder by that name
// (-37), a read-only file (-45); a folder that does not let a file be made answers -125. The
// temporary files that a killed save left in the folder (the writer's own names, older than the
// running program) are removed first. SafeSave_End finishes it: the file is put on the disk
// (flushed) and closed; on failure it is deleted and the earlier file kept, on success it
// replaces the target in one step. Afterwards `spec` names the target again.
// Each save in progress is recorded (the temporary file's path) until SafeSave_End is done with
// its temporary name.
OSErr SafeSave_Begin(Document* document, VwFileSpec& spec);
OSErr SafeSave_End(OSErr status, VwFileSpec& spec);

// At start: the temporary files of recorded saves that never ended (the program was killed or
// the system stopped) are deleted, with their records: only files of the writer's own names in the
// folders recorded, last written before this program started.
void SafeSave_RemoveInterruptedTemporaries();

// What the writer uses of layers outside it; an entry left empty takes the default named.
struct DocumentWriterServices {
    // Replaces (or makes) the target file with the written one (default: MoveFileExW replacing
    // and writing through; a file held by another program answers -49); 0 or a status.
    OSErr (*replaceFile)(const std::string& written, const std::string& target) = nullptr;
    // Sends a DDE client's document back (default: nothing, 0).
    OSErr (*ddeSendBack)(Document* document) = nullptr;
    // Walks the problems of an analysis in the dialog given, one problem at a time; true when
    // the user chose Stop (default: the analysis's own walk, ChemicalAnalysis::ShowWarnings).
    bool (*showWarnings)(ChemicalAnalysis& analysis, int32_t dialogId) = nullptr;
    // Save As of an untitled document, as a style sheet or not (the shell installs its Save
    // dialog at start-up; default: -50).
    OSErr (*saveAs)(Document* document, bool asStyleSheet, bool checkStructure) = nullptr;
};
DocumentWriterServices& DocumentWriter_Services();
