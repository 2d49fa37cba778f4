// Define Nickname (364): the selected fragment becomes a nickname under the name the user gives
// in the Define Nickname dialog (280); the labels of every open document are read again and the
// nickname file is written.
#pragma once

#include <cstdint>
#include <string>

#include "document/Undo.h"
#include "document/SVObject.h"
#include "framework/Dialog.h"
#include "settings/portable/NicknameFile.h"
#include "framework/CommandIds.h"

class Document;
class SvSelection;

constexpr int32_t kDefineNicknameDialog = 280;
constexpr int32_t kDefineNicknameNameItem = 4;
constexpr int32_t kDefineNicknameFormulaItem = 5;

// The nickname of the selected atoms and bonds: labels expanded into their atoms, each bond that
// leaves the taken atoms an attachment (the first two outside atoms). Answers 0, 653 for a
// multi-centre or variable attachment, 651 for a label that cannot be read.
int16_t Nickname_FromSelection(SvSelection& selection, Nickname& out, SVObjectSet& taken);

// The name dialog: OK once the name starts with a letter, a digit or "("; on OK the name is
// refused when a selected label contains it, or when it is an element symbol or a nickname the
// user does not override or replace.
class NameShortCutDialog : public VwDialog {
public:
    NameShortCutDialog(Document* document, std::string formula, std::string styles, std::string& name);
    void InitItems() override;
    void EditChanged(int32_t item) override;
    bool Validate(bool report) override;
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;

private:
    bool Refuse();
    Document* document_;
    std::string formula_, styles_;
    std::string& name_;
};

OSErr Cmd_DefineNickname(SvSelection* selection);
// Registers the command (start-up work).
void DefineNickname_Install();
