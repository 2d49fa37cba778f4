// The DDE server as another program meets it: a client in its own thread connects to the
// service "SKELVANE", sends requests and executes, and the test checks the replies, the files the
// commands wrote, the documents and their windows.
#include "shell/tests/window/ContextWindowFixture.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "drawing/tests/StandInPrinter.h"
#include "document/PropertyChanges.h"
#include "document/SVDrawing.h"
#include "layout/SDG_Run.h"
#include "ole/DdeServer.h"
#include "shell/DdeCommands.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "shell/FileCommands.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::MenusWindowTest;

// Command number that Menu() sends to the frame as WM_COMMAND to run Save; the EDIT test uses it
// to write the client's file back.
constexpr WPARAM kMenuSave = 21;

// Walks the document list from Document_First. Tests take the count before and after a command to
// show whether it kept a document open or closed the ones it made.
size_t Document_Count() {
    size_t count = 0;
    for (Document* d = Document_First(); d; d = d->Next()) ++count;
    return count;
}

// What one client transaction gave back.
struct Answer {
    bool connected = false;
    bool done = false;             // the transaction's result was not 0
    std::vector<unsigned char> bytes; // a request's data
    UINT error = 0;                   // the client's last DDE error after a failed transaction
    // Reads a reply laid out as a status byte, a length byte and then the text. The bytes for an
    // unknown XYZ start 0, 22, so the 22 characters from offset 2 are returned. A success of 1, 0
    // gives an empty string, while a reply shorter than 2 bytes or shorter than its length byte
    // claims gives "(no reply)", so tests can tell the two apart.
    std::string Message() const {
        if (bytes.size() < 2 || bytes.size() < 2u + bytes[1]) return "(no reply)";
        return std::string(bytes.begin() + 2, bytes.begin() + 2 + bytes[1]);
    }
};

// Set by the callback in the client's thread and read from the test's thread too, hence atomic.
// Nothing resets it by itself: a test that waits for a notice has to clear it before the
// conversation starts.
std::atomic<bool> gAdvised{false};

// DDEML calls this in the thread that initialised the instance, while that thread takes its
// messages. An advise is therefore noticed only when the client's thread pumps, which is why
// AwaitAdvise runs its loop as a job there.
HDDEDATA CALLBACK ClientCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    if (type == XTYP_ADVDATA) {
        gAdvised = true;
        return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    return nullptr;
}

// Another program: a thread of its own with its own DDE instance, started once for the suite as a
// client program stays running from one conversation to the next. Each of its transactions runs
// there while this thread serves (pumps its messages), as the program's message loop would;
// between transactions the test looks at the documents.
class ClientProgram {
public:
    // The empty job returns only after Work has passed DdeInitializeA, so Instance() can be read
    // from the test's thread as soon as the constructor is done.
    ClientProgram() : thread_([this] { Work(); }) {
        Run([] {}); // once its DDE instance is there
    }
    // Work leaves its loop once it sees quit_, and ends the DDE instance in its own thread before
    // the join returns. Every Peer must be gone by then, since a Peer's destructor still runs a
    // job here. The last Pump handles messages the client left for this thread.
    ~ClientProgram() {
        quit_ = true;
        thread_.join();
        docwin::Pump();
    }
    ClientProgram(const ClientProgram&) = delete;
    ClientProgram& operator=(const ClientProgram&) = delete;

    DWORD Instance() const { return instance_; }
    // Hands one job to the client's thread and blocks until it is done, so jobs may capture the
    // caller's locals by reference. Jobs do not queue: there is one slot, and callers must not
    // overlap. The wait ends after 60 seconds, twice the 30 seconds a single transaction is given,
    // so a transaction that gets no answer normally times out by itself first.
    void Run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            // The job and the lowered flag are set under one lock. If finished_ were lowered after
            // the lock was released, a quick job could raise it first and the wait below would
            // miss its end.
            job_ = std::move(job);
            finished_ = false;
        }
        const DWORD start = GetTickCount();
        while (!finished_ && GetTickCount() - start < 60000) {
            // There are no handles to wait for, so this wakes on any message or after 10 ms,
            // whichever is first. The server lives in this thread: without the pumping it could
            // not answer, and the transaction would run into its timeout. The 10 ms limit is what
            // lets the loop notice finished_ when no message comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            docwin::Pump();
        }
        docwin::Pump();
    }

private:
    // DDEML ties an instance and its conversations to the thread that initialised it, so
    // initialising, every client transaction and uninitialising all happen in this function, the
    // transactions as jobs.
    void Work() {
        DdeInitializeA(&instance_, ClientCallback, APPCMD_CLIENTONLY, 0);
        MSG msg;
        while (!quit_) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> hold(lock_);
                // The swap leaves job_ empty, so a job runs once. It is run after the lock is
                // released, because it can take as long as a whole transaction.
                job.swap(job_);
            }
            if (job) {
                job();
                // The acknowledgements of the transaction reach the client's window before the
                // next one starts, as they do for a client with a message loop of its own.
                const DWORD start = GetTickCount();
                while (GetTickCount() - start < 30) {
                    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
                    Sleep(1);
                }
                // Raised last, after the job and the 30 ms of message handling. The atomic store
                // also makes what the job wrote, such as an Answer's bytes, visible to the thread
                // that waits in Run.
                finished_ = true;
            }
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(2);
        }
        DdeUninitialize(instance_);
    }

    DWORD instance_ = 0;
    std::mutex lock_;
    std::function<void()> job_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> quit_{false};
    // Declared last on purpose: members are built in the order of their declaration, and Work uses
    // the lock, the job and both flags as soon as the thread starts.
    std::thread thread_;
};

// The client program of the suite's tests.
ClientProgram*& DdeClient() {
    // Handed out by reference so that the suite's set-up can assign it and its tear-down can
    // delete and clear it. It is null outside the suite, so a Peer can be made only between the
    // two.
    static ClientProgram* client = nullptr;
    return client;
}

