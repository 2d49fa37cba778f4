// The format table.
#include "framework/portable/FormatTable.h"

#include <map>

namespace {

// Holds the facts about the formats in one constant array and answers questions about them by type
// code. Lookups by code go through an index built on first use, and the column getters turn a code
// without a row into None, 0 or false, so their callers need no null test. The way back from a
// clipboard code scans the array instead. Row order is part of the behaviour: the lookups in
// FileType.cpp settle repeated extensions, codes and format numbers by position, so moving a row
// can change their answers.
constexpr TypeCode C(const char (&text)[5]) {
    // The parameter is an array of five characters, four and the closing zero, so a shorter code
    // must be padded with spaces, as in "BMP " and "DX  "; without them the row does not compile.
    // Case counts too: "SKLS" and "sKLS" are two codes with a row each.
    return TypeCode_Make(text);
}

using L = FilterListing;
using S = FilterSelection;
using O = FormatOpen;
using R = FormatReader;
using W = FormatWriter;
using Launch = FormatLaunch;

// The first character goes into the lowest byte, so "TEXT" is 0x54584554. The value serves both as
// the code of the plain text row and as the savedAs of formats such as SvxM and SMI~, whose
// written files are typed as plain text. The "=TEXT" suffixes in the extension lists are turned
// into the same number by TypeCode_FromText.
constexpr TypeCode kText = TypeCode_Make("TEXT");

// The program's own documents: kept whole, opened again, bound to the file saved.
constexpr uint16_t kNativeFlags = kFormatLossless | kFormatReopens | kFormatBindsDocument;
// The structure formats of other programs that the program reads and writes.
constexpr uint16_t kStructureFlags = kFormatReopens | kFormatBindsDocument;

// Where an extension repeats, the lookup by extension answers with the last row's; where a code
// or format number repeats among the extensions, the other lookups answer with the first.
// clang-format off
constexpr FormatRow kRows[] = {
    {.code = C("SKLS"), .formatNumber = 1, .extensions = "svx",
     .mimeTypes = "chemical/x-svx;chemical/svx;chemical/x-skelvane",
     .filter = "Skelvane (*.svx)", .openFilter = "Skelvane (*.svx,*.skm,*.svxml)",
     .openListing = L::Always, .saveListing = L::Always, .filterPosition = 1,
     .open = O::Document, .reader = R::Document, .writer = W::Document, .launch = Launch::Open,
     .flags = kNativeFlags | kFormatWholeImport},
    {.code = C("SvxM"), .formatNumber = 2, .extensions = "svxml", .mimeTypes = "text/xml",
     .filter = "Skelvane XML (*.svxml)", .saveListing = L::Always, .filterPosition = 2,
     .open = O::Document, .reader = R::Xml, .writer = W::Tree, .launch = Launch::Open, .savedAs = kText,
     .flags = kNativeFlags | kFormatText | kFormatFilterOptions},
    {.code = C("SK35"), .formatNumber = 3, .extensions = "skm",
     .filter = "Skelvane 3.x (*.skm)", .saveListing = L::Always, .filterPosition = 3,
     .open = O::Document, .reader = R::OlderDocument, .writer = W::OlderDocument, .launch = Launch::Open,
     .flags = kStructureFlags},
    {.code = C("sKLS"), .formatNumber = 1, .extensions = "svs",
     .filter = "SV Style Sheet (*.svs)", .openListing = L::UnlessTemplates, .saveListing = L::UnlessTemplates,
     .selected = S::ByType, .filterPosition = 4,
     .open = O::Document, .writer = W::Document, .launch = Launch::Open, .flags = kNativeFlags},
    {.code = C("PICT"), .formatNumber = 5, .extensions = "pct",
     .flags = kFormatLossless | kFormatBindsDocument},
    {.code = C("PIC4"), .formatNumber = 6, .extensions = "pct", .savedAs = C("PICT"),
     .flags = kFormatLossless | kFormatBindsDocument},
    {.code = C("EPSF"), .formatNumber = 7, .extensions = "eps;epsf", .writer = W::PostScript},
    {.code = C("EPST"), .handledAs = C("EPSF"), .formatNumber = 7, .extensions = "eps",
     .mimeTypes = "application/postscript",
     .filter = "PostScript (*.eps)", .saveListing = L::Always, .selected = S::ByFormat, .filterPosition = 18,
     .writer = W::PostScript, .flags = kFormatText},
    {.code = C("EPSP"), .formatNumber = 13, .extensions = "eps",
     .filter = "PostScript with preview (*.eps)", .saveListing = L::Always, .selected = S::ByFormat,
     .filterFormat = 14, .filterPosition = 19, .writer = W::PostScript},
    {.code = C("EPSI"), .formatNumber = 8, .extensions = "epi;epsi", .writer = W::PostScript},
    {.code = C("SKLT"), .formatNumber = 1, .extensions = "skp",
     .filter = "SV Template (*.skp)", .openListing = L::UnlessTemplates, .saveListing = L::ForTemplates,
     .selected = S::ByType, .filterPosition = 23,
     .open = O::Document, .writer = W::Document, .launch = Launch::Open, .flags = kNativeFlags},
    {.code = C("SKLR"), .extensions = "skr"},
    {.code = C("sKLT"), .formatNumber = 1, .extensions = "sks",
     .filter = "Template Style Sheet (*.sks)", .openListing = L::UnlessTemplates,
     .saveListing = L::ForTemplates,
     .selected = S::ByType, .filterPosition = 24,
     .open = O::Document, .writer = W::Document, .launch = Launch::Open, .flags = kNativeFlags},
    // A file named .mdl, and the first molfile entry that TEXT and mMOL answer with, is typed
    // TEXT; a .mol file is typed mMOL.
    {.code = C("mMOL"), .formatNumber = 10, .extensions = "mol=TEXT;mdl=TEXT;mol=MDL~;mol",
     .mimeTypes = "chemical/x-mdl-molfile;chemical/mdl-molfile",
     .filter = "MDL Molfile (*.mol)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 15,
     .open = O::Import, .reader = R::Molfile, .writer = W::Tree, .launch = Launch::Open,
     .clipboard = C("swsC"), .flags = kStructureFlags | kFormatText | kFormatLines | kFormatFilterOptions},
    {.code = C("cSmd"), .formatNumber = 12, .extensions = "smd=TEXT",
     .mimeTypes = "chemical/x-smd;chemical/smd",
     .filter = "SMD 4.2 (*.smd)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 20,
     .open = O::Import, .reader = R::Smd, .writer = W::Tree, .launch = Launch::Open, .savedAs = kText,
     .flags = kStructureFlags | kFormatText | kFormatLines | kFormatFilterOptions},
    {.code = C("msiM"), .formatNumber = 11, .extensions = "msm=TEXT",
     .mimeTypes = "chemical/x-msi-molfile;chemical/msi-molfile",
     .filter = "MSI ChemNote (*.msm)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 16,
     .open = O::Import, .reader = R::ChemNote, .writer = W::Tree, .launch = Launch::Open, .savedAs = kText,
     .flags = kStructureFlags | kFormatText | kFormatLines | kFormatFilterOptions},
    {.code = C("SvCt"), .formatNumber = 9, .extensions = "ct=TEXT", .mimeTypes = "chemical/x-ct;chemical/ct",
     .filter = "Connection Table (*.ct)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 5,
     .open = O::Import, .reader = R::ConnectionTable, .writer = W::Tree, .launch = Launch::Open,
     .savedAs = kText, .flags = kStructureFlags | kFormatText | kFormatLines | kFormatFilterOptions},
    {.code = C("WMFL"), .formatNumber = 4, .extensions = "wmf",
     .mimeTypes = "image/x-wmf;image/wmf;image/x-wmfs",
     .filter = "Windows Metafile (*.wmf)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 22,
     .open = O::Metafile, .writer = W::Metafile, .launch = Launch::Open, .flags = kNativeFlags},
    {.code = C("EMFL"), .formatNumber = 28, .extensions = "emf", .mimeTypes = "image/x-emf;image/emf",
     .writer = W::Metafile},
    {.code = C("GIFf"), .formatNumber = 21, .extensions = "gif", .mimeTypes = "image/gif",
     .filter = "GIF Image (*.gif)", .saveListing = L::Always, .selected = S::ByFormat, .filterPosition = 8,
     .writer = W::Bitmap},
    {.code = C("BMP "), .formatNumber = 22, .extensions = "bmp", .mimeTypes = "image/bmp",
     .filter = "BMP Image (*.bmp)", .saveListing = L::Always, .selected = S::ByFormat, .filterPosition = 9,
     .writer = W::Bitmap},
    {.code = C("PNGf"), .formatNumber = 24, .extensions = "png", .mimeTypes = "image/x-png;image/png",
     .filter = "PNG Image (*.png)", .saveListing = L::Always, .selected = S::ByFormat, .filterPosition = 17,
     .writer = W::Bitmap},
    {.code = C("TIFF"), .formatNumber = 25, .extensions = "tif;tiff", .mimeTypes = "image/tiff",
     .filter = "TIFF Image (*.tif)", .saveListing = L::Always, .selected = S::ByFormat, .filterPosition = 21,
     .writer = W::Tiff},
    {.code = C("ST3D"), .extensions = "t3d"},
    {.code = C("mTGF"), .formatNumber = 15, .extensions = "tgf",
     .mimeTypes = "chemical/x-mdl-tgf;chemical/mdl-tgf",
     .filter = "ISIS Transp Graph (*.tgf)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 12,
     .open = O::Import, .reader = R::Sketch, .writer = W::Tree, .launch = Launch::Open,
     .flags = kStructureFlags | kFormatText | kFormatLines | kFormatWholeImport | kFormatKeepsBonds |
              kFormatFilterOptions},
    {.code = C("mSKC"), .formatNumber = 16, .extensions = "skc",
     .mimeTypes = "chemical/x-mdl-isis;chemical/mdl-isis",
     .filter = "ISIS Sketch (*.skc)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 11,
     .open = O::Import, .reader = R::Sketch, .writer = W::Tree, .launch = Launch::Open,
     .clipboard = C("swsD"), .flags = kStructureFlags | kFormatWholeImport | kFormatKeepsBonds},
    {.code = C("mRXN"), .formatNumber = 23, .extensions = "rxn",
     .mimeTypes = "chemical/x-mdl-rxn;chemical/mdl-rxn",
     .filter = "ISIS Reaction (*.rxn)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 10,
     .open = O::Import, .reader = R::Reaction, .writer = W::Tree, .launch = Launch::Open,
     .flags = kStructureFlags | kFormatText | kFormatLines | kFormatFilterOptions},
    {.code = C("SKF1"), .formatNumber = 17, .extensions = "f1d", .mimeTypes = "chemical/x-questel-f1",
     .filter = "DARC-F1 (*.f1d)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 6,
     .open = O::Import, .reader = R::DarcF1, .writer = W::Tree, .launch = Launch::Open,
     .clipboard = C("F1GD"),
     .flags = kStructureFlags},
    {.code = C("SKFQ"), .formatNumber = 18, .extensions = "f1q", .mimeTypes = "chemical/x-questel-f1-query",
     .filter = "DARC-F1 Query (*.f1q)", .openListing = L::Always, .saveListing = L::Always,
     .selected = S::ByFormat, .filterPosition = 7,
     .open = O::Import, .reader = R::DarcF1, .writer = W::Tree, .launch = Launch::Open,
     .flags = kStructureFlags},
    {.code = C("SPC "), .formatNumber = 26, .extensions = "spc", .mimeTypes = "chemical/x-spectra",
     .filter = "Galactic spectra (*.spc)", .openListing = L::Always, .filterPosition = 13,
     .open = O::Import, .reader = R::Spectra, .launch = Launch::Open, .flags = kFormatBindsDocument},
    {.code = C("JDX "), .formatNumber = 27, .extensions = "jdx",
     .mimeTypes = "chemical/x-jcamp-dx;chemical/jcamp-dx",
     .filter = "Jcamp spectra (*.jdx, *.dx)", .openListing = L::Always, .filterPosition = 14,
     .open = O::Import, .reader = R::Spectra, .launch = Launch::Open,
     .flags = kFormatBindsDocument | kFormatFilterOptions},
    {.code = C("DX  "), .formatNumber = 27, .extensions = "dx",
     .open = O::Import, .reader = R::Spectra, .launch = Launch::Open, .flags = kFormatBindsDocument},
    {.code = C("SKLH"), .extensions = "hlp"},
    // Any file: the last filter of both dialogs; a launch document without a type is a native one.
    {.code = 0, .extensions = "*", .filter = "All Files (*.*)", .openListing = L::Always,
     .saveListing = L::Always, .filterPosition = 25, .launch = Launch::OpenNative},
    {.code = C("WDLL"), .extensions = "dll"},

    // Formats without a file extension of their own.
    {.code = C("SK20"), .open = O::Document, .reader = R::OlderDocument, .flags = kFormatBindsDocument},
    {.code = C("SK21"), .open = O::Document, .reader = R::OlderDocument, .flags = kFormatBindsDocument},
    {.code = C("MDL~"), .handledAs = C("mMOL"), .formatNumber = 10, .writer = W::Tree, .savedAs = kText,
     .flags = kStructureFlags},
    {.code = kText, .writer = W::Tree, .launch = Launch::Open, .flags = kStructureFlags | kFormatText},
    {.code = C("STRU"), .launch = Launch::Open, .flags = kStructureFlags},
    {.code = C("SMI~"),
     .mimeTypes = "chemical/x-daylight-smiles;chemical/daylight-smiles;chemical/x-smiles;chemical/smiles",
     .reader = R::Smiles, .writer = W::Tree, .savedAs = kText, .clipboard = C("SMIL"),
     .flags = kStructureFlags | kFormatText},
    {.code = C("SLN~"), .writer = W::Tree, .savedAs = kText, .clipboard = C("SLN ")},
    {.code = C("nAme"), .mimeTypes = "chemical/x-name", .reader = R::Name, .writer = W::Name,
     .flags = kFormatText},
    {.code = C("clpp"), .flags = kFormatBindsDocument},
    // The preferences file and the palette files: left alone when start-up is handed one.
    {.code = C("PREF"), .launch = Launch::Skip},
    {.code = C("SKLP"), .launch = Launch::Skip},
};
// clang-format on

const std::map<TypeCode, const FormatRow*>& IndexByCode() {
    // A local static is initialized once, on the first call, even when several threads arrive
    // together. After that the map is only read, so lookups need no lock.
    static const auto index = [] {
        std::map<TypeCode, const FormatRow*> map;
        // The loop variable must stay a reference, because the map keeps the address of the row
        // inside kRows; the address of a copy would dangle after each turn. emplace leaves an
        // existing key alone, so if a code were given to two rows, the earlier one would answer
        // and the later one could be reached only by walking the rows. At present no code repeats.
        for (const FormatRow& row : kRows)
            map.emplace(row.code, &row);
        return map;
    }();
    return index;
}

} // namespace

