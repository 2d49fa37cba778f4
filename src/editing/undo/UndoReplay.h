// What the editing layer adds to the replay of an undo group (the tool that goes with the text
// the group remembers, the selection tool after a replay that selects), and the installation of
// the editing layer's undo records into the document model.
#pragma once

class Document;
struct UndoGroup;

// Before the records: the alternative-group tool for a remembered alternative group, else the
// text tool for a remembered text.
void UndoReplay_Before(Document& document, UndoGroup& group);
// After the selection is restored: the selection tool when something is selected; the layout of
// the drawings marked stale while the selection tool is current.
void UndoReplay_After(Document& document, UndoGroup& group);

// Installs the creation and deletion records, the replay steps, the deletion of selected
// objects and the Undo and Redo commands (once, at start-up, after the selections).
void Editing_InstallUndo();