// One conversation of the client program, from its connection to its disconnection.
class Peer {
public:
    // Connects in the client's thread while the test's thread serves. A refused topic leaves
    // conversation_ null, which is what Connected() reports; Request and Execute then do nothing
    // and report failure.
    explicit Peer(const char* topic) {
        Run([this, topic] {
            HSZ service = DdeCreateStringHandleA(instance_, "SKELVANE", CP_WINANSI);
            HSZ topicHandle = DdeCreateStringHandleA(instance_, topic, CP_WINANSI);
            conversation_ = DdeConnect(instance_, service, topicHandle, nullptr);
            // The string handles belong to the caller and are needed just for the connect, so they
            // are freed whether or not it succeeded.
            DdeFreeStringHandle(instance_, service);
            DdeFreeStringHandle(instance_, topicHandle);
        });
    }
    // Disconnects in the client's thread, then pumps so that the server has handled the end of the
    // conversation when the destructor returns. Tests rely on this when they check, right after a
    // Peer's scope, that its document or the server's conversation is gone.
    ~Peer() {
        Run([this] {
            if (conversation_) DdeDisconnect(conversation_);
            conversation_ = nullptr;
        });
        docwin::Pump();
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Connected() const { return conversation_ != nullptr; }
    // Sends the command as the item name of a synchronous CF_TEXT request and copies the reply
    // out. Without a conversation the answer stays empty with done false; after a failed
    // transaction done is false too and error says why.
    Answer Request(const std::string& text) {
        Answer answer;
        answer.connected = Connected();
        Run([&] {
            if (!conversation_) return;
            HSZ item = DdeCreateStringHandleA(instance_, text.c_str(), CP_WINANSI);
            HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation_, item, CF_TEXT, XTYP_REQUEST, 30000, nullptr);
            DdeFreeStringHandle(instance_, item);
            answer.done = data != nullptr;
            if (!data) {
                // The error is kept per instance, so it is read at once, before another DDE call
                // can replace it.
                answer.error = DdeGetLastError(instance_);
                return;
            }
            // With no buffer DdeGetData returns the size of the data; the second call then copies
            // that many bytes. The handle a synchronous request returns is the client's to free,
            // so the bytes must be copied before it goes.
            answer.bytes.resize(DdeGetData(data, nullptr, 0, 0));
            if (!answer.bytes.empty()) DdeGetData(data, answer.bytes.data(), static_cast<DWORD>(answer.bytes.size()), 0);
            DdeFreeDataHandle(data);
        });
        return answer;
    }
    // The bytes as they stand: a command's text ends in a zero byte.
    bool Execute(const std::string& bytes) {
        bool done = false;
        Run([&] {
            // An execute carries its command as data, with no item and format 0. The result is not
            // null just when the server acknowledged the command, so a refusal, a timeout and a
            // missing conversation all come back as false. The cast is there because the API takes
            // a pointer that is not const.
            if (conversation_)
                done = DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()), conversation_, nullptr, 0, XTYP_EXECUTE,
                                            30000, nullptr) != nullptr;
        });
        return done;
    }
    // Starts an advise loop that sends its data with each notice, so a change arrives as
    // XTYP_ADVDATA, the one type the callback acts on. The Peer must be connected, as the
    // conversation is not checked here.
    bool AdviseStart(const char* name) {
        bool done = false;
        Run([&] {
            HSZ item = DdeCreateStringHandleA(instance_, name, CP_WINANSI);
            done = DdeClientTransaction(nullptr, 0, conversation_, item, CF_TEXT, XTYP_ADVSTART, 30000, nullptr) !=
                   nullptr;
            DdeFreeStringHandle(instance_, item);
        });
        return done;
    }
    // Waits in the client's thread for an advise.
    bool AwaitAdvise() {
        // Returns at once if the notice came in during an earlier job, since the flag stays up.
        // Otherwise the client's thread handles its messages for up to 10 seconds, while the
        // test's thread goes on serving.
        Run([] {
            const DWORD start = GetTickCount();
            MSG msg;
            while (!gAdvised && GetTickCount() - start < 10000) {
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
                Sleep(5);
            }
        });
        return gAdvised;
    }

private:
    void Run(std::function<void()> job) {
        // Fetched before the job starts, because the jobs above use instance_ for their string
        // handles and connections.
        instance_ = DdeClient()->Instance();
        DdeClient()->Run(std::move(job));
    }

    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
};

// One connection, one transaction, the disconnection.
Answer Request(const std::string& text, const char* topic = "SYSTEM") {
    // The Peer is destroyed on return, so the caller sees the state after the disconnection. A
    // document that the command bound to the conversation is closed by then; a test that needs it
    // open keeps a Peer of its own.
    Peer peer(topic);
    Answer answer = peer.Request(text);
    return answer;
}
bool Execute(const std::string& text, const char* topic = "SYSTEM") {
    Peer peer(topic);
    // The zero byte is built with a count, because a "\0" literal would be taken as an empty
    // string and add nothing.
    return peer.Execute(text + std::string(1, '\0'));
}

