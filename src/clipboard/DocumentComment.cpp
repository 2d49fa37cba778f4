#include "clipboard/DocumentComment.h"

#include "document/Document.h"
#include "framework/Dialog.h"
#include "framework/ResourceStrings.h"
#include "shell/Messages.h"

#include <exception>
#include <string>

namespace {

constexpr int32_t kPromptDialog = 289;
constexpr int32_t kPromptTextItem = 3;
constexpr int16_t kStrCommentTitle = 562;  // "Set Document Comment"
constexpr int16_t kStrCommentPrompt = 563; // "Comment:"

std::string AskComment(const std::string& initial) {
    VwDialog dialog(kPromptDialog);
    std::string title, prompt;
    dialog.SetTitle(Rsrc_GetString(title, kStrCommentTitle));
    dialog.ParamText(Rsrc_GetString(prompt, kStrCommentPrompt));
    std::string text = initial;
    dialog.BindString(kPromptTextItem, &text);
    if (dialog.RunModal(false, 0) != kItemOK) throw MacError(userCanceledErr);
    return text;
}

} // namespace

OSErr Document_EditComment(Document* document) {
    if (!document) return paramErr;
    try {
        document->SetComment(AskComment(document->GetComment()));
        return noErr;
    } catch (const MacError& error) {
        return error.Status();
    } catch (const std::exception& error) {
        return Err_SetMessageText(error.what());
    } catch (...) {
        return paramErr;
    }
}
