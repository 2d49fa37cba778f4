// Seams that let tests drive the framework in-process: a scripted source of mouse, key and
// message input behind the event routines, and a recorder that takes beeps, alerts, message
// boxes, colour choosers and cursor changes instead of showing them. The clock of the framework
// is the host layer's (host::TickCount), which tests fake with host::SetFakeClock; the toolbox
// tick count (Time_TickCount) follows it. The program itself never installs a seam.
#pragma once

#include <windows.h>

#include "framework/portable/Color.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Where the event routines (still down, click counting, key state, pending events) read input.
class EventSource {
public:
    virtual ~EventSource() = default;
    // PeekMessageA with PM_NOREMOVE or PM_REMOVE.
    virtual bool Peek(MSG& out, HWND window, UINT first, UINT last, bool remove) = 0;
    virtual int16_t AsyncKeyState(int32_t virtualKey) = 0;
    virtual POINT CursorPos() = 0;
    virtual uint32_t MessageTime() = 0; // of the message being handled
    virtual uint32_t DoubleClickTime() = 0;
    virtual uint32_t TickCount() = 0; // milliseconds
};

// The source in use: the system's unless a test installed one.
EventSource& Event_Source();
// Whether input comes from the system's own source: loops that the system runs (an OLE drag)
// read the real mouse and keys, which a script does not move.
bool Event_SourceIsSystem();
// Installs a source (none: back to the system's); answers the previous one (none for the system's).
EventSource* Event_SetSource(EventSource* source);

// A source fed by the test: queued messages (taken in order, filtered like PeekMessage by window
// and message range), keys held down, the cursor position (moved to each removed message's point),
// the current message's time and the double-click time. Its clock is the host layer's fake clock,
// so the toolbox tick count and the timed events see the same time: the source fakes the clock
// from startTime when it is not fake yet (and gives the real one back when it ends), moves it to
// each removed message's time, and advances it by idleStep milliseconds each time it is read while
// no message waits, so that loops which wait for time always end.
class ScriptedEventSource : public EventSource {
public:
    explicit ScriptedEventSource(uint32_t startTime = 1000, uint32_t idleStep = 10);
    ~ScriptedEventSource() override;
    ScriptedEventSource(const ScriptedEventSource&) = delete;
    ScriptedEventSource& operator=(const ScriptedEventSource&) = delete;

    // Queues a message; time 0 means the clock's current time. pt is in screen coordinates.
    void Post(UINT message, HWND window = nullptr, POINT pt = {0, 0}, uint32_t time = 0, WPARAM wParam = 0,
              LPARAM lParam = 0);
    // A drag: each read of the cursor position takes the next point of the path (screen
    // coordinates); once the last point has been read, a left-button release at that point is
    // queued, so a loop of Event_StillDown and Port_GetMouse sees every point and then ends.
    void ScriptDrag(const std::vector<POINT>& path, HWND window = nullptr);
    void SetKeyDown(int32_t virtualKey, bool down);
    void SetCursorPos(POINT screen) { cursor_ = screen; }
    void SetMessageTime(uint32_t time) { messageTime_ = time; }
    void SetDoubleClickTime(uint32_t ms) { doubleClickTime_ = ms; }
    size_t Pending() const { return queue_.size(); }
    uint32_t Now() const;

    bool Peek(MSG& out, HWND window, UINT first, UINT last, bool remove) override;
    int16_t AsyncKeyState(int32_t virtualKey) override;
    POINT CursorPos() override;
    uint32_t MessageTime() override { return messageTime_; }
    uint32_t DoubleClickTime() override { return doubleClickTime_; }
    uint32_t TickCount() override;

private:
    std::deque<MSG> queue_;
    std::map<int32_t, bool> keys_;
    POINT cursor_{0, 0};
    std::deque<POINT> dragPath_;
    HWND dragWindow_ = nullptr;
    uint32_t messageTime_;
    uint32_t doubleClickTime_ = 500;
    uint32_t idleStep_;
    bool ownsFakeClock_ = false;
};

// Installs a source for the life of a scope and restores the previous one.
class ScopedEventSource {
public:
    explicit ScopedEventSource(EventSource& source) : previous_(Event_SetSource(&source)) {}
    ~ScopedEventSource() { Event_SetSource(previous_); }
    ScopedEventSource(const ScopedEventSource&) = delete;
    ScopedEventSource& operator=(const ScopedEventSource&) = delete;

private:
    EventSource* previous_;
};

// One thing the program would have shown or sounded.
struct UiEvent {
    enum Kind { kBeep, kMessageBox, kAlert, kCursor, kColorPick };
    Kind kind;
    std::string text;    // message text (message boxes, alerts)
    std::string caption; // caption of a message box
    int32_t value = 0;   // beep milliseconds, message box type, alert kind, cursor id
};

// Takes the user-interface events while installed; answers come from a queue the test fills
// (IDOK for message boxes and 1 for alerts when it is empty; colour choosers are cancelled).
// With alertsAsMessageBoxes set, alerts go on to the message box they would show, which is
// recorded with its flags. Each modal dialog takes the next modal script, run with the dialog's
// window just before its loop starts (a script posts the input the user would give).
class UiRecorder {
public:
    std::vector<UiEvent> events;
    std::deque<int32_t> answers;
    std::deque<RGBColor> chosenColors;
    bool alertsAsMessageBoxes = false;
    std::deque<std::function<void(HWND)>> modalScripts;

    size_t Count(UiEvent::Kind kind) const;
    int32_t NextAnswer(int32_t fallback);
};

// Installs a recorder (none: show things again); answers the previous one. While one is
// installed the system beep (Sound_SysBeep) is recorded too.
UiRecorder* Ui_SetRecorder(UiRecorder* recorder);
UiRecorder* Ui_Recorder();

class ScopedUiRecorder {
public:
    explicit ScopedUiRecorder(UiRecorder& recorder) : previous_(Ui_SetRecorder(&recorder)) {}
    ~ScopedUiRecorder() { Ui_SetRecorder(previous_); }
    ScopedUiRecorder(const ScopedUiRecorder&) = delete;
    ScopedUiRecorder& operator=(const ScopedUiRecorder&) = delete;

private:
    UiRecorder* previous_;
};

// The framework's ways of showing things; each goes to the recorder when one is installed.
void Ui_Beep(uint32_t frequency, uint32_t milliseconds);
int32_t Ui_MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// Called after a message box that Ui_MessageBox showed, or the outermost modal dialog of the
// program, has ended (the shell brings its floating palettes back over the frame with it); none
// by default.
using Ui_AfterModalStep = void (*)();
Ui_AfterModalStep& Ui_AfterModal();
// For the alert code: true and the answer when a recorder took the alert (nothing is shown then).
bool Ui_RecordAlert(int32_t kind, const std::string& text, int32_t& answer);
// For the modal loop: runs the recorder's next modal script with the dialog window.
void Ui_RunModalScript(HWND dialog);
// For the cursor code: true when a recorder took the change (the cursor is then not set).
bool Ui_RecordCursor(int16_t id);
// For the colour chooser: true when a recorder took it; chosen is then true with a colour from the
// recorder's queue, false (cancelled) when the queue is empty.
bool Ui_RecordColorPick(const RGBColor& initial, bool& chosen, RGBColor& out);
