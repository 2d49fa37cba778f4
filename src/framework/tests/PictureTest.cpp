// Pictures recorded through a port: drawn scaled into a destination, comments found again in
// order, and the clipboard's metafile-picture block and enhanced metafile of the right size.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/FontManager.h"
#include "framework/Picture.h"
#include "framework/PortCairo.h"
#include "framework/PictureForms.h"
#include "framework/tests/PortTestSupport.h"
#include "framework/tests/TempFolder.h"

namespace {

// A picture of the frame holding a black rectangle over its whole frame.
VwPict* RecordBlackFrame(VwPort* port, const Rect& frame) {
    // While the picture is open the port's dc is the recording context, so the fill below goes
    // into the metafile and not onto the port's bitmap. The caller owns the returned picture and
    // disposes of it.
    VwPict* picture = Picture_Open(new VwPict, port, frame, 1.0, 1.0);
    // The two rectangle types order their fields differently: Rect has top, left, bottom, right
    // and RECT has left, top, right, bottom. Rect{0, 0, 100, 200} is 100 high and 200 wide.
    const RECT all{frame.left, frame.top, frame.right, frame.bottom};
    FillRect(port->dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Picture_Close(port);
    return picture;
}

TEST(Picture, DrawsItsFrameOntoTheDestinationAtThatSize) {
    OffscreenPort recorder = MakeOffscreen(Rect{0, 0, 10, 10});
    OffscreenPort target = MakeOffscreen(Rect{0, 0, 150, 200});
    ASSERT_TRUE(recorder && target);
    HDC recorderDC = recorder->dc;
    VwPict* picture = RecordBlackFrame(recorder.get(), Rect{0, 0, 100, 200});
    ASSERT_NE(picture->metafile, nullptr);
    EXPECT_EQ(recorder->dc, recorderDC) << "closing gives the port its own context back";
    EXPECT_FALSE(recorder->recording);

    const RECT all{0, 0, 200, 150};
    FillRect(target->dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The destination is 50 high and 100 wide, half the frame each way. Its 5000 pixels must be
    // black, and the same count over the whole target shows that none lies outside.
    const Rect destination{10, 20, 60, 120};
    EXPECT_EQ(Picture_Draw(picture, target.get(), destination), noErr);
    EXPECT_EQ(CountPixels(target.get(), destination, 0), Area(destination)) << "half size at the destination";
    EXPECT_EQ(CountPixels(target.get(), Rect{0, 0, 150, 200}, 0), Area(destination)) << "nothing outside it";
    Picture_Dispose(picture);
}

TEST(Picture, APictureDrawnIntoARecordingLandsAtItsDestination) {
    OffscreenPort recorder = MakeOffscreen(Rect{0, 0, 10, 10});
    OffscreenPort target = MakeOffscreen(Rect{0, 0, 150, 200});
    ASSERT_TRUE(recorder && target);
    VwPict* inner = RecordBlackFrame(recorder.get(), Rect{0, 0, 100, 200});
    VwPict* outer = Picture_Open(new VwPict, recorder.get(), Rect{0, 0, 100, 200}, 1.0, 1.0);
    const Rect destination{10, 20, 60, 120};
    // The port is recording, so this plays the inner picture into the outer one, with a mapping
    // that scales it to the destination.
    EXPECT_EQ(Picture_Draw(inner, recorder.get(), destination), noErr);
    // As a Rect this is {90, 190, 100, 200}, a square of 10 by 10 pixels, which gives the 100
    // counted below. If the inner scale of one half still held, it would land elsewhere and
    // smaller.
    const RECT mark{190, 90, 200, 100}; // drawn after: the outer mapping holds again
    FillRect(recorder->dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Picture_Close(recorder.get());

    const RECT all{0, 0, 200, 150};
    FillRect(target->dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Drawn at the size of its own frame, so recorded coordinates and target pixels are the same.
    EXPECT_EQ(Picture_Draw(outer, target.get(), Rect{0, 0, 100, 200}), noErr);
    EXPECT_EQ(CountPixels(target.get(), destination, 0), Area(destination));
    EXPECT_EQ(CountPixels(target.get(), Rect{90, 190, 100, 200}, 0), 100)
        << "the inner mapping does not leak";
    EXPECT_EQ(CountPixels(target.get(), Rect{0, 0, 150, 200}, 0), Area(destination) + 100);
    Picture_Dispose(inner);
    Picture_Dispose(outer);
}

TEST(Picture, CommentsComeBackInOrderOnlyFromARecording) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    EXPECT_EQ(Picture_AddComment(port.get(), 3, "abc"), noErr) << "not recording: nothing written";
    VwPict* picture = Picture_Open(new VwPict, port.get(), Rect{0, 0, 10, 10}, 1.0, 1.0);
    // The text has a zero byte after its fourth character and must come back with all nine bytes,
    // so its length cannot be found by looking for a terminator.
    EXPECT_EQ(Picture_AddComment(port.get(), 9, "SVIF\0one!"), noErr);
    EXPECT_EQ(Picture_AddComment(port.get(), 4, "two!"), noErr);
    Picture_Close(port.get());
    std::vector<std::pair<int16_t, std::string>> found;
    Picture_EnumComments(picture, [&](int16_t kind, int32_t count, const uint8_t* bytes) {
        found.emplace_back(kind, std::string(reinterpret_cast<const char*>(bytes), count));
    });
    ASSERT_EQ(found.size(), 2u);
    // The kinds 9 and 4 given when recording do not come back: both comments are reported with
    // kind 100, and only order and bytes tell them apart.
    EXPECT_EQ(found[0], std::make_pair(int16_t{100}, std::string("SVIF\0one!", 9)));
    EXPECT_EQ(found[1], std::make_pair(int16_t{100}, std::string("two!")));

    VwPict copy(*picture);
    EXPECT_EQ(Picture_GetBits(&copy), Picture_GetBits(picture)) << "a copy holds the same metafile";
    // The copy has a metafile handle of its own, which is deleted here; the original's goes with
    // its picture in the next step.
    DeleteMetaFile(copy.metafile);
    Picture_Dispose(picture);
}

// A picture handed to other programs opens with its frame as a rectangle that draws nothing: a
// reader that fits a metafile to its drawing records (text not counted) then keeps the frame,
// where it would otherwise stretch the lines over it and cut off labels at the edges.
TEST(Picture, TheRecordedFrameIsTheFirstDrawingAndDrawsNothing) {
    OffscreenPort recorder = MakeOffscreen(Rect{0, 0, 10, 10});
    OffscreenPort target = MakeOffscreen(Rect{0, 0, 150, 200});
    ASSERT_TRUE(recorder && target);
    // The frame does not start at the origin, so a record that held width and height in place of
    // the corners would be noticed.
    const Rect frame{10, 20, 110, 220};
    VwPict* picture = Picture_Open(new VwPict, recorder.get(), frame, 1.0, 1.0);
    // Has to come directly after opening, before anything is drawn, or the frame would not be the
    // first drawing record.
    Picture_RecordFrame(picture);
    const RECT mark{100, 50, 120, 70};
    FillRect(recorder->dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Picture_Close(recorder.get());
    ASSERT_NE(picture->metafile, nullptr);

    struct Seen {
        std::vector<WORD> drawings;
        std::vector<int16_t> firstRectangle;
    } seen;
    EnumMetaFile(
        nullptr, picture->metafile,
        [](HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) -> int {
            // The callback is passed as a plain function pointer and can capture nothing, so its
            // state travels through the LPARAM.
            auto& s = *reinterpret_cast<Seen*>(data);
            const WORD f = record->rdFunction;
            const bool drawing = f == META_RECTANGLE || f == META_POLYGON || f == META_POLYLINE ||
                                 f == META_LINETO || f == META_EXTTEXTOUT || f == META_TEXTOUT;
            // A non-zero result carries the enumeration on; zero would end it at the first record
            // that only sets state.
            if (!drawing) return 1;
            // This looks at the list before the record is added to it, so the corners are taken
            // only when the very first drawing is a rectangle.
            if (s.drawings.empty() && f == META_RECTANGLE)
                for (int i = 0; i < 4; ++i) s.firstRectangle.push_back(static_cast<int16_t>(record->rdParm[i]));
            s.drawings.push_back(f);
            return 1;
        },
        reinterpret_cast<LPARAM>(&seen));
    ASSERT_FALSE(seen.drawings.empty());
    EXPECT_EQ(seen.drawings.front(), META_RECTANGLE);
    // A rectangle record stores its arguments in reverse order, so the frame {10, 20, 110, 220}
    // reads 110, 220, 10, 20.
    EXPECT_EQ(seen.firstRectangle, (std::vector<int16_t>{110, 220, 10, 20})) << "bottom, right, top, left";

    const RECT all{0, 0, 200, 150};
    FillRect(target->dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(Picture_Draw(picture, target.get(), frame), noErr);
    // The mark lies inside the frame and measures 20 by 20. A visible outline or filling of the
    // frame would add to the 400 black pixels.
    EXPECT_EQ(CountPixels(target.get(), Rect{0, 0, 150, 200}, 0), 20 * 20) << "only the mark is drawn";
    Picture_Dispose(picture);
}

// Text recorded into a picture stands where its record says: no record asks a reader to follow
// the current position (one that does not track it would draw every string where the last one
// ended), and the picture played back shows the strings where the screen's drawing puts them.
TEST(Picture, RecordedTextStandsAtItsOwnPosition) {
    // A played picture's text is drawn by GDI, so the screen it is compared with draws crisp text.
    struct CrispWhileHere {
        // The member is initialised before the constructor's body switches the setting off, so it
        // holds the earlier value. The destructor puts that back even when a failed ASSERT leaves
        // the test early.
        bool was = Port_SmoothDrawing();
        CrispWhileHere() { Port_SmoothDrawing() = false; }
        ~CrispWhileHere() { Port_SmoothDrawing() = was; }
    } crisp;
    const Rect frame{0, 0, 40, 120};
    OffscreenPort screen = MakeOffscreen(frame);
    OffscreenPort recorder = MakeOffscreen(frame);
    OffscreenPort target = MakeOffscreen(frame);
    ASSERT_TRUE(screen && recorder && target);
    // One function draws on both the screen port and the recorder, so a difference in pixels can
    // only come from recording and playing back.
    auto draw = [](VwPort* port) {
        Port_SetFont(port, kFontArial, 14.0, 0);
        port->MoveTo(5, 20);
        port->DrawString("O");
        port->MoveTo(60, 30);
        port->DrawString("H");
        port->MoveTo(72, 34); // a picture's recording does not advance the pen: each run is placed
        port->DrawString("2");
    };
    draw(screen.get());
    VwPict* picture = Picture_Open(new VwPict, recorder.get(), frame, 1.0, 1.0);
    draw(recorder.get());
    Picture_Close(recorder.get());
    ASSERT_NE(picture->metafile, nullptr);

    struct Seen {
        std::vector<UINT> alignments;
        int texts = 0;
    } seen;
    EnumMetaFile(
        nullptr, picture->metafile,
        [](HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) -> int {
            auto& s = *reinterpret_cast<Seen*>(data);
            if (record->rdFunction == META_SETTEXTALIGN) s.alignments.push_back(record->rdParm[0]);
            if (record->rdFunction == META_EXTTEXTOUT || record->rdFunction == META_TEXTOUT) ++s.texts;
            return 1;
        },
        reinterpret_cast<LPARAM>(&seen));
    // Each of the three strings must make exactly one text record; a string split into several
    // would raise the count.
    EXPECT_EQ(seen.texts, 3);
    ASSERT_FALSE(seen.alignments.empty());
    // The flags are compared as a whole, so an added TA_UPDATECP, which makes text follow the
    // current position, fails the test as well.
    for (UINT align : seen.alignments)
        EXPECT_EQ(align, static_cast<UINT>(TA_BASELINE)) << "baseline, each text at its own position";

    const RECT all{0, 0, 120, 40};
    FillRect(target->dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(Picture_Draw(picture, target.get(), frame), noErr);
    int differing = 0;
    // Frame and destination are equal, so nothing is scaled and every pixel can be compared
    // directly.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            differing += PixelAt(target.get(), x, y) != PixelAt(screen.get(), x, y);
    EXPECT_EQ(differing, 0) << "the picture shows the text where the screen draws it";
    // Two blank bitmaps would also agree, so some pixels must differ from white.
    EXPECT_LT(CountPixels(target.get(), Rect{0, 0, 40, 120}, 0xFFFFFF), 40 * 120) << "text drawn";
    Picture_Dispose(picture);
}

TEST(Picture, WithoutAMetafileContextThePortKeepsDrawingWhereItDid) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    HDC const drawingInto = port->dc;
    // The replaced call makes the creation of the metafile context fail on purpose.
    Picture_MetafileContextCall() = [](const wchar_t*) -> HDC { return nullptr; };
    VwPict* picture = Picture_Open(new VwPict, port.get(), Rect{0, 0, 10, 10}, 1.0, 1.0);
    // Taken back at once, because the replacement is global and would also break the recordings of
    // later tests.
    Picture_MetafileContextCall() = nullptr;
    // A failed start still returns the picture, so the caller keeps it and has to dispose of it.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->recordingContext, nullptr);
    EXPECT_EQ(port->recording, 0) << "a port switched to recording would draw into nothing";
    EXPECT_EQ(port->dc, drawingInto);
    EXPECT_EQ(port->recordedPicture, nullptr);
    // With no recording under way there is nothing to close: the result is null and the port's
    // context stays as it is.
    EXPECT_EQ(Picture_Close(port.get()), nullptr);
    EXPECT_EQ(port->dc, drawingInto);
    Picture_Dispose(picture);
}

TEST(PictureForms, ClipboardBlockAndEnhancedMetafileHaveThePictureSize) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    const int32_t ppi = Screen_PixelsPerInch();
    // The frame is half an inch high and one inch wide at whatever resolution the screen has. At
    // 96 pixels per inch that is 48 by 96, and the extents below are the same at other
    // resolutions.
    VwPict* picture = RecordBlackFrame(port.get(), Rect{0, 0, ppi / 2, ppi});
    HGLOBAL block = Picture_ToMetaFilePict(picture);
    ASSERT_NE(block, nullptr);
    const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(block));
    EXPECT_EQ(record->mm, MM_ANISOTROPIC);
    EXPECT_EQ(record->xExt, 2540) << "one inch in hundredths of a millimetre";
    EXPECT_EQ(record->yExt, 1270);
    GlobalUnlock(block);

    VwPict* back = Clipboard_GetPicture(port.get(), block);
    ASSERT_NE(back, nullptr);
    // The extents turn back into pixels: 2540 hundredths of a millimetre are one inch, so the
    // width is the screen's pixels per inch again.
    EXPECT_EQ(back->frame.right, ppi);
    EXPECT_EQ(back->frame.bottom, ppi / 2);
    EXPECT_EQ(Picture_GetBits(back), Picture_GetBits(picture));
    Picture_Dispose(back);
    // The block still owns its metafile after the picture made from it is gone. Freeing the block
    // releases only the structure, so the handle in it must be deleted first.
    DeleteMetaFile(static_cast<METAFILEPICT*>(GlobalLock(block))->hMF);
    GlobalUnlock(block);
    GlobalFree(block);

    HENHMETAFILE enhanced = Picture_ToEnhMetaFile(picture);
    ASSERT_NE(enhanced, nullptr);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(enhanced, sizeof header, &header);
    // The header's frame counts in hundredths of a millimetre. The tolerance of 30 covers about
    // one pixel, which is 26.5 at 96 pixels per inch.
    EXPECT_NEAR(header.rclFrame.right - header.rclFrame.left, 2540, 30);
    EXPECT_NEAR(header.rclFrame.bottom - header.rclFrame.top, 1270, 30);
    DeleteEnhMetaFile(enhanced);
    Picture_Dispose(picture);
}

TEST(PictureForms, PlaceableBitsGoOutAndComeBackWithFrameAndUnits) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    VwPict* picture = RecordBlackFrame(port.get(), Rect{0, 0, 30, 40});
    std::string placeable, bare;
    ASSERT_EQ(Picture_GetPlaceableBits(picture, 720, placeable, true), noErr);
    ASSERT_EQ(Picture_GetPlaceableBits(picture, 720, bare, false), noErr);
    // The two forms differ by the placeable header alone, which takes 22 bytes.
    EXPECT_EQ(placeable.size(), bare.size() + 22);

    VwPict back;
    int32_t units = 0;
    EXPECT_EQ(Picture_SetPlaceableBits(&back, placeable, units), noErr);
    EXPECT_EQ(units, 720);
    EXPECT_EQ(back.frame.bottom, 30);
    EXPECT_EQ(back.frame.right, 40);
    EXPECT_EQ(Picture_GetBits(&back), bare);

    VwPict whole;
    EXPECT_EQ(Picture_SetPlaceableBits(&whole, bare, units), noErr);
    EXPECT_EQ(units, Screen_PixelsPerInch()) << "bits without the header: the screen's resolution";
    // Bare bits carry no frame, so a height of five inches is assumed: 480 pixels at 96 per inch.
    EXPECT_EQ(whole.frame.bottom, 5 * units);

    std::string broken = placeable;
    // The checksum takes the last two of the header's 22 bytes, so one flipped bit at offset 20
    // spoils the checksum and leaves the rest as it was.
    broken[20] ^= 1;
    VwPict refused;
    EXPECT_EQ(Picture_SetPlaceableBits(&refused, broken, units), paramErr);
    EXPECT_EQ(refused.metafile, nullptr) << "a wrong checksum makes no metafile";
    // These pictures live on the stack and were never given to Picture_Dispose, so the test
    // deletes their metafiles itself. The refused one has none.
    DeleteMetaFile(back.metafile);
    DeleteMetaFile(whole.metafile);
    Picture_Dispose(picture);
}

TEST(PictureForms, APictureFileKeepsBitsAndFrameAndACountPastTheEndIsRefused) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    // The negative top shows that coordinates keep their sign in the file.
    VwPict* picture = RecordBlackFrame(port.get(), Rect{-5, 7, 30, 40});
    const std::string bits = Picture_GetBits(picture);
    ASSERT_FALSE(bits.empty());
    TempFolder folder;
    auto spec = [&](const std::string& name, bool write) {
        VwFileSpec file;
        file.SetPath(folder.Path() + name);
        file.SetWriteAccess(write);
        return file;
    };
    VwFileSpec out = spec("picture", true);
    ASSERT_EQ(out.Open(), noErr);
    ASSERT_EQ(Picture_WriteFile(out, picture), noErr);
    ASSERT_EQ(out.Close(), noErr);
    const std::vector<uint8_t> written = folder.Read("picture");
    // The header has 12 bytes: four coordinates of two bytes each, then a count of four bytes. The
    // metafile's bits follow.
    ASSERT_EQ(written.size(), 12 + bits.size());
    // -5 is 0xFFFB in 16 bits, so the file begins with 0xFB and then 0xFF.
    EXPECT_EQ(written[0], 0xFB) << "top -5, least significant byte first";
    EXPECT_EQ(written[1], 0xFF);
    // Only the lower half of the count is checked here; its upper two bytes are at offsets 10 and
    // 11.
    EXPECT_EQ(written[8] | written[9] << 8, static_cast<int>(bits.size() & 0xFFFF));

    VwFileSpec in = spec("picture", false);
    ASSERT_EQ(in.Open(), noErr);
    VwPict* back = Picture_ReadFile(in);
    in.Close();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame.top, -5);
    EXPECT_EQ(back->frame.left, 7);
    EXPECT_EQ(back->frame.bottom, 30);
    EXPECT_EQ(back->frame.right, 40);
    EXPECT_EQ(Picture_GetBits(back), bits);
    Picture_Dispose(back);

    // A count one beyond what the file holds, a header cut short, and no bits at all.
    std::vector<uint8_t> longer = written;
    longer[8] = static_cast<uint8_t>(longer[8] + 1);
    // Carries into the next byte when the lowest wraps: 0x00FF plus one is stored as 0x00, 0x01.
    if (longer[8] == 0) longer[9] = static_cast<uint8_t>(longer[9] + 1);
    folder.Write("too long", longer);
    // Ten bytes end in the middle of the count, after all four coordinates.
    folder.Write("cut", std::vector<uint8_t>(written.begin(), written.begin() + 10));
    std::vector<uint8_t> empty(written.begin(), written.begin() + 12);
    empty[8] = empty[9] = empty[10] = empty[11] = 0;
    folder.Write("empty", empty);
    std::vector<uint8_t> huge = written;
    // Makes the count larger than two thousand million while it stays positive as a signed number,
    // so a check for negative counts alone would let it through.
    huge[11] = 0x7F;
    folder.Write("huge", huge);
    for (const char* name : {"too long", "cut", "empty", "huge"}) {
        VwFileSpec bad = spec(name, false);
        ASSERT_EQ(bad.Open(), noErr) << name;
        // Each file opens without trouble; the refusal must come from reading its contents, and
        // the answer is null rather than a partial picture.
        EXPECT_EQ(Picture_ReadFile(bad), nullptr) << name;
        bad.Close();
    }
    Picture_Dispose(picture);
}

// The placeable metafile of a recorded picture is the stored file, and libwmf's wmf2svg reads
// that file at the header's size (tools/refs/framework_wmf2svg.sh stores its verdict).
// SKELVANE_UPDATE_FRAMEWORK_REFS=1 writes the file again.
TEST(PictureForms, APlaceableMetafileIsTheStoredFileThatLibwmfReads) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    VwPict* picture = RecordBlackFrame(port.get(), Rect{0, 0, 30, 40});
    std::string placeable;
    ASSERT_EQ(Picture_GetPlaceableBits(picture, 96, placeable, true), noErr);
    Picture_Dispose(picture);
    const std::string dir = SKELVANE_FRAMEWORK_TEST_DATA;
    const std::string stored = dir + "/placeable.wmf";
    // Only the presence of the variable counts, not its value. The run that writes the file skips
    // the comparison, which would hold the output against itself.
    if (std::getenv("SKELVANE_UPDATE_FRAMEWORK_REFS")) {
        // Binary mode keeps the bytes as they are; on Windows, text mode would put a carriage
        // return before each byte of value 10.
        std::ofstream(stored, std::ios::binary) << placeable;
        GTEST_SKIP() << "wrote " << stored;
    }
    auto read = [](const std::string& path) {
        // A file that cannot be opened reads as an empty string, so a missing reference fails the
        // comparison.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(stored), placeable) << "the stored file is what the program writes";
    // The line end belongs to the searched text, so that a height such as 300 does not pass for
    // 30.
    EXPECT_NE(read(dir + "/wmf2svg.txt").find("placeable.wmf: ok width=40 height=30\n"), std::string::npos)
        << "wmf2svg reads the header's 40 x 30 pixel frame at 96 units per inch";
}

TEST(PictureForms, FrameOfTheBlockByMapMode) {
    const int32_t ppi = Screen_PixelsPerInch();
    // In the two scalable modes, zero extents give 360 by 360, and a negative one on either side
    // means only the ratio counts: 100 to 50 gives 360 wide and 360 * 50 / 100 = 180 high.
    // Positive extents are hundredths of a millimetre, as in MM_HIMETRIC. The other modes use
    // their own unit: pixels, 1440 twips or 254 tenths of a millimetre to the inch. An unknown
    // mode answers false with a size of zero.
    const struct {
        int32_t mode, x, y;
        bool known;
        int32_t width, height;
    } cases[] = {
        {MM_ANISOTROPIC, 0, 0, true, 360, 360},
        {MM_ISOTROPIC, -100, 50, true, 360, 180},
        {MM_ANISOTROPIC, 100, -50, true, 360, 180},
        {MM_ANISOTROPIC, -200, -100, true, 360, 180},
        {MM_HIMETRIC, 2540, 5080, true, ppi, 2 * ppi},
        {MM_ANISOTROPIC, 2540, 1270, true, ppi, ppi / 2},
        {MM_TEXT, 10, 20, true, 10, 20},
        {MM_TWIPS, 1440, 720, true, ppi, ppi / 2},
        {MM_LOMETRIC, 254, 508, true, ppi, 2 * ppi},
        {99, 10, 10, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Set to zero for each case, so a size left from the case before cannot pass for an
        // answer.
        int32_t width = 0, height = 0;
        EXPECT_EQ(Picture_FrameOfExtents(c.mode, c.x, c.y, width, height), c.known) << c.mode;
        EXPECT_EQ(width, c.width) << c.mode;
        EXPECT_EQ(height, c.height) << c.mode;
    }
}

} // namespace
