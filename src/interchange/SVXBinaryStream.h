// The binary SVX stream: header layout and the whole-stream reader.
#pragma once

#include <cstddef>
#include <memory>

#include "interchange/SVXObjectFactory.h"

class SVXDataSource;
class SVXDocument;

constexpr char kSVXMagic[8] = {'V', 'j', 'S', 'V', '0', '1', '0', '0'};
constexpr size_t kSVXHeaderSize = 28;
// Property values longer than this are a format error.
constexpr size_t kSVXMaxPropertyLength = 0x10000000;


// Reads a header and one tree. Returns the document, or none when the root is
// not a document. Errors give none unless rethrow is set, then they propagate;
// data of more than maxObjects objects is an error.
std::unique_ptr<SVXDocument> SVXReadDocument(SVXDataSource& source, bool rethrow,
                                             size_t maxObjects = kSVXMaxReadObjects);
