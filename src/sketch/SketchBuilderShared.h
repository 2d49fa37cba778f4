// Small helpers the parts of the sketch builder share: making and appending
// records, and looking at interchange children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sketch/MDLSketchRecords.h"

class SVXObject;
class SVXNode;

namespace sketch_build {

std::unique_ptr<MDLSketchObjObj> Object(int32_t objectType);
void AddByte(MDLSketchObj& parent, int32_t code, int32_t value);
void AddWord(MDLSketchObj& parent, int32_t code, int32_t value);
// A record of a code only (flags, "$BegSketch:", "$EndSketch:").
void AddFlag(MDLSketchObj& parent, int32_t code);
void AddString(MDLSketchObj& parent, int32_t code, const std::string& text);
// "$EndSketch:".
void AddEnd(MDLSketchObj& parent);
void InsertFirst(MDLSketchObj& parent, std::unique_ptr<MDLSketchObj> child);

std::vector<const SVXObject*> ChildrenWithTag(const SVXObject& parent, uint16_t tag);
// The object as a node, or null.
const SVXNode* AsNode(const SVXObject* object);
bool IsGroupOrFragment(const SVXObject& object);
// The text of the node's only text child; empty with none or several.
std::string NodeLabelText(const SVXNode& node);

} // namespace sketch_build
