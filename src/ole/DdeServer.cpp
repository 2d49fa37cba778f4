#include "ole/DdeServer.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ole/portable/DdeText.h"

namespace {

struct DdeState {
    DWORD instance = 0;
    DDE_VHK* server = nullptr;
    DDE_VHK* head = nullptr;
};

DdeState& State() {
    static DdeState state;
    return state;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string QueryString(HSZ handle, size_t limit) {
    if (!handle || !State().instance) return {};
    const DWORD length = DdeQueryStringA(State().instance, handle, nullptr, 0, CP_WINANSI);
    if (length == 0) return {};
    const size_t bytes = std::min<size_t>(length, limit);
    std::string text(bytes + 1, '\0');
    DdeQueryStringA(State().instance, handle, text.data(), static_cast<DWORD>(text.size()), CP_WINANSI);
    text.resize(bytes);
    return text;
}

bool RegisterName(const std::string& name) {
    HSZ handle = DdeCreateStringHandleA(State().instance, name.c_str(), CP_WINANSI);
    if (!handle) return false;
    const bool ok = DdeNameService(State().instance, handle, nullptr, DNS_REGISTER) != nullptr;
    DdeFreeStringHandle(State().instance, handle);
    return ok;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

HDDEDATA MakeData(const std::vector<unsigned char>& bytes, HSZ item, UINT format) {
    return DdeCreateDataHandle(State().instance, bytes.empty() ? nullptr : const_cast<unsigned char*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()), 0, item, format, 0);
}

// Steps 3 to 6 for one request or execute: the command's reply text and data.
void RunCommand(DDE_VHK* conversation, DDERequest& request) {
    const DdeCommandText command = DdeCommand_Split(request.whole);
    request.word = command.word;
    request.hasArguments = command.hasArguments;
    request.arguments = command.arguments;
    request.whole = command.whole;
    const DDECommand* entry =
        DDECommandTable::Instance().Find(conversation->topicName, request.word, request.isExecute);
    if (!entry) {
        request.replyText = "No such command: \"" + request.word + "\"";
        return;
    }
    if (request.word.empty() && !entry->name.empty()) {
        request.replyText = "Blank command";
        return;
    }
    request.replyText = conversation->RunHandler(entry->handler, request);
}

HDDEDATA Transaction(UINT type, UINT format, HCONV handle, HSZ string1, HSZ string2, HDDEDATA data) {
    DDE_VHK* conversation = DDE_FindConversation(handle);
    switch (type) {
    case XTYP_CONNECT: {
        std::string canonical;
        int32_t number = 0;
        return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(
            DDECommandTable::Instance().HasTopic(Upper(QueryString(string1, 65)), canonical, number)));
    }
    case XTYP_CONNECT_CONFIRM: {
        const std::string topic = Upper(QueryString(string1, 65));
        std::string canonical;
        int32_t number = 0;
        if (State().server && DDECommandTable::Instance().HasTopic(topic, canonical, number))
            State().server->NewConversation(canonical, topic, handle, number);
        return nullptr;
    }
    case XTYP_ADVSTART:
        if (!conversation || !string2) return nullptr;
        conversation->adviseItem = QueryString(string2, 255);
        return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(!conversation->adviseItem.empty()));
    case XTYP_ADVREQ:
        return DdeCreateDataHandle(State().instance, nullptr, 0, 0, string2, format, 0);
    case XTYP_REQUEST:
    case XTYP_EXECUTE: {
        if (!conversation || !string1) return nullptr;
        DDERequest request;
        request.conversation = conversation;
        request.isExecute = type == XTYP_EXECUTE;
        request.item = string2;
        if (request.isExecute) {
            const DWORD size = DdeGetData(data, nullptr, 0, 0);
            if (size == 0 || size > kDdeMaxExecuteBytes) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
            std::vector<unsigned char> bytes(size);
            DdeGetData(data, bytes.data(), size, 0);
            if (!DdeExecute_Text(bytes.data(), bytes.size(), request.whole))
                return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        } else {
            request.whole = QueryString(string2, kDdeMaxExecuteBytes);
        }
        // The handler may end the conversation (a closed window, the message loop run by an
        // alert): the reply needs only what was copied out of it before.
        const int32_t number = conversation->topicNumber;
        const std::string topic = conversation->topicName;
        RunCommand(conversation, request);
        if (request.isExecute)
            return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(request.replyText.empty() ? DDE_FACK : DDE_FNOTPROCESSED));
        if (number <= 0 && topic == "OSWIN") return MakeData(request.replyData, string2, CF_TEXT);
        return MakeData(DdeReply_Bytes(request.replyText, request.replyData), string2, CF_TEXT);
    }
    case XTYP_DISCONNECT: {
        if (conversation) DDE_Release(conversation);
        if (State().server) State().server->MenusChanged();
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// Every conversation, first to last, writes back and posts its advise, and is released when
// asked; a write-back may end other conversations, so each is looked up again before its turn.
void ForEachConversation(bool release) {
    std::vector<DDE_VHK*> conversations;
    for (DDE_VHK* c = State().head; c; c = c->next) conversations.push_back(c);
    for (DDE_VHK* conversation : conversations) {
        DDE_PostAdvise(conversation);
        if (release) DDE_Release(conversation);
    }
}

} // namespace

DDE_VHK::DDE_VHK(const std::string& topicName_, const std::string& connectionTopic_, HCONV conversation_,
                 int32_t topicNumber_)
    : topicNumber(topicNumber_), connectionTopic(connectionTopic_), topicName(topicName_),
      conversation(conversation_) {
    if (!conversation) return; // the server object stays out of the list
    if (State().instance && !connectionTopic.empty())
        topicHandle = DdeCreateStringHandleA(State().instance, connectionTopic.c_str(), CP_WINANSI);
    next = State().head;
    State().head = this;
}

DDE_VHK::~DDE_VHK() {
    if (conversation && State().instance) DdeDisconnect(conversation);
    conversation = nullptr;
    for (DDE_VHK** link = &State().head; *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            break;
        }
    if (topicHandle && State().instance) DdeFreeStringHandle(State().instance, topicHandle);
    topicHandle = nullptr;
}

std::string DDE_VHK::RunHandler(const std::function<std::string(DDERequest&)>& handler, DDERequest& request) {
    return handler ? handler(request) : std::string();
}

DDECommandTable& DDECommandTable::Instance() {
    static DDECommandTable table;
    return table;
}

void DDECommandTable::Add(const std::string& topic, int32_t executeAllowed, const std::string& name,
                          DDEHandler handler) {
    entries_.push_back(DDECommand{Upper(topic), executeAllowed, Upper(name), std::move(handler)});
}

bool DDECommandTable::HasTopic(const std::string& topic, std::string& canonical, int32_t& number) const {
    if (!DdeTopic_Parse(topic, canonical, number)) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const DDECommand& entry) { return entry.topic == canonical; });
}

