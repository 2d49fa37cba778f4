// The command handler registry and its two dispatchers.
#include "app/CommandRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <new>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/UndoRollback.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"

namespace {

using CommandMap = std::map<CommandId, CommandHandler*>;

CommandMap* gMap = nullptr;
int32_t gLastCommand = 0;

// The ids that a registration took from another handler while start-up registrations are made.
struct Conflicts {
    bool noting = true;
    std::vector<CommandId> ids;
    std::vector<CommandId> undefined;
};
Conflicts& StartUpConflicts() {
    static Conflicts conflicts;
    return conflicts;
}

// Made by the first registration (a static initialiser) and never destroyed, so that static
// handlers destroyed after the exit clean-up still find it; the owned handlers go at exit.
CommandMap& Map() {
    if (!gMap) {
        gMap = new CommandMap;
        std::atexit(&CommandHandler_DisposeAll);
    }
    return *gMap;
}

// Removes the id's entry and answers its handler (none when there was none).
CommandHandler* TakeEntry(CommandId id) {
    if (!gMap) return nullptr;
    auto it = gMap->find(id);
    if (it == gMap->end()) return nullptr;
    CommandHandler* handler = it->second;
    gMap->erase(it);
    return handler;
}

void DropEntry(CommandId id) {
    CommandHandler* earlier = TakeEntry(id);
    if (earlier && earlier->IsOwned()) delete earlier;
}

CommandHandler* Find(CommandId id) {
    if (!gMap) return nullptr;
    auto it = gMap->find(id);
    return it == gMap->end() ? nullptr : it->second;
}

// The document of the front-most visible document window, or none.
Document* FrontDocument() {
    const CommandServices& services = CommandHandler_Services();
    if (services.frontDocument) return services.frontDocument();
    for (VwPort* port = Wind_Front(); port; port = Wind_Next(port)) {
        if (Wind_IsVisible(port)) return Document_FindByWindow(port);
    }
    return nullptr;
}

SVDrawing* MouseDrawing() {
    const CommandServices& services = CommandHandler_Services();
    return services.mouseDrawing ? services.mouseDrawing() : nullptr;
}

SvSelection* DrawingSelection(SVDrawing* drawing) {
    const CommandServices& services = CommandHandler_Services();
    return drawing && services.drawingSelection ? services.drawingSelection(drawing) : nullptr;
}

SvSelection* DocumentSelection(Document* document) {
    const CommandServices& services = CommandHandler_Services();
    return document && services.documentSelection ? services.documentSelection(document) : nullptr;
}

SvSelection* EmptySelection(int which) {
    const CommandServices& services = CommandHandler_Services();
    return services.emptySelection ? services.emptySelection(which) : nullptr;
}

SVDrawing* SelectionDrawing(SvSelection* selection) {
    const CommandServices& services = CommandHandler_Services();
    return selection && services.selectionDrawing ? services.selectionDrawing(selection) : nullptr;
}

// Holds the port's device context for a command and gives back only a context it fetched, and
// only while the document is still open with that port (the command may have closed it).
class CommandPortScope {
public:
    CommandPortScope(Document* document, VwPort* port) : document_(document), port_(port) {
        if (!port_) return;
        fetched_ = port_->dc == nullptr;
        Port_GetDC(port_);
    }
    ~CommandPortScope() {
        if (!port_ || !fetched_) return;
        if (!Document_IsOpen(document_) || document_->Port() != port_ || !Port_IsLive(port_)) return;
        Port_ReleaseDC(port_);
    }
    CommandPortScope(const CommandPortScope&) = delete;
    CommandPortScope& operator=(const CommandPortScope&) = delete;

private:
    Document* document_;
    VwPort* port_;
    bool fetched_ = false;
};

// What a command changes in its document, taken back when the command ends by an exception: the
// steps it recorded are performed backwards and forgotten, so that the document, its selection
// and its undo stack are as they were before the command. Changes that the command made with
// recording switched off cannot be taken back.
class CommandUndoMark {
public:
    explicit CommandUndoMark(Document* document) : document_(document) {
        if (!document_) return;
        // A step still open belongs to what came before: the command's changes begin a step.
        document_->CommitPendingUndo();
        depth_ = document_->UndoDepth();
    }
    void RollBack() { Undo_RollBack(document_, depth_); }

private:
    Document* document_;
    size_t depth_ = 0;
};

// The command's name as its menu item shows it, without the key mark and the closing dots; the
// number for a command no menu holds.
std::string CommandName(CommandId id) {
    auto commandText = CommandHandler_Services().commandText;
    std::string name = commandText ? commandText(id) : std::string();
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name.empty() ? "Command " + std::to_string(id) : name;
}

// Runs a handler so that no exception leaves it. A status exception is the command's status; any
// other failure (out of memory, a fault of a library) answers the stored message naming the
// command. Either way the document is put back as it was before the command.
template <typename Run> OSErr RunGuarded(CommandId id, Document* document, Run run) {
    CommandUndoMark mark(document);
    OSErr status = noErr;
    try {
        return run();
    } catch (...) {
        try {
            status = Err_OfCaughtFailure(CommandName(id));
        } catch (...) {
            status = memFullErr;
        }
    }
    try {
        mark.RollBack();
        return status;
    } catch (...) {
        // Taking back failed too (memory is short): the plainest message.
        return status == kMsgStored ? memFullErr : status;
    }
}

// What every dispatch does before the handler runs; none when the id is not registered.
CommandHandler* PrepareDispatch(CommandId id) {
    const CommandServices& services = CommandHandler_Services();
    if (services.setRepeatPrefix) services.setRepeatPrefix("");
    CommandHandler_InvalidateMenus();
    return Find(id);
}

OSErr FinishDispatch(Document* document, OSErr result) {
    if (document && Document_IsOpen(document)) document->NotifyChangeListeners();
    const CommandServices& services = CommandHandler_Services();
    if (result != noErr && services.resetBondRefusals) services.resetBondRefusals();
    return result;
}

} // namespace

