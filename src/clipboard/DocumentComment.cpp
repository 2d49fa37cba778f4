/*
 * Prompts for a document's comment and stores the answer, turning every exception into a status so
 * that none reaches the caller.
 */
#include "clipboard/DocumentComment.h"

#include "document/Document.h"
#include "framework/Dialog.h"
#include "app/Messages.h"

#include <exception>
#include <string>

namespace {

constexpr int16_t kStrCommentTitle = 562;  // "Set Document Comment"
constexpr int16_t kStrCommentPrompt = 563; // "Comment:"

} // namespace

OSErr Document_EditComment(Document* document) {
    if (!document) return paramErr;
    try {
        // The prompt finishes before SetComment is called, so an exception from it, cancelling
        // included, leaves the old comment.
        document->SetComment(Dialog_PromptLine(kStrCommentTitle, kStrCommentPrompt, document->GetComment()));
        return noErr;
    } catch (const MacError& error) {
        return error.Status();
    } catch (const std::exception& error) {
        return Err_SetMessageText(error.what());
    } catch (...) {
        return paramErr;
    }
}