const DDECommand* DDECommandTable::Find(const std::string& topic, const std::string& word, bool isExecute) const {
    for (const DDECommand& entry : entries_)
        if ((entry.topic == topic || entry.topic == "SYSTEM") && entry.name == word &&
            (!isExecute || entry.executeAllowed))
            return &entry;
    for (const DDECommand& entry : entries_)
        if (entry.topic == topic && topic != "SYSTEM" && entry.name.empty() && (!isExecute || entry.executeAllowed))
            return &entry;
    return nullptr;
}

void DDE_Start(DDE_VHK* server) {
    DdeState& state = State();
    if (state.instance || !server) return;
    state.server = server;
    DDECommandTable::Instance().Clear();
    server->RegisterCommands();
    DWORD instance = 0;
    if (DdeInitializeA(&instance, DDE_Callback, 0, 0) != DMLERR_NO_ERROR) return;
    state.instance = instance;
    const std::string first = server->ServiceName();
    if (!RegisterName(first)) {
        DdeGetLastError(state.instance);
        return;
    }
    for (const std::string& other : {server->ServiceName2(), server->ServiceName3()})
        if (!SameIgnoringCase(other, first)) RegisterName(other);
}

BOOL DDE_Stop() {
    DdeState& state = State();
    if (!state.instance) return FALSE;
    ForEachConversation(true);
    if (state.server) state.server->MenusChanged();
    const BOOL result = DdeUninitialize(state.instance);
    state.instance = 0;
    return result;
}

DWORD DDE_Instance() { return State().instance; }
DDE_VHK* DDE_Server() { return State().server; }
DDE_VHK* DDE_FirstConversation() { return State().head; }

bool DDE_IsLive(const DDE_VHK* conversation) {
    for (const DDE_VHK* c = State().head; c; c = c->next)
        if (c == conversation) return true;
    return false;
}

DDE_VHK* DDE_FindConversation(HCONV conversation) {
    if (!conversation) return nullptr;
    for (DDE_VHK* c = State().head; c; c = c->next)
        if (c->conversation == conversation) return c;
    return nullptr;
}

DDE_VHK* DDE_FindDocumentConversation(const Document* document) {
    if (!document) return nullptr;
    for (DDE_VHK* c = State().head; c; c = c->next)
        if (c->document == document) return c;
    return nullptr;
}

void DDE_Release(DDE_VHK* conversation) {
    if (!conversation || !DDE_IsLive(conversation)) return;
    if (conversation->busy > 0) {
        --conversation->busy;
        return;
    }
    delete conversation;
}

void DDE_PostAdvise(DDE_VHK* conversation) {
    if (!DDE_IsLive(conversation) || !conversation->conversation || conversation->adviseItem.empty() ||
        !conversation->document)
        return;
    const std::string item = conversation->adviseItem;
    if (!conversation->WriteBack() || !DDE_IsLive(conversation)) return;
    HSZ itemHandle = DdeCreateStringHandleA(State().instance, item.c_str(), CP_WINANSI);
    DdePostAdvise(State().instance, conversation->topicHandle, itemHandle);
    if (itemHandle) DdeFreeStringHandle(State().instance, itemHandle);
}

void DDE_NotifyDocumentSaved(const Document* document) {
    if (DDE_VHK* conversation = DDE_FindDocumentConversation(document)) DDE_PostAdvise(conversation);
}

void DDE_DetachDocument(const Document* document) {
    if (DDE_VHK* conversation = DDE_FindDocumentConversation(document)) {
        conversation->document = nullptr;
        DDE_Release(conversation);
    }
}

void DDE_UpdateAll(bool release) {
    if (!State().instance) return;
    ForEachConversation(release);
    if (State().server) State().server->MenusChanged();
}

HDDEDATA CALLBACK DDE_Callback(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2, HDDEDATA data,
                               ULONG_PTR, ULONG_PTR) {
    // A command that fails in a way nobody foresaw answers as not processed; nothing passes
    // back into the DDE library.
    try {
        return Transaction(type, format, conversation, string1, string2, data);
    } catch (...) {
        return type == XTYP_EXECUTE ? reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED) : nullptr;
    }
}
