/*
 * Answers each question about a type code by a lookup in the shared format table and keeps no
 * state of its own.
 */
#include "clipboard/portable/ExportCodes.h"

#include "framework/portable/FormatTable.h"

bool ExportCode_IsDocumentFormat(TypeCode code) {
    return Format_Has(code, kFormatBindsDocument);
}

bool ExportCode_IsCompleteFormat(TypeCode code) {
    return Format_Has(code, kFormatLossless);
}

bool ExportCode_IsKnown(TypeCode code) {
    return Format_WriterOf(code) != FormatWriter::None;
}

bool ExportCode_CanWrite(TypeCode code) {
    return Format_CanSave(code);
}

TypeCode ExportCode_FileType(TypeCode code) {
    const FormatRow* row = Format_Find(code);
    // A code without a row, or with a zero savedAs, comes back unchanged.
    return row && row->savedAs ? row->savedAs : code;
}
