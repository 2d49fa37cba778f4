// VwAlert: an alert built from a dialog template, drawn with the system's warning icon; its
// push buttons end it.
#pragma once

#include "framework/Dialog.h"

class VwAlert : public VwDialog {
public:
    explicit VwAlert(int32_t templateId) : VwDialog(templateId) {}
    ~VwAlert() override;

    bool ItemEndsDialog(int32_t item) override;
    void DrawContents() override;
};
