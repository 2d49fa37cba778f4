// The record of the shell's process-wide values that start-up, the loop, shutdown and the frame
// window share; the rest of the program reads them through AppMain.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "framework/Port.h"

class TimedEvent;

struct AppStateRecord {
    HINSTANCE instance = nullptr;
    uint32_t startTick = 0;
    uint16_t ntVersion = 0;
    int32_t flag9x = 0;
    int32_t flag95 = 0;
    std::unique_ptr<VwPort> framePort;
    VwPort* mdiClientPort = nullptr; // disposed with the frame's child windows
    HWND statusBar = nullptr;
    double screenScale = 15.0; // 1440 / 96 until the frame is made
    HACCEL accelerators = nullptr;
    UINT helpMessage = 0;
    bool visibleStart = true;
    bool printLaunch = false;
    bool startupComplete = false;
    bool maximizeAtFirstShow = false;
    bool firstShowDone = false;
    bool palettesRaisedAfterStart = false; // the first idle step brought them over the frame
    bool inBackground = false; // another program is the active one
    bool skipPrinterCheck = false;
    int16_t messageDepth = 0;
    bool quitRequested = false;
    int failedStartExitCode = 0; // non-zero: the exit code of a start that could not go on
    TimedEvent* idleEvent = nullptr;
};

AppStateRecord& AppState();

// The desktop's work area in screen pixels; a failure is recorded at the site and answers an
// empty rectangle.
Rect App_WorkArea(int16_t siteCode);
