// VwDialog: a dialog built from a dialog template of the program, whose controls ("items") are
// addressed by their control ids, classified into item kinds and bound to variables of the
// owning code, and whose behaviour derived dialogs change by overriding its virtual operations
// in the manner of a Mac dialog (item hit, idle, user items drawn through a port). The modal
// dialogs of the program, the alerts and the tool palettes derive from it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class VwPort;
class VwDialog;

// Item kinds.
enum : int32_t {
    kItemNone = 0,
    kItemStatic = 1,
    kItemPushButton = 2,
    kItemCheckBox = 3,
    kItemRadio = 4,
    kItemList = 5,
    kItemCombo = 6,
    kItemTab = 7,
    kItemEdit = 8,
    kItemUpDown = 9,
    kItemProgress = 10,
};
constexpr int32_t kNoItem = -1;
constexpr int32_t kItemOK = 1;
constexpr int32_t kItemCancel = 2;
constexpr UINT_PTR kDialogIdleTimer = 1;
constexpr UINT kDialogIdlePeriod = 250; // ms

// Edit menu commands that dialogs perform on a focused edit item: framework/CommandIds.h.

// The record a subclassed control window keeps in its user data.
struct ControlHook {
    VwDialog* dialog;
    WNDPROC previous;
};

std::string Window_GetClassName(HWND window);
int32_t Window_ClassifyItem(HWND window);
std::string Window_GetText(HWND window);
// Every descendant, depth first, each window before its children, siblings in window order.
void Window_CollectDescendants(HWND window, std::vector<HWND>& out);

class VwDialog {
public:
    struct RadioBinding {
        int32_t first, last;
        int32_t* value;
    };
    struct TabPage {
        VwDialog* page;
        uint8_t current;
    };
    template <typename T> struct Binding {
        int32_t item;
        T* value;
    };

    explicit VwDialog(int32_t templateId);
    VwDialog(const VwDialog&) = delete;
    VwDialog& operator=(const VwDialog&) = delete;

