// Data dragged over a document window from an OLE drag source, through the window's registered
// drop target as OLE calls it: the drop effects, the frame around the drop area, the drop that
// pastes where the mouse is, and a drag that starts and ends in its own document.
#include "shell/tests/window/ContextWindowFixture.h"

#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/SVGroup.h"
#include "ole/OleDragDrop.h"
#include "ole/portable/ObjectDescriptor.h"
#include "shell/DragDropServing.h"

namespace {

using ctxwin::MenusWindowTest;

// Data of another program: interchange data (under the clipboard's name for it) and, when given,
// an object descriptor.
class TestData final : public IDataObject {
public:
    TestData(std::string native, std::string descriptor) : native_(std::move(native)), descriptor_(std::move(descriptor)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; } // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        const std::string* bytes = Bytes(format);
        if (!bytes) return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
        std::memcpy(GlobalLock(medium->hGlobal), bytes->data(), bytes->size());
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override { return Bytes(format) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    ULONG refs = 1;

private:
    const std::string* Bytes(const FORMATETC* format) const {
        if (!format || !(format->tymed & TYMED_HGLOBAL)) return nullptr;
        if (format->cfFormat == RegisterClipboardFormatA("Skelvane Interchange Format") && !native_.empty()) return &native_;
        if (format->cfFormat == RegisterClipboardFormatA("Object Descriptor") && !descriptor_.empty()) return &descriptor_;
        return nullptr;
    }
    std::string native_, descriptor_;
};

// An object descriptor block of the size and grabbed point (HIMETRIC).
std::string Descriptor(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    std::string block(52, '\0');
    const int32_t values[] = {52, cx, cy, x, y};
    std::memcpy(&block[0], &values[0], 4);
    std::memcpy(&block[24], &values[1], 16);
    return block;
}

class DragDropWindowTest : public MenusWindowTest {
protected:
    void SetUp() override {
        MenusWindowTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    }
    void TearDown() override {
        MenusWindowTest::TearDown();
        OleUninitialize();
    }
    // A screen point of a client point of the document's window.
    static POINTL Screen(Document* document, POINT client) {
        ClientToScreen(document->Port()->window, &client);
        return POINTL{client.x, client.y};
    }
    // The bond of another document as interchange data.
    static std::string BondData() {
        Document* drawn = OneBond();
        if (!drawn) return std::string();
        const std::string bytes = Document_AllObjects(drawn)->InterchangeData();
        DocWindow_Close(drawn);
        return bytes;
    }
};

// The real pointer, moved by another thread while the test's thread runs the window (and the drag
// loop the press starts): a press at the first point, moves through the others, a release at the
// last. Points are in screen pixels.
struct PointerPath {
    std::vector<POINT> points;
};

using ctxwin::SendMouse;

DWORD WINAPI MovePointer(void* parameter) {
    const std::vector<POINT>& points = static_cast<const PointerPath*>(parameter)->points;
    SendMouse(0, points.front());
    Sleep(80);
    SendMouse(MOUSEEVENTF_LEFTDOWN, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        Sleep(40);
        SendMouse(0, points[i]);
    }
    Sleep(250);
    SendMouse(MOUSEEVENTF_LEFTUP, points.back());
    return 0;
}

// Presses at from, drags in steps to to and lets go, with the real pointer; client points of the
// two windows.
void DragWithThePointer(HWND fromWindow, POINT from, HWND toWindow, POINT to) {
    ClientToScreen(fromWindow, &from);
    ClientToScreen(toWindow, &to);
    // The system's drag loop drops on the window under the pointer: a document window shown
    // later may cover part of the one aimed at (showing a window sizes it for its paper), and a
    // drop there goes to that window, or misses its drop area on its scroll bar.
    HWND under = WindowFromPoint(to);
    ASSERT_TRUE(under == toWindow || IsChild(toWindow, under)) << "the drop point is on another window";
    PointerPath path;
    for (int i = 0; i <= 16; ++i)
        path.points.push_back(POINT{from.x + (to.x - from.x) * i / 16, from.y + (to.y - from.y) * i / 16});
    HANDLE hand = CreateThread(nullptr, 0, MovePointer, &path, 0, nullptr);
    ASSERT_NE(hand, nullptr);
    const DWORD until = GetTickCount() + 8000;
    while (WaitForSingleObject(hand, 0) == WAIT_TIMEOUT && GetTickCount() < until) {
        docwin::Pump();
        Sleep(5);
    }
    WaitForSingleObject(hand, 3000);
    CloseHandle(hand);
    for (int i = 0; i < 10; ++i) {
        Sleep(20);
        docwin::Pump();
    }
}

} // namespace

TEST(ObjectDescriptorTest, SizeAndPointAreReadOnlyFromAWholeBlock) {
    ObjectDescriptorPlace place;
    ASSERT_TRUE(ObjectDescriptor_Read(Descriptor(2540, 1270, 100, 200), place));
    EXPECT_EQ(place.cx, 2540);
    EXPECT_EQ(place.cy, 1270);
    EXPECT_EQ(place.x, 100);
    EXPECT_EQ(place.y, 200);
    EXPECT_FALSE(ObjectDescriptor_Read(Descriptor(1, 1, 0, 0).substr(0, 39), place));
    std::string overlong = Descriptor(1, 1, 0, 0);
    overlong[0] = 100; // says it is longer than it is
    EXPECT_FALSE(ObjectDescriptor_Read(overlong, place));
}

TEST(DropSourceTest, EscapeCancelsAndAReleasedButtonDrops) {
    auto* source = new VwOleDropSource;
    source->AddRef();
    EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_EQ(source->Release(), 0u);
}

// The drop effects over the window: Control copies, Alt moves, both copy; a drag from the same
// document moves and one from elsewhere copies; outside the drop area nothing, and a drop there
// fails. Entering and leaving leaves every pixel of the window as it was.
TEST_F(DragDropWindowTest, DropEffectsFollowTheKeysAndWhereTheDragCameFrom) {
    const std::string bond = BondData();
    ASSERT_FALSE(bond.empty());
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    SvDragDropDocument* holder = DragDropHolder_Of(document);
    ASSERT_NE(holder, nullptr) << "a document window has a drop target";
    IDropTarget* target = holder->Target();
    ASSERT_NE(target, nullptr);
    TestData data(bond, std::string());
    const Rect area = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINTL inside = Screen(document, POINT{area.left - origin.h + 200, area.top - origin.v + 150});
    const POINTL outside = Screen(document, POINT{area.left - origin.h - 40, area.top - origin.v - 40});

    UpdateWindow(document->Port()->window);
    docwin::Pump();
    const WindowPixels before = Window_CapturePixels(document->Port()->window);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(&data, 0, inside, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << "from elsewhere";
    const WindowPixels framed = Window_CapturePixels(document->Port()->window);
    EXPECT_NE(framed.pixels, before.pixels) << "the drop area is framed";
    struct Row {
        DWORD keys;
        bool fromHere;
        DWORD effect;
    };
    for (const Row& row : {Row{MK_CONTROL, false, DROPEFFECT_COPY}, Row{MK_ALT, false, DROPEFFECT_MOVE},
                           Row{MK_CONTROL | MK_ALT, false, DROPEFFECT_COPY}, Row{0, false, DROPEFFECT_COPY},
                           Row{0, true, DROPEFFECT_MOVE}, Row{MK_CONTROL, true, DROPEFFECT_COPY}}) {
        holder->dragging = row.fromHere;
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragOver(row.keys, inside, &effect), S_OK);
        EXPECT_EQ(effect, row.effect) << row.keys << " " << row.fromHere;
        EXPECT_EQ(DragDrop_Effect(row.keys, row.fromHere), row.effect);
    }
    holder->dragging = false;
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragOver(0, outside, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << "outside the drop area";
    ASSERT_EQ(target->DragLeave(), S_OK);
    EXPECT_EQ(Window_CapturePixels(document->Port()->window).pixels, before.pixels) << "the frame is inverted back";

    // A drop outside the drop area, or without an entry first, fails and pastes nothing.
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(&data, 0, inside, &effect), E_FAIL);
    ASSERT_EQ(target->DragEnter(&data, 0, outside, &effect), S_OK);
    EXPECT_EQ(target->Drop(&data, 0, outside, &effect), E_FAIL);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u);
    // Data the paste list cannot take is not accepted.
    TestData nothing{std::string(), std::string()};
    ASSERT_EQ(target->DragEnter(&nothing, 0, inside, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(target->Drop(&nothing, 0, inside, &effect), E_FAIL);
}

// A user drops a bond from another program on the window: without an object descriptor it lands
// centred at the mouse point, as one undoable paste; with one, the point where the object was
// grabbed comes to lie at the mouse point.
TEST_F(DragDropWindowTest, DroppedDataIsPastedWhereTheMouseIs) {
    const std::string bond = BondData();
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    IDropTarget* target = DragDropHolder_Of(document)->Target();
    const Rect area = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINT at{area.left - origin.h + 260, area.top - origin.v + 180};
    TestData data(bond, std::string());
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(&data, 0, Screen(document, at), &effect), S_OK);
    ASSERT_EQ(target->Drop(&data, 0, Screen(document, at), &effect), S_OK);
    docwin::Pump();
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 1u);
    const POINT middle = Middle(document, FirstBond(document));
    EXPECT_NEAR(middle.x, at.x, 2);
    EXPECT_NEAR(middle.y, at.y, 2);
    EXPECT_TRUE(document->IsModified());
    ExpectShowsTheDocument(document, "dropped-bond");
    // The paste is one undo step.
    document->CommitPendingUndo();
    Menu(48); // Undo
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u);
}

