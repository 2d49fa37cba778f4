// The Preferences dialog (command 29): the application preferences on the General, Display and
// Open/Save pages, stored, applied to the open documents and written to the registry at OK;
// "Use Defaults" shows the defaults without applying them; Cancel changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"
#include "framework/CommandIds.h"

constexpr int32_t kPreferencesTemplate = 262;
constexpr int32_t kPreferencesDefaultsItem = 3;
constexpr int32_t kPreferencesTabItem = 4;
constexpr int32_t kPreferencesItemsFolderItem = 305;

// The tab in front at the last accepted OK, for this run of the program (General until then).
int32_t& Preferences_LastPage();

class PreferencesGeneralDialog : public VwDialog {
public:
    PreferencesGeneralDialog();
    void Load();
    void InitItems() override;
    void Spin(int32_t item, int32_t delta) override;

    int32_t units = 0, tolerance = 0;
    int32_t flags[8] = {};
};

class PreferencesDisplayDialog : public VwDialog {
public:
    PreferencesDisplayDialog();
    void Load();

    int32_t slideGuides = 0, rankIndicators = 0, reactionMapping = 0;
    int32_t warnings[9] = {};
};

class PreferencesOpenSaveDialog : public VwDialog {
public:
    PreferencesOpenSaveDialog();
    void Load();
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void Spin(int32_t item, int32_t delta) override;
    void UpdateStates();

    int32_t useDocuments = 0, useOpenFormat = 0, openFormat = 0, openTool = 311;
    int32_t useSaveFormat = 0, saveFormat = 0, autoSave = 0, autoSaveMinutes = 0;
    int32_t warnDataLoss = 0, promptComment = 0;
    std::string documentsFolder, itemsFolder;
};

class PreferencesDialog : public VwDialog {
public:
    PreferencesDialog();
    ~PreferencesDialog() override;
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    bool Validate(bool showMessages) override;

    PreferencesGeneralDialog* General() const { return general_; }
    PreferencesDisplayDialog* Display() const { return display_; }
    PreferencesOpenSaveDialog* OpenSave() const { return openSave_; }

private:
    void LoadPages();
    PreferencesGeneralDialog* general_;
    PreferencesDisplayDialog* display_;
    PreferencesOpenSaveDialog* openSave_;
};

// Command 29: the dialog on the remembered page; status 0.
int16_t Preferences_RunDialog();
