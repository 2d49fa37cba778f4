// The press routines of every drawing tool, for the press dispatch.
#pragma once

#include "editing/tools/AltGroupTool.h"
#include "editing/tools/AtomDrag.h"
#include "editing/tools/Chain.h"
#include "editing/tools/GraphicTool.h"
#include "editing/tools/PenTool.h"
#include "editing/tools/RingTool.h"
#include "editing/tools/SelectionPress.h"
#include "editing/tools/TemplateTool.h"