// --- CommandHandler --------------------------------------------------------------------------

CommandHandler::CommandHandler(CommandId id) : id_(id) {
    Map();
    if (Conflicts& conflicts = StartUpConflicts(); conflicts.noting) {
        if (Find(id)) conflicts.ids.push_back(id);
        if (!Command_IsDefined(id)) conflicts.undefined.push_back(id);
    }
    DropEntry(id);
    (*gMap)[id] = this;
}

CommandHandler::~CommandHandler() {
    if (Find(id_) == this) gMap->erase(id_);
}

CommandId CommandHandler::NoteLastCommand() const {
    if (id_ != kCmdSelectAll && id_ != kCmdRepeat) gLastCommand = id_;
    return id_;
}

OSErr CommandHandler::ExecuteForSelection(SvSelection* selection) {
    NoteLastCommand();
    return ExecuteForDrawing(SelectionDrawing(selection));
}

OSErr CommandHandler::ExecuteForDrawing(SVDrawing* drawing) {
    NoteLastCommand();
    Document* document = nullptr;
    if (drawing) {
        document = drawing->GetDocument();
    } else if (SVDrawing* underMouse = MouseDrawing()) {
        document = underMouse->GetDocument();
    } else {
        document = FrontDocument();
    }
    return ExecuteForDocument(document);
}

OSErr CommandHandler::ExecuteForDocument(Document*) {
    NoteLastCommand();
    return Execute();
}

OSErr CommandHandler::Execute() {
    return noErr;
}

// --- Doc variants: none gets -50, never a call with no document --------------------------------

OSErr VoidCommandHandlerDoc::ExecuteForDocument(Document* document) {
    NoteLastCommand();
    if (!document) return paramErr;
    callback_(document);
    return noErr;
}
OSErr VoidCommandHandlerDoc::Execute() {
    return paramErr;
}

OSErr OSErrCommandHandlerDoc::ExecuteForDocument(Document* document) {
    NoteLastCommand();
    return document ? callback_(document) : paramErr;
}
OSErr OSErrCommandHandlerDoc::Execute() {
    return paramErr;
}

OSErr VoidCommandHandlerDocCmd::ExecuteForDocument(Document* document) {
    NoteLastCommand();
    if (!document) return paramErr;
    callback_(document, Id());
    return noErr;
}
OSErr VoidCommandHandlerDocCmd::Execute() {
    return paramErr;
}

OSErr OSErrCommandHandlerDocCmd::ExecuteForDocument(Document* document) {
    NoteLastCommand();
    return document ? callback_(document, Id()) : paramErr;
}
OSErr OSErrCommandHandlerDocCmd::Execute() {
    return paramErr;
}

// --- Whichobj variants -------------------------------------------------------------------------

OSErr WhichobjCommandHandler::ExecuteForSelection(SvSelection* selection) {
    NoteLastCommand();
    return Call(selection);
}

OSErr WhichobjCommandHandler::ExecuteForDrawing(SVDrawing* drawing) {
    NoteLastCommand();
    return Call(CommandHandler_TargetSelectionForDrawing(drawing));
}

