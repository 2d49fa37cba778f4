// The OLE server as containers, clients and installers meet it: the staged program run with its
// registration switches, started by COM for a document and ended by its last reference, and its
// type library walked as a late-binding client walks it; and the bases in-process.
#include <gtest/gtest.h>

#include <ole2.h>
#include <oleauto.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/tests/WindowShot.h"
#include "ole/GuidText.h"
#include "ole/OleBases.h"
#include "ole/OleIds.h"
#include "ole/OleRef.h"
#include "ole/OleServer.h"
#include "ole/OleServices.h"
#include "ole/tests/TestVariants.h"

#include "Skelvane_h.h"

namespace {

constexpr DWORD kRunTimeoutMs = 60000;

std::string ProgramPath() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    char full[MAX_PATH + 1] = {};
    GetFullPathNameA((folder + SKELVANE_STAGED_PROGRAM_FROM_BIN).c_str(), MAX_PATH, full, nullptr);
    return full;
}

// A fresh folder for the program's current directory.
std::string TempFolder(const char* name) {
    char base[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "\\Skelvane.reg").c_str());
    return folder;
}

// Runs the program with the arguments in the folder; its exit code, or -1 when it did not end.
int RunProgram(const std::string& arguments, const std::string& folder) {
    std::string command = "\"" + ProgramPath() + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = [&] {
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                              &process);
    };
    // Under a loaded machine Wine's server now and then answers a start with an internal error
    // (1359) that a second try does not meet.
    bool started = start();
    if (!started && GetLastError() == ERROR_INTERNAL_ERROR) {
        Sleep(500);
        started = start();
    }
    if (!started) {
        std::fprintf(stderr, "could not start %s: system error %lu\n", command.c_str(),
                     static_cast<unsigned long>(GetLastError()));
        return -2;
    }
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

bool ClassesKeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::string ClassesText(const std::string& path) {
    char text[1024] = {};
    LONG size = sizeof text;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, path.c_str(), text, &size) != ERROR_SUCCESS) return "<none>";
    return text;
}

uint64_t LastWrite(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    FILETIME time{};
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &time);
    RegCloseKey(key);
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

const std::string kClsidText = Guid_BracedText(kClsidSkelvaneDocument);
const std::string kTypeLibKey = "TYPELIB\\" + Guid_BracedText(kLibidSkelvane) + "\\7.0";

// The running Skelvane.exe processes.
std::vector<DWORD> ServerProcesses() {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, "Skelvane.exe") == 0) ids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

// The visible windows of the process with their titles, for a failure's message.
std::string VisibleWindows(DWORD id) {
    struct Find {
        DWORD id;
        std::string found;
    } find{id, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Find*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != f->id || !IsWindowVisible(window)) return TRUE;
            char title[256] = {}, cls[64] = {};
            GetWindowTextA(window, title, sizeof title);
            GetClassNameA(window, cls, sizeof cls);
            f->found += std::string(cls) + " \"" + title + "\"; ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found.empty() ? "no visible window" : find.found;
}

// Waits until the process has ended; false when it is still running after the time.
bool WaitForEnd(DWORD id, DWORD timeoutMs) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return true;
    const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (!ended) std::printf("server %lu still running: %s\n", static_cast<unsigned long>(id), VisibleWindows(id).c_str());
    return ended;
}

// OLE for the test's thread while it lives.
struct OleScope {
    const bool started = SUCCEEDED(OleInitialize(nullptr));
    ~OleScope() {
        if (started) OleUninitialize();
    }
};

// Ends, after a generous time, any server that a call into it left hanging, saying what windows
// it showed, so that a server stuck at start-up fails the test instead of holding it forever.
class ServerWatchdog {
public:
    explicit ServerWatchdog(DWORD timeoutMs) : timeoutMs_(timeoutMs) {
        stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
    }
    ~ServerWatchdog() {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(stop_);
    }
    ServerWatchdog(const ServerWatchdog&) = delete;
    ServerWatchdog& operator=(const ServerWatchdog&) = delete;

private:
    static DWORD WINAPI Watch(void* self) {
        auto* watchdog = static_cast<ServerWatchdog*>(self);
        if (WaitForSingleObject(watchdog->stop_, watchdog->timeoutMs_) == WAIT_OBJECT_0) return 0;
        for (DWORD id : ServerProcesses()) {
            std::printf("watchdog: server %lu hangs: %s\n", static_cast<unsigned long>(id), VisibleWindows(id).c_str());
            std::fflush(stdout);
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
                TerminateProcess(process, 1);
                CloseHandle(process);
            }
        }
        return 0;
    }
    DWORD timeoutMs_;
    HANDLE stop_;
    HANDLE thread_;
};

void EndServers() {
    for (DWORD id : ServerProcesses())
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
}

DWORD WINAPI ProbeServer(void*) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    IUnknown* object = nullptr;
    const HRESULT made =
        CoCreateInstance(kClsidSkelvaneDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object));
    if (object) object->Release();
    CoUninitialize();
    return SUCCEEDED(made) ? 0 : 1;
}

// Whether COM reaches the program as a local server here at all: once per test program, a
// document is made and released on a thread of its own within a minute and a half. Under the
// prefixes that tools/wine-ctest boots, Wine's RPC service does not carry calls between
// processes (the first call waits minutes and fails), and the tests that need it are skipped.
bool LocalServerReachable() {
    static const bool reachable = [] {
        HANDLE thread = CreateThread(nullptr, 0, ProbeServer, nullptr, 0, nullptr);
        if (!thread) return false;
        const bool ended = WaitForSingleObject(thread, 90000) == WAIT_OBJECT_0;
        if (!ended) EndServers();
        WaitForSingleObject(thread, 30000);
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        for (DWORD id : ServerProcesses())
            if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id)) {
                WaitForSingleObject(process, kRunTimeoutMs);
                CloseHandle(process);
            }
        EndServers();
        return ended && code == 0;
    }();
    return reachable;
}

#define SKIP_WITHOUT_RPC_SERVICE()                                                               \
    if (!LocalServerReachable())                                                                 \
    GTEST_SKIP() << "COM calls do not reach a local server in this Wine prefix (its RPC service " \
                    "carries no calls between processes)"

class OleRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RunProgram("/RegServer", TempFolder("ole-reg")), 0); }
    // A server that COM started for this test has ended before the next test asks COM for one
    // (else COM may hand that test the class object of a server on its way out); one that fails
    // to end is not left behind.
    void TearDown() override {
        for (DWORD id : ServerProcesses())
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
                if (WaitForSingleObject(process, kRunTimeoutMs) != WAIT_OBJECT_0) {
                    ADD_FAILURE() << "server " << id << " did not end: " << VisibleWindows(id);
                    TerminateProcess(process, 1);
                    WaitForSingleObject(process, 5000);
                }
                CloseHandle(process);
            }
    }
};

} // namespace

// The REGEDIT file: its header, the document factory's entries before the application
// factory's, no blank line at its end, the same bytes every time and whatever the switch's case.
TEST(OleRegFileTest, WritesTheSameRegistrationFileWithoutAWindowOrOle) {
    const std::string folder = TempFolder("ole-regfile");
    const std::string file = folder + "\\Skelvane.reg";
    ASSERT_EQ(RunProgram("/RegToFile", folder), 0);
    const std::string first = ReadFileBytes(file);
    ASSERT_EQ(first.rfind("REGEDIT\r\n", 0), 0u);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first.substr(first.size() - 2), "\r\n");
    EXPECT_NE(first.substr(first.size() - 4), "\r\n\r\n");
    const std::vector<std::string> lines = Lines(first);
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[1], "HKEY_CLASSES_ROOT\\Skelvane.Document = VH Skelvane Drawing");
    size_t application = 0, documentClass = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].empty()) << "line " << i;
        if (lines[i] == "HKEY_CLASSES_ROOT\\Skelvane.Application = VH Skelvane Application") application = i;
        if (lines[i] == "HKEY_CLASSES_ROOT\\CLSID\\" + kClsidText + "\\AuxUserType\\3 = Skelvane Quellon 7.0")
            documentClass = i;
    }
    EXPECT_GT(documentClass, 0u);
    EXPECT_EQ(application, documentClass + 1) << "the application factory follows the document factory";
    EXPECT_EQ(lines.back(), "HKEY_CLASSES_ROOT\\CLSID\\" + Guid_BracedText(kClsidSkelvaneApplication) +
                                "\\LocalServer32 = " + ProgramPath() + " /Automation");
    // An entry without a value ends right after its key; the style sheets have an icon, the
    // template information none.
    EXPECT_NE(first.find("\r\nHKEY_CLASSES_ROOT\\Skelvane.Document.6.0\\Insertable\r\n"), std::string::npos);
    EXPECT_NE(first.find("\\svsfile\\DefaultIcon = "), std::string::npos);
    EXPECT_EQ(first.find("\\skrfile\\DefaultIcon"), std::string::npos);

    for (const char* again : {"-regtofile", "/REGTOFILE /RegServer"}) {
        ASSERT_EQ(RunProgram(again, folder), 0) << again;
        EXPECT_EQ(ReadFileBytes(file), first) << again;
    }
}