std::string TempFolder() {
    // GetTempPathA gives the path with a backslash at its end, so callers append a name directly.
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    return folder;
}
// A molfile without its three header lines (the second names the program and the time).
std::string WithoutHeader(const std::string& text) {
    // Text that is no molfile comes back whole. The SMILES output goes through here with the
    // molfiles, and its single line must not be cut away.
    if (text.find("M  END") == std::string::npos) return text;
    size_t at = 0;
    // Each pass moves to the character after the next line end, so three passes land on the counts
    // line.
    for (int i = 0; i < 3 && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
    return at == std::string::npos || at == 0 ? text : text.substr(at);
}
// Maps the first cell of each line to the cells after it: a row with the tab-separated cells name,
// a and b gives table["name"] = {a, b}. Empty lines, lines starting with # and rows with a single
// cell are skipped, and a repeated name keeps its last row. A file that cannot be opened gives an
// empty table, which the caller notices as a missing name.
std::map<std::string, std::vector<std::string>> ReadTable(const std::string& path) {
    std::map<std::string, std::vector<std::string>> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() >= 2) table[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
    }
    return table;
}
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
// The element symbols of a molfile's atom block, in order.
std::string MolfileElements(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    // Four reads leave the counts line, the fourth, in `line`. Its first three columns hold the
    // number of atoms, so a line starting "  3  2" means that three atom lines follow, each with
    // x, y, z and then the symbol.
    for (int i = 0; i < 4 && std::getline(lines, line); ++i) {}
    const int atoms = line.size() >= 3 ? std::atoi(line.substr(0, 3).c_str()) : 0;
    std::string elements;
    for (int i = 0; i < atoms && std::getline(lines, line); ++i) {
        std::istringstream fields(line);
        double x, y, z;
        std::string symbol;
        fields >> x >> y >> z >> symbol;
        elements += symbol;
    }
    return elements;
}
// The data handle stays the clipboard's, so the text is copied before the unlock and the close. An
// empty result means that the clipboard could not be opened or held no text.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}
Document* FindDocumentTitled(const std::string& title) {
    for (Document* d = Document_First(); d; d = d->Next())
        if (d->GetTitle() == title) return d;
    return nullptr;
}

