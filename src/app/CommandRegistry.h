// The command handler registry: every menu command is a 16-bit id, and the one CommandHandler
// registered for an id does its work. Menus, keys, context menus, palettes and automation hand
// the id with the front document (or a target selection) to the dispatchers below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class SvSelection;

using CommandId = uint16_t;

// Base of the ten handler variants. Constructing one registers it for its id (the last
// registration of an id wins; an owned earlier handler is freed, a static one forgotten). Until
// start-up is complete a registration that replaces another is noted as a conflict: every
// command has one owner, and start-up ends with an error when two registered the same id.
class CommandHandler {
public:
    explicit CommandHandler(CommandId id);
    virtual ~CommandHandler();
    CommandHandler(const CommandHandler&) = delete;
    CommandHandler& operator=(const CommandHandler&) = delete;

    // Run for a given target selection: its drawing's ExecuteForDrawing.
    virtual OSErr ExecuteForSelection(SvSelection* selection);
    // Run for a drawing or none: the drawing's document, else the document under the last
    // mouse-down point, else the front document; then ExecuteForDocument.
    virtual OSErr ExecuteForDrawing(SVDrawing* drawing);
    virtual OSErr ExecuteForDocument(Document* document);
    virtual OSErr Execute();

    // Stores this handler's id as the last command id (not for 54 and 55); answers the id.
    CommandId NoteLastCommand() const;

    CommandId Id() const { return id_; }
    bool IsOwned() const { return owned_ != 0; }
    // Set by the code that creates a handler on the heap: the registry frees it when it goes.
    void SetOwned(bool owned) { owned_ = owned ? 1 : 0; }

private:
    CommandId id_;
    uint8_t owned_ = 0;
};

// Callbacks take the document (Doc), the target selection (Whichobj) or nothing (Void), with the
// command id for the Cmd forms; the OSErr forms answer a status, the Void forms 0.
class VoidCommandHandlerDoc : public CommandHandler {
public:
    using Callback = void (*)(Document* document);
    VoidCommandHandlerDoc(CommandId id, Callback callback) : CommandHandler(id), callback_(callback) {}
    OSErr ExecuteForDocument(Document* document) override;
    OSErr Execute() override;

private:
    Callback callback_;
};

class OSErrCommandHandlerDoc : public CommandHandler {
public:
    using Callback = OSErr (*)(Document* document);
    OSErrCommandHandlerDoc(CommandId id, Callback callback) : CommandHandler(id), callback_(callback) {}
    OSErr ExecuteForDocument(Document* document) override;
    OSErr Execute() override;

private:
    Callback callback_;
};

class VoidCommandHandlerDocCmd : public CommandHandler {
public:
    using Callback = void (*)(Document* document, CommandId id);
    VoidCommandHandlerDocCmd(CommandId id, Callback callback) : CommandHandler(id), callback_(callback) {}
    OSErr ExecuteForDocument(Document* document) override;
    OSErr Execute() override;

private:
    Callback callback_;
};

class OSErrCommandHandlerDocCmd : public CommandHandler {
public:
    using Callback = OSErr (*)(Document* document, CommandId id);
    OSErrCommandHandlerDocCmd(CommandId id, Callback callback) : CommandHandler(id), callback_(callback) {}
    OSErr ExecuteForDocument(Document* document) override;
    OSErr Execute() override;

private:
    Callback callback_;
};

// The Whichobj forms share the three selection lookups; only the call of the callback differs.
class WhichobjCommandHandler : public CommandHandler {
public:
    OSErr ExecuteForSelection(SvSelection* selection) override;
    OSErr ExecuteForDrawing(SVDrawing* drawing) override;
    OSErr ExecuteForDocument(Document* document) override;
    OSErr Execute() override;

protected:
    explicit WhichobjCommandHandler(CommandId id) : CommandHandler(id) {}
    virtual OSErr Call(SvSelection* selection) = 0;
};

class VoidCommandHandlerWhichobj : public WhichobjCommandHandler {
public:
    using Callback = void (*)(SvSelection* selection);
    VoidCommandHandlerWhichobj(CommandId id, Callback callback)
        : WhichobjCommandHandler(id), callback_(callback) {}

protected:
    OSErr Call(SvSelection* selection) override;

private:
    Callback callback_;
};

class OSErrCommandHandlerWhichobj : public WhichobjCommandHandler {
public:
    using Callback = OSErr (*)(SvSelection* selection);
    OSErrCommandHandlerWhichobj(CommandId id, Callback callback)
        : WhichobjCommandHandler(id), callback_(callback) {}

protected:
    OSErr Call(SvSelection* selection) override;

private:
    Callback callback_;
};

