// The object drawing protocol as the pipeline calls it: shows-self, shows-attached, draw to port,
// draw attached objects, erase, and the render operation that ties them together. Atoms and
// bonds answer with their drawing here (AtomDrawing, BondDrawing); every other kind with its own
// virtual operations.
#pragma once

#include <cstdint>

#include "document/SVObject.h"

class PostScriptSink;
class VwPort;

bool Object_ShowsSelf(SVObject* object);
bool Object_ShowsAttached(SVObject* object);
void Object_DrawToPort(SVObject* object, VwPort* port, int32_t mask);
void Object_DrawAttachedToPort(SVObject* object, VwPort* port, int32_t mask);
void Object_EraseFromPort(SVObject* object, VwPort* port);
void Object_DrawToPostScript(SVObject* object, PostScriptSink* sink);
void Object_DrawAttachedToPostScript(SVObject* object, PostScriptSink* sink);
// Brings the object up to date, then draws it and its attached objects to the port and the sink.
void Object_Render(SVObject* object, VwPort* port, PostScriptSink* sink, int32_t mask);
// Renders the visible attached objects in the member set (all of them without a set).
void Object_RenderAttachedMembers(SVObject* object, VwPort* port, PostScriptSink* sink, int32_t mode,
                                  const SVObjectSet* members);
// The base answers: visible with a visible attached object; every visible attached object drawn.
bool Object_BaseShowsAttached(const SVObject* object);
void Object_BaseDrawAttachedToPort(SVObject* object, VwPort* port, int32_t mask);
