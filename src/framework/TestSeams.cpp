/*
 * Sends the framework's input reads and its visible or audible output through two process-wide
 * pointers, one to an event source and one to a recorder. While the source pointer is null, reads
 * go to Windows; while the recorder pointer is null, output is shown for real. A scripted source
 * answers from its queue, and removing a message from it moves the fake clock and the cursor. The
 * output functions look the recorder up at the time of the call, so installing one takes effect at
 * once. Both setters return the former pointer, which lets nested installs be undone in reverse
 * order; neither pointer owns its object.
 */
#include "framework/TestSeams.h"

#include "core/host/host.h"
#include "framework/ToolboxShims.h"
#include "framework/ToolBar.h"

namespace {

// Holds no state. Ticks come from the host clock rather than from Windows, so a faked clock is
// also seen while input is real.
class SystemEventSource : public EventSource {
public:
    bool Peek(MSG& out, HWND window, UINT first, UINT last, bool remove) override {
        return PeekMessageA(&out, window, first, last, remove ? PM_REMOVE : PM_NOREMOVE) != 0;
    }
    int16_t AsyncKeyState(int32_t virtualKey) override { return GetAsyncKeyState(virtualKey); }
    POINT CursorPos() override {
        POINT p{0, 0};
        GetCursorPos(&p);
        return p;
    }
    uint32_t MessageTime() override { return static_cast<uint32_t>(GetMessageTime()); }
    uint32_t DoubleClickTime() override { return GetDoubleClickTime(); }
    uint32_t TickCount() override { return host::TickCount(); }
};

EventSource*& InstalledSource() {
    static EventSource* source = nullptr;
    return source;
}

UiRecorder*& InstalledRecorder() {
    static UiRecorder* recorder = nullptr;
    return recorder;
}

// A null window accepts messages of any window, and the range 0, 0 accepts any message. A given
// window must be equal to the message's, so a message queued without a window is passed over then.
bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
    if (window && m.hwnd != window) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

} // namespace

EventSource& Event_Source() {
    static SystemEventSource system;
    EventSource* s = InstalledSource();
    return s ? *s : system;
}

bool Event_SourceIsSystem() {
    return InstalledSource() == nullptr;
}

EventSource* Event_SetSource(EventSource* source) {
    EventSource* previous = InstalledSource();
    InstalledSource() = source;
    return previous;
}

ScriptedEventSource::ScriptedEventSource(uint32_t startTime, uint32_t idleStep)
    : messageTime_(startTime), idleStep_(idleStep) {
    // A clock that is already fake keeps its time and its owner: with that clock at 5000, a source
    // built with 1000 reports message time 1000 while Now() gives 5000.
    if (!host::IsClockFake()) {
        host::SetFakeClock(startTime, 0);
        ownsFakeClock_ = true;
    }
}

ScriptedEventSource::~ScriptedEventSource() {
    if (ownsFakeClock_) host::UseRealClock();
}

uint32_t ScriptedEventSource::Now() const {
    return host::TickCount();
}

void ScriptedEventSource::Post(UINT message, HWND window, POINT pt, uint32_t time, WPARAM wParam,
                               LPARAM lParam) {
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = time ? time : Now();
    m.pt = pt;
    queue_.push_back(m);
}

void ScriptedEventSource::ScriptDrag(const std::vector<POINT>& path, HWND window) {
    // Replaces what is left of an earlier path. An empty path leaves the cursor where it is and
    // queues no release.
    dragPath_.assign(path.begin(), path.end());
    dragWindow_ = window;
}

POINT ScriptedEventSource::CursorPos() {
    if (dragPath_.empty()) return cursor_;
    cursor_ = dragPath_.front();
    dragPath_.pop_front();
    // For the path (1,1), (5,5) the second read returns (5,5) and queues the release there; a
    // third read finds the path empty and returns (5,5) again.
    if (dragPath_.empty()) Post(WM_LBUTTONUP, dragWindow_, cursor_);
    return cursor_;
}

void ScriptedEventSource::SetKeyDown(int32_t virtualKey, bool down) {
    keys_[virtualKey] = down;
}

bool ScriptedEventSource::Peek(MSG& out, HWND window, UINT first, UINT last, bool remove) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (!Matches(*it, window, first, last)) continue;
        out = *it;
        if (remove) {
            // The signed difference survives wraparound: time 5 with the clock at 0xFFFFFFFB is 10
            // ahead. A message stamped 900 at clock 1000 gives -100, and the clock stays, since it
            // must not run backwards.
            const int32_t ahead = static_cast<int32_t>(it->time - Now());
            if (ahead > 0) host::AdvanceFakeClock(static_cast<uint32_t>(ahead));
            cursor_ = it->pt;
            queue_.erase(it);
        }
        return true;
    }
    return false;
}

