// Where pasted data goes, settings reconciliation with an empty target, and the big-endian
// byte routines.
#include <gtest/gtest.h>

#include "docio/DocumentReading.h"
#include "docio/PastePlacement.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "interchange/SVXTags.h"

namespace {

constexpr int32_t kBond = SVXProp::BondLength;

// What the replaced settings dialog was asked, and the answer it is to give. A test sets the
// answer before the call and reads count and source after it.
struct Asked {
    int count = 0;
    std::string source;
    bool answer = false;
};

Asked& LastAsk() {
    static Asked asked;
    return asked;
}

// Takes the place of the dialog through a function hook, so its state has to live in LastAsk() and
// not in the fixture.
bool Ask(const std::string&, const std::string& source) {
    ++LastAsk().count;
    LastAsk().source = source;
    return LastAsk().answer;
}

// The document is a member, so each test starts with a new one. The reader host and the dialog
// hook are shared by the whole program, so they are saved in SetUp and put back in TearDown.
class PastePlacement : public ::testing::Test {
protected:
    void SetUp() override {
        savedHost_ = Docio_ReaderHost();
        savedAsk_ = Docio_ChangeSettingsDialog();
        Docio_ChangeSettingsDialog() = Ask;
        LastAsk() = Asked{};
        // The document's own value; the tests offer 400 against it, so the bond length afterwards
        // tells whose setting won.
        document_.SetSetting(kBond, SVSettingValue::FromDouble(300.0));
    }
    void TearDown() override {
        Docio_ReaderHost() = savedHost_;
        Docio_ChangeSettingsDialog() = savedAsk_;
    }
    static DocumentSettingsFields Incoming(double bond) {
        DocumentSettingsFields fields;
        fields.settings[kBond] = SVSettingValue::FromDouble(bond);
        return fields;
    }
    double Bond() const { return document_.Setting(kBond).doubleValue; }

    Document document_;

private:
    SVXReaderHost savedHost_;
    ChangeSettingsAsk savedAsk_ = nullptr;
};

TEST_F(PastePlacement, PasteCentreIsTheDropPointInDocumentUnits) {
    document_.CurrentDrawing()->SetScale(15.0);
    // Point takes the vertical coordinate first: 200 is the row and 300 the column. The two differ
    // so that exchanged axes would fail the checks, which go back through the view to pixels.
    Docio_ReaderHost().dropPoint = [](Point& pixel) {
        pixel = Point{200, 300};
        return true;
    };
    const DPoint centre = Document_GetPasteCenter(document_);
    EXPECT_EQ(document_.CurrentDrawing()->View()->DocToPixelY(centre.y), 200);
    EXPECT_EQ(document_.CurrentDrawing()->View()->DocToPixelX(centre.x), 300);
}

// The result is true when nothing has to be reconciled and false once a difference is found,
// whether or not it is then applied. So a declined question returns false and still leaves 300. In
// the second row 300.0003 differs by 0.0003, which is under the limit, and the document keeps
// exactly 300.
TEST_F(PastePlacement, ReconciliationOfAnEmptyDocument) {
    struct Case {
        const char* name;
        double incoming;
        int mode;
        bool answer;
        bool expected;
        double bondAfter;
        int asks;
    } cases[] = {
        {"mode 0 is not compared", 400.0, kReconcileNone, false, true, 300.0, 0},
        {"differences below 0.0004 agree", 300.0003, kReconcileApply, false, true, 300.0, 0},
        {"mode 1 applies", 400.0, kReconcileApply, false, false, 400.0, 0},
        {"mode 4 declined", 400.0, kReconcileAsk, false, false, 300.0, 1},
        {"mode 4 accepted", 400.0, kReconcileAsk, true, false, 400.0, 1},
        {"other modes change nothing", 400.0, 2, false, false, 300.0, 0},
    };
    for (const Case& c : cases) {
        // A row that applies the incoming value leaves 400 behind, so the setting and the dialog
        // record start afresh for each row.
        document_.SetSetting(kBond, SVSettingValue::FromDouble(300.0));
        LastAsk() = Asked{};
        LastAsk().answer = c.answer;
        // The source name is empty here, and the dialog is then given "Source Document" in its
        // place.
        EXPECT_EQ(Document_ReconcileSettings(document_, Incoming(c.incoming), "", c.mode), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(Bond(), c.bondAfter) << c.name;
        EXPECT_EQ(LastAsk().count, c.asks) << c.name;
        if (c.asks) {
            EXPECT_EQ(LastAsk().source, "Source Document") << c.name;
        }
    }
}

TEST_F(PastePlacement, NonEmptyDocumentIsNeverReconciled) {
    SVDrawing& drawing = *document_.CurrentDrawing();
    document_.SuspendUndo();
    ASSERT_TRUE(drawing.CreateAtom(DPoint{0, 0}, nullptr, -1));
    // Both modes change or question an empty document. With one atom in the drawing they return
    // true, leave 300 and ask nothing.
    for (int mode : {kReconcileApply, kReconcileAsk}) {
        EXPECT_TRUE(Document_ReconcileSettings(document_, Incoming(400.0), "Other", mode)) << mode;
        EXPECT_DOUBLE_EQ(Bond(), 300.0) << mode;
    }
    EXPECT_EQ(LastAsk().count, 0);
    document_.ResumeUndo();
}

TEST_F(PastePlacement, BigEndianByteRoutines) {
    uint8_t two[2] = {};
    Bytes_PutBigEndian16(two, 0x1234);
    EXPECT_EQ(two[0], 0x12);
    EXPECT_EQ(two[1], 0x34);
    uint8_t four[4] = {};
    Stream_WriteU32BE(four, 0x01020304);
    EXPECT_EQ((std::vector<uint8_t>(four, four + 4)), (std::vector<uint8_t>{1, 2, 3, 4}));
    uint16_t s = 0x1234;
    // The swap routines take and return a pointer, hence the dereference. The values have
    // different bytes throughout, so a byte left in place would show.
    EXPECT_EQ(*ByteSwap16(&s), 0x3412);
    uint32_t l = 0x01020304;
    EXPECT_EQ(*ByteSwap32(&l), 0x04030201u);
}

} // namespace
