/*
 * Reads the settings part of a file into a settings record, and uses such records both for the
 * command that applies a chosen file and for the defaults of new documents. A file is loaded whole
 * into memory, then its first four bytes decide between the interchange reader and the
 * older-format reader. The new-document defaults live in one static record, refreshed from the
 * items folder when a new document asks for its settings. That refresh goes through the same file
 * reader, which is why the fill function guards against being entered again.
 */
#include "docio/StyleSheets.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "docio/DocumentProperties.h"
#include "framework/portable/SvStorage.h"
#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/FileDialog.h"
#include "framework/FileSpec.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/Stream.h"
#include "framework/Cursor.h"
#include "settings/ApplySettings.h"
#include "settings/Preferences.h"
#include "app/FrontWindow.h"
#include "text/TextEditing.h"
#include "settings/portable/StyleSheetNative.h"

namespace {

// Any nonzero value makes a flag true; an integer loses its fraction, so 2.9 becomes 2.
SVSettingValue ValueOf(const StyleSheetSetting& setting) {
    switch (setting.kind) {
    case StyleSheetSetting::Kind::Integer:
        return SVSettingValue::FromInt(static_cast<int32_t>(setting.value));
    case StyleSheetSetting::Kind::Flag:
        return SVSettingValue::FromBool(setting.value != 0);
    case StyleSheetSetting::Kind::Double:
        break;
    }
    return SVSettingValue::FromDouble(setting.value);
}

// What an older-format read found, carried into the record even when the read stopped early.
void CarryInto(const StyleSheetNativeValues& values, SettingsRecord& record) {
    // Print record, margins and colours are copied only when the read found them; otherwise the
    // record keeps what its caller put there.
    if (values.hasPrintRecord) {
        record.printRecord = values.printRecord;
        record.hasPrintRecord = true;
    }
    if (values.hasMargins)
        for (int i = 0; i < 4; ++i)
            record.margins[i] = values.margins[i];
    if (values.hasColors) {
        record.background = values.background;
        record.foreground = values.foreground;
    }
    // Settings are stored by ID: one already in the record is overwritten, and of two with the
    // same ID the later wins.
    for (const StyleSheetSetting& setting : values.settings)
        record.settings[setting.id] = ValueOf(setting);
}

OSErr ReadInterchangeSettings(VwStream* stream, SettingsRecord& record) {
    DocumentSettingsFields fields;
    // The status is held back until the end, so whatever was read before a failure still reaches
    // the record, laid over the defaults.
    const OSErr status = ReadSettingsStream(stream, fields);
    record.SetDefaults();
    for (const auto& [id, value] : fields.settings)
        record.settings[id] = value;
    std::memcpy(record.margins, fields.margins, sizeof record.margins);
    record.background = fields.background;
    record.foreground = fields.foreground;
    record.printRecord = fields.printRecord;
    record.hasPrintRecord = fields.hasPrintRecord;
    return status;
}

OSErr ReadNative(VwStream* stream, SettingsRecord& record) {
    SvStorage& storage = ReadStorage();
    // The storage is shared, so its former stream is put back on success and failure alike. The
    // stream given here can be a local of StyleSheet_ReadFile, and the storage would otherwise
    // still point to it after that function returns.
    VwStream* saved = storage.Stream();
    storage.SetStream(stream);
    storage.SetSwap(true);
    StyleSheetNativeValues values;
    const OSErr status = StyleSheet_ReadNativeSettings(storage, StyleSheetNativeContext{App_TwipsPerPixel()}, values);
    CarryInto(values, record);
    storage.SetStream(saved);
    return status;
}

struct DefaultSettings {
    SettingsRecord record;
    // Zero means that no file has been read into the record, so a file with any other time is read
    // at the next reload.
    uint64_t fileTime = 0;
    bool filled = false;
};

// The factory values are filled in on first use, so a caller gets a complete record even before
// any reload.
DefaultSettings& Defaults() {
    static DefaultSettings defaults;
    if (!defaults.filled) {
        defaults.record.SetDefaults();
        defaults.filled = true;
    }
    return defaults;
}

// A new document's settings: the default-settings file's when it can be read, else the factory's.
// Reading an interchange file itself starts from the defaults of a new document: within that read
// the factory's are given, so that the file is not read again from inside its own read.
void FillNewDocumentSettings(SVSettingsMap& settings, double (&margins)[4]) {
    static bool reading = false;
    if (reading) {
        Settings_FillFactoryDefaults(settings, margins);
        return;
    }
    DefaultSettings& defaults = Defaults();
    reading = true;
    // The status can be dropped because a failed reload has already refilled the record with
    // defaults; the copies below work either way.
    StyleSheet_ReloadIfChanged(kNewDocumentSettingsStringId, defaults.record, defaults.fileTime);
    reading = false;
    settings = defaults.record.settings;
    std::memcpy(margins, defaults.record.margins, sizeof margins);
}

// The system's open dialog on documents and style sheets, its OK button named "Apply".
OSErr SystemSettingsFileDialog(VwFileSpec& chosen) {
    std::string title, button;
    Rsrc_GetString(title, kApplySettingsTitleStringId);
    Rsrc_GetString(button, kApplySettingsButtonStringId);
    const OSErr status = FileDialog_OpenTyped({TypeCode_Make("SKLS"), TypeCode_Make("sKLS")}, chosen, nullptr, title,
                                              button);
    return status == -1 ? kStatusSystemFailure : status;
}

bool IsFrontDocument(const Document* document) {
    VwPort* front = Doc_GetFrontWindow();
    return document && front && front == document->Port();
}

} // namespace