TEST_F(OleRegistrationTest, RegistersOnceAndUnregistersItsKeys) {
    EXPECT_EQ(ClassesText("Skelvane.Document.6.0\\CLSID"), kClsidText);
    EXPECT_EQ(ClassesText("Skelvane.Document\\CurVer"), "Skelvane.Document.6.0");
    EXPECT_EQ(ClassesText(".svx"), "Skelvane.Document.6.0");
    EXPECT_EQ(ClassesText("svsfile\\Shell\\Open\\ddeexec\\application"), "SKELVANE");
    EXPECT_TRUE(ClassesKeyExists(kTypeLibKey));
    // A program path with a blank is quoted where it starts the program, so that nothing else
    // can be started in its place.
    const std::string path = ProgramPath();
    const std::string command = path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
    EXPECT_EQ(ClassesText("CLSID\\" + kClsidText + "\\LocalServer32"), command);
    EXPECT_EQ(ClassesText("svsfile\\Shell\\Print\\Command"), command + " -p \"%1\"");

    // Registration over the same registration writes nothing.
    const uint64_t before = LastWrite("CLSID\\" + kClsidText + "\\LocalServer32");
    ASSERT_NE(before, 0u);
    Sleep(50);
    ASSERT_EQ(RunProgram("-regserver", TempFolder("ole-reg")), 0);
    EXPECT_EQ(LastWrite("CLSID\\" + kClsidText + "\\LocalServer32"), before);

    // Unregistration wins over registration and takes the whole trees away.
    ASSERT_EQ(RunProgram("/UnregServer /RegServer", TempFolder("ole-reg")), 0);
    for (const std::string& key : {std::string("Skelvane.Document"), std::string("Skelvane.Document.6.0"),
                                   "CLSID\\" + kClsidText, kTypeLibKey, std::string(".svx"), std::string("svsfile"),
                                   std::string("Skelvane.Application")})
        EXPECT_FALSE(ClassesKeyExists(key)) << key;
    // Removing what is not there ends as quietly.
    EXPECT_EQ(RunProgram("/UnregServer", TempFolder("ole-reg")), 0);
    ASSERT_EQ(RunProgram("/RegServer", TempFolder("ole-reg")), 0);
}

namespace {

// The type information of the library's type of that name, or none.
OleRef<ITypeInfo> TypeNamed(ITypeLib* library, const wchar_t* typeName) {
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        OleRef<ITypeInfo> info;
        if (FAILED(library->GetTypeInfo(i, info.Out()))) continue;
        BSTR name = nullptr;
        info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        const bool match = name && wcscmp(name, typeName) == 0;
        SysFreeString(name);
        if (match) return info;
    }
    return {};
}

// The DISPID a late-binding client gets for the member's name, or MEMBERID_NIL.
MEMBERID IdOfName(ITypeInfo* info, const wchar_t* member) {
    std::wstring name = member;
    LPOLESTR names[] = {name.data()};
    MEMBERID id = MEMBERID_NIL;
    if (FAILED(info->GetIDsOfNames(names, 1, &id))) return MEMBERID_NIL;
    return id;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// The library's types with their kinds and function counts, for a failure's message.
std::string Dump(ITypeLib* library) {
    std::string out;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        OleRef<ITypeInfo> info;
        if (FAILED(library->GetTypeInfo(i, info.Out()))) continue;
        BSTR name = nullptr;
        info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        TYPEATTR* attributes = nullptr;
        info->GetTypeAttr(&attributes);
        out += Narrow(name) + " kind " + std::to_string(attributes ? attributes->typekind : -1) + " functions " +
               std::to_string(attributes ? attributes->cFuncs : -1) + "\n";
        if (attributes) info->ReleaseTypeAttr(attributes);
        SysFreeString(name);
    }
    return out;
}

} // namespace

TEST_F(OleRegistrationTest, TypeLibraryGivesTheMembersTheirDispatchIds) {
    OleScope ole;
    ASSERT_TRUE(ole.started);
    {
        OleRef<ITypeLib> library;
        ASSERT_EQ(LoadRegTypeLib(kLibidSkelvane, 7, 0, 1033, library.Out()), S_OK);
        struct Row {
            const wchar_t* interfaceName;
            const wchar_t* member;
            MEMBERID id;
        };
        for (const Row& row : {Row{L"ISkelvaneDocument", L"Activate", 0x6002000C},
                               Row{L"ISkelvaneApplication", L"Quit", 0x6002000C},
                               Row{L"ISkelvaneDocuments", L"Open", 0x60020007}, Row{L"IOrvintalMenu", L"caption", 2},
                               Row{L"IOrvintalMenuBar", L"index", 2}, Row{L"IOrvintalMenuItem", L"index", 5},
                               Row{L"ISkelvaneObjects", L"Data", 0x15}, Row{L"ISkelvaneObjects", L"_NewEnum", -4}}) {
            OleRef<ITypeInfo> info = TypeNamed(library.Get(), row.interfaceName);
            ASSERT_TRUE(info) << Narrow(row.interfaceName) << "\n" << Dump(library.Get());
            EXPECT_EQ(IdOfName(info.Get(), row.member), row.id) << Narrow(row.interfaceName) << "." << Narrow(row.member);
        }
        // Both Data entries bind to data sources.
        OleRef<ITypeInfo> objects = TypeNamed(library.Get(), L"ISkelvaneObjects");
        ASSERT_TRUE(objects);
        // The dual interface's own description, as a client binding to its table sees it.
        HREFTYPE vtableRef = 0;
        ASSERT_EQ(objects->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableRef), S_OK);
        OleRef<ITypeInfo> vtable;
        ASSERT_EQ(objects->GetRefTypeInfo(vtableRef, vtable.Out()), S_OK);
        TYPEATTR* vtableType = nullptr;
        ASSERT_EQ(vtable->GetTypeAttr(&vtableType), S_OK);
        EXPECT_EQ(vtableType->typekind, TKIND_INTERFACE);
        constexpr WORD kBindFlags = FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT | FUNCFLAG_FDISPLAYBIND |
                                    FUNCFLAG_FDEFAULTBIND;
        std::vector<INVOKEKIND> dataKinds;
        for (UINT f = 0; f < vtableType->cFuncs; ++f) {
            FUNCDESC* function = nullptr;
            if (FAILED(vtable->GetFuncDesc(f, &function))) continue;
            if (function->memid == 0x15) {
                dataKinds.push_back(function->invkind);
                EXPECT_EQ(function->wFuncFlags & kBindFlags, kBindFlags);
            }
            vtable->ReleaseFuncDesc(function);
        }
        vtable->ReleaseTypeAttr(vtableType);
        EXPECT_EQ(dataKinds, (std::vector<INVOKEKIND>{INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT}));
        // The library lists its types in the order of its description.
        OleRef<ITypeInfo> third, fifth;
        ASSERT_EQ(library->GetTypeInfo(2, third.Out()), S_OK);
        ASSERT_EQ(library->GetTypeInfo(4, fifth.Out()), S_OK);
        BSTR name = nullptr;
        third->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        EXPECT_EQ(Narrow(name), "OLE_COLOR") << Dump(library.Get());
        SysFreeString(name);
        // The format codes hold their first character in the lowest byte.
        OleRef<ITypeInfo> formats;
        MEMBERID id = 0;
        USHORT count = 1;
        wchar_t typeName[] = L"SVFormats";
        ASSERT_EQ(library->FindName(typeName, 0, formats.Out(), &id, &count), S_OK);
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(formats->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->typekind, TKIND_ENUM);
        EXPECT_EQ(attributes->cVars, 23);
        VARDESC* first = nullptr;
        ASSERT_EQ(formats->GetVarDesc(0, &first), S_OK);
        EXPECT_EQ(first->lpvarValue->lVal, static_cast<LONG>('S' | 'K' << 8 | 'L' << 16 | 'S' << 24));
        formats->ReleaseVarDesc(first);
        formats->ReleaseTypeAttr(attributes);
    }
}