class DdeWindowTest : public MenusWindowTest {
protected:
    // One client serves the whole suite, while the server is started and stopped around each test
    // in SetUp and TearDown.
    static void SetUpTestSuite() { DdeClient() = new ClientProgram; }
    static void TearDownTestSuite() {
        // The client goes first: its destructor still pumps this thread's messages, and the base
        // then destroys the frame. The base function has to be called by name because this static
        // one hides it.
        delete DdeClient();
        DdeClient() = nullptr;
        MenusWindowTest::TearDownTestSuite();
    }
    void SetUp() override {
        MenusWindowTest::SetUp();
        SDG_InstallForStructRecords(); // structures from SMILES are laid out, as in the program
        // The hooks are in place before the server starts, so a first command already finds them.
        // A DDE instance other than 0 shows that the start succeeded, and without it no test could
        // connect.
        DdeServer_InstallHooks();
        DdeServer_Start();
        ASSERT_NE(DDE_Instance(), 0u);
        folder = TempFolder() + "skelvane_dde\\";
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    // The server stops before the base closes the documents. SPARE_TEMP switches a program-wide
    // flag, so it is lowered here too; left on by a failed test, it would make later EDIT commands
    // keep their files.
    void TearDown() override {
        DdeServer_Stop();
        if (DDE_KeepTemporaryFiles()) DDE_KeepTemporaryFiles() = false;
        MenusWindowTest::TearDown();
    }
    // Lies below the folder of temporary files and ends in a backslash. The place matters: EDIT
    // deletes a client's file there and leaves one elsewhere alone.
    std::string folder;
};

TEST_F(DdeWindowTest, TopicsOfTheTableConnectInAnyCaseAndOthersAreRefused) {
    struct Case {
        const char* topic;
        bool connects;
    };
    const Case cases[] = {{"SYSTEM", true}, {"system", true}, {"System", true}, {"OSWIN#2", true},
                          {"XCALL", true},  {"OSWIN#x", false}, {"FOO", false}};
    // The temporary Peer lives until the end of the whole statement, so Connected() is read during
    // the conversation and the next topic starts after it has ended.
    for (const Case& c : cases) EXPECT_EQ(Peer(c.topic).Connected(), c.connects) << c.topic;
    {
        Peer peer("OSWIN#2");
        ASSERT_TRUE(peer.Connected());
        ASSERT_NE(DDE_FirstConversation(), nullptr);
        // "OSWIN#2" is split at the # into the name OSWIN and the number 2; "OSWIN#x", with no
        // number after the #, was refused above.
        EXPECT_EQ(DDE_FirstConversation()->topicNumber, 2);
        EXPECT_EQ(DDE_FirstConversation()->topicName, "OSWIN");
        const Answer reply = peer.Request("SPARE_TEMP");
        EXPECT_EQ(reply.bytes, (std::vector<unsigned char>{1, 0})) << "a numbered OSWIN gets status and length";
        // Sent a second time to switch the flag back off, as each SPARE_TEMP turns it over.
        peer.Request("SPARE_TEMP");
    }
    EXPECT_EQ(DDE_FirstConversation(), nullptr) << "the disconnection ends the server's conversation";
}

TEST_F(DdeWindowTest, RepliesGiveTheStatusAndTheMessageAndExecutesOnlyAnAcknowledgement) {
    const Answer unknown = Request("XYZ");
    ASSERT_TRUE(unknown.done);
    ASSERT_GE(unknown.bytes.size(), 2u);
    EXPECT_EQ(unknown.bytes[0], 0);
    EXPECT_EQ(unknown.bytes[1], 22);
    EXPECT_EQ(unknown.Message(), "No such command: \"XYZ\"");
    // This request turns the flag on and the execute with trailing white space below turns it off
    // again, so the two have to stay a pair and in this order.
    EXPECT_EQ(Request("SPARE_TEMP").bytes, (std::vector<unsigned char>{1, 0})) << "success is 1, 0 and nothing else";
    EXPECT_TRUE(DDE_KeepTemporaryFiles());
    EXPECT_FALSE(Execute("XYZ")) << "an unknown command is not processed";
    EXPECT_TRUE(Execute("SPARE_TEMP \t \r\n")) << "white space at the end is ignored";
    EXPECT_FALSE(DDE_KeepTemporaryFiles()) << "SPARE_TEMP twice restores the deletion";
    {
        Peer peer("SYSTEM");
        EXPECT_FALSE(peer.Execute(std::string(1000000, 'A'))) << "a million bytes is not processed";
    }
    EXPECT_FALSE(Execute("MAKE_METAFILE x.svx", "OSWIN")) << "MAKE_METAFILE comes by request only";
    struct Case {
        const char* command;
        const char* message;
    };
    // Each command runs in a new conversation that holds no document. The pairs show the order of
    // the checks: SCALE without a number fails on its parameter, while SCALE 100 gets past that
    // and fails on the missing document.
    const Case cases[] = {
        {"LOG_FILE anything", "Command disabled"}, {"OPEN Q", "Bad parameter"}, {"OPEN", "Bad parameter"},
        {"SCALE", "Bad parameter"},                {"SCALE 100", "No current document"},
        {"APPLY", "Bad parameter"},                {"TRANSCRIBE a.mol b.mol c.mol", "Bad parameter"},
        {"SAVEAS c:\\x.mol", "No documents to save"}, {"CLEAN < DOC > DOC", "No current document"},
    };
    for (const Case& c : cases) EXPECT_EQ(Request(c.command).Message(), c.message) << c.command;
    // ACTIVATE without a document of the conversation opens a new one, and binds nothing.
    const size_t before = Document_Count();
    EXPECT_TRUE(Execute("ACTIVATE"));
    ASSERT_EQ(Document_Count(), before + 1);
    EXPECT_NE(Document_GetStorageState(Document_First()), kStorageDdeClient);
    // XCALL hands its whole text to the extension call: a request that names no library and
    // function is refused, and only the XCALL topic takes such a text.
    EXPECT_EQ(Request("justoneword", "XCALL").Message(), "Menu operation failed");
    // On the SYSTEM topic the first word is taken as the command, and the message gives it in
    // upper case.
    EXPECT_EQ(Request("kernel32.dll WinExec calc").Message(), "No such command: \"KERNEL32.DLL\"");
}

TEST_F(DdeWindowTest, FromSmilesAndPipeWriteTheirStructuresAndRefuseBadParameters) {
    const std::string ethanol = folder + "e.mol", benzene = folder + "b.mol";
    // Files left by an earlier run would let the checks below pass without the commands having
    // written anything.
    DeleteFileA(ethanol.c_str());
    DeleteFileA(benzene.c_str());
    const size_t before = Document_Count();
    EXPECT_EQ(Request("FROM_SMILES CCO \"" + ethanol + "\"").bytes, (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(MolfileElements(ReadFile(ethanol)), "CCO") << ReadFile(ethanol);
    // PIPE reads from what stands after < and writes to each of the destinations after >,
    // separated by commas. Here one SMILES text goes to the clipboard as SMILES and to a molfile,
    // and both are checked.
    EXPECT_EQ(Request("PIPE < TEXT_SMILES=c1ccccc1 > CLIP_SMILES,\"" + benzene + "\"").Message(), "");
    EXPECT_EQ(MolfileElements(ReadFile(benzene)), "CCCCCC");
    EXPECT_EQ(ClipboardText(), "c1ccccc1");
    EXPECT_EQ(Document_Count(), before) << "the hidden documents are closed";
    for (const char* bad : {"FROM_SMILES CCO", "PIPE < CLIP >", "PIPE < FILE > DOC", "PIPE < CLIP,DOC > DOC",
                            "PIPE < TEXT_SMILES=CC > TEXT_SMILES"})
        EXPECT_EQ(Request(bad).Message(), "Bad parameter") << bad;
    EXPECT_EQ(Document_Count(), before) << "the destination's refusal closed the source's document";
    // With "DDE Writes Files" off no command writes a file a client names.
    Prefs_App().ddeWritesFiles = 0;
    const std::string refused = folder + "refused.mol";
    for (const std::string& command : {"FROM_SMILES CCO " + refused, "PIPE < T=CC > " + refused,
                                       "CLEAN < T=CC > FILE=" + refused, "TRANSCRIBE " + ethanol + " " + refused,
                                       "SAVEAS " + refused})
        EXPECT_EQ(Request(command).Message(), "Command disabled") << command;
    Prefs_App().ddeWritesFiles = 1;
    EXPECT_FALSE(Exists(refused));
    EXPECT_EQ(Document_Count(), before);

    EXPECT_EQ(Request("PIPE < " + ethanol + " > DOC").Message(), "");
    ASSERT_EQ(Document_Count(), before + 1) << "a DOCUMENT destination keeps the document open";
    Document* piped = Document_First();
    EXPECT_TRUE(piped->Port() && IsWindowVisible(piped->Port()->window)) << "in a visible window";
    // Ethanol, CCO, has two bonds between its heavy atoms: C-C and C-O.
    EXPECT_EQ(piped->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 2u);

    // What RDKit made of these outputs (tools/refs/dde_rdkit.py): the same structures as the
    // references, and the outputs are still the ones it read.
    const std::map<std::string, std::string> outputs = {
        {"ethanol.mol", ReadFile(ethanol)}, {"benzene.mol", ReadFile(benzene)}, {"benzene.smi", ClipboardText()}};
    const std::string stored = std::string(SKELVANE_SHELL_TEST_DATA) + "/dde_transfers/";
    // With this variable set the run stores its own outputs as the new references, and the
    // comparison below then reads those back. The table dde_rdkit.txt is not written here.
    if (std::getenv("SKELVANE_UPDATE_SHELL_REFS")) {
        CreateDirectoryA(stored.c_str(), nullptr);
        for (const auto& [name, bytes] : outputs) std::ofstream(stored + name, std::ios::binary) << bytes;
    }
    const auto reference = ReadTable(std::string(SKELVANE_SHELL_TEST_DATA) + "/dde_rdkit.txt");
    for (const auto& [name, bytes] : outputs) {
        // The header is left out on both sides because it names the time, which differs from run
        // to run. What remains has to match to the byte.
        EXPECT_EQ(WithoutHeader(bytes), WithoutHeader(ReadFile(stored + name))) << name << ": the output RDKit read";
        ASSERT_TRUE(reference.count(name)) << name;
        // Each row holds two cells after the name, RDKit's reading of the output and the
        // reference, and they must be the same text.
        ASSERT_EQ(reference.at(name).size(), 2u) << name;
        EXPECT_EQ(reference.at(name)[0], reference.at(name)[1]) << name << ": RDKit's reading and the reference";
    }
}

TEST_F(DdeWindowTest, OpenShowsAFileUnboundAndEditHoldsItForTheClient) {
    const std::string shown = TempFolder() + "skelvane dde example.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, shown.c_str(), FALSE));
    // Besides opening the file this covers a command in lower case, several spaces before the
    // parameter and a quoted path with spaces in it.
    EXPECT_TRUE(Execute("open   \"" + shown + "\""));
    Document* open = FindDocumentTitled("skelvane dde example.svx");
    ASSERT_NE(open, nullptr) << "the title is the file's name";
    EXPECT_NE(Document_GetStorageState(open), kStorageDdeClient);
    EXPECT_TRUE(Exists(shown)) << "a plain OPEN leaves the file";
    // The document is not bound to the client, so the disconnection left it open and the test has
    // to close it.
    docwin::CloseDocuments();

    const std::string edited = folder + "edited.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, edited.c_str(), FALSE));
    // Cleared before the conversation, so that a notice left from earlier cannot pass for the one
    // the save sends.
    gAdvised = false;
    {
        Peer peer("SYSTEM");
        ASSERT_EQ(peer.Request("EDIT \"" + edited + "\" Two words").bytes, (std::vector<unsigned char>{1, 0}));
        Document* held = FindDocumentTitled("Two words");
        ASSERT_NE(held, nullptr) << "the two words are the title";
        EXPECT_EQ(Document_GetStorageState(held), kStorageDdeClient);
        EXPECT_FALSE(Exists(edited)) << "EDIT deletes the client's temporary file once it is read";
        // The item is the file's name without folder and extension, although the document's title
        // is "Two words". The loop is started before the save, since the notice goes to a client
        // that has asked for it.
        ASSERT_TRUE(peer.AdviseStart("edited"));

        // The user changes the drawing and saves it: the file comes back and the client hears.
        held->CurrentDrawing()->CreateAtom(DPoint{2000, 2000}, nullptr, -1);
        held->SetModified();
        // Save comes through the frame's menu and not to a particular document, so the held one's
        // window is selected first.
        DocWindow_Select(held->Port());
        Menu(kMenuSave);
        EXPECT_TRUE(Exists(edited)) << "Save wrote the client's file again";
        EXPECT_TRUE(peer.AwaitAdvise()) << "the client heard of the save";
        EXPECT_EQ(FindDocumentTitled("Two words"), held) << "the document stays open and held";
        EXPECT_FALSE(held->IsModified());
    }
    EXPECT_EQ(FindDocumentTitled("Two words"), nullptr) << "the client's leaving closes its document";
    EXPECT_TRUE(Exists(edited));

    // OPEN Q marks the document quiet: its labels are not rewritten.
    const std::string quiet = folder + "quiet.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, quiet.c_str(), FALSE));
    {
        Peer peer("SYSTEM");
        // Peer::Execute sends the bytes as they stand, so the ending zero is added by hand here,
        // unlike with the free Execute.
        ASSERT_TRUE(peer.Execute("EDIT Q " + quiet + " Quiet" + std::string(1, '\0')));
        Document* held = FindDocumentTitled("Quiet");
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(DDE_IsQuietDocument(held));
        ASSERT_NE(Objects_HydrogenRewriteOff(), nullptr);
        EXPECT_TRUE(Objects_HydrogenRewriteOff()(held)) << "the labels' rewriting asks the conversation";
    }

    // OPEN on OSWIN is an EDIT for the outside database program.
    const std::string foreign = folder + "foreign.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, foreign.c_str(), FALSE));
    {
        Peer peer("OSWIN");
        ASSERT_TRUE(peer.Execute("OPEN " + foreign + std::string(1, '\0')));
        // The command gave no title, so the document gets this fixed one.
        Document* held = FindDocumentTitled("From Foreign Application");
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(Document_GetStorageState(held), kStorageDdeClient);
        EXPECT_FALSE(Exists(foreign));
    }

    // After one SPARE_TEMP the file stays.
    ASSERT_TRUE(Execute("SPARE_TEMP"));
    // Uses the copy that the save above wrote again. The SPARE_TEMP after it turns the flag back
    // off, so that the last check is made with deletion on.
    EXPECT_TRUE(Execute("EDIT \"" + edited + "\""));
    EXPECT_TRUE(Exists(edited)) << "kept while SPARE_TEMP is on";
    ASSERT_TRUE(Execute("SPARE_TEMP"));
    // A file outside the folder of temporary files is never deleted, whatever the client asks.
    EXPECT_TRUE(Execute(std::string("EDIT \"") + SKELVANE_EXAMPLE_DOCUMENT + "\""));
    EXPECT_TRUE(Exists(SKELVANE_EXAMPLE_DOCUMENT));
}

TEST_F(DdeWindowTest, OpenFailuresAndPicturesOfFiles) {
    // The recorder keeps every event since the test began, so the new alert is counted against
    // this number, and the loop below ends with the text of the last one.
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    EXPECT_EQ(Request("OPEN \"" + folder + "noextension\"").Message(), "Couldn't open file");
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    std::string alert;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) alert = e.text;
    EXPECT_NE(alert.find("recognizable file extension"), std::string::npos) << alert;

    const std::string gif = folder + "p.gif";
    std::ofstream(gif, std::ios::binary) << "GIF89a";
    // The file holds just the six-byte GIF signature, so there is no picture to make. The failures
    // are asked for on a numbered OSWIN topic because that one answers with a status and message.
    EXPECT_EQ(Request("MAKE_METAFILE \"" + gif + "\"", "OSWIN#1").Message(), "Couldn't create picture from file");
    EXPECT_EQ(Request("MAKE_METAFILE a b", "OSWIN#1").Message(), "Bad parameter");

    const std::string drawing = folder + "picture.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, drawing.c_str(), FALSE));
    const Answer picture = Request("MAKE_METAFILE \"" + drawing + "\"", "OSWIN");
    ASSERT_GT(picture.bytes.size(), 16u + 18u) << "the plain topic gets the bytes alone";
    // Puts four bytes together with the lowest first. The top byte is made unsigned before its
    // shift, since moving a set high bit into the sign of an int would overflow.
    auto word = [&](size_t at) {
        return static_cast<uint32_t>(picture.bytes[at] | picture.bytes[at + 1] << 8 | picture.bytes[at + 2] << 16 |
                                     static_cast<uint32_t>(picture.bytes[at + 3]) << 24);
    };
    // The bytes begin like a 32-bit METAFILEPICT: the mapping mode at 0, the width at 4 and the
    // height at 8, with the metafile's bits starting at 16.
    EXPECT_EQ(word(0), static_cast<uint32_t>(MM_ANISOTROPIC));
    EXPECT_GT(word(4), 0u);
    EXPECT_GT(word(8), 0u);
    // The metafile's own header counts its size in 16-bit words.
    EXPECT_EQ(2 * word(16 + 6), picture.bytes.size() - 16) << "16 bytes and the metafile's bits";
    // Left without the leading 16 bytes, so the file starts with the metafile's own header.
    std::ofstream(std::string(SKELVANE_SHELL_SHOTS) + "/dde-picture.wmf", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.bytes.data() + 16),
               static_cast<std::streamsize>(picture.bytes.size() - 16));
}

TEST_F(DdeWindowTest, PrintPrintsEveryPageOnTheDefaultPrinterWithoutADialogAndClosesTheFile) {
    const std::string file = folder + "printed.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, file.c_str(), FALSE));
    const size_t before = Document_Count();
    {
        // Stands in for the printer within this block and counts dialogs and sheets. The good
        // print comes first, because the failures set afterwards stay on for the rest of the
        // block.
        printtest::StandInPrinter printer;
        EXPECT_EQ(Request("PRINT -p \"" + file + "\"").bytes, (std::vector<unsigned char>{1, 0}));
        EXPECT_EQ(printer.dialogsShown, 0) << "no dialog waits for a user";
        EXPECT_EQ(printer.sheets.size(), 1u) << "the one page of the example";
        printer.failStartDoc = true;
        EXPECT_EQ(Request("OPEN -p \"" + file + "\"").Message(), "Couldn't print file")
            << "a print that failed is no success";
        printer.installed = false;
        EXPECT_EQ(Request("PRINT \"" + file + "\"").Message(), "Couldn't print file") << "no printer";
    }
    // Checked after one good and two failed prints, so the failures too must have closed what they
    // opened.
    EXPECT_EQ(Document_Count(), before) << "the printed documents are closed";
    EXPECT_TRUE(Exists(file)) << "and their file stays";
    EXPECT_EQ(Request("PRINT").Message(), "Bad parameter");
    EXPECT_EQ(Request("PRINT -p").Message(), "Bad parameter");
}

// Distance between the ends of the first bond in document units, or 0 without one. The scaling
// test divides by it, so it needs a document with a bond.
double FirstBondLength(Document* document) {
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    if (bonds.empty()) return 0;
    const SVBond* bond = static_cast<const SVBond*>(bonds[0]);
    return std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                      bond->atom2->position.y - bond->atom1->position.y);
}