// A drag inside its own document never pastes: the drop answers at once with a move, and the
// source learns that it landed on itself. A drag that is not dropped answers -128.
TEST_F(DragDropWindowTest, ADragInItsOwnDocumentPastesNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SvDragDropDocument* holder = DragDropHolder_Of(document);
    IDropTarget* target = holder->Target();
    TestData data(Document_AllObjects(document)->InterchangeData(), std::string());
    const Rect area = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINTL at = Screen(document, POINT{area.left - origin.h + 300, area.top - origin.v + 300});
    holder->dragging = true;
    holder->droppedHere = false;
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(&data, 0, at, &effect), S_OK);
    ASSERT_EQ(target->Drop(&data, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_TRUE(holder->droppedHere);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "nothing pasted";
    holder->dragging = false;

    // A real drag of the selection with the button already up and the pointer over no target.
    Menu(54); // Select All
    SetCursorPos(0, 0);
    bool here = true;
    EXPECT_EQ(holder->DoDrag(Point{}, here), -128);
    EXPECT_FALSE(here);
    EXPECT_FALSE(holder->dragging);
}

// A drag hands out a snapshot of the selection: it offers a container the embedding source and
// the object descriptor beside the interchange data, keeps the data of the moment the drag began
// when the document changes, and drops into another window as the bond.
TEST_F(DragDropWindowTest, ADraggedSelectionOffersEveryFormatAndKeepsItsData) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(54); // Select All
    const std::string selected = Document_Selection(document)->InterchangeData();
    SvDragDropDocument* holder = DragDropHolder_Of(document);
    ASSERT_NE(holder, nullptr);
    IDataObject* data = holder->MakeDataObject(Point{});
    ASSERT_NE(data, nullptr);
    const CLIPFORMAT native = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format"));
    for (const auto& [format, media] : {std::pair<CLIPFORMAT, DWORD>{native, TYMED_HGLOBAL},
                                        {static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embed Source")), TYMED_ISTORAGE},
                                        {static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Object Descriptor")), TYMED_HGLOBAL},
                                        {CF_METAFILEPICT, TYMED_MFPICT}}) {
        FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, media};
        EXPECT_EQ(data->QueryGetData(&asked), S_OK) << format;
    }
    auto nativeBytes = [&]() {
        FORMATETC asked{native, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->GetData(&asked, &medium) != S_OK) return std::string();
        const std::string bytes(static_cast<const char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        return bytes;
    };
    EXPECT_EQ(nativeBytes(), selected);
    Menu(53); // Clear
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 0u);
    EXPECT_EQ(nativeBytes(), selected) << "the snapshot keeps what was dragged";

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    SvDragDropDocument* otherHolder = DragDropHolder_Of(other);
    const Rect area = Document_DrawingAreaRect(*other);
    const Point origin = Port_GetOrigin(other->Port());
    const POINTL at = Screen(other, POINT{area.left - origin.h + 300, area.top - origin.v + 300});
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(otherHolder->Target()->DragEnter(data, 0, at, &effect), S_OK);
    ASSERT_EQ(otherHolder->Target()->Drop(data, 0, at, &effect), S_OK);
    docwin::Pump();
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 1u) << "the dragged bond came in";
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u);
    data->Release();
}