namespace {

// The controlling unknown a proxy is made for, as the system's proxy manager is.
class ProxyOwner final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--count); }
    long count = 1;
};

constexpr CLSID kTypeLibMarshaller = {0x00020424, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

} // namespace

// Every dual interface of the library reaches a client in another process through its own table:
// its registration names the typelib marshaller, which finds the registered library and builds
// the interface's proxy (the marshaller looks the library up under the neutral locale, where a
// library registered only under its own locale of 1033 is not found, and only IDispatch, which
// has a proxy of its own, then crosses).
namespace {

// Each dual interface of the program's registered library gets a proxy from the typelib
// marshaller, as a call from another process needs. OLE is started.
void ExpectEveryDualInterfaceHasAProxy() {
    OleRef<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(kLibidSkelvane, 7, 0, 1033, library.Out()), S_OK);
    OleRef<IPSFactoryBuffer> marshaller;
    ASSERT_EQ(CoGetClassObject(kTypeLibMarshaller, CLSCTX_INPROC_SERVER, nullptr, IID_IPSFactoryBuffer,
                               marshaller.OutVoid()),
              S_OK);
    std::vector<std::string> duals;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        OleRef<ITypeInfo> info;
        ASSERT_EQ(library->GetTypeInfo(i, info.Out()), S_OK);
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        const IID iid = attributes->guid;
        const bool dual = attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL);
        info->ReleaseTypeAttr(attributes);
        if (!dual) continue;
        BSTR name = nullptr;
        info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        duals.push_back(Narrow(name));
        SysFreeString(name);
        CLSID proxyStub{};
        ASSERT_EQ(CoGetPSClsid(iid, &proxyStub), S_OK) << duals.back();
        EXPECT_TRUE(IsEqualCLSID(proxyStub, kTypeLibMarshaller)) << duals.back();
        ProxyOwner owner;
        IRpcProxyBuffer* proxy = nullptr;
        void* face = nullptr;
        EXPECT_EQ(marshaller->CreateProxy(&owner, iid, &proxy, &face), S_OK) << duals.back();
        if (face) static_cast<IUnknown*>(face)->Release();
        if (proxy) proxy->Release();
        EXPECT_EQ(owner.count, 1) << duals.back();
    }
    EXPECT_EQ(duals.size(), 16u);
}

} // namespace

TEST_F(OleRegistrationTest, EveryDualInterfaceHasAProxyForOtherProcesses) {
    OleScope ole;
    ASSERT_TRUE(ole.started);
    ExpectEveryDualInterfaceHasAProxy();
}

namespace {

using oletest::Long;
using oletest::Missing;
using oletest::TextArgument;

// The text a property get answers, "<failed>" when it fails.
template <class Get> std::string TextOf(Get get) {
    BSTR text = nullptr;
    if (FAILED(get(&text))) return "<failed>";
    std::string out = Narrow(text);
    SysFreeString(text);
    return out;
}

// The interface of the item that a collection's Item answers for a caption.
template <class Interface, class Collection>
OleRef<Interface> ItemNamed(Collection* collection, const wchar_t* caption, REFIID iid) {
    VARIANT index = TextArgument(caption);
    OleRef<IDispatch> item;
    const HRESULT found = collection->Item(&index, item.Out());
    VariantClear(&index);
    if (FAILED(found)) return {};
    return item.template As<Interface>(iid);
}

constexpr const wchar_t* kEthanolMolfile = L"ethanol\n  handmade\n\n"
                                            L"  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                                            L"    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                            L"    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                            L"    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                            L"  1  2  1  0  0  0  0\n  2  3  1  0  0  0  0\nM  END\n";

} // namespace

namespace {

// A C++ client in another process binds early to the object model: it asks each object for its
// own dual interface and calls members through that interface's table, from the application down
// to the documents, a document, its objects and one of them, its selection with its data object,
// its sequences, and the menu bars, a menu bar, its menus, a menu, its items and an item.
// whileRunning runs once the program has started and before any other interface is asked for.
void CallEachDualInterfaceFromAnotherProcess(const std::function<void()>& whileRunning = {}) {
    ASSERT_TRUE(ServerProcesses().empty());
    OleScope ole;
    ASSERT_TRUE(ole.started);
    ServerWatchdog watchdog(2 * kRunTimeoutMs);
    {
        OleRef<ISkelvaneApplication> application;
        ASSERT_EQ(CoCreateInstance(kClsidSkelvaneApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_ISkelvaneApplication,
                                   application.OutVoid()),
                  S_OK);
        if (whileRunning) whileRunning();
        EXPECT_EQ(TextOf([&](BSTR* text) { return application->get_Name(text); }), "Skelvane Quellon 7.0");
        OleRef<ISkelvaneDocuments> documents;
        ASSERT_EQ(application->get_Documents(documents.Out()), S_OK);
        ASSERT_TRUE(documents);
        long count = -1;
        EXPECT_EQ(documents->get_Count(&count), S_OK);
        EXPECT_EQ(count, 0);
        OleRef<ISkelvaneDocument> document;
        ASSERT_EQ(documents->Add(document.Out()), S_OK);
        ASSERT_TRUE(document);
        VARIANT_BOOL saved = VARIANT_TRUE;
        EXPECT_EQ(document->get_Saved(&saved), S_OK);
        EXPECT_EQ(saved, VARIANT_FALSE) << "a new document is yet to be saved";
        EXPECT_EQ(TextOf([&](BSTR* text) { return document->get_Path(text); }), "");
        // The collection hands the same document out as IDispatch, and it answers for its own
        // interface there too.
        {
            VARIANT first = Long(1);
            OleRef<IDispatch> item;
            ASSERT_EQ(documents->Item(&first, item.Out()), S_OK);
            OleRef<ISkelvaneDocument> same = item.As<ISkelvaneDocument>(IID_ISkelvaneDocument);
            ASSERT_TRUE(same) << "ISkelvaneDocument through the document's QueryInterface";
            EXPECT_EQ(same.As<IUnknown>(IID_IUnknown).Get(), document.As<IUnknown>(IID_IUnknown).Get());
        }

        OleRef<ISkelvaneObjects> objects;
        ASSERT_EQ(document->get_Objects(objects.Out()), S_OK);
        ASSERT_TRUE(objects);
        VARIANT type = TextArgument(L"chemical/x-mdl-molfile"), missing = Missing(),
                molfile = TextArgument(kEthanolMolfile);
        EXPECT_EQ(objects->put_Data(type, missing, missing, missing, molfile), S_OK);
        EXPECT_EQ(TextOf([&](BSTR* text) { return objects->get_Formula(text); }), "C2H6O");
        double weight = 0;
        EXPECT_EQ(objects->get_MolecularWeight(&weight), S_OK);
        EXPECT_NEAR(weight, 46.069, 0.01);
        EXPECT_EQ(objects->put_Data(type, missing, missing, missing, Long(5)), DISP_E_TYPEMISMATCH);
        VariantClear(&type);
        VariantClear(&molfile);
        ASSERT_EQ(objects->get_Count(&count), S_OK);
        EXPECT_GT(count, 0);
        OleRef<ISkelvaneObject> object;
        ASSERT_EQ(objects->Item(1, object.Out()), S_OK);
        ASSERT_TRUE(object);
        long id = 0;
        EXPECT_EQ(object->get_ID(&id), S_OK);
        OleRef<ISkelvaneObjects> parent;
        EXPECT_EQ(object->get_Parent(parent.Out()), S_OK);
        EXPECT_TRUE(parent);

        OleRef<ISkelvaneSelection> selection;
        ASSERT_EQ(document->get_Selection(selection.Out()), S_OK);
        ASSERT_TRUE(selection);
        OleRef<ISkelvaneObjects> selected;
        EXPECT_EQ(selection->get_Objects(selected.Out()), S_OK);
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->get_Count(&count), S_OK);
        OleRef<DataObject> data;
        ASSERT_EQ(selection->get_DataObject(data.Out()), S_OK);
        ASSERT_TRUE(data);
        VARIANT_BOOL offered = VARIANT_TRUE;
        EXPECT_EQ(data->GetFormat(0x7FFF, &offered), S_OK);
        EXPECT_EQ(offered, VARIANT_FALSE) << "a format nobody offers";
        EXPECT_EQ(data->Clear(), E_NOTIMPL);

        OleRef<IUnknown> sequencesUnknown;
        ASSERT_EQ(document->get_Sequences(sequencesUnknown.Out()), S_OK);
        OleRef<ISkelvaneSequences> sequences = sequencesUnknown.As<ISkelvaneSequences>(IID_ISkelvaneSequences);
        ASSERT_TRUE(sequences);
        EXPECT_EQ(sequences->get_Count(&count), S_OK);
        EXPECT_EQ(count, 0);
        OleRef<ISkelvaneSequence> sequence;
        EXPECT_EQ(sequences->Item(1, sequence.Out()), DISP_E_BADINDEX);

        OleRef<IOrvintalMenuBars> bars;
        ASSERT_EQ(application->get_MenuBars(bars.Out()), S_OK);
        ASSERT_TRUE(bars);
        short items = 0;
        EXPECT_EQ(bars->get_Count(&items), S_OK);
        EXPECT_GE(items, 1);
        OleRef<IDispatch> barItem;
        ASSERT_EQ(bars->Item(1, barItem.Out()), S_OK);
        OleRef<IOrvintalMenuBar> bar = barItem.As<IOrvintalMenuBar>(IID_IOrvintalMenuBar);
        ASSERT_TRUE(bar);
        short index = 0;
        EXPECT_EQ(bar->get_index(&index), S_OK);
        EXPECT_EQ(index, 1);
        OleRef<IDispatch> menusItem;
        ASSERT_EQ(bar->get_Menus(menusItem.Out()), S_OK);
        OleRef<IOrvintalMenus> menus = menusItem.As<IOrvintalMenus>(IID_IOrvintalMenus);
        ASSERT_TRUE(menus);
        OleRef<IOrvintalMenu> file = ItemNamed<IOrvintalMenu>(menus.Get(), L"&File", IID_IOrvintalMenu);
        ASSERT_TRUE(file);
        EXPECT_EQ(TextOf([&](BSTR* text) { return file->get_caption(text); }), "&File");
        // An error a member raises reaches the early-bound client as the member's own code.
        VARIANT fileIndex = TextArgument(L"&File");
        EXPECT_EQ(menus->Remove(&fileIndex), 1005) << "built-in menus stay";
        VariantClear(&fileIndex);
        OleRef<IDispatch> itemsItem;
        ASSERT_EQ(file->get_MenuItems(itemsItem.Out()), S_OK);
        OleRef<IOrvintalMenuItems> fileItems = itemsItem.As<IOrvintalMenuItems>(IID_IOrvintalMenuItems);
        ASSERT_TRUE(fileItems);
        OleRef<IOrvintalMenuItem> open = ItemNamed<IOrvintalMenuItem>(fileItems.Get(), L"Open...", IID_IOrvintalMenuItem);
        ASSERT_TRUE(open);
        short command = 0;
        EXPECT_EQ(open->get_CommandID(&command), S_OK);
        EXPECT_EQ(command, 17);

        VARIANT no;
        VariantInit(&no);
        V_VT(&no) = VT_BOOL;
        V_BOOL(&no) = VARIANT_FALSE;
        EXPECT_EQ(document->Close(&no, &missing), S_OK);
        EXPECT_EQ(application->Quit(), S_OK);
    }
    for (DWORD id : ServerProcesses())
        EXPECT_TRUE(WaitForEnd(id, kRunTimeoutMs)) << "the program quit";
}

} // namespace

