// Reading interchange data into a document: a whole stream into a drawing (an open or an
// insertion), and opening files by their type code or by their content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"
#include "framework/portable/Stream.h"

class Document;
class SVDrawing;
class SVText;
class SvReadFontMap;
class VwFileSpec;

// Holds the document's undo recording for a scope.
class ReadUndoSuspension {
public:
    explicit ReadUndoSuspension(Document& document);
    ~ReadUndoSuspension();
    ReadUndoSuspension(const ReadUndoSuspension&) = delete;
    ReadUndoSuspension& operator=(const ReadUndoSuspension&) = delete;

private:
    Document& document_;
};

// Modes and flags of Document_ReadSVXStream.
enum : int { kReadWholeDocument = 0, kReadInsert = 1 };
enum : int { kReadAdoptBondLength = 1, kReadKeepPositions = 2 };

// The version code of the last read that was an interchange stream.
constexpr int32_t kInterchangeVersionCode = 22115;

// The window state a stream stores, applied at the end of an open.
struct SVXWindowState {
    bool hasPosition = false;
    bool isZoomed = false;
};

// What the last open read that the document itself has no place for.
class SVGroupLikeThing;
class SVObject;

// A reaction step the reader laid out in a row: its components in order (none for an ID that
// named no component), how many are reactants, and the arrow and "+" captions it made.
struct ReactionRow {
    std::vector<SVGroupLikeThing*> components;
    size_t reactants = 0;
    SVObject* arrow = nullptr;
    std::vector<SVObject*> pluses;
};

struct SVXReadResult {
    int16_t magnification = 1000; // tenths of a percent
    bool hasFixInPlaceExtent = false;
    double fixInPlaceExtent[2] = {0.0, 0.0};
    SVXWindowState window;
    // Spectra left out because their records were damaged, and what was wrong with the first.
    int32_t refusedSpectra = 0;
    std::string spectrumProblem;
    // Embedded objects whose storage could not be opened (kept as their pictures and bytes).
    int32_t damagedOleItems = 0;
    // The reaction rows laid out by the read, in the drawing's units at the time.
    std::vector<ReactionRow> reactionRows;
};
SVXReadResult& Docio_LastReadResult();

// Lays the rows of the last read out again in the drawing's present units, each about its present
// centre (after an import scaled what it read), and forgets them.
void Docio_SettleReactionRows(SVDrawing& drawing);

// What the reader uses of the shell, the clipboard, the analysis and the font layer. Each has a plain default
// for documents without a window.
struct SVXReaderHost {
    // The drop point of the current paste in window pixels; false when not dropping.
    bool (*dropPoint)(Point& pixel) = nullptr;
    // The document's window is an invisible one (default: the document has no port).
    bool (*windowIsInvisible)(const Document& document) = nullptr;
    // The font map of the read found characters without a local equivalent.
    bool (*fontMapLostCharacters)() = nullptr;
    // Brings the document window to the stored state; 0 without a shell.
    OSErr (*applyWindowState)(Document& document, const SVXWindowState& state) = nullptr;
    // The version-coded reader of the earliest documents in place of ReadVersionCodedDocument.
    OSErr (*readVersionCoded)(SVDrawing& drawing, VwStream& stream) = nullptr;
    // The import by type code of foreign formats; without one, spectrum files are read by
    // ImportSpectra and the others give 536.
    OSErr (*importStream)(SVDrawing& drawing, const std::string& bytes, const std::string& path, uint32_t type,
                          int option) = nullptr;
    // The stored page-setup record of an opened document (120 bytes) for the printing layer.
    void (*applyPrintRecord)(Document& document, const std::vector<uint8_t>& bytes) = nullptr;
    // Opens a metafile file into the drawing: the structures of its comments, else the picture
    // itself (the clipboard's picture scrap installs it); without one a metafile gives 536.
    OSErr (*openMetafile)(SVDrawing& drawing, const VwFileSpec& spec) = nullptr;
    // Converts a name (pasted or imported as "nAme") into its structure in the drawing, as a
    // caption too when asked (the analysis layer installs it); without one a name gives 536.
    OSErr (*nameToStructure)(SVDrawing* drawing, const std::string& name, bool caption) = nullptr;
    // The most objects one read of a stream takes; 0 for the reader's own limit (tests set less).
    size_t maxObjects = 0;
};
SVXReaderHost& Docio_ReaderHost();

// Once a drawing's objects are read: every pair of its bonds that cross is recorded in both
// bonds (the one above is the later in the drawing order).
void Drawing_RecordBondCrossings(SVDrawing& drawing);
// Double bonds whose side is not fixed are placed again; one whose computed side differs from
// the stored one keeps the stored side, now fixed.
void Drawing_PlaceReadDoubleBonds(SVDrawing& drawing);

// The font map of a read: the installed factory's, else one by the names of the stream's font
// table (a font stored without a name keeps its number).
std::unique_ptr<SvReadFontMap> Docio_MakeReadFontMap();
std::unique_ptr<SvReadFontMap> Docio_MakeFontMapByName(bool platformWord);

// One binary interchange stream into the drawing; see kRead*. 0, a raised status, or -50.
OSErr Document_ReadSVXStream(SVDrawing* drawing, VwStream* stream, int mode, int flags);
// A plain one-line caption lying over an unlabelled atom of its drawing, which reads as a label,
// becomes that atom's label (without undo); false when it stays a caption.
bool Docio_AttachCaptionToAtom(SVText* caption);
// Interchange bytes in memory inserted into the drawing as new objects (they join the
// new-selection set): Document_ReadSVXStream over them in insert mode.
OSErr Document_ReadSVXBytes(SVDrawing* drawing, const std::string& bytes, int flags);
OSErr ApplyWindowState(Document& document, const SVXWindowState& state);
// Removes every object the drawing gained after its first startCount objects (members before
// their groups), without undo: what a failed read made.
void Drawing_RemoveObjectsSince(SVDrawing& drawing, int32_t startCount);
// Removes the drawing's first count objects the same way: what a read that replaces them found.
void Drawing_RemoveObjectsBefore(SVDrawing& drawing, int32_t count);

// A document by the stream's first bytes: SVXML, an interchange stream, an AppleSingle file or
// a version-coded document; a second try 128 bytes in at depth 0.
OSErr ReadDocumentFromStream(SVDrawing* drawing, VwStream* stream, int depth);
OSErr ConvertSVXMLToBinary(VwStream* stream, std::string& out);
bool IsInterchangeFile(const VwFileSpec& spec);
OSErr File_ReadAll(const VwFileSpec& spec, std::string& bytes);
OSErr SniffAndOpen(SVDrawing* drawing, VwFileSpec& spec);
OSErr Document_OpenFile(Document* document, const VwFileSpec& spec, bool keepTitle, uint32_t type, bool sniff);
