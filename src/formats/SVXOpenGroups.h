// SVX_WithGroupsOpened: the structure writers read the fragments of a page, while a drawing's group
// (objects that move together) holds its fragments as children of its own. This gives a copy of the
// document whose pages also hold, directly, a copy of every fragment inside a group (groups within
// groups too), so that a grouped structure is written like any other; null when no page holds a
// group with a fragment (write the document itself).
#pragma once

#include <memory>

class SVXDocument;

std::unique_ptr<SVXDocument> SVX_WithGroupsOpened(const SVXDocument& document);