TEST_F(OleRegistrationTest, ClientInAnotherProcessCallsEachDualInterfaceThroughItsTable) {
    SKIP_WITHOUT_RPC_SERVICE();
    CallEachDualInterfaceFromAnotherProcess();
}

namespace {

// The control library, built beside the test program.
std::string ControlLibraryPath() {
    char path[MAX_PATH + 1] = {};
    const std::string test(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return test.substr(0, test.find_last_of('\\') + 1) + "SkelvaneControl.dll";
}

// Runs the system's regsvr32 with the options on the control library; its exit code.
DWORD RegisterControl(const char* options) {
    std::string line = std::string("regsvr32.exe ") + options + " \"" + ControlLibraryPath() + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return GetLastError();
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The control library's type library, read from its file.
OleRef<ITypeLib> ControlLibrary() {
    const std::string dll = ControlLibraryPath();
    OleRef<ITypeLib> library;
    const std::wstring wide(dll.begin(), dll.end());
    LoadTypeLibEx(wide.c_str(), REGKIND_NONE, library.Out());
    return library;
}

// The interfaces of the control's library as (Interface key, library the key should name): the
// ones the program's library describes too stay the program's, the others are the control's.
std::vector<std::pair<std::string, std::string>> ControlInterfaceOwners(ITypeLib* control, ITypeLib* program,
                                                                        const std::string& controlLibid) {
    std::vector<std::pair<std::string, std::string>> owners;
    for (UINT i = 0; i < control->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        if (FAILED(control->GetTypeInfoType(i, &kind)) || (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH))
            continue;
        OleRef<ITypeInfo> info;
        TYPEATTR* attributes = nullptr;
        if (FAILED(control->GetTypeInfo(i, info.Out())) || FAILED(info->GetTypeAttr(&attributes))) continue;
        const GUID iid = attributes->guid;
        info->ReleaseTypeAttr(attributes);
        if (iid == GUID{}) continue; // a type without an identifier is not registered
        OleRef<ITypeInfo> programs;
        const bool shared = SUCCEEDED(program->GetTypeInfoOfGuid(iid, programs.Out()));
        owners.push_back(
            {"Interface\\" + Guid_BracedText(iid), shared ? Guid_BracedText(kLibidSkelvane) : controlLibid});
    }
    return owners;
}

// The virtual table an interface's description lays out, as text: each member's slot, id, kind
// and the types of its parameters and result. A dual interface is read in its interface form.
std::string VtableLayout(ITypeInfo* description) {
    OleRef<ITypeInfo> form;
    HREFTYPE own = 0;
    ITypeInfo* info = description;
    if (SUCCEEDED(description->GetRefTypeOfImplType(-1, &own)) &&
        SUCCEEDED(description->GetRefTypeInfo(own, form.Out())))
        info = form.Get();
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) return "<none>";
    const auto type = [](const TYPEDESC& t) {
        return t.vt == VT_PTR ? "*" + std::to_string(t.lptdesc->vt) : std::to_string(t.vt);
    };
    std::string layout = std::to_string(attributes->cbSizeVft);
    for (UINT i = 0; i < attributes->cFuncs; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(info->GetFuncDesc(i, &f))) continue;
        layout += " | " + std::to_string(f->oVft) + ":" + std::to_string(f->memid) + ":" +
                  std::to_string(f->invkind) + ":" + std::to_string(f->cParamsOpt) + " ->" +
                  type(f->elemdescFunc.tdesc);
        for (SHORT p = 0; p < f->cParams; ++p)
            layout += " " + type(f->lprgelemdescParam[p].tdesc);
        info->ReleaseFuncDesc(f);
    }
    info->ReleaseTypeAttr(attributes);
    return layout;
}

} // namespace

