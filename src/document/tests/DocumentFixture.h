// Helpers of the document and undo tests: factory settings for new documents, a position record
// that undoes a move the way real records do, a record that counts its deletions, a template
// page record and a shown window with a port. Not part of the program.
#pragma once

#include <windows.h>

#include <memory>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/tests/ObjectStandIns.h"
#include "framework/Port.h"

namespace docfix {

inline void FillFactorySettings(SVSettingsMap& settings, double (&margins)[4]) {
    const double B = 15.0; // twips per pixel at 96 dpi
    settings[SVSettingId::LineWidth] = SVSettingValue::FromDouble(B);
    settings[SVSettingId::BoldWidth] = SVSettingValue::FromDouble(4 * B);
    settings[SVSettingId::BondLength] = SVSettingValue::FromDouble(30 * B);
    settings[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(0.12);
    settings[SVSettingId::ChainAngle] = SVSettingValue::FromInt(120);
    settings[SVSettingId::MarginWidth] = SVSettingValue::FromDouble(2 * B);
    settings[SVSettingId::HashSpacing] = SVSettingValue::FromDouble(2.7 * B);
    for (double& margin : margins) margin = 720.0;
}

// Installs the factory settings for the documents made in its scope.
struct FactorySettingsScope {
    FactorySettingsScope() { Document_DefaultSettingsFill() = FillFactorySettings; }
    ~FactorySettingsScope() { Document_DefaultSettingsFill() = nullptr; }
};

// Code 203: a box's position before a move; Undo posts the present position, then moves back.
class UndoPosition : public UndoCommand {
public:
    explicit UndoPosition(standin::Box* box)
        : UndoCommand(box->GetDocument(), UndoCode::Move), box_(box) {
        box->GetPosition(saved_);
    }
    void Undo() override {
        Post(std::make_unique<UndoPosition>(box_));
        box_->MoveTo(saved_);
    }

private:
    standin::Box* box_;
    DPoint saved_;
};

inline void MoveWithUndo(standin::Box* box, DPoint where) {
    box->PostUndo(std::make_unique<UndoPosition>(box));
    box->MoveTo(where);
}

inline DPoint PositionOf(const standin::Box* box) {
    DPoint at;
    return box->GetPosition(at);
}

// A record of some code that counts its deletions; its Undo posts its like as the inverse.
class CountedRecord : public UndoCommand {
public:
    CountedRecord(Document* document, int32_t code, int* deleted)
        : UndoCommand(document, code), deleted_(deleted) {}
    ~CountedRecord() override { ++*deleted_; }
    void Undo() override { Post(std::make_unique<CountedRecord>(GetDocument(), Code(), deleted_)); }

private:
    int* deleted_;
};

// Stands for the record of template page changes.
class TemplatePageRecord : public UndoCommand {
public:
    explicit TemplatePageRecord(Document* document) : UndoCommand(document, UndoCode::Drawing) {}
    bool IsTemplatePageChange() const override { return true; }
};

// A shown top-level window and a port on it, for the steps that need a visible window.
class ShownWindow {
public:
    ShownWindow() {
        window_ = CreateWindowA("STATIC", "doc", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        port_ = new VwPort;
        port_->window = window_;
    }
    ~ShownWindow() {
        port_->window = nullptr;
        delete port_;
        if (window_) DestroyWindow(window_);
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;
    VwPort* Port() const { return port_; }
    bool Ok() const { return window_ != nullptr; }

private:
    HWND window_ = nullptr;
    VwPort* port_ = nullptr;
};

} // namespace docfix