// The span views the constant array itself, so it and pointers to its rows stay valid for the
// whole run. The walk includes the row with code 0 and the rows without extensions; the latter add
// nothing to the extension entries in FileType.cpp, since splitting an empty list gives no parts.
// With "eps" in the EPSF, EPST and EPSP rows, the last one wins there, so a file named a.eps gets
// the code EPSP and format number 13.
std::span<const FormatRow> Format_Rows() {
    return kRows;
}

// Matches the row's own code and does not follow handledAs: MDL~ finds its own row, which has a
// writer but no reader, and not the mMOL row it is handled as. Code 0 does have a row, the one for
// all files, so a non-null result does not prove that a format is known.
const FormatRow* Format_Find(TypeCode code) {
    const auto& index = IndexByCode();
    const auto found = index.find(code);
    // The pointer leads into the constant array, so the caller neither frees it nor has to worry
    // about its lifetime.
    return found == index.end() ? nullptr : found->second;
}

// A row's flags are tested with a bitwise and, so a mask of several flags would give true as soon
// as one of them is set. Code 0 gives false for each flag, because its row sets none.
bool Format_Has(TypeCode code, FormatFlag flag) {
    const FormatRow* row = Format_Find(code);
    return row && row->Has(flag);
}

// None has two sources, a code without a row and a row that leaves the column at its default, as
// GIFf does. A caller that must tell them apart needs Format_Find.
FormatOpen Format_OpenOf(TypeCode code) {
    const FormatRow* row = Format_Find(code);
    return row ? row->open : FormatOpen::None;
}