// The control registered after the program leaves the object, selection, menu and data-object
// interfaces that its library shares with the program's to the program's library, is found under
// the neutral locale where the marshaller looks, and a client in another process still binds early
// to the program; unregistering the control takes its own keys and leaves the program's.
TEST_F(OleRegistrationTest, ControlRegisteredAfterTheProgramLeavesItTheSharedInterfaces) {
    OleScope ole;
    ASSERT_TRUE(ole.started);
    OleRef<ITypeLib> control = ControlLibrary();
    ASSERT_TRUE(control);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(control->GetLibAttr(&attributes), S_OK);
    const GUID controlGuid = attributes->guid;
    const std::string controlLibid = Guid_BracedText(controlGuid);
    control->ReleaseTLibAttr(attributes);
    OleRef<ITypeLib> program;
    ASSERT_EQ(LoadRegTypeLib(kLibidSkelvane, 7, 0, 1033, program.Out()), S_OK);
    const auto owners = ControlInterfaceOwners(control.Get(), program.Get(), controlLibid);
    size_t shared = 0;
    for (const auto& [key, owner] : owners)
        shared += owner != controlLibid;
    // The two libraries describe each shared interface alike, so the program's description
    // carries the control's objects between apartments too.
    for (UINT i = 0; i < control->GetTypeInfoCount(); ++i) {
        OleRef<ITypeInfo> info, programs;
        TYPEATTR* type = nullptr;
        if (FAILED(control->GetTypeInfo(i, info.Out())) || FAILED(info->GetTypeAttr(&type))) continue;
        const GUID iid = type->guid;
        info->ReleaseTypeAttr(type);
        if (iid != GUID{} && SUCCEEDED(program->GetTypeInfoOfGuid(iid, programs.Out()))) {
            EXPECT_EQ(VtableLayout(info.Get()), VtableLayout(programs.Get())) << Guid_BracedText(iid);
        }
    }
    EXPECT_EQ(shared, 11u) << "three object interfaces, six menu interfaces, two data-object interfaces";
    EXPECT_GT(owners.size(), shared);
    const std::string controlTypeLib = "TypeLib\\" + controlLibid + "\\7.0";

    ASSERT_EQ(RegisterControl("/s"), 0u);
    EXPECT_TRUE(ClassesKeyExists(controlTypeLib + "\\409\\win64"));
    EXPECT_TRUE(ClassesKeyExists(controlTypeLib + "\\0\\win64")) << "the marshaller's neutral locale";
    for (const auto& [key, owner] : owners) {
        EXPECT_EQ(ClassesText(key + "\\TypeLib"), owner) << key;
        EXPECT_NE(ClassesText(key + "\\ProxyStubClsid32"), "<none>") << key;
    }
    // The marshaller asks for the control's library under the neutral locale.
    OleRef<ITypeLib> found;
    EXPECT_EQ(LoadRegTypeLib(controlGuid, 7, 0, LOCALE_NEUTRAL, found.Out()), S_OK);
    ExpectEveryDualInterfaceHasAProxy();
    // The program registers its library as it starts: the control registered while it runs must
    // leave it the shared interfaces for the calls that follow.
    if (LocalServerReachable())
        CallEachDualInterfaceFromAnotherProcess([] { EXPECT_EQ(RegisterControl("/s"), 0u); });

    ASSERT_EQ(RegisterControl("/s /u"), 0u);
    EXPECT_FALSE(ClassesKeyExists(controlTypeLib));
    for (const auto& [key, owner] : owners) {
        if (owner == controlLibid)
            EXPECT_FALSE(ClassesKeyExists(key)) << key;
        else
            EXPECT_EQ(ClassesText(key + "\\TypeLib"), owner) << key;
    }
    EXPECT_TRUE(ClassesKeyExists(kTypeLibKey));
    ExpectEveryDualInterfaceHasAProxy();
}

// A container's life with the program: COM starts it with -Embedding for a new document, and it
// ends by itself when the document's last reference goes, unless a lock holds it.
TEST_F(OleRegistrationTest, ServerStartedForADocumentEndsWithItsLastReference) {
    SKIP_WITHOUT_RPC_SERVICE();
    ASSERT_TRUE(ServerProcesses().empty());
    OleScope ole;
    ASSERT_TRUE(ole.started);
    ServerWatchdog watchdog(4 * kRunTimeoutMs);
    {
        OleRef<IUnknown> document;
        ASSERT_EQ(CoCreateInstance(kClsidSkelvaneDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                   document.OutVoid()),
                  S_OK);
        const std::vector<DWORD> running = ServerProcesses();
        ASSERT_EQ(running.size(), 1u);
        OleRef<IPersist> persist = document.As<IPersist>(IID_IPersist);
        ASSERT_TRUE(persist);
        CLSID clsid{};
        EXPECT_EQ(persist->GetClassID(&clsid), E_UNEXPECTED) << "no class before InitNew or Load";
        persist.Reset();
        document.Reset();
        EXPECT_TRUE(WaitForEnd(running[0], kRunTimeoutMs)) << "the server outlived its last object";
    }
    {
        OleRef<IClassFactory> factory;
        ASSERT_EQ(CoGetClassObject(kClsidSkelvaneDocument, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                   factory.OutVoid()),
                  S_OK);
        const std::vector<DWORD> running = ServerProcesses();
        ASSERT_EQ(running.size(), 1u);
        // Wine's proxy of LockServer answers E_NOTIMPL without calling the server; where it
        // does reach the server, the lock holds it past its last object.
        const HRESULT locked = factory->LockServer(TRUE);
        ASSERT_TRUE(locked == S_OK || locked == E_NOTIMPL) << std::hex << locked;
        OleRef<IUnknown> document;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, document.OutVoid()), S_OK);
        document.Reset();
        if (locked == S_OK) {
            EXPECT_FALSE(WaitForEnd(running[0], 3000)) << "the lock did not hold the server";
            ASSERT_EQ(factory->LockServer(FALSE), S_OK);
        }
        factory.Reset();
        EXPECT_TRUE(WaitForEnd(running[0], kRunTimeoutMs)) << "the server outlived its last object and lock";
    }
}

namespace {

// A storage in memory, as a container makes one for an embedded object.
OleRef<IStorage> NewStorage() {
    OleRef<ILockBytes> bytes;
    OleRef<IStorage> storage;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()))) return storage;
    StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                 storage.Out());
    return storage;
}

std::string ContentsOf(IStorage* storage) {
    OleRef<IStream> stream;
    if (FAILED(storage->OpenStream(L"CONTENTS", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, stream.Out())))
        return "<no CONTENTS>";
    std::string bytes;
    Stream_ReadAll(stream.Get(), bytes);
    return bytes;
}

OleRef<IPersistStorage> NewServedDrawing() {
    OleRef<IPersistStorage> persist;
    CoCreateInstance(kClsidSkelvaneDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IPersistStorage, persist.OutVoid());
    return persist;
}

} // namespace