// While a command of another program runs the document windows are not painted: a paint asked
// for in the middle of the command returns at once and the window keeps what it showed; once the
// command is done the window is painted again and shows the document.
TEST_F(DdeWindowTest, WindowsAreNotPaintedWhileACommandRunsAndArePaintedAfterIt) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Show(document);
    // Static so that the handler, which captures nothing, can reach them, and so that they still
    // exist for as long as it stays in the command table.
    static HWND window = nullptr;
    static int32_t counter = -1;
    static size_t painted = 0; // pixels that changed after the command filled the window
    window = document->Port()->window;
    constexpr COLORREF kFill = RGB(255, 0, 255);
    // The server runs in the test's thread, so the handler may draw in the window and call
    // UpdateWindow directly. Returning an empty string makes the reply a plain success.
    DDECommandTable::Instance().Add("SYSTEM", 1, "PAINT_PROBE", [](DDERequest&) -> std::string {
        counter = Doc_OperationCounter();
        RECT all;
        GetClientRect(window, &all);
        HDC dc = GetDC(window);
        HBRUSH brush = CreateSolidBrush(kFill);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
        // The fill goes straight to the window without a paint message. UpdateWindow would then
        // normally paint before it returns, so a second capture that equals this one proves that
        // the paint was held back.
        const WindowPixels filled = Window_CapturePixels(window);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        const WindowPixels shot = Window_CapturePixels(window);
        painted = 0;
        for (size_t i = 0; i < shot.pixels.size() && i < filled.pixels.size(); ++i)
            painted += shot.pixels[i] != filled.pixels[i];
        return {};
    });
    EXPECT_EQ(Request("PAINT_PROBE").bytes, (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(counter, 1) << "the command runs with the operation counter raised";
    EXPECT_EQ(painted, 0u) << "the paint asked for during the command drew nothing";
    EXPECT_EQ(Doc_OperationCounter(), 0) << "and it is lowered after the command";
    // Nothing is invalidated here: the window has to be painted from what the command left
    // pending.
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels after = Window_CapturePixels(window);
    size_t filled = 0;
    // The fill colour as a pixel value. Its red and blue are equal, so the comparison holds
    // whichever of the two comes first in the pixel.
    for (uint32_t pixel : after.pixels)
        filled += pixel == 0xFF00FFu;
    EXPECT_EQ(filled, 0u) << "the window is painted once the command is done";
    ExpectShowsTheDocument(document, "dde-paint-after-command");
}

// The Scale command (Object > Scale..., with its labels) and DDE SCALE bring what follows the
// atoms (atom labels, captions) up to date once, after the scaling: every object of the example
// document (a caption) and of a molfile (the OH label) ends where the scaling about the
// selection's corner puts it.
TEST_F(DdeWindowTest, ScalingMovesWhatFollowsTheAtomsWithThem) {
    const struct {
        std::string source, copy, title;
        bool labelled;
    } files[] = {{SKELVANE_EXAMPLE_DOCUMENT, "followers.svx", "Followers", false},
                 {std::string(SKELVANE_SHELL_TEST_DATA) + "/ethanol.mol", "labelled.mol", "Labelled", true}};
    for (const auto& file : files) {
        const std::string edited = folder + file.copy;
        ASSERT_TRUE(CopyFileA(file.source.c_str(), edited.c_str(), FALSE));
        // Made anew for each file; its end at the bottom of the loop closes that file's document
        // before the next one is opened.
        Peer peer("SYSTEM");
        ASSERT_EQ(peer.Request("EDIT \"" + edited + "\" " + file.title).bytes,
                  (std::vector<unsigned char>{1, 0}));
        Document* held = FindDocumentTitled(file.title);
        ASSERT_NE(held, nullptr);
        Show(held);
        std::vector<int> kinds;
        // Where each atom and caption is anchored (a caption's measured extent need not double
        // exactly with its font).
        const auto places = [held, &kinds] {
            std::vector<DPoint> out;
            kinds.clear();
            // The drawing's own objects come first and the document's members after them. The
            // lists before and after a scaling are compared by index, so both have to be gathered
            // in this one order; kinds is filled alongside to name an object in a failure.
            std::vector<SVObject*> objects(held->CurrentDrawing()->Objects().begin(),
                                           held->CurrentDrawing()->Objects().end());
            for (SVObject* member : Document_AllObjects(held)->AllMembers())
                objects.push_back(member);
            for (SVObject* object : objects) {
                const SVObjectKind kind = object->Kind();
                if (kind != SVObjectKind::Atom && kind != SVObjectKind::Text) continue;
                kinds.push_back(static_cast<int>(kind));
                DPoint at{};
                out.push_back(object->GetPosition(at));
            }
            return out;
        };
        // Scaling by 2 doubles every object's offset from the first one.
        const auto expectScaledBy2 = [&](const std::vector<DPoint>& before, const char* how) {
            // Comparing offsets from the first object leaves out the fixed point of the scaling.
            // If the first lies at y 100 and another at 300, the offset of 200 must become 400,
            // give or take 20, wherever the first one ended up. More than two objects are asked
            // for so that at least two offsets are compared.
            const std::vector<DPoint> after = places();
            ASSERT_EQ(after.size(), before.size()) << how;
            ASSERT_GT(after.size(), 2u) << how;
            for (size_t i = 1; i < after.size(); ++i) {
                EXPECT_NEAR(after[i].y - after[0].y, 2 * (before[i].y - before[0].y), 20.0)
                    << how << ": object " << i << " kind " << kinds[i];
                EXPECT_NEAR(after[i].x - after[0].x, 2 * (before[i].x - before[0].x), 20.0)
                    << how << ": object " << i << " kind " << kinds[i];
            }
            // An atom label is laid out again at its atom: the atom lies within the label.
            for (SVObject* atom : held->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
                SVObject* label = static_cast<SVAtom*>(atom)->LabelObject();
                if (!label) continue;
                DRect box;
                label->GetBounds(box);
                DPoint at{};
                atom->GetPosition(at);
                EXPECT_TRUE(at.y >= box.top && at.y <= box.bottom && at.x >= box.left && at.x <= box.right)
                    << how << ": the label sits on its atom";
            }
            // The holding back of dependent updates has to be balanced and no redraw left waiting,
            // or later edits would not bring labels and captions up to date.
            EXPECT_EQ(Objects_DependentUpdateSuspension(), 0) << how;
            EXPECT_EQ(Objects_PendingRedrawCount(), 0u) << how;
        };
        // Guards the test's data: the molfile must bring an atom label and the example a caption,
        // or the checks below would have nothing to follow the atoms.
        ASSERT_EQ(!Document_AllObjects(held)->AtomLabels().empty(), file.labelled) << file.title;
        ASSERT_TRUE(file.labelled || Count(held, SVObjectKind::Text) > 0) << file.title << " has a caption";

        // The command, with its atom labels scaled too and the document's settings left as they are.
        Menu(kMenuSelectAll);
        // Taken after Select All and before the command, with the same gathering as the later
        // list.
        std::vector<DPoint> before = places();
        recorder.answers.push_back(2);
        recorder.modalScripts.push_back([](HWND dialog) {
            // The box is clicked only when it is off, since a click on a checked one would turn it
            // off.
            if (IsDlgButtonChecked(dialog, 8) != BST_CHECKED) SendDlgItemMessageA(dialog, 8, BM_CLICK, 0, 0);
            HWND percent = GetDlgItem(dialog, 4);
            SetFocus(percent);
            SetWindowTextA(percent, "200");
            // Posted, not sent: the dialog's own message loop has to take Return from the queue to
            // treat it as a key of the dialog.
            PostMessageA(percent, WM_KEYDOWN, VK_RETURN, 1);
            PostMessageA(percent, WM_KEYUP, VK_RETURN, 0xC0000001);
        });
        // Opens the modal dialog and comes back when it has closed, so its answer and script had
        // to be queued beforehand.
        Menu(243);
        held->CommitPendingUndo();
        expectScaledBy2(before, "Scale command");
        // Takes the scaling back, so that DDE SCALE starts from the original size and not from a
        // drawing already doubled. The selection is dropped as well, because SCALE makes its own.
        Menu(kMenuUndo);
        held->CommitPendingUndo();
        held->UnselectAllQuietly();

        before = places();
        EXPECT_EQ(peer.Request("SCALE 200").Message(), "");
        held->CommitPendingUndo();
        expectScaledBy2(before, "DDE SCALE");
        Show(held);
        ExpectShowsTheDocument(held, file.labelled ? "dde-scale-labelled" : "dde-scale-followers");
    }
}

TEST_F(DdeWindowTest, ScaleOnTheClientsDocumentReadsAPercentage) {
    const std::string edited = folder + "scaled.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, edited.c_str(), FALSE));
    Peer peer("SYSTEM");
    ASSERT_EQ(peer.Request("EDIT \"" + edited + "\" Scaled").bytes, (std::vector<unsigned char>{1, 0}));
    Document* held = FindDocumentTitled("Scaled");
    ASSERT_NE(held, nullptr);
    Show(held);
    struct Step {
        const char* command;
        const char* message;
        double ratio; // the first bond's length after the command to before it
        size_t undoSteps;
    };
    // The steps build on one another. From a first bond of length L the lengths are L, 2L, 2L, 2L
    // and L again: the two refused commands change nothing and 50 undoes the 200.
    const Step steps[] = {{"SCALE 100", "", 1.0, 1},           {"SCALE 200", "", 2.0, 1},
                          {"SCALE 0", "Bad parameter", 1.0, 0}, {"SCALE abc", "Bad parameter", 1.0, 0},
                          {"SCALE 50", "", 0.5, 1}};
    for (const Step& s : steps) {
        const double before = FirstBondLength(held);
        const size_t depth = held->UndoDepth();
        const Answer reply = peer.Request(s.command);
        EXPECT_EQ(reply.Message(), s.message) << s.command << ": " << reply.done << " " << reply.bytes.size() << " error " << reply.error;
        held->CommitPendingUndo();
        EXPECT_NEAR(FirstBondLength(held) / before, s.ratio, 1e-9) << s.command;
        // The pending step is committed before the depth is read. A scaling may add at most one
        // undo step and a refused command none.
        EXPECT_LE(held->UndoDepth(), depth + s.undoSteps) << s.command;
        EXPECT_TRUE(Document_Selection(held)->Members().empty()) << "what SCALE selected it unselects";
    }
    EXPECT_EQ(CommandHandler_LastCommandId(), kCmdRepeatResize) << "Repeat scales once more";
    EXPECT_EQ(peer.Request("CLEAN < DOC > DOC").Message(), "") << "the client's document is laid out again";
    // APPLY reads a style sheet into the client's document as one undo step; a file that is no
    // style sheet changes nothing and the client hears so.
    held->CommitPendingUndo();
    // Read after a commit, so that a step still open from CLEAN is not counted as one of APPLY's.
    const size_t depth = held->UndoDepth();
    EXPECT_EQ(peer.Request(std::string("APPLY \"") + SKELVANE_EXAMPLE_DOCUMENT + "\"").Message(), "");
    held->CommitPendingUndo();
    EXPECT_EQ(held->UndoDepth(), depth + 1);
    const std::string broken = folder + "broken.svs";
    std::ofstream(broken, std::ios::binary) << "not a style sheet";
    // A file that exists but is no style sheet gives a different message from a missing one, which
    // counts as a bad parameter below.
    EXPECT_EQ(peer.Request("APPLY " + broken).Message(), "Couldn't read settings file");
    held->CommitPendingUndo();
    EXPECT_EQ(held->UndoDepth(), depth + 1);
    EXPECT_EQ(peer.Request("APPLY " + folder + "missing.svs").Message(), "Bad parameter");
    EXPECT_EQ(FindDocumentTitled("Scaled"), held) << "and stays open";
    Show(held);
    ExpectShowsTheDocument(held, "dde-scale");
}

} // namespace

