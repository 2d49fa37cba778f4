// The program as a local OLE server: the one record that holds its class factories, reads the
// server switches of the command line (registration, "/Embedding", "/Automation"), starts and
// stops OLE for the process and counts what keeps a program started by OLE alive. The shell adds
// the factories and calls OleServer_Start before anything else of its own, and OleServer_Stop
// after everything else; it installs the hooks through which the server reaches up to it.
#pragma once

#include <ole2.h>

#include <cstdint>
#include <vector>

#include "ole/portable/OleSwitches.h"

class VwOleClassFactory;

// How the program was started.
enum OleLaunchModeKind : int32_t { LaunchNormal = 0, LaunchEmbedding = 1, LaunchAutomation = 2 };
// The launch mode as other subsystems read it.
extern int32_t OleLaunchMode;

// The save option of a quit that asks about every changed document: the letters a, s, k.
inline constexpr uint32_t kQuitAskSave = 0x0061736B;

// What the server asks of the shell and of the automation layer; an empty entry does nothing.
struct OleServerHooks {
    // The program's quit routine with a save option.
    void (*quit)(uint32_t saveOption) = nullptr;
    // The frame window has been shown at least once.
    bool (*frameShownOnce)() = nullptr;
    // A program exit is under way.
    bool (*exitUnderWay)() = nullptr;
    // The automation application object's IUnknown (not referenced), or none.
    IUnknown* (*applicationObject)() = nullptr;
    // Shows the frame window (the user takes control).
    void (*showFrame)() = nullptr;
    // Around the entry of the application object in the running object table and its removal:
    // the references the table takes and gives back are no client's and keep no server alive.
    void (*applicationUncounted)(bool on) = nullptr;
};
OleServerHooks& OleServer_Hooks();


class OleServer {
public:
    static OleServer& Instance();
    ~OleServer();

    // Takes a reference on the factory and appends it; false for none. The order is the order
    // of registration, of the REGEDIT file's lines and of revocation.
    bool AddFactory(VwOleClassFactory* factory);
    // Reads the switches, runs a registration switch, starts OLE, registers the type library and
    // the class objects; false when the program is to end (with exit code 0).
    bool Start(const char* commandLine);
    // Sets the launch mode and user control; runs a registration switch; false when the program
    // is to end. automation answers the "/Automation" switch.
    bool ParseCommandLine(const char* commandLine, bool& automation);
    // Every factory's registration into the REGEDIT file (in the current folder) or the registry.
    void WriteAllRegistrations(bool toFile);
    // Revokes and releases the factories and ends OLE (only when started).
    void Stop();
    void SetUserControl(bool control, bool show);

    void DocumentCreated();
    void DocumentDestroyed();
    void ApplicationAddRef();
    void ApplicationRelease();
    // IClassFactory::LockServer.
    void LockServer(bool lock);
    // Quits the program when no object, no lock and no user keeps it.
    void EndOfLifeTest();

    int32_t LaunchMode() const { return launchMode_; }
    bool Started() const { return started_; }
    bool UserControl() const { return userControl_; }
    int32_t ObjectCount() const { return objectCount_; }
    int32_t ServerLocks() const { return serverLocks_; }
    const std::vector<VwOleClassFactory*>& Factories() const { return factories_; }

    // Tests start from a fresh record (factories released, counters 0).
    void ResetForTest();

private:
    OleServer() = default;

    int32_t launchMode_ = LaunchNormal;
    bool started_ = false;
    std::vector<VwOleClassFactory*> factories_;
    int32_t serverLocks_ = 0;
    int32_t objectCount_ = 0;
    bool userControl_ = false;
};

// The calls the shell and the automation layer make by these names.
bool OleServer_AddFactory(VwOleClassFactory* factory);
bool OleServer_Start(const char* commandLine);
void OleServer_Stop();
void OleServer_SetUserControl(bool control, bool show);
// Strong external locks on the automation application object: the first takes
// CoLockObjectExternal, the last gives it back. The frame takes one when first shown.
void OleServer_LockApplication();
void OleServer_UnlockApplication();
int32_t OleServer_ExternalLocks();
