// The picture cache beside a template file (type SKLR, extension "skr"): the picture of the
// template's whole cell grid with its cell size, so that template palettes show a template
// without opening it. Written when a template document is saved, read when one is opened.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"
#include "palettes/templates/portable/TemplateCacheFormat.h"

class Document;
class VwFileSpec;
struct VwPict;

// The cache file of a template file: the same folder, the cache name, type SKLR.
void TemplateCache_Spec(const VwFileSpec& templateFile, VwFileSpec& cache);
// The cache file, opened for reading, or for writing (made when missing).
OSErr TemplateCache_Open(const VwFileSpec& templateFile, VwFileSpec& cache, bool write);
// Reads an open cache from its start: the header, and with a picture asked for the picture with
// the header's frame. -50 for a file of another kind or a picture that cannot be read, a read
// failure's status otherwise.
OSErr TemplateCache_ReadHeader(VwFileSpec& cache, VwPict* picture, TemplateCacheHeader& header);
// Writes the header with the cell size and the picture's frame, then the picture's bits, to an
// open cache; the first failing write's status.
OSErr TemplateCache_Write(VwFileSpec& cache, const VwPict& picture, int16_t cellHeight, int16_t cellWidth);
// Gives a cache written beside a temporary file the name that belongs to the document file: moved
// there when no such file exists, else the two exchange places and the old cache is deleted.
OSErr TemplateCache_Rename(VwFileSpec& cache, const VwFileSpec& documentFile);

// Beside the file a template document is being written to: the cache with the picture of its
// grid (drawn for the occasion) and its cell size, replacing any earlier cache of that name, and
// closed. A grid without cells to show has no picture: nothing is written and `written` stays
// false. The first failing step's status; a cache left half written is deleted.
OSErr TemplateCache_WriteForDocument(Document* document, const VwFileSpec& file, VwFileSpec& cache, bool& written);

// Hands the document writer this layer's cache writing and renaming, so that saving a template
// document writes its cache beside it; the program's start-up calls it.
void TemplateCache_InstallWriterServices();
