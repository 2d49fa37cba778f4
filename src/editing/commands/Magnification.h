// The View menu's magnification: Actual Size, Fit to Window, Magnify and Reduce, all through
// Document_Magnify, which keeps a given point in the middle of the window, limits the enlargement
// and makes each change an undo step of its own.
#pragma once

#include <cstdint>

#include "document/Undo.h"
#include "framework/portable/Geometry.h"
#include "framework/CommandIds.h"

class Document;

constexpr int32_t kUndoMagnification = 227;

// The magnification steps in percent, ascending.
constexpr int32_t kMagnificationSteps[] = {12, 25, 50, 75, 100, 150, 200, 400, 600, 800};

// The next step above (or below) a percentage, measured from its integer part after adding (or
// taking away) one percent; 0 when there is none.
int32_t Magnification_NextStep(double percent);
int32_t Magnification_PreviousStep(double percent);
// The scale that fits a drawing of the given extent (document units) into a window of the given
// size in pixels, 35 pixels left free each way; the default scale when the window is too small.
double Magnification_FitScale(double defaultScale, int32_t windowWidth, int32_t windowHeight,
                              double extentWidth, double extentHeight);

// Shows the current drawing at the scale (document units per pixel) with the document point in
// the middle of the window. Records the former scale and centre and closes the undo step.
void Document_Magnify(Document* document, const DPoint& centre, double scale);

// "Magnification Change": the scale and the window's centre before a change.
class UndoMagnify : public UndoCommand {
public:
    UndoMagnify(Document* document, double scale, const DPoint& centre);
    void Undo() override;

private:
    double scale_;
    DPoint centre_;
};

void Cmd_ActualSize(Document* document);
void Cmd_FitToWindow(Document* document);
void Cmd_Magnify(Document* document);
void Cmd_Reduce(Document* document);

// Registers the four commands once and routes the settings' magnification through Document_Magnify.
void Magnification_Install();
