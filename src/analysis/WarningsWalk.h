// The problems of an analysis shown one at a time in "Possible Error in Drawing": the message
// and, in a framed area, the part of the drawing near the object with the object highlighted.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"
#include "framework/portable/Geometry.h"

class SVObject;

constexpr int32_t kProblemDialog = 284;
constexpr int32_t kProblemIgnore = 1;
constexpr int32_t kProblemStop = 2;
constexpr int32_t kProblemIgnoreAll = 3;
constexpr int32_t kProblemDisplayArea = 5;

// The dialog of one problem. A label stands for its atom (outward while a label belongs to
// another object), so the view centres on the atom.
class DisplayAreaDialog : public VwDialog {
public:
    DisplayAreaDialog(int32_t dialogId, const std::string& message, SVObject* object);
    ~DisplayAreaDialog() override;
    void DrawUserItem(int32_t item, VwPort* port) override;
    // The area's own control asks for its drawing: drawn into the dialog's port.
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;
    // Draws the display area (item 5); other items draw nothing here.
    void DrawItem(int32_t item, VwPort* port);
    bool ItemEndsDialog(int32_t item) override;
    SVObject* Object() const { return object_; }

private:
    SVObject* object_;
};

// The object a problem is shown on: a label's atom, outward.
SVObject* Problem_ShownObject(SVObject* object);

// The view rectangle of the display area (size of the area) that keeps the object's bounds with
// their 5-pixel highlight in view and, when the objects' union is large enough, stays within it.
Rect DisplayArea_View(const Rect& area, const Rect& object, const Rect& unionBounds);

// Shows one problem modally; answers the item that ended the dialog.
int32_t ShowProblemDialog(int32_t dialogId, const std::string& message, SVObject* object);