// A container keeps an embedded drawing in its storage: the persistence state table, the
// "CONTENTS" stream as an interchange stream, a load of that storage and the end of a pending
// conversion.
TEST_F(OleRegistrationTest, EmbeddedDrawingKeepsItselfInTheContainersStorage) {
    SKIP_WITHOUT_RPC_SERVICE();
    OleScope ole;
    ASSERT_TRUE(ole.started);
    ServerWatchdog watchdog(2 * kRunTimeoutMs);
    OleRef<IPersistStorage> drawing = NewServedDrawing();
    ASSERT_TRUE(drawing);
    OleRef<IStorage> storage = NewStorage();
    ASSERT_TRUE(storage);
    CLSID clsid{};
    EXPECT_EQ(drawing->GetClassID(&clsid), E_UNEXPECTED);
    EXPECT_EQ(drawing->Save(storage.Get(), TRUE), E_UNEXPECTED) << "no save before InitNew or Load";
    EXPECT_EQ(drawing->SaveCompleted(nullptr), E_UNEXPECTED);
    ASSERT_EQ(drawing->InitNew(storage.Get()), S_OK);
    EXPECT_EQ(drawing->InitNew(storage.Get()), E_UNEXPECTED);
    EXPECT_EQ(drawing->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(clsid == kClsidSkelvaneDocument);
    EXPECT_EQ(drawing->Save(nullptr, FALSE), E_POINTER);
    ASSERT_EQ(drawing->Save(storage.Get(), TRUE), S_OK);
    EXPECT_EQ(drawing->IsDirty(), S_FALSE);
    const std::string saved = ContentsOf(storage.Get());
    EXPECT_EQ(saved.substr(0, 8), "VjSV0100");
    EXPECT_EQ(drawing->Save(storage.Get(), TRUE), E_UNEXPECTED) << "no-scribble until SaveCompleted";
    EXPECT_EQ(drawing->SaveCompleted(nullptr), S_OK);
    EXPECT_EQ(drawing->HandsOffStorage(), S_OK);
    EXPECT_EQ(drawing->HandsOffStorage(), E_UNEXPECTED);
    EXPECT_EQ(drawing->SaveCompleted(nullptr), E_UNEXPECTED);
    OleRef<IStorage> other = NewStorage();
    EXPECT_EQ(drawing->SaveCompleted(other.Get()), S_OK);
    EXPECT_EQ(drawing->Save(nullptr, TRUE), S_OK) << "back in the normal state with the new storage";
    EXPECT_EQ(ContentsOf(other.Get()), saved);
    EXPECT_EQ(drawing->SaveCompleted(nullptr), S_OK);

    // The saved storage, marked for conversion, loads into a new object, which then saves it as
    // the program's own drawing.
    ASSERT_EQ(WriteClassStg(storage.Get(), kClsidSkelvaneDocument), S_OK);
    ASSERT_EQ(SetConvertStg(storage.Get(), TRUE), S_OK);
    OleRef<IPersistStorage> loaded = NewServedDrawing();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Load(nullptr), E_POINTER);
    ASSERT_EQ(loaded->Load(storage.Get()), S_OK);
    EXPECT_EQ(loaded->Load(storage.Get()), E_UNEXPECTED);
    // The loaded drawing hands out the same interchange bytes as data.
    {
        OleRef<IDataObject> data = loaded.As<IDataObject>(IID_IDataObject);
        ASSERT_TRUE(data);
        const CLIPFORMAT native = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format"));
        FORMATETC format{native, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        ASSERT_EQ(data->GetData(&format, &medium), S_OK);
        ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
        const auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, saved.size()), saved);
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        struct Row {
            DWORD aspect;
            DWORD tymed;
            HRESULT answer;
        };
        for (const Row& row : {Row{DVASPECT_CONTENT, TYMED_ISTREAM, S_OK}, Row{DVASPECT_CONTENT, TYMED_GDI, DV_E_FORMATETC},
                               Row{DVASPECT_ICON, TYMED_ISTREAM, DV_E_DVASPECT}}) {
            FORMATETC asked{native, nullptr, row.aspect, -1, row.tymed};
            EXPECT_EQ(data->QueryGetData(&asked), row.answer) << row.aspect << " " << row.tymed;
        }
        // Both pictures are offered, each in its own medium only.
        FORMATETC picture{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
        EXPECT_EQ(data->GetData(&picture, &medium), DV_E_FORMATETC);
        picture = FORMATETC{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
        ASSERT_EQ(data->GetData(&picture, &medium), S_OK);
        EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
        ReleaseStgMedium(&medium);
    }
    ASSERT_EQ(loaded->Save(storage.Get(), TRUE), S_OK);
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
    CLIPFORMAT format = 0;
    LPOLESTR userType = nullptr;
    ASSERT_EQ(ReadFmtUserTypeStg(storage.Get(), &format, &userType), S_OK);
    EXPECT_EQ(Narrow(userType), "VH Skelvane Drawing");
    CoTaskMemFree(userType);
    EXPECT_EQ(ContentsOf(storage.Get()).substr(0, 8), "VjSV0100");

    // A storage of another class has no reader here: the object stays uninitialised.
    OleRef<IStorage> foreign = NewStorage();
    ASSERT_EQ(WriteClassStg(foreign.Get(), kClsidSkelvaneApplication), S_OK);
    OleRef<IPersistStorage> refused = NewServedDrawing();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Load(foreign.Get()), DV_E_FORMATETC);
    EXPECT_EQ(refused->GetClassID(&clsid), E_UNEXPECTED);
}

namespace {

// Whether a window of the process (or a child of one) has a title that starts with the text, and
// whether that window is visible.
bool ProcessHasWindowTitled(DWORD id, const std::string& start, bool& visible) {
    struct Find {
        DWORD id;
        const std::string& start;
        bool found = false;
        bool visible = false;
    } find{id, start};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Find*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != f->id) return TRUE;
            char title[512] = {};
            GetWindowTextA(window, title, sizeof title);
            if (std::string(title).rfind(f->start, 0) == 0) {
                f->found = true;
                f->visible = IsWindowVisible(window) != 0;
            }
            EnumChildWindows(
                window,
                [](HWND child, LPARAM inner) -> BOOL {
                    auto* g = reinterpret_cast<Find*>(inner);
                    char text[512] = {};
                    GetWindowTextA(child, text, sizeof text);
                    if (std::string(text).rfind(g->start, 0) == 0) {
                        g->found = true;
                        g->visible = IsWindowVisible(child) != 0;
                    }
                    return TRUE;
                },
                data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    visible = find.visible;
    return find.found;
}

} // namespace

