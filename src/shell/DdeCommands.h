// The program's DDE conversations and commands: opening files for a client to edit or view,
// printing, saving, converting files, structures from SMILES text, scaling, applying a style
// sheet, the picture of a file, the transfers PIPE and CLEAN and the calls of extension
// functions. The server itself (instance, list, table, replies) is ole/DdeServer.h.
#pragma once

#include <cstdint>
#include <string>

#include "framework/FileSpec.h"
#include "ole/DdeServer.h"

class Document;

// One conversation of the program (and, made without a topic, the server object).
class DDEcf : public DDE_VHK {
public:
    DDEcf();
    DDEcf(const std::string& topicName, const std::string& connectionTopic, HCONV conversation, int32_t topicNumber);
    // A bound document is closed, unbound, without a save and without coming back here.
    ~DDEcf() override;

    bool WriteBack() override;
    bool OpenDocument(const std::string& title, bool show) override;
    void RegisterCommands() override;
    std::string ServiceName() const override { return "SKELVANE"; }
    std::string ServiceName2() const override { return "SKELVANE_7"; }
    std::string ServiceName3() const override { return "SKELVANE_SERVER"; }
    DDE_VHK* NewConversation(const std::string& topicName, const std::string& connectionTopic, HCONV conversation,
                             int32_t topicNumber) override;
    // With "Check Structure" off; on topics other than SYSTEM without recent-files entries.
    std::string RunHandler(const DDEHandler& handler, DDERequest& request) override;
    void MenusChanged() override;
    virtual int32_t TopicKind() const { return topicKind; }

    int32_t topicKind = 0; // 3 SYSTEM, 2 XCALL, 1 OSWIN and any other topic, 0 the server object
    VwFileSpec linkedFile;
    bool quiet = false;
    bool printRequest = false;
};

// Starts the server (the last step of start-up) and stops it (shutdown); hooks the Save, Save As
// and window close of documents held for a client to the conversations.
void DdeServer_Start();
void DdeServer_Stop();
void DdeServer_InstallHooks();

// The quiet flag of the conversation bound to the document; false when none.
bool DDE_IsQuietDocument(const Document* document);
// Keep temporary files (SPARE_TEMP switches it).
bool& DDE_KeepTemporaryFiles();
// True when the path names a file inside the user's folder of temporary files: the only files
// that EDIT and OPEN on "OSWIN" delete after reading them.
bool DDE_IsTemporaryFile(const std::string& path);