// Returns a reference to the static pointer, so assigning to the result replaces the dialog for
// later calls.
SettingsFileDialog& StyleSheet_FileDialog() {
    static SettingsFileDialog dialog = SystemSettingsFileDialog;
    return dialog;
}

FrontDocumentQuery& StyleSheet_IsFrontDocument() {
    static FrontDocumentQuery query = IsFrontDocument;
    return query;
}

OSErr Document_ApplySettingsFromFile(Document* document, bool changeDocument) {
    if (!document) return paramErr;
    Document_EndTextEditing(document);
    Cursor_Init();
    const bool wasFront = StyleSheet_IsFrontDocument()(document);
    VwFileSpec chosen;
    OSErr status = StyleSheet_FileDialog()(chosen);
    // Tested before the dialog's own status: a change of front window counts as a cancel whatever
    // the dialog returned. A document that was not in front beforehand skips this test.
    if (wasFront && !StyleSheet_IsFrontDocument()(document)) return userCanceledErr;
    if (status != noErr) return status;
    SettingsRecord record;
    // Starting empty means an older-format file applies only the settings it holds. An interchange
    // file refills the record with defaults first.
    record.settings.clear();
    std::fill(std::begin(record.margins), std::end(record.margins), 0.0);
    status = StyleSheet_ReadFile(chosen, &record);
    if (status == noErr) status = Document_ApplySettings(document, record, changeDocument, true, 0, 0);
    // Reached after a failed read as well, since a read that stopped early may already have put a
    // print record here.
    record.ReleasePrintRecord();
    return status;
}

OSErr StyleSheet_ReadStream(VwStream* stream, SettingsRecord* record) {
    if (!stream || !record) return paramErr;
    uint32_t start = 0;
    if (OSErr status = stream->GetPosition(start)) return status;
    char magic[4] = {};
    const OSErr peek = stream->Read(magic, sizeof magic);
    // The stream goes back to where it stood, as both readers expect the four bytes too. A stream
    // too short for them fails the peek, not this function, and goes to the older-format reader.
    if (OSErr status = stream->SetPosition(static_cast<int32_t>(start), 0)) return status;
    if (peek == noErr && std::memcmp(magic, "VjSV", 4) == 0) return ReadInterchangeSettings(stream, *record);
    return ReadNative(stream, *record);
}

OSErr StyleSheet_ReadFile(VwFileSpec& spec, SettingsRecord* record) {
    if (OSErr status = spec.Open()) return status;
    uint32_t size = 0;
    OSErr status = spec.GetSize(size);
    std::unique_ptr<uint8_t[]> bytes;
    if (status == noErr) {
        // An empty file still gets one byte, so the stream has a real buffer with size 0. The
        // nothrow form lets a failed allocation become memFullErr, with the file still closed
        // below.
        bytes.reset(new (std::nothrow) uint8_t[size ? size : 1]);
        if (!bytes) status = memFullErr;
    }
    if (status == noErr && size) status = spec.ReadBuffered(bytes.get(), size);
    const OSErr closed = spec.Close();
    // An earlier error takes precedence over one from closing.
    if (status == noErr) status = closed;
    if (status != noErr) return status;
    VwInStreamPtr stream(bytes.get(), size);
    return StyleSheet_ReadStream(&stream, record);
}

OSErr StyleSheet_ReloadIfChanged(int16_t stringId, SettingsRecord& record, uint64_t& lastTime) {
    std::string name;
    Rsrc_GetString(name, stringId);
    VwFileSpec spec;
    spec.SetFolder(Prefs_ItemsFolder());
    spec.SetPath(spec.GetFolder() + name);
    uint64_t fileTime = 0;
    OSErr status = spec.Open();
    if (status == noErr) {
        status = spec.GetModificationTime(fileTime);
        spec.Close();
    }
    // With lastTime 0 and a file time of 700 the file is read and 700 kept; at the next call the
    // times match and the record stays as it is. If the file then disappears, lastTime returns to
    // 0, so the same file put back with time 700 is read again.
    if (status == noErr && fileTime != lastTime) {
        status = StyleSheet_ReadFile(spec, &record);
        record.ReleasePrintRecord(); // default settings never carry a page setup
    }
    lastTime = status == noErr ? fileTime : 0;
    if (status != noErr) record.SetDefaults();
    return status;
}

SettingsRecord& StyleSheet_DefaultSettings() {
    return Defaults().record;
}

void StyleSheet_InstallDocumentDefaults() {
    Document_DefaultSettingsFill() = FillNewDocumentSettings;
}
