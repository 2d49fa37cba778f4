// Hot keys: characters typed in a document window while no text is edited act on the object
// under the pointer (or on the selection). Element symbols and nicknames label atoms, digits
// change bonds, Return opens a label, Delete removes the object, and keys bound in the user's
// hot-key file ("VH Skelvane HotKeys.txt" in the items folder) give label texts, site changes or
// tools.
#pragma once

#include <cstdint>
#include <string>

#include "app/HotKeyServices.h"
#include "framework/portable/Status.h"
#include "palettes/hotkeys/portable/HotKeyText.h"

class Document;
class SVAtom;
class SvSelection;

// String ids of the hot keys.
constexpr int16_t kHotKeyFileNameId = 70;     // "VH Skelvane HotKeys.txt"
constexpr OSErr kHotKeyFileMissing = 716;     // the file is not in the items folder
constexpr OSErr kHotKeyNoSelection = 746;     // "There's no selection."
constexpr int32_t kUndoCodeNickname = 241;
constexpr int32_t kUndoCodeTyping = 210;

// The table read from the hot-key file, with the file time it was read at.
struct HotKeyTable {
    HotKeyEntries entries;
    uint64_t fileTime = 0;
    bool loaded = false;
};
HotKeyTable& HotKeys_Table();

// Reads the hot-key file when the table is not loaded or the file is newer: 0, 716 when the file
// is missing, or the status of the failed read.
OSErr HotKeyTable_Load();

// Acts on one typed character; 0 or a status for the caller to show.
OSErr Document_HotKey(Document* document, int32_t key);

// Applies a hot-key value to an atom: a site change, a tool (for the front document; the atom
// may be none), or a new label text with the hydrogens its element needs.
OSErr Atom_ApplyHotKeyText(SVAtom* atom, const std::string& value);

// Hands the document window's unhandled characters to Document_HotKey (once, at start-up).
void HotKeys_Install();
