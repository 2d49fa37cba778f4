// Printing a document: its print record (the page setup it owns), the page scale that record
// gives, the print job that walks the grid of pages and copies, and the drawing of one page -
// the document area placed on the sheet, registration marks at the corners of the area, and the
// header and footer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/portable/Status.h"

class Document;
class PrintRecord;
class TPPrPortRec;
struct PageExtentInput;

constexpr int16_t kMsgPrinting = 26; // "Printing..."

// The document's print record, none until one is made; closed documents lose theirs.
std::shared_ptr<PrintRecord> Document_GetPrintRecord(const Document& document);
void Document_SetPrintRecord(Document& document, std::shared_ptr<PrintRecord> record);
// Makes the print record when missing and gives it the default printer's settings, margins of
// 720 and the page scale; an earlier page setup is replaced.
void Document_MakePrintRecord(Document& document);
// Page scale = the record's scale percentage / 100; 1.0 without a record or for 0.
void Document_UpdatePageScale(Document& document);
// With a record: enters and leaves the print manager, answering the entry's status.
OSErr Document_CheckPrintManager(Document& document);
// The printer page of the document's record for the page extent; false without a measured record.
bool Document_PrinterPage(const Document& document, PageExtentInput& in);

// The number of pages the document prints (pages across times pages down, each at least 1).
int16_t Document_PrintedPageCount(const Document& document);
// The print job for the record's range and copies, into the record's printer context.
OSErr Document_Print(Document& document);
// Draws one page of the grid (0-based column and row) into the printing port.
OSErr Document_DrawPage(Document& document, TPPrPortRec* port, int32_t column, int32_t row);
