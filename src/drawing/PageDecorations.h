// The decorations drawn over a document's objects: headers and footers of every page, the lines
// between pages and the structure-warning marks; and the expansion of the header and footer
// codes ("&d" date, "&t" time, "&f" title, "&p" page, "&c" centre, "&r" right), which printing
// uses as well.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/portable/WindowGeometry.h"

class Document;
class VwPort;

// The default footer while the document's footer is empty and "Show Footer" is on.
constexpr const char* kDefaultFooter = "&f &d &t";

// The modification date and time of the document in the user's local formats.
HeaderFooterValues Document_HeaderFooterValues(const Document& document, const std::string& pageText);
// Replaces the codes of the text (each once, at its first occurrence) and splits it.
HeaderFooterParts Document_ExpandHeaderFooter(const Document& document, const std::string& text,
                                              const std::string& pageText);
// Draws one page's header and footer inside the page rectangle (document units).
void Document_DrawHeaderFooter(Document& document, VwPort* port, int32_t pageNumber, const DRect& page);
// Draws every decoration of the current drawing; the flag asks for the selection frame.
void Document_DrawPageDecorations(Document& document, VwPort* port, bool withSelectionFrame);

// The fonts of headers and footers: the document settings "CaptionFont", "CaptionSize" and
// "CaptionFace".
constexpr int32_t kSettingCaptionFont = 2075;
constexpr int32_t kSettingCaptionSize = 2077;
constexpr int32_t kSettingCaptionFace = 2079;