namespace {

// A conversation that a handler holds while it runs the message loop.
class HeldConversation : public DDE_VHK {
public:
    // The conversation handle is made up. It must never reach DDEML, which is why the test first
    // asserts that no DDE instance exists.
    HeldConversation() : DDE_VHK("SYSTEM", "SYSTEM", reinterpret_cast<HCONV>(0x1234), 0) {}
    ~HeldConversation() override { ++Destroyed(); }
    // Kept outside the object, so that the count can still be read after the conversation has been
    // destroyed.
    static int& Destroyed() {
        static int count = 0;
        return count;
    }
    bool WriteBack() override { return false; }
    bool OpenDocument(const std::string&, bool) override { return false; }
    void RegisterCommands() override {}
    std::string ServiceName() const override { return "TEST"; }
    DDE_VHK* NewConversation(const std::string&, const std::string&, HCONV, int32_t) override { return nullptr; }
};

// Follows one conversation through three releases. With busy raised, the first lowers the count
// and leaves the object alive; the second destroys it; the third finds it gone and leaves the
// count of destructions at 1.
TEST(DdeConversationTest, AReleaseWhileAHandlerHoldsTheConversationOnlyLowersItsBusyCount) {
    // Depends on the window tests stopping the server in their TearDown, as all of them share one
    // process.
    ASSERT_EQ(DDE_Instance(), 0u) << "no server runs: nothing is disconnected for real";
    HeldConversation::Destroyed() = 0;
    auto* held = new HeldConversation;
    ++held->busy;               // the handler holds it
    DDE_Release(held);          // the client disconnects meanwhile
    EXPECT_TRUE(DDE_IsLive(held));
    EXPECT_EQ(HeldConversation::Destroyed(), 0);
    DDE_Release(held);          // the handler lets go
    // From here on held points to a destroyed object. The test may pass the pointer on but must
    // not read through it.
    EXPECT_FALSE(DDE_IsLive(held));
    EXPECT_EQ(HeldConversation::Destroyed(), 1);
    DDE_Release(held);          // a second release of a gone conversation does nothing
    EXPECT_EQ(HeldConversation::Destroyed(), 1);
}

} // namespace