// A container shows, names, measures and closes an embedded drawing through IOleObject.
TEST_F(OleRegistrationTest, EmbeddedDrawingAnswersItsContainersVerbs) {
    SKIP_WITHOUT_RPC_SERVICE();
    OleScope ole;
    ASSERT_TRUE(ole.started);
    ServerWatchdog watchdog(2 * kRunTimeoutMs);
    OleRef<IOleObject> object;
    ASSERT_EQ(CoCreateInstance(kClsidSkelvaneDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject,
                               object.OutVoid()),
              S_OK);
    const std::vector<DWORD> running = ServerProcesses();
    ASSERT_EQ(running.size(), 1u);
    // The container gives the new drawing its storage first.
    OleRef<IPersistStorage> persist = object.As<IPersistStorage>(IID_IPersistStorage);
    ASSERT_TRUE(persist);
    OleRef<IStorage> storage = NewStorage();
    ASSERT_TRUE(storage);
    ASSERT_EQ(persist->InitNew(storage.Get()), S_OK);
    SIZEL extent{};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 6350);
    EXPECT_EQ(extent.cy, 6350);
    EXPECT_EQ(object->GetExtent(DVASPECT_ICON, &extent), E_FAIL);
    EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), OLEOBJ_S_INVALIDVERB);

    const std::wstring application(100, L'a'), name(100, L'b');
    ASSERT_EQ(object->SetHostNames(application.c_str(), name.c_str()), S_OK);
    const std::string title = std::string(79, 'a') + " - " + std::string(79, 'b');
    bool visible = true;
    EXPECT_TRUE(ProcessHasWindowTitled(running[0], title, visible));
    EXPECT_FALSE(visible) << "a new embedded drawing stays hidden";
    // The container's object is a script's document: one identity from either side, the
    // container's interfaces reached back from the script's, and the document's automation
    // members answer through IDispatch across the processes.
    {
        OleRef<IDispatch> script = object.As<IDispatch>(IID_IDispatch);
        ASSERT_TRUE(script);
        EXPECT_EQ(object.As<IUnknown>(IID_IUnknown).Get(), script.As<IUnknown>(IID_IUnknown).Get());
        EXPECT_TRUE(script.As<IPersistStorage>(IID_IPersistStorage));
        DISPID id = 0;
        LPOLESTR member = const_cast<LPOLESTR>(L"Name");
        ASSERT_EQ(script->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        VARIANT name;
        VariantInit(&name);
        DISPPARAMS none{};
        ASSERT_EQ(script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &name, nullptr,
                                 nullptr),
                  S_OK);
        ASSERT_EQ(V_VT(&name), VT_BSTR);
        EXPECT_EQ(Narrow(V_BSTR(&name)), title);
        VariantClear(&name);
        // A client that binds early gets the document's own interface from the container's.
        OleRef<ISkelvaneDocument> document = object.As<ISkelvaneDocument>(IID_ISkelvaneDocument);
        ASSERT_TRUE(document);
        EXPECT_EQ(TextOf([&](BSTR* text) { return document->get_Name(text); }), title);
    }
    ASSERT_EQ(object->DoVerb(1, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_TRUE(ProcessHasWindowTitled(running[0], title, visible));
    EXPECT_TRUE(visible) << "verb 1 opens the drawing's window";
    // What the user now sees: the program's frame with the container's drawing in it.
    struct FindFrame {
        DWORD id;
        HWND frame = nullptr;
    } find{running[0]};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<FindFrame*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char cls[64] = {};
            GetClassNameA(window, cls, sizeof cls);
            if (owner == f->id && std::string(cls) == "VHWFrame") f->frame = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    ASSERT_NE(find.frame, nullptr);
    EXPECT_TRUE(IsWindowVisible(find.frame)) << "the frame comes up with the drawing";
    Sleep(1500);
    RedrawWindow(find.frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);
    EXPECT_TRUE(Window_SaveShot(find.frame, SKELVANE_OLE_SHOTS, "embedded-drawing-opened"));
    // Nothing but the frame stands on the screen: no palette of the program shows as a window of
    // its own over it (the Chemical Properties palette once did, unpainted, at the frame's corner).
    struct Others {
        DWORD id;
        std::string found;
    } others{running[0], {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* o = reinterpret_cast<Others*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char cls[64] = {}, title[128] = {};
            GetClassNameA(window, cls, sizeof cls);
            GetWindowTextA(window, title, sizeof title);
            if (owner == o->id && IsWindowVisible(window) && std::string(cls) != "VHWFrame")
                o->found += std::string(cls) + " \"" + title + "\"; ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&others));
    EXPECT_EQ(others.found, "");
    // A new drawing is yet to be saved; once the container has saved it, it is clean.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ASSERT_EQ(persist->Save(storage.Get(), TRUE), S_OK);
    ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
    EXPECT_EQ(object->Close(OLECLOSE_PROMPTSAVE), S_OK) << "a clean drawing closes without a question";
    persist.Reset();
    object.Reset();
    EXPECT_TRUE(WaitForEnd(running[0], kRunTimeoutMs));
}

// ---- The bases, in-process

namespace {

// An object counting itself, for the factory and the running object table.
class Plain final : public VwOleUnknown {
public:
    static int live;
    Plain() { ++live; }

private:
    ~Plain() override { --live; }
};
int Plain::live = 0;

class PlainFactory final : public VwOleClassFactory {
public:
    IUnknown* CreateObject(IUnknown*) override {
        auto* made = new Plain;
        made->AddRef();
        return made;
    }
    const CLSID& ClassId() const override { return kClsidSkelvaneDocument; }
    const char* UserTypeName() const override { return "plain"; }
    const char* ProgId() const override { return "Plain"; }
    const char* VersionedProgId() const override { return "Plain.1"; }
    void WriteRegistration(RegFile*) override {}
    void RemoveRegistration() override {}
};

} // namespace

TEST(OleBasesTest, StreamAnswersWithoutAStreamAndCachesItsLength) {
    VwOleStream none(static_cast<IStream*>(nullptr));
    char byte = 0;
    EXPECT_EQ(none.Read(&byte, 0), 0);
    EXPECT_EQ(none.Read(&byte, 1), -50);
    uint32_t length = 0;
    EXPECT_EQ(none.GetLength(length), -50);

    VwOleStream memory(nullptr, true);
    ASSERT_TRUE(memory.Stream());
    ASSERT_EQ(memory.Write("abcdef", 6), 0);
    ASSERT_EQ(memory.SetPosition(2, 0), 0);
    ASSERT_EQ(memory.GetLength(length), 0);
    EXPECT_EQ(length, 6u);
    uint32_t position = 0;
    ASSERT_EQ(memory.GetPosition(position), 0);
    EXPECT_EQ(position, 2u) << "the length is measured without moving";
    // Bytes written past the stream's back are not seen: the second answer is the cached one.
    LARGE_INTEGER zero{};
    ASSERT_EQ(memory.Stream()->Seek(zero, STREAM_SEEK_END, nullptr), S_OK);
    ASSERT_EQ(memory.Stream()->Write("gh", 2, nullptr), S_OK);
    ASSERT_EQ(memory.GetLength(length), 0);
    EXPECT_EQ(length, 6u);
    ASSERT_EQ(memory.SetLength(3), 0);
    ASSERT_EQ(memory.GetLength(length), 0);
    EXPECT_EQ(length, 3u);
    ASSERT_EQ(memory.SetPosition(0, 0), 0);
    char three[4] = {};
    EXPECT_EQ(memory.Read(three, 3), 0);
    EXPECT_STREQ(three, "abc");
    EXPECT_EQ(memory.Read(three, 1), -39);

    VwOleStream source(nullptr, true);
    ASSERT_EQ(source.Write("0123456789", 10), 0);
    ASSERT_EQ(source.SetPosition(4, 0), 0);
    std::string copied;
    VwOutStreamString target(copied);
    EXPECT_EQ(source.CopyTo(&target, 4), 0);
    EXPECT_EQ(copied, "4567");
    std::string rest;
    VwOutStreamString restTarget(rest);
    EXPECT_EQ(source.CopyTo(&restTarget, 10), 0) << "only what remains is copied";
    EXPECT_EQ(rest, "89");
}

TEST(OleBasesTest, FactoryRefusesAggregationAndHandsOutItsObjects) {
    auto* factory = new PlainFactory;
    factory->AddRef();
    OleRef<IStream> outer;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, outer.Out()), S_OK);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IPersist, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Plain::live, 0);

    OleRef<IUnknown> made;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.OutVoid()), S_OK);
    EXPECT_EQ(Plain::live, 1);
    OleRef<IPersist> none;
    EXPECT_EQ(made->QueryInterface(IID_IPersist, none.OutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(none);
    made.Reset();
    EXPECT_EQ(Plain::live, 0) << "the last reference deletes the object";
    EXPECT_EQ(factory->Release(), 0u);
}

TEST(OleBasesTest, AggregatedUnknownFollowsItsOuterAndIsNeverDeletedByIt) {
    OleRef<IUnknown> outer;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(outer.Out())), S_OK);
    {
        struct Inner final : VwOleUnknown {
            explicit Inner(IUnknown* o) : VwOleUnknown(o) {}
            void Destroy() { delete this; }
        };
        auto* inner = new Inner(outer.Get());
        inner->AddRef();
        EXPECT_EQ(inner->Release(), 1u) << "the outer's count answers";
        OleRef<IStream> asked;
        EXPECT_EQ(inner->QueryInterface(IID_IStream, asked.OutVoid()), S_OK) << "asked through the outer";
        EXPECT_EQ(inner->OwnCount(), 0);
        asked.Reset();
        inner->Destroy();
    }
}

TEST(OleServicesTest, GuidTextsFollowTheOutsideReference) {
    GUID tens;
    std::memset(&tens, 0x0A, sizeof tens);
    EXPECT_EQ(Guid_FormatText(tens), "0a0a0a0a-0a0a-0a0a-0a0a-0a0a0a0a0a0a");
    std::ifstream table(std::string(SKELVANE_OLE_TEST_DATA) + "/guid_texts.txt");
    ASSERT_TRUE(table) << "guid_texts.txt";
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string hex = line.substr(0, 32), text = line.substr(33);
        GUID guid{};
        auto* bytes = reinterpret_cast<unsigned char*>(&guid);
        for (int i = 0; i < 16; ++i)
            bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
        EXPECT_EQ(Guid_FormatText(guid), text) << hex;
        ++rows;
    }
    EXPECT_EQ(rows, 24);
    EXPECT_EQ(Guid_NewText().size(), 36u);
}

TEST(OleServicesTest, RunningObjectTableKeepsOneRegistrationAndStreamsReadWhole) {
    OleScope ole;
    ASSERT_TRUE(ole.started);
    {
        auto* object = new Plain;
        object->AddRef();
        OleRef<IMoniker> moniker;
        ASSERT_EQ(CreateItemMoniker(L"!", L"OleServicesTest", moniker.Out()), S_OK);
        DWORD registration = 0;
        RunningObject_Register(object, moniker.Get(), 0, &registration);
        ASSERT_NE(registration, 0u);
        const DWORD first = registration;
        RunningObject_Register(object, moniker.Get(), 0, &registration);
        EXPECT_NE(registration, first);
        OleRef<IRunningObjectTable> table;
        ASSERT_EQ(GetRunningObjectTable(0, table.Out()), S_OK);
        EXPECT_EQ(table->Revoke(first), E_INVALIDARG) << "the earlier registration was revoked";
        EXPECT_EQ(table->IsRunning(moniker.Get()), S_OK);
        RunningObject_Revoke(&registration);
        EXPECT_EQ(registration, 0u);
        EXPECT_EQ(table->IsRunning(moniker.Get()), S_FALSE);
        RunningObject_Revoke(&registration); // nothing to revoke: nothing happens
        RunningObject_Register(nullptr, moniker.Get(), 0, &registration);
        EXPECT_EQ(registration, 0u);
        object->Release();

        std::string bytes = "left over";
        EXPECT_EQ(Stream_ReadAll(nullptr, bytes), E_INVALIDARG);
        OleRef<IStream> stream;
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
        EXPECT_EQ(Stream_ReadAll(stream.Get(), bytes), S_OK);
        EXPECT_TRUE(bytes.empty());
        ASSERT_EQ(stream->Write("VjSV0100", 8, nullptr), S_OK);
        EXPECT_EQ(Stream_ReadAll(stream.Get(), bytes), S_OK);
        EXPECT_EQ(bytes, "VjSV0100");
    }
    EXPECT_EQ(Plain::live, 0);
}