OSErr WhichobjCommandHandler::ExecuteForDocument(Document* document) {
    NoteLastCommand();
    return Call(CommandHandler_TargetSelection(document));
}

OSErr WhichobjCommandHandler::Execute() {
    return paramErr;
}

OSErr VoidCommandHandlerWhichobj::Call(SvSelection* selection) {
    callback_(selection);
    return noErr;
}

OSErr OSErrCommandHandlerWhichobj::Call(SvSelection* selection) {
    return callback_(selection);
}

OSErr VoidCommandHandlerWhichobjCmd::Call(SvSelection* selection) {
    callback_(selection, Id());
    return noErr;
}

OSErr OSErrCommandHandlerWhichobjCmd::Call(SvSelection* selection) {
    return callback_(selection, Id());
}

// --- Void variants -----------------------------------------------------------------------------

OSErr VoidCommandHandlerVoid::Execute() {
    NoteLastCommand();
    callback_();
    return noErr;
}

OSErr OSErrCommandHandlerVoid::Execute() {
    NoteLastCommand();
    return callback_();
}

// --- Dispatch ----------------------------------------------------------------------------------

OSErr CommandHandler_Dispatch(CommandId id, Document* document) {
    if (id == 0) return noErr;
    CommandHandler* handler = PrepareDispatch(id);
    if (!handler) return paramErr;
    // Without a document the command finds its own: the one under the mouse, else the front one.
    SVDrawing* underMouse = document ? nullptr : MouseDrawing();
    Document* affected = document ? document : underMouse ? underMouse->GetDocument() : FrontDocument();
    OSErr result;
    {
        CommandPortScope scope(document, document ? document->Port() : nullptr);
        result = RunGuarded(id, affected, [&] { return handler->ExecuteForDocument(document); });
    }
    return FinishDispatch(document, result);
}

OSErr CommandHandler_DispatchForObject(CommandId id, SvSelection* selection) {
    if (id == 0) return noErr;
    CommandHandler* handler = PrepareDispatch(id);
    if (!handler) return paramErr;
    SVDrawing* drawing = SelectionDrawing(selection);
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    OSErr result;
    {
        CommandPortScope scope(document, drawing ? drawing->Port() : nullptr);
        result = RunGuarded(id, document, [&] { return handler->ExecuteForSelection(selection); });
    }
    return FinishDispatch(document, result);
}

void CommandHandler_Unregister(CommandId id) {
    DropEntry(id);
}

bool CommandHandler_IsRegistered(CommandId id) {
    return Find(id) != nullptr;
}

void CommandHandler_DisposeAll() {
    if (!gMap) return;
    CommandMap entries;
    entries.swap(*gMap);
    for (auto& [id, handler] : entries)
        if (handler && handler->IsOwned()) delete handler;
}

std::vector<CommandId> CommandHandler_EndStartUpConflicts() {
    Conflicts& conflicts = StartUpConflicts();
    conflicts.noting = false;
    std::vector<CommandId> ids;
    ids.swap(conflicts.ids);
    return ids;
}

std::vector<CommandId> CommandHandler_UndefinedAtStartUp() {
    std::vector<CommandId> ids;
    ids.swap(StartUpConflicts().undefined);
    return ids;
}

void CommandHandler_NoteConflicts() {
    StartUpConflicts() = Conflicts{};
}

// --- Target selection --------------------------------------------------------------------------

SvSelection* CommandHandler_TargetSelection(Document* document) {
    if (SvSelection* underMouse = DrawingSelection(MouseDrawing())) return underMouse;
    if (document) {
        if (SvSelection* own = DocumentSelection(document)) return own;
    } else if (SvSelection* front = DocumentSelection(FrontDocument())) {
        return front;
    }
    return EmptySelection(0);
}

SvSelection* CommandHandler_TargetSelectionForDrawing(SVDrawing* drawing) {
    if (SvSelection* own = DrawingSelection(drawing)) return own;
    if (SvSelection* underMouse = DrawingSelection(MouseDrawing())) return underMouse;
    if (SvSelection* front = DocumentSelection(FrontDocument())) return front;
    return EmptySelection(1);
}

int32_t CommandHandler_LastCommandId() {
    return gLastCommand;
}
void CommandHandler_SetLastCommandId(int32_t id) {
    gLastCommand = id;
}

CommandServices& CommandHandler_Services() {
    static CommandServices services;
    return services;
}

void CommandHandler_InvalidateMenus() {
    if (CommandHandler_Services().invalidateMenus) CommandHandler_Services().invalidateMenus();
}