    // --- Virtual operations, in slot order ----------------------------------------------------
    virtual ~VwDialog();                                                              // 0
    virtual VwDialog* New(int32_t templateId);                                        // 1
    virtual void ShowItem(int32_t item, bool show);                                   // 2
    virtual void Show(bool show);                                                     // 3
    virtual bool IsActive();                                                          // 4
    virtual void MoveTo(int16_t v, int16_t h);                                        // 5
    virtual void Relayout();                                                          // 6
    virtual Rect& GetBounds(Rect& out);                                               // 7
    virtual int16_t RunModal(bool deleteWhenDone, int32_t firstTabPage);              // 8
    virtual bool IsItemEnabled(int32_t item);                                         // 9
    virtual int32_t FindItem(const Point& local, bool enabledOnly);                   // 10
    virtual int32_t ItemKind(int32_t item);                                           // 11
    virtual int32_t ItemRole(int32_t item);                                           // 12
    virtual void DrawUserItem(int32_t item, VwPort* port);                            // 13
    virtual void Idle(const ShortPoint& screenPoint);                                 // 14
    virtual bool TextHook(std::string text);                                          // 15
    virtual bool IsPalette();                                                         // 16
    virtual void OnIdle();                                                            // 17
    virtual void ShowItemHelp(int32_t item);                                          // 18
    virtual void ItemHit(int32_t item);                                               // 19
    virtual void AfterRedrawItems();                                                  // 20
    virtual void InitItems();                                                         // 21
    virtual void ItemChanged(int32_t item);                                           // 22
    virtual void EditChanged(int32_t item);                                           // 23
    virtual bool Validate(bool flag);                                                 // 24
    virtual void Spin(int32_t item, int32_t delta);                                   // 25
    virtual int32_t FirstOutOfRangeItem();                                            // 26
    virtual bool TracksBackgroundMouse();                                             // 27
    virtual void MouseDown(const Point& local);                                       // 28
    virtual void MouseMove(const Point& local);                                       // 29
    virtual void MouseUp(const Point& local);                                         // 30
    virtual void DoubleClick(const Point& local);                                     // 31
    virtual bool ItemEndsDialog(int32_t item);                                        // 32
    virtual bool TryClose(int32_t item);                                              // 33
    virtual RECT& GetItemRect(RECT& out, int32_t item);                               // 34
    virtual void SetItemRect(int32_t item, const RECT& rect);                         // 35
    virtual void DocumentChanged(void* document);                                     // 36
    virtual void SetHoverItem(int32_t item);                                          // 37
    virtual void SetPressedItem(int32_t item);                                        // 38
    virtual void CloseWindow();                                                       // 39
    virtual int32_t ItemValue(int32_t item);                                          // 40
    virtual void AfterInit();                                                         // 41
    virtual void SetItemDown(int32_t item, bool down);                                // 42
    virtual void SetItemOn(int32_t item, bool on);                                    // 43
    virtual void SetItemHover(int32_t item, bool hover);                              // 44
    virtual INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);           // 45
    virtual LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                ControlHook* hook);                                   // 46
    virtual LRESULT ComboEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  ControlHook* hook);                                 // 47
    virtual void MouseRelease();                                                      // 48
    virtual void DrawContents();                                                      // 49
    virtual HWND GetParentWindow(int32_t mode);                                       // 50
    virtual void ApplyTitle(int32_t mode);                                            // 51
    virtual void MeasureItem(int32_t item, MEASUREITEMSTRUCT* measure);               // 52
    virtual void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw);                  // 53

    // --- Core ----------------------------------------------------------------------------------
    VwPort* GetPort() const { return port_; }
    HWND Window() const { return window_; }
    HWND ItemWindow(int32_t item) const;
    void GetSize(int32_t& width, int32_t& height);
    bool ContainsGlobalPoint(const ShortPoint& screen);
    bool ItemContainsPoint(int32_t v, int32_t h, int32_t item);
    Rect GetItemBounds(int32_t item);
    void Redraw();
    void GetItemIds(std::vector<int32_t>& out);
    VwDialog* OutermostOwner();
    int16_t HitItem() const { return hitItem_; }

    // --- Bound items and accessors --------------------------------------------------------------
    void BindEnabled(int32_t item, uint8_t* value) { boundEnabled_.push_back({item, value}); }
    void BindString(int32_t item, std::string* value) { boundStrings_.push_back({item, value}); }
    void BindInt(int32_t item, int32_t* value) { boundInts_.push_back({item, value}); }
    void BindDouble(int32_t item, double* value) { boundReals_.push_back({item, value}); }
    void BindCheck(int32_t item, int32_t* value) { boundChecks_.push_back({item, value}); }
    void BindRadioGroup(int32_t first, int32_t last, int32_t* value) { boundRadios_.push_back({first, last, value}); }
    void SetRange(int32_t item, double low, double high) { ranges_[item] = {low, high}; }
    void SetTextLimit(int32_t item, int32_t limit) { textLimits_[item] = limit; }
    void AddUserItem(int32_t item) { userItems_.push_back(item); }
    void SetTitle(const std::string& title) { title_ = title; }

    std::string GetItemText(int32_t item);
    void SetItemText(int32_t item, const std::string& text);
    int32_t GetItemInt(int32_t item);
    double GetItemDouble(int32_t item);
    void SetItemInt(int32_t item, int32_t value);
    void SetItemDouble(int32_t item, double value, int32_t decimals = 2);
    void SetProgressRange(int32_t item, int32_t low, int32_t high);
    int32_t GetItemCheck(int32_t item);
    void SetItemCheck(int32_t item, int32_t value);
    int32_t GetRadioInGroup(int32_t first, int32_t last);
    void SelectRadioInGroup(int32_t first, int32_t last, int32_t item);
    // Whether the group holds a button: a group of static items (a palette's pictures) shows its
    // choice in the pictures and has no check states to read or write.
    bool GroupHasButton(int32_t first, int32_t last);
    void SelectRadio(int32_t item);
    int32_t GetRadioGroupValue(int32_t item);
    void SetRadioVariables(int32_t item);

    int32_t GetListCount(int32_t item);
    std::string GetListEntryText(int32_t item, int32_t index);
    int32_t GetListEntryInt(int32_t item, int32_t index);
    double GetListEntryDouble(int32_t item, int32_t index);
    void AppendListEntry(int32_t item, const std::string& text);
    void DeleteListEntry(int32_t item, int32_t index);
    void ClearList(int32_t item);
    void SetItemSelection(int32_t item, int32_t index);
    int32_t GetItemSelection(int32_t item);
    int32_t FindListEntry(int32_t item, const std::string& text);
    void SetComboDroppedWidth(int32_t item, int32_t width);
    int32_t GetComboDroppedWidth(int32_t item);
    bool ComboHasFocus(int32_t item);
    void AddListItem(int32_t item, const std::string& text);
    void AddListItems(int32_t item, const std::vector<std::string>& texts);

    void EnableItem(int32_t item, bool enable);
    void EnableAllItems(bool enable);
    bool IsItemVisible(int32_t item);
    void MoveItemTo(int32_t item, int32_t h, int32_t v);
    void HideItemOffside(int32_t item);
    bool IsItemOffside(int32_t item);
    void SetFocusItem(int32_t item);

    void WriteBoundItems();
    void ReadBoundItems();
    void WriteChangedBoundItems();
    void ParamText(const std::string& s0, const std::string& s1 = "", const std::string& s2 = "",
                   const std::string& s3 = "");
    void ClampRangedItems();
    int32_t FindBuddyEdit(int32_t item);
    int32_t GetNumericFormat(int32_t item);
    bool IsCharAllowed(char character);

    // --- Window, procedures and events ---------------------------------------------------------
    VwPort* Create(int32_t mode, int32_t firstTabPage);
    VwPort* CreatePort();
    void SubclassControl(HWND window, WNDPROC procedure);
    void SubclassComboEdits();
    void StartIdleTimer();
    void StopIdleTimer();
    void SetItemHelp(int32_t item, const std::string& tooltip, const std::string& statusHelp);
    void SendItemCommand(int32_t item);
    void ApplyGuiFont();
    void DrawUserItems();
    void NoteThreeStateChecks();
    void AddRecentChoice(int32_t item);
    void SetItemTooltips();
    void CentreBitmapsForLargeFonts();
    void BuildBitmapStrip() {}
    void BuildBitmapItems() {}

    // --- Modal loop ---------------------------------------------------------------------------
    void MoveToAlertPosition();
    void SubstituteParamText();
    void PumpMessage(MSG& message);
    void TakeKeyboard(MSG& message);
    void FocusDialog();
    void RunLoop();

    // --- Tab pages -----------------------------------------------------------------------------
    VwDialog* AddTabPage(int32_t tabItem, int32_t templateId);
    void AddTabPageDialog(int32_t tabItem, VwDialog* page);
    int32_t GetCurrentTabPage(int32_t tabItem);
    void SetCurrentTabPage(int32_t tabItem, int32_t index);
    void ShowTabPage(int32_t tabItem, int32_t index, bool show);
    const std::map<int32_t, std::vector<TabPage>>& TabPages() const { return tabPages_; }

    // --- Keyboard -------------------------------------------------------------------------------
    bool FilterChar(char character, LPARAM lParam);
    void FocusNextTabStop(bool backwards);
    bool HandleMnemonic(char character, LPARAM lParam);
    bool HandleEditCommand(WPARAM wParam, LPARAM lParam);

