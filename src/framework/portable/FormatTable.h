// The format table: one row for every file and clipboard format the program names by a
// four-character type code, with the extensions its files carry, its MIME types, the clipboard
// format that carries it, its line in the open and save dialogs, how Open reads it, which reader
// the import by type code and paste hand it to, which writer the export by type code uses, what a
// save in it keeps and what start-up does with a launch document of it. The file-type lookups
// (FileType.h), the dialogs' filter lists (FileDialogFilters.h), Save As, the document writer, the
// launch list, Open, the import and the export all read their facts here; the readers and writers
// themselves live in the layers above and are picked by the row's reader and writer columns.
#pragma once

#include <cstdint>
#include <span>

#include "framework/portable/FileType.h"

// How Open reads a file of the format.
enum class FormatOpen : uint8_t {
    None,     // not read as a file of its own (the content is tried instead)
    Document, // native or interchange bytes, read by their first bytes
    Import,   // read whole and handed to the import by type code
    Metafile, // a picture opened as a document
};

// The reader of the import by type code (files, paste, drop, automation).
enum class FormatReader : uint8_t {
    None,
    Spectra,       // spectrum files, one spectrum object each
    OlderDocument, // the older native documents
    Xml,           // the XML form of the interchange format
    Document,      // native or interchange bytes
    Name,          // a name turned into a structure
    Molfile,
    Reaction,
    Smiles,
    ChemNote,
    ConnectionTable,
    Smd,
    DarcF1,
    Sketch,
};

// The writer of the export by type code.
enum class FormatWriter : uint8_t {
    None,
    Bitmap, // BMP, GIF, PNG
    Tiff,
    PostScript,
    Metafile,      // Windows and enhanced metafiles
    OlderDocument, // the older native format
    Document,      // the native document and its style sheets and templates
    Name,          // the structure's name (automation and clipboard only, never a file)
    Tree,          // the structure and text formats written from the interchange tree
};

// What start-up does with a launch document of the format.
enum class FormatLaunch : uint8_t { Refuse, Open, OpenNative, Skip };

// When a row's filter is listed in a dialog, and when it starts selected.
enum class FilterListing : uint8_t { Never, Always, UnlessTemplates, ForTemplates };
enum class FilterSelection : uint8_t { Never, ByFormat, ByType };

enum FormatFlag : uint16_t {
    kFormatLossless =
        1 << 0,              // keeps the whole drawing: no data-loss warning, a save clears the modified flag
    kFormatReopens = 1 << 1, // the program opens the files it writes again (the data-loss warning's text)
    kFormatBindsDocument = 1 << 2, // a document saved in it is bound to the file written
    kFormatText = 1 << 3,          // a text format (automation hands it out as a string)
    kFormatLines = 1 << 4,         // read as lines: CR LF and lone CR become LF first
    kFormatWholeImport = 1 << 5,   // Open imports it as a whole document (settings and positions as stored)
    kFormatKeepsBonds = 1 << 6,    // an import leaves its delocalised bonds as they are (no ring circles)
    kFormatFilterOptions = 1 << 7, // its dialog filter has an options dialog
};

struct FormatRow {
    TypeCode code = 0;
    TypeCode handledAs = 0; // the canonical code the file-type lookups give (0: the row's code)
    int32_t formatNumber = 0;
    // The extensions its files carry, ";" between them, in lookup order; "mol=TEXT" names the
    // code a file of that extension is given when it is not the row's code.
    const char* extensions = "";
    const char* mimeTypes = ""; // ";" between them
    // The display text of its dialog filter; the pattern is the text in its last parentheses
    // ("MDL Molfile (*.mol)" lists "*.mol"). openFilter, when set, is the text Open shows.
    const char* filter = nullptr;
    const char* openFilter = nullptr;
    FilterListing openListing = FilterListing::Never;
    FilterListing saveListing = FilterListing::Never;
    FilterSelection selected = FilterSelection::Never;
    int32_t filterFormat = 0;   // the format number of its filter when not the row's
    int16_t filterPosition = 0; // its place in the dialogs' lists, 1 first
    FormatOpen open = FormatOpen::None;
    FormatReader reader = FormatReader::None;
    FormatWriter writer = FormatWriter::None;
    FormatLaunch launch = FormatLaunch::Refuse;
    TypeCode savedAs = 0; // the type code a written file is given (0: the row's code)
    // The clipboard format that carries it in copy, paste and drag and drop; the name it is
    // registered under is the CLIPBOARDNAMES resource of that code.
    TypeCode clipboard = 0;
    uint16_t flags = 0;

    bool Has(FormatFlag flag) const { return (flags & flag) != 0; }
};

// Every row, in the order the file-type lookups read them.
std::span<const FormatRow> Format_Rows();

// The row of a type code, nullptr for a code no row names.
const FormatRow* Format_Find(TypeCode code);

// A flag of the code's row; false for a code no row names.
bool Format_Has(TypeCode code, FormatFlag flag);

// The columns of a code's row, their empty values for a code no row names.
FormatOpen Format_OpenOf(TypeCode code);
FormatReader Format_ReaderOf(TypeCode code);
FormatWriter Format_WriterOf(TypeCode code);

// The format a clipboard format carries (0 for none), and the clipboard format of a format.
TypeCode Format_CarriedBy(TypeCode clipboardCode);
TypeCode Format_ClipboardOf(TypeCode code);

// A format whose writer makes a file (every writer except the name's).
bool Format_CanSave(TypeCode code);

// A type that keeps the whole drawing, so that Save As warns of no data loss.
bool FileType_IsLossless(TypeCode code);
// A type the program can open again (the data-loss warning says which).
bool FileType_IsReadable(TypeCode code);
