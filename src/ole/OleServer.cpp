#include "ole/OleServer.h"

#include "ole/Automated.h"
#include "ole/OleBases.h"
#include "ole/OleIds.h"
#include "ole/OleRegistration.h"

#include <oleauto.h>

#include <memory>
#include <string>

int32_t OleLaunchMode = LaunchNormal;

namespace {

int32_t g_externalLocks = 0;

// The type library carried by the program file, registered on every start with the program's
// folder as its help folder (a program file without one: the ".tlb" of the same name).
void RegisterTypeLibraryAtStart() {
    std::string path = Reg_ProgramPath();
    if (path.empty()) return;
    auto load = [](const std::string& file) {
        ITypeLib* library = nullptr;
        if (FAILED(LoadTypeLibEx(Automation_ToWide(file.c_str()).c_str(), REGKIND_NONE, &library))) library = nullptr;
        return library;
    };
    ITypeLib* library = load(path);
    if (!library) {
        const size_t dot = path.find_last_of('.');
        path = path.substr(0, dot == std::string::npos ? path.size() : dot) + ".tlb";
        if (!(library = load(path))) return;
    }
    TypeLib_Register(library, path, path.substr(0, path.find_last_of('\\') + 1));
    library->Release();
}

} // namespace

OleServerHooks& OleServer_Hooks() {
    static OleServerHooks hooks;
    return hooks;
}

OleServer& OleServer::Instance() {
    static OleServer server;
    return server;
}

OleServer::~OleServer() {
    Stop();
    for (VwOleClassFactory* factory : factories_)
        factory->Release();
}

bool OleServer::AddFactory(VwOleClassFactory* factory) {
    if (!factory) return false;
    factory->AddRef();
    factories_.push_back(factory);
    return true;
}

bool OleServer::ParseCommandLine(const char* commandLine, bool& automation) {
    automation = false;
    if (!commandLine || !*commandLine) {
        userControl_ = true;
        return true;
    }
    const OleSwitches switches = OleServer_ReadSwitches(commandLine);
    automation = switches.automation;
    userControl_ = !switches.automation && !switches.embedding;
    launchMode_ = switches.automation ? LaunchAutomation : switches.embedding ? LaunchEmbedding : LaunchNormal;
    OleLaunchMode = launchMode_;
    if (switches.regToFile) {
        WriteAllRegistrations(true);
        return false;
    }
    if (switches.unregServer) {
        for (VwOleClassFactory* factory : factories_)
            factory->RemoveRegistration();
        TypeLib_RemoveVersionKey();
        return false;
    }
    if (switches.regServer) {
        WriteAllRegistrations(false);
        TypeLib_RegisterFromProgram();
        return false;
    }
    return true;
}

void OleServer::WriteAllRegistrations(bool toFile) {
    std::unique_ptr<RegFile> file;
    if (toFile) {
        file = RegFile::Create(kRegFileName);
        if (!file) return;
    }
    for (VwOleClassFactory* factory : factories_)
        factory->WriteRegistration(file.get());
}

bool OleServer::Start(const char* commandLine) {
    if (started_) return true;
    bool automation = false;
    if (!ParseCommandLine(commandLine, automation)) return false;
    if (FAILED(OleInitialize(nullptr))) return false;
    RegisterTypeLibraryAtStart();
    Automation_InstallDepthQuery();
    started_ = true;
    for (VwOleClassFactory* factory : factories_)
        if (!factory->RegisterClassObject(automation)) return false;
    return true;
}

void OleServer::Stop() {
    if (!started_) return;
    started_ = false;
    for (VwOleClassFactory* factory : factories_) {
        factory->RevokeClassObject();
        factory->Release();
    }
    factories_.clear();
    OleUninitialize();
}

void OleServer::SetUserControl(bool control, bool show) {
    userControl_ = control;
    if (control && show && OleServer_Hooks().showFrame) OleServer_Hooks().showFrame();
}

void OleServer::DocumentCreated() {
    ++objectCount_;
    OleServer_LockApplication();
}

void OleServer::DocumentDestroyed() {
    const OleServerHooks& hooks = OleServer_Hooks();
    // The lock the frame took at its first show goes with the last document of an embedding.
    if (objectCount_ == 2 && hooks.frameShownOnce && hooks.frameShownOnce() && launchMode_ == LaunchEmbedding &&
        !(hooks.exitUnderWay && hooks.exitUnderWay()))
        OleServer_UnlockApplication();
    OleServer_UnlockApplication();
    --objectCount_;
    EndOfLifeTest();
}

void OleServer::ApplicationAddRef() {
    ++objectCount_;
}

void OleServer::ApplicationRelease() {
    --objectCount_;
    EndOfLifeTest();
}

void OleServer::LockServer(bool lock) {
    if (lock) {
        ++serverLocks_;
        return;
    }
    if (serverLocks_ == 0) return; // an unlock without a lock changes nothing
    --serverLocks_;
    if (serverLocks_ == 0) EndOfLifeTest();
}

void OleServer::EndOfLifeTest() {
    if (objectCount_ == 0 && serverLocks_ == 0 && !userControl_ && OleServer_Hooks().quit)
        OleServer_Hooks().quit(kQuitAskSave);
}

void OleServer::ResetForTest() {
    Stop();
    for (VwOleClassFactory* factory : factories_)
        factory->Release();
    factories_.clear();
    launchMode_ = LaunchNormal;
    OleLaunchMode = LaunchNormal;
    serverLocks_ = 0;
    objectCount_ = 0;
    userControl_ = false;
    g_externalLocks = 0;
}

bool OleServer_AddFactory(VwOleClassFactory* factory) {
    return OleServer::Instance().AddFactory(factory);
}
bool OleServer_Start(const char* commandLine) {
    return OleServer::Instance().Start(commandLine);
}
void OleServer_Stop() {
    OleServer::Instance().Stop();
}
void OleServer_SetUserControl(bool control, bool show) {
    OleServer::Instance().SetUserControl(control, show);
}

void OleServer_LockApplication() {
    if (++g_externalLocks != 1) return;
    if (IUnknown* application = OleServer_Hooks().applicationObject ? OleServer_Hooks().applicationObject() : nullptr)
        CoLockObjectExternal(application, TRUE, TRUE);
}

void OleServer_UnlockApplication() {
    if (g_externalLocks <= 0) return;
    if (--g_externalLocks != 0) return;
    if (IUnknown* application = OleServer_Hooks().applicationObject ? OleServer_Hooks().applicationObject() : nullptr)
        CoLockObjectExternal(application, FALSE, TRUE);
}

int32_t OleServer_ExternalLocks() {
    return g_externalLocks;
}