// A user drags the selected bond with the mouse out of its window and lets go over another
// document's window: the other document gets a copy centred where the pointer was, as one
// undoable paste; the first keeps its bond where it was; the mouse is given back.
TEST_F(DragDropWindowTest, AUserDragsTheSelectionIntoAnotherWindow) {
    Document* source = OneBond();
    Document* target = NewWindow();
    ASSERT_TRUE(source && target);
    HWND from = source->Port()->window, to = target->Port()->window;
    ASSERT_TRUE(DragDropHolder_Of(source)->Registered()) << "the window took its drop target";
    // Side by side in the frame.
    MoveWindow(from, 0, 0, 430, 560, TRUE);
    MoveWindow(to, 440, 0, 430, 560, TRUE);
    docwin::Show(target);
    docwin::Show(source);
    DocWindow_Select(source->Port());
    SetForegroundWindow(Frame());
    docwin::Pump();
    Menu(54); // Select All
    SVBond* bond = FirstBond(source);
    const DPoint a1 = bond->atom1->position, a2 = bond->atom2->position;
    const Rect area = Document_DrawingAreaRect(*target);
    const Point origin = Port_GetOrigin(target->Port());
    const POINT drop{area.left - origin.h + 200, area.top - origin.v + 220};

    DragWithThePointer(from, Middle(source, bond), to, drop);

    ASSERT_EQ(Count(target, SVObjectKind::Bond), 1u) << "the bond was dropped on the other window";
    const POINT middle = Middle(target, FirstBond(target));
    EXPECT_NEAR(middle.x, drop.x, 3);
    EXPECT_NEAR(middle.y, drop.y, 3);
    EXPECT_TRUE(target->IsModified());
    ASSERT_EQ(Count(source, SVObjectKind::Bond), 1u) << "a drag to another window copies";
    EXPECT_EQ(bond->atom1->position.x, a1.x);
    EXPECT_EQ(bond->atom1->position.y, a1.y);
    EXPECT_EQ(bond->atom2->position.x, a2.x);
    EXPECT_EQ(GetCapture(), nullptr) << "the drag gave the mouse back";
    EXPECT_FALSE(DragDropHolder_Of(source)->dragging);
    ExpectShowsTheDocument(source, "drag-source-unchanged", POINT{300, 380});
    target->CommitPendingUndo();
    DocWindow_Select(target->Port());
    docwin::Pump();
    ExpectShowsTheDocument(target, "dragged-into-another-window", POINT{300, 380});
    Menu(48); // Undo
    EXPECT_EQ(Count(target, SVObjectKind::Bond), 0u) << "the drop is one undo step";
}