protected:
    INT_PTR OnInitDialog();
    INT_PTR OnCommand(WPARAM wParam, LPARAM lParam);
    INT_PTR OnComboCommand(int32_t item, int32_t code);
    void OnNotify(const NMHDR* header);
    void OnPaint();
    void CreateTabPageWindows(int32_t firstTabPage);
    void WriteQueuedListTexts();
    int32_t DefaultPushButton();

    std::vector<Binding<uint8_t>> boundEnabled_;
    std::vector<Binding<std::string>> boundStrings_;
    std::vector<Binding<int32_t>> boundInts_;
    std::vector<Binding<double>> boundReals_;
    std::vector<Binding<int32_t>> boundChecks_;
    std::vector<RadioBinding> boundRadios_;
    int32_t templateId_;
    VwDialog* owner_ = nullptr;
    int32_t openSubPaletteItem_ = kNoItem;
    VwPort* port_ = nullptr;
    uint8_t active_ = 0;
    int32_t hoverItem_ = kNoItem;
    int32_t pressedItem_ = kNoItem;
    int16_t hitItem_ = -1;
    std::map<int32_t, std::string> tooltipTexts_;
    std::map<int32_t, std::string> statusHelpTexts_;
    std::map<int32_t, std::vector<TabPage>> tabPages_;
    std::vector<std::pair<int32_t, std::string>> queuedListTexts_;
    std::map<int32_t, int32_t> kindCache_;
    std::vector<int32_t> userItems_;
    std::map<int32_t, std::pair<double, double>> ranges_;
    std::map<int32_t, int32_t> textLimits_;
    std::vector<std::string> substitutionStrings_;
    std::string title_;
    uint8_t tracking_ = 0;
    uint8_t writing_ = 0;
    std::vector<ControlHook*> controlHooks_;
    std::vector<int32_t> threeStateChecks_;
    HWND window_ = nullptr;
    Point mousePoint_;
    uint8_t done_ = 0;
    HWND tooltipWindow_ = nullptr;
};