TEST(OleServerSwitchesTest, SwitchesInEitherFormAndAnyCase) {
    struct Row {
        const char* line;
        bool automation, embedding, regToFile, unregServer, regServer;
    };
    for (const Row& row : {Row{"", false, false, false, false, false},
                           Row{"C:\\a.svx \"b c.svx\"", false, false, false, false, false},
                           Row{"-embedding", false, true, false, false, false},
                           Row{"/Automation /Embedding", true, true, false, false, false},
                           Row{"/RegToFile -REGSERVER", false, false, true, false, true},
                           Row{"/unregserver", false, false, false, true, false},
                           Row{"\"/Embedding\"", false, true, false, false, false},
                           Row{"/Embeddings /Embed", false, false, false, false, false}}) {
        const OleSwitches got = OleServer_ReadSwitches(row.line);
        EXPECT_EQ(got.automation, row.automation) << row.line;
        EXPECT_EQ(got.embedding, row.embedding) << row.line;
        EXPECT_EQ(got.regToFile, row.regToFile) << row.line;
        EXPECT_EQ(got.unregServer, row.unregServer) << row.line;
        EXPECT_EQ(got.regServer, row.regServer) << row.line;
    }
    OleServer& server = OleServer::Instance();
    server.ResetForTest();
    bool automation = false;
    EXPECT_TRUE(server.ParseCommandLine("/Automation -embedding doc.svx", automation));
    EXPECT_TRUE(automation);
    EXPECT_EQ(server.LaunchMode(), LaunchAutomation);
    EXPECT_EQ(OleLaunchMode, LaunchAutomation);
    EXPECT_FALSE(server.UserControl());
    EXPECT_TRUE(server.ParseCommandLine(nullptr, automation));
    EXPECT_TRUE(server.UserControl());
    server.ResetForTest();
}

TEST(OleServerLifeTest, QuitsOnlyWhenNoObjectLockOrUserKeepsIt) {
    static int quits = 0;
    quits = 0;
    OleServerHooks saved = OleServer_Hooks();
    OleServer_Hooks().quit = [](uint32_t option) {
        EXPECT_EQ(option, kQuitAskSave);
        ++quits;
    };
    OleServer& server = OleServer::Instance();
    server.ResetForTest();
    bool automation = false;
    ASSERT_TRUE(server.ParseCommandLine("-Embedding", automation));
    server.DocumentCreated();
    server.LockServer(true);
    server.DocumentDestroyed();
    EXPECT_EQ(quits, 0) << "a lock holds the server";
    server.LockServer(false);
    EXPECT_EQ(quits, 1);
    server.LockServer(false); // an unlock without a lock changes nothing
    EXPECT_EQ(server.ServerLocks(), 0);
    server.SetUserControl(true, false);
    server.DocumentCreated();
    server.DocumentDestroyed();
    EXPECT_EQ(quits, 1) << "the user keeps the program";
    server.ResetForTest();
    OleServer_Hooks() = saved;
}

// ---- A script as an automation client

namespace {

// What a user's script does: it starts the program through "Skelvane.Application", reads and
// adds documents, puts a molfile in and reads the chemistry back, finds and refuses menus, and
// quits. Each check that fails prints a line starting with "FAIL"; the last line is "done". The
// script engine shows DISP_E_BADINDEX as error 9 and DISP_E_TYPEMISMATCH as error 13.
constexpr const char* kScript = R"(On Error Resume Next
Dim fails : fails = 0
Sub Check(ok, what)
    If Not ok Then WScript.Echo "FAIL " & what : fails = fails + 1
End Sub
Set app = CreateObject("Skelvane.Application")
If Err.Number <> 0 Then WScript.Echo "FAIL CreateObject " & Hex(Err.Number) : WScript.Quit 2
Check app.Name = "Skelvane Quellon 7.0", "Name " & app.Name
Set docs = app.Documents
Check docs.Count = 0, "Count " & docs.Count
Err.Clear
Set none = docs.Item(1)
Check Err.Number = 9, "Item(1) gives " & Hex(Err.Number) ' DISP_E_BADINDEX as a script sees it
Err.Clear
Set doc = docs.Add
Check Err.Number = 0, "Add " & Hex(Err.Number)
Check doc.Saved = False, "a new document is saved"
Check doc.Path = "", "Path " & doc.Path
Set objs = doc.Objects
nl = Chr(10)
mol = "ethanol" & nl & "  handmade" & nl & nl & _
    "  3  2  0  0  0  0  0  0  0  0999 V2000" & nl & _
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0" & nl & _
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0" & nl & _
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0" & nl & _
    "  1  2  1  0  0  0  0" & nl & "  2  3  1  0  0  0  0" & nl & "M  END" & nl
objs.Data("chemical/x-mdl-molfile") = mol
Check Err.Number = 0, "Data put " & Hex(Err.Number)
Check objs.Formula = "C2H6O", "Formula " & objs.Formula
Check Abs(objs.MolecularWeight - 46.069) < 0.01, "MolecularWeight " & objs.MolecularWeight
Check InStr(objs.Data("chemical/x-mdl-molfile"), "M  END") > 0, "Data get"
Err.Clear
objs.Data("chemical/x-mdl-molfile") = 5
Check Err.Number = 13, "Data put of a number gives " & Hex(Err.Number) ' DISP_E_TYPEMISMATCH
Err.Clear
Set menus = app.MenuBars.Item(1).Menus
Set openItem = menus.Item("&File").MenuItems.Item("Open...")
Check openItem.CommandID = 17, "Open... is command " & openItem.CommandID
menus.Remove "&File"
Check Err.Description = "Remove not supported for built-in menus", "Remove File: " & Err.Description
Err.Clear
doc.Close False
Set objs = Nothing : Set doc = Nothing : Set docs = Nothing : Set menus = Nothing : Set openItem = Nothing
app.Quit
Set app = Nothing
WScript.Echo "done"
WScript.Quit fails
)";

} // namespace

TEST_F(OleRegistrationTest, ScriptDrivesTheApplicationObject) {
    SKIP_WITHOUT_RPC_SERVICE();
    ASSERT_TRUE(ServerProcesses().empty());
    const std::string folder = TempFolder("ole-script");
    const std::string script = folder + "\\drive.vbs";
    std::ofstream(script, std::ios::binary) << kScript;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, &inherit, 0));
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = write;
    PROCESS_INFORMATION process{};
    std::string command = "cscript.exe //nologo \"" + script + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                               &process));
    CloseHandle(write);
    // The script's output, read while it runs; a script that hangs is ended after the time.
    std::string output;
    auto drain = [&] {
        DWORD waiting = 0;
        char buffer[512];
        while (PeekNamedPipe(read, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
            DWORD got = 0;
            if (!ReadFile(read, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
            output.append(buffer, got);
        }
    };
    ServerWatchdog watchdog(2 * kRunTimeoutMs);
    bool ended = false;
    for (DWORD waited = 0; !ended && waited < kRunTimeoutMs; waited += 200) {
        ended = WaitForSingleObject(process.hProcess, 200) == WAIT_OBJECT_0;
        drain();
    }
    DWORD code = 1;
    if (ended)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    drain();
    CloseHandle(read);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(code, 0u) << output;
    EXPECT_NE(output.find("done"), std::string::npos) << output;
    EXPECT_EQ(output.find("FAIL"), std::string::npos) << output;
    for (DWORD id : ServerProcesses())
        EXPECT_TRUE(WaitForEnd(id, kRunTimeoutMs)) << "the program quit";
}
