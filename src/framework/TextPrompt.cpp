// The one-line text prompt.
#include "framework/TextPrompt.h"

#include "framework/Dialog.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/Status.h"

SelectionSoleTextQuery& Dialog_SelectionSoleTextQuery() {
    static SelectionSoleTextQuery query = nullptr;
    return query;
}

std::string Dialog_AskText(SvSelection* selection, const std::string& initial, const std::string& title,
                           const std::string& prompt) {
    if (selection && Dialog_SelectionSoleTextQuery())
        if (std::optional<std::string> text = Dialog_SelectionSoleTextQuery()(selection)) return *text;
    VwDialog dialog(kTextPromptDialog);
    dialog.SetTitle(title);
    dialog.ParamText(prompt);
    std::string text = initial;
    dialog.BindString(kTextPromptField, &text);
    // A dialog that could not be shown gave no text either: it ends the command as Cancel does.
    if (dialog.RunModal(false, 0) != kItemOK) throw MacError(userCanceledErr);
    return text;
}

std::string Dialog_PromptLine(int16_t titleString, int16_t promptString, const std::string& initial) {
    std::string title, prompt;
    return Dialog_AskText(nullptr, initial, Rsrc_GetString(title, titleString), Rsrc_GetString(prompt, promptString));
}