// This column is independent of the open column. SMI~ has a reader although its open value is
// None, and WMFL opens as a metafile although it has no reader, so neither answer can stand in for
// the other.
FormatReader Format_ReaderOf(TypeCode code) {
    const FormatRow* row = Format_Find(code);
    return row ? row->reader : FormatReader::None;
}

// Having a writer does not mean that a file can be made: nAme answers Name here, which
// Format_CanSave turns down.
FormatWriter Format_WriterOf(TypeCode code) {
    const FormatRow* row = Format_Find(code);
    return row ? row->writer : FormatWriter::None;
}

// Searches by the clipboard column, which the index does not cover, so the rows are walked in
// order and the first match answers. For example, "swsC" gives mMOL and "SMIL" gives SMI~.
TypeCode Format_CarriedBy(TypeCode clipboardCode) {
    // Zero in the clipboard column means that the row has no clipboard format. Without this test a
    // code of 0 would match the very first row and come back as SKLS.
    if (clipboardCode == 0) return 0;
    for (const FormatRow& row : kRows)
        if (row.clipboard == clipboardCode) return row.code;
    return 0;
}

// The reverse of Format_CarriedBy for rows that name a clipboard format: mSKC gives "swsD", and
// "swsD" gives mSKC. MDL~ gives 0, even though the mMOL row it is handled as has one.
TypeCode Format_ClipboardOf(TypeCode code) {
    const FormatRow* row = Format_Find(code);
    return row ? row->clipboard : 0;
}

// Two cases are refused: no writer, which covers unknown codes, code 0 and read-only formats such
// as the spectra (SPC, JDX), and the name writer, whose result is not a file. A writer added to
// the enum counts as one that makes files unless it is excluded here as well.
bool Format_CanSave(TypeCode code) {
    const FormatWriter writer = Format_WriterOf(code);
    return writer != FormatWriter::None && writer != FormatWriter::Name;
}

// Independent of FileType_IsReadable: PICT and PIC4 are lossless but are not marked as reopening,
// while mMOL is the other way round. An unknown code gives false, so it counts as losing data.
bool FileType_IsLossless(TypeCode code) {
    return Format_Has(code, kFormatLossless);
}

bool FileType_IsReadable(TypeCode code) {
    // Tests the kFormatReopens flag, not the reader or open column. The spectra formats therefore
    // give false although they have a reader, and so do SK20 and SK21.
    return Format_Has(code, kFormatReopens);
}