// Within its own window the same drag moves the bond by the pointer's offset, as one Move: the
// drop pastes nothing, and the selection's picture followed the pointer.
TEST_F(DragDropWindowTest, AUserDragsTheSelectionWithinItsWindow) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    ASSERT_TRUE(DragDropHolder_Of(document)->Registered());
    SetForegroundWindow(Frame());
    docwin::Pump();
    Menu(54); // Select All
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const size_t depth = document->UndoDepth();
    const POINT from = Middle(document, bond);

    DragWithThePointer(window, from, window, POINT{from.x + 64, from.y + 48});

    document->CommitPendingUndo();
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 1u) << "nothing pasted";
    const double s = Scale(document);
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 64 * s, 1e-6);
    EXPECT_NEAR(bond->atom1->position.y - a1.y, 48 * s, 1e-6);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one Move";
    EXPECT_EQ(document->UndoCode(), UndoCode::Move);
    EXPECT_EQ(GetCapture(), nullptr);
    ExpectShowsTheDocument(document, "dragged-within-its-window");
}

// A user drags a bond into a window whose drawing already holds one: the drawing gets a second
// bond centred where the pointer was, beside its own, with its two atoms and the fragment that
// holds them (a container of the group kind, as every connected structure has), as one undoable
// paste, and the window shows both.
TEST_F(DragDropWindowTest, AUserDragsABondIntoADrawingThatHoldsOne) {
    Document* source = OneBond();
    Document* target = OneBond();
    ASSERT_TRUE(source && target);
    HWND from = source->Port()->window, to = target->Port()->window;
    MoveWindow(from, 0, 0, 430, 560, TRUE);
    MoveWindow(to, 440, 0, 430, 560, TRUE);
    docwin::Show(target);
    docwin::Show(source);
    DocWindow_Select(source->Port());
    SetForegroundWindow(Frame());
    docwin::Pump();
    Menu(54); // Select All
    const size_t objects = target->CurrentDrawing()->Objects().size();
    ASSERT_EQ(objects, 4u) << "two atoms, their bond and its fragment";
    const size_t depth = target->UndoDepth();
    const Rect area = Document_DrawingAreaRect(*target);
    const Point origin = Port_GetOrigin(target->Port());
    const POINT drop{area.left - origin.h + 220, area.top - origin.v + 300};

    DragWithThePointer(from, Middle(source, FirstBond(source)), to, drop);

    target->CommitPendingUndo();
    ASSERT_EQ(Count(target, SVObjectKind::Bond), 2u) << "the dropped bond came in beside the one there";
    EXPECT_EQ(Count(target, SVObjectKind::Atom), 4u);
    EXPECT_EQ(target->CurrentDrawing()->Objects().size(), objects + 4);
    const auto& containers = target->CurrentDrawing()->KindList(SVObjectKind::Group);
    ASSERT_EQ(containers.size(), 2u);
    for (SVObject* container : containers)
        EXPECT_NE(dynamic_cast<SVFragment*>(container), nullptr) << "each bond's fragment, no user group";
    const POINT middle = Middle(target, static_cast<SVBond*>(target->CurrentDrawing()->KindList(SVObjectKind::Bond)[1]));
    EXPECT_NEAR(middle.x, drop.x, 3);
    EXPECT_NEAR(middle.y, drop.y, 3);
    EXPECT_EQ(target->UndoDepth(), depth + 1) << "one paste";
    DocWindow_Select(target->Port());
    docwin::Pump();
    ExpectShowsTheDocument(target, "dragged-into-a-drawing-with-a-bond", POINT{300, 420});
    Menu(48); // Undo
    EXPECT_EQ(Count(target, SVObjectKind::Bond), 1u) << "the drop is one undo step";
    EXPECT_EQ(target->CurrentDrawing()->Objects().size(), objects);
}