// Process-wide state of the dialogs.
int16_t& Dialog_ModalDepth();
HWND Dialog_GetSavedActiveWindow();
int32_t Dialog_GetFocusedItem();
INT_PTR CALLBACK Dialog_StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Dialog_ControlProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Dialog_ComboEditProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool System_IsEastAsianLocale();

// What the dialogs need of the shell; each part is empty until the shell installs it.
struct DialogHost {
    // Help_Show: the help file named by a string id, a help request and its data (a topic).
    bool (*showHelp)(int16_t fileNameId, int32_t command, uint32_t data) = nullptr;
    void (*refreshColors)() = nullptr;                           // Dialog_RefreshSystemColors
    void (*showStatusHelp)(const std::string& text) = nullptr;   // StatusBar_ShowHelp
    bool (*helpMode)() = nullptr;                                // App_HelpMode
    void (*leaveHelpMode)() = nullptr;                           // App_HelpMode = false
    COLORREF (*faceColor)() = nullptr;                           // Dialog_FaceColor (the system's button face without it)
    // Shows the failure that a dialog's or palette's handler ended with: the status of a status
    // exception, -108 for memory, -1 for anything else (without it the failure is dropped).
    void (*reportFailure)(OSErr status) = nullptr;
    // Shows the program's general context menu (for no object) at a screen point {v, h}, owned by
    // the main frame, and reports the status of the chosen command (without it a right press on a
    // palette opens nothing).
    void (*showContextMenu)(Point screen) = nullptr;
};
// A right press on a palette or on a static item of a dialog at a point of the window (client
// pixels): a mouse operation still holding the capture is cancelled in the window first, then
// the host's general context menu opens at the point.
void Dialog_RightPressContextMenu(HWND window, POINT client);
void Dialog_SetHost(const DialogHost& host);
const DialogHost& Dialog_Host();

// The one-line text prompt (Dialog_AskText without a selection) with the title and prompt of the
// two string ids and the initial text: the text when the user clicks OK; MacError(-128) is thrown
// for Cancel.
std::string Dialog_PromptLine(int16_t titleString, int16_t promptString, const std::string& initial);
