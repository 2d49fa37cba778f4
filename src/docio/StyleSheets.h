// Style sheets, templates and settings files: the settings part of such a file read into a
// settings record (without the drawing), and the default settings of new documents kept in step
// with "New Document.svs" of the items folder.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"
#include "settings/SettingsRecord.h"

class Document;
class VwFileSpec;
class VwStream;

// The string naming the default-settings file of the items folder ("New Document.svs").
constexpr int16_t kNewDocumentSettingsStringId = 54;

// Reads the file whole and its settings part into the record (filled in place: a failure can
// leave it partly read). The file is closed on every path on which it was opened.
OSErr StyleSheet_ReadFile(VwFileSpec& spec, SettingsRecord* record);
// A stream beginning with "VjSV" is read as an interchange stream (factory defaults first, then
// its document settings); anything else as the older version-coded format. -50 without a stream
// or record; 522 and 526 for versions that are not ours.
OSErr StyleSheet_ReadStream(VwStream* stream, SettingsRecord* record);
// Keeps the record in step with the items-folder file named by string id: read when its
// last-write time differs from lastTime (then without a print record). lastTime is afterwards the
// file's time, or 0 when the file could not be read; any failure refills the factory defaults.
OSErr StyleSheet_ReloadIfChanged(int16_t stringId, SettingsRecord& record, uint64_t& lastTime);

// The strings of the settings-file dialog: its title and its button.
constexpr int16_t kApplySettingsTitleStringId = 1002;
constexpr int16_t kApplySettingsButtonStringId = 1003;

// The command behind "Appl&y Object Settings from > &Other..." and "Appl&y Document Settings from
// > &Other...": the user chooses a document or style sheet, whose settings go to the document's
// selection, and with changeDocument to the document itself. -128 when cancelled, or when the
// user brought another document window to the front while the dialog was up (nothing applied).
OSErr Document_ApplySettingsFromFile(Document* document, bool changeDocument);

// The dialog that chooses the file (types SKLS and sKLS); -128 when cancelled. Tests put a
// script in its place.
using SettingsFileDialog = OSErr (*)(VwFileSpec& chosen);
SettingsFileDialog& StyleSheet_FileDialog();
// Whether the document's window is the front document window; tests put a script in its place.
using FrontDocumentQuery = bool (*)(const Document* document);
FrontDocumentQuery& StyleSheet_IsFrontDocument();

// The process-wide default settings of new documents, and making every new document take them.
SettingsRecord& StyleSheet_DefaultSettings();
void StyleSheet_InstallDocumentDefaults();