class VoidCommandHandlerWhichobjCmd : public WhichobjCommandHandler {
public:
    using Callback = void (*)(SvSelection* selection, CommandId id);
    VoidCommandHandlerWhichobjCmd(CommandId id, Callback callback)
        : WhichobjCommandHandler(id), callback_(callback) {}

protected:
    OSErr Call(SvSelection* selection) override;

private:
    Callback callback_;
};

class OSErrCommandHandlerWhichobjCmd : public WhichobjCommandHandler {
public:
    using Callback = OSErr (*)(SvSelection* selection, CommandId id);
    OSErrCommandHandlerWhichobjCmd(CommandId id, Callback callback)
        : WhichobjCommandHandler(id), callback_(callback) {}

protected:
    OSErr Call(SvSelection* selection) override;

private:
    Callback callback_;
};

class VoidCommandHandlerVoid : public CommandHandler {
public:
    using Callback = void (*)();
    VoidCommandHandlerVoid(CommandId id, Callback callback) : CommandHandler(id), callback_(callback) {}
    OSErr Execute() override;

private:
    Callback callback_;
};

class OSErrCommandHandlerVoid : public CommandHandler {
public:
    using Callback = OSErr (*)();
    OSErrCommandHandlerVoid(CommandId id, Callback callback) : CommandHandler(id), callback_(callback) {}
    OSErr Execute() override;

private:
    Callback callback_;
};

// Runs the handler of the id for a document or none: 0 for id 0 (nothing else happens), -50 for
// an unregistered id, else the handler's status. Shows nothing: the caller reports the status.
OSErr CommandHandler_Dispatch(CommandId id, Document* document);
// The same for a selection made by the caller (context menus, hot keys over a hovered object).
OSErr CommandHandler_DispatchForObject(CommandId id, SvSelection* selection);
// Removes the id's handler (an owned one is freed); nothing for an unregistered id.
void CommandHandler_Unregister(CommandId id);
bool CommandHandler_IsRegistered(CommandId id);
// Frees every owned handler still registered and empties the map (run at exit).
void CommandHandler_DisposeAll();
// The ids registered more than once since the process started (or since the last call), in the
// order the conflicts happened; the call also ends the noting. Start-up asks once it has made
// its registrations; later replacements (the menus' run-time items) are ordinary.
std::vector<CommandId> CommandHandler_EndStartUpConflicts();
// The ids a handler was registered for at start-up that the table of commands does not define
// (framework/CommandIds.h; the ids the menus hand out at run time are defined), in the order of
// their registration; the call empties the list. Noted while conflicts are.
std::vector<CommandId> CommandHandler_UndefinedAtStartUp();
// Notes conflicts and undefined ids afresh from now on (for tests that run a start-up more than
// once).
void CommandHandler_NoteConflicts();

// The selection a Whichobj command works on, from a document (or none) and from a drawing.
SvSelection* CommandHandler_TargetSelection(Document* document);
SvSelection* CommandHandler_TargetSelectionForDrawing(SVDrawing* drawing);

// The id the Repeat command repeats: set by every dispatched command except 54 and 55.
int32_t CommandHandler_LastCommandId();
void CommandHandler_SetLastCommandId(int32_t id);

// What the registry needs of the menus, the editing layer and the selection layer. Each of them
// installs its part when it starts; an entry left empty is skipped (a lookup answers none).
struct CommandServices {
    void (*setRepeatPrefix)(const std::string& prefix) = nullptr;     // Menus_SetRepeatPrefix
    void (*invalidateMenus)() = nullptr;                              // Menus_Invalidate
    std::string (*commandText)(uint16_t id) = nullptr;                // its menu item's text
    void (*resetBondRefusals)() = nullptr;                            // BondChange_ResetRefusals
    SVDrawing* (*mouseDrawing)() = nullptr;                           // Mouse_GetDrawing
    Document* (*frontDocument)() = nullptr;                           // none: the front window's document
    SvSelection* (*drawingSelection)(SVDrawing* drawing) = nullptr;   // the drawing's user selection
    SvSelection* (*documentSelection)(Document* document) = nullptr;  // Document::Selection
    SVDrawing* (*selectionDrawing)(SvSelection* selection) = nullptr; // SvSelection::GetDrawing
    // The two process-wide empty fallback selections (which = 0 from a document, 1 from a
    // drawing), made and kept by the selection layer.
    SvSelection* (*emptySelection)(int which) = nullptr;
};
CommandServices& CommandHandler_Services();
// Marks the menus stale through the installed service; nothing when none is installed.
void CommandHandler_InvalidateMenus();
