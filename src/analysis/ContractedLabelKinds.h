// The kinds of the problems that the analysis finds in the objects a contracted label read from
// a document stands for; the document reader takes its parser's kind from them.
#pragma once

#include <cstdint>
#include <vector>

class SVObject;

// The objects as a set selection of their drawing: its label map (every label whose parse
// succeeds gets its parser) and its analysis, whose problem kinds come back in order. Empty when
// the objects lie in no drawing.
std::vector<int32_t> Analysis_ComponentKinds(const std::vector<SVObject*>& objects);