int16_t ScriptedEventSource::AsyncKeyState(int32_t virtualKey) {
    auto it = keys_.find(virtualKey);
    // The high bit means held down, as in GetAsyncKeyState; the low bit is left clear.
    return it != keys_.end() && it->second ? static_cast<int16_t>(0x8000) : 0;
}

uint32_t ScriptedEventSource::TickCount() {
    // With a step of 10, a 500 ms wait ends after 50 reads. While a message is queued the clock
    // stands still until Peek removes it.
    if (queue_.empty()) host::AdvanceFakeClock(idleStep_);
    return Now();
}

size_t UiRecorder::Count(UiEvent::Kind kind) const {
    size_t n = 0;
    for (const auto& e : events)
        n += e.kind == kind;
    return n;
}

int32_t UiRecorder::NextAnswer(int32_t fallback) {
    // Message boxes and alerts share this queue, so answers must be queued in the order in which
    // the boxes and alerts appear.
    if (answers.empty()) return fallback;
    const int32_t a = answers.front();
    answers.pop_front();
    return a;
}

namespace {

void RecordBeep(uint32_t frequency, uint32_t milliseconds) {
    Ui_Beep(frequency, milliseconds);
}

} // namespace

UiRecorder* Ui_SetRecorder(UiRecorder* recorder) {
    UiRecorder* previous = InstalledRecorder();
    InstalledRecorder() = recorder;
    // The sink follows the recorder: restoring a null recorder takes the sink away as well.
    Sound_SetBeepSink(recorder ? RecordBeep : nullptr);
    return previous;
}

UiRecorder* Ui_Recorder() {
    return InstalledRecorder();
}

void Ui_Beep(uint32_t frequency, uint32_t milliseconds) {
    if (UiRecorder* r = Ui_Recorder()) {
        r->events.push_back({UiEvent::kBeep, "", "", static_cast<int32_t>(milliseconds)});
        return;
    }
    Beep(frequency, milliseconds);
}

int32_t Ui_MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (UiRecorder* r = Ui_Recorder()) {
        r->events.push_back(
            {UiEvent::kMessageBox, text ? text : "", caption ? caption : "", static_cast<int32_t>(type)});
        return r->NextAnswer(IDOK);
    }
    // The box disables only its owner; the floating palettes are disabled with it, so that a
    // palette cannot raise a second box while the first one waits.
    const int32_t answer = Palette_MessageBox(owner, text, caption, type);
    // Reached only after a real box, because the recorder branch has returned by then.
    if (Ui_AfterModalStep after = Ui_AfterModal()) after();
    return answer;
}

Ui_AfterModalStep& Ui_AfterModal() {
    static Ui_AfterModalStep step = nullptr;
    return step;
}

bool Ui_RecordAlert(int32_t kind, const std::string& text, int32_t& answer) {
    UiRecorder* r = Ui_Recorder();
    // On false the answer is untouched and nothing is recorded here, so an alert passed on to
    // Ui_MessageBox is recorded once.
    if (!r || r->alertsAsMessageBoxes) return false;
    r->events.push_back({UiEvent::kAlert, text, "", kind});
    answer = r->NextAnswer(1);
    return true;
}

void Ui_RunModalScript(HWND dialog) {
    UiRecorder* r = Ui_Recorder();
    if (!r || r->modalScripts.empty()) return;
    // Taken off the queue before it runs, so a script that opens another dialog gives that dialog
    // the next entry. An empty function uses up its turn.
    auto script = std::move(r->modalScripts.front());
    r->modalScripts.pop_front();
    if (script) script(dialog);
}

bool Ui_RecordCursor(int16_t id) {
    UiRecorder* r = Ui_Recorder();
    if (!r) return false;
    r->events.push_back({UiEvent::kCursor, "", "", id});
    return true;
}

bool Ui_RecordColorPick(const RGBColor& initial, bool& chosen, RGBColor& out) {
    UiRecorder* r = Ui_Recorder();
    if (!r) return false;
    r->events.push_back({UiEvent::kColorPick, "", "", static_cast<int32_t>(Color_ToColorRef(initial))});
    // On a cancelled choice out keeps the caller's value; the recorded value is the initial colour
    // as a COLORREF.
    chosen = !r->chosenColors.empty();
    if (chosen) {
        out = r->chosenColors.front();
        r->chosenColors.pop_front();
    }
    return true;
}
