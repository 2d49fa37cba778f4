// The program's DDE server on the DDE Management Library: the instance, its service names, the
// list of conversations, the command table and its lookup, the reading of a command text and the
// reply forms. The conversations of the program are a class of the shell (derived from DDE_VHK),
// which fills the command table and binds documents; this layer never looks into a document.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Document;
struct DDERequest;

// One DDE conversation. A conversation made without a topic is the server object, which names
// the services, fills the command table and makes the conversations of connecting clients.
class DDE_VHK {
public:
    DDE_VHK(const std::string& topicName, const std::string& connectionTopic, HCONV conversation,
            int32_t topicNumber);
    DDE_VHK(const DDE_VHK&) = delete;
    DDE_VHK& operator=(const DDE_VHK&) = delete;
    // Disconnects the conversation, leaves the list and frees the topic's string handle.
    virtual ~DDE_VHK();

    // Writes a bound, changed document back to its file: true when it was written.
    virtual bool WriteBack() = 0;
    // Opens the file of `filePath` into a new window and binds it: false when it did not open.
    virtual bool OpenDocument(const std::string& title, bool show) = 0;
    virtual void RegisterCommands() = 0;
    virtual std::string ServiceName() const = 0;
    virtual std::string ServiceName2() const { return ServiceName(); }
    virtual std::string ServiceName3() const { return ServiceName(); }
    // Asked of the server object when a client's connection is confirmed.
    virtual DDE_VHK* NewConversation(const std::string& topicName, const std::string& connectionTopic,
                                     HCONV conversation, int32_t topicNumber) = 0;
    // Runs a command's handler for this conversation (a class may wrap it); the message, empty
    // for success.
    virtual std::string RunHandler(const std::function<std::string(DDERequest&)>& handler, DDERequest& request);
    // The menus may show another state now (a conversation came or went).
    virtual void MenusChanged() {}

    int32_t topicNumber = 0;
    std::string filePath;
    Document* document = nullptr; // not owned; its window owns it
    std::string windowTitle;
    std::string connectionTopic;
    std::string topicName;
    std::string adviseItem;
    HCONV conversation = nullptr;
    HSZ topicHandle = nullptr;
    DDE_VHK* next = nullptr;
    int32_t busy = 0;
};

// One transaction's command.
struct DDERequest {
    DDE_VHK* conversation = nullptr;
    bool isExecute = false;
    std::string word;
    bool hasArguments = false;
    std::string arguments;
    std::string whole;
    HSZ item = nullptr;
    std::string replyText;
    std::vector<unsigned char> replyData;
};

using DDEHandler = std::function<std::string(DDERequest&)>;

struct DDECommand {
    std::string topic;
    int32_t executeAllowed = 1;
    std::string name;
    DDEHandler handler;
};

class DDECommandTable {
public:
    static DDECommandTable& Instance();
    void Add(const std::string& topic, int32_t executeAllowed, const std::string& name, DDEHandler handler);
    // The topic test of a connection, on an upper-cased topic name.
    bool HasTopic(const std::string& topic, std::string& canonical, int32_t& number) const;
    // The entry for a command word on a topic: the topic's own or a "SYSTEM" entry with that name
    // that allows the transaction; on a topic whose table has an entry without a name (XCALL) a
    // word that names nothing else goes to that entry. None when nothing matches.
    const DDECommand* Find(const std::string& topic, const std::string& word, bool isExecute) const;
    void Clear() { entries_.clear(); }
    const std::vector<DDECommand>& Entries() const { return entries_; }

private:
    std::vector<DDECommand> entries_;
};

// Starts the server with its server object (kept, not owned); nothing when it runs already.
void DDE_Start(DDE_VHK* server);
// Writes back and releases every conversation and ends the instance (0 when it was not running).
BOOL DDE_Stop();
DWORD DDE_Instance();
DDE_VHK* DDE_Server();
DDE_VHK* DDE_FirstConversation();
// True when the conversation is still in the list (a handler's conversation may have gone while
// it ran the message loop).
bool DDE_IsLive(const DDE_VHK* conversation);
DDE_VHK* DDE_FindConversation(HCONV conversation);
DDE_VHK* DDE_FindDocumentConversation(const Document* document);
// Decreases the busy count, or destroys the conversation when it is not busy.
void DDE_Release(DDE_VHK* conversation);
// Writes a bound changed document back and tells the client with an advise.
void DDE_PostAdvise(DDE_VHK* conversation);
void DDE_NotifyDocumentSaved(const Document* document);
// The document's window closes: its conversation forgets it and is released.
void DDE_DetachDocument(const Document* document);
void DDE_UpdateAll(bool release);

// The DDEML callback.
HDDEDATA CALLBACK DDE_Callback(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2, HDDEDATA data,
                               ULONG_PTR data1, ULONG_PTR data2);
