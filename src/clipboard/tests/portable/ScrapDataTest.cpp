// The scrap lists' walks in preference order, the string formats' fetch from the paste context,
// picture comments of the comment formats and of the older native data, and the molfile line
// layout of the clipboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "clipboard/portable/ScrapData.h"

namespace {

// A paste context over a map of type codes to bytes.
class MapContext : public VwPasteContext {
public:
    // A code present with empty bytes still counts as offered, while a missing code yields an
    // empty string from GetData.
    std::map<TypeCode, std::string> offered;
    // Counts GetData calls only, HasFormat leaves it alone, so a test can tell whether bytes were
    // fetched again.
    int asked = 0;
    bool HasFormat(TypeCode type) override { return offered.count(type) > 0; }
    std::string GetData(TypeCode type) override {
        ++asked;
        auto found = offered.find(type);
        return found == offered.end() ? std::string() : found->second;
    }

protected:
    // Does nothing because the one instance is a static local of Context(), which must not be
    // deleted through its reference count.
    void Dispose() override {}
};

// One context is shared by all tests of the fixture, so SetUp has to empty it or offers would leak
// from one test into the next.
MapContext& Context() {
    static MapContext context;
    return context;
}

// A string format that answers its insert from a flag and records what happened to it.
class Probe : public SvStringScrapData {
public:
    // The log is borrowed and must outlive the probe; here it is a fixture member, which outlasts
    // the lists and probes of a test body.
    Probe(const char* code, bool inserts, std::vector<std::string>* log)
        : code_(TypeCode_FromText(code)), inserts_(inserts), log_(log) {}
    OSErr Produce(SvSelection&) override { return noErr; }
    // Logs before it answers, so a refused insert leaves a trace too. The drawing is not touched,
    // which is why the tests can paste into a null one.
    bool Insert(SVDrawing*, int16_t) override {
        log_->push_back("insert " + TypeCode_ToText(code_));
        return inserts_;
    }
    ::TypeCode TypeCode() const override { return code_; }

private:
    ::TypeCode code_;
    bool inserts_;
    std::vector<std::string>* log_;
};

// A comment format with a fixed signature, for the tests of data that arrives in pieces through
// picture comments.
class Signed : public SvCommentScrapData {
public:
    OSErr Produce(SvSelection&) override { return noErr; }
    ::TypeCode TypeCode() const override { return TypeCode_Make("SVIF"); }
    const char* CommentSignature() const override { return "SVIF"; }
    // Five, not four: the zero byte that ends the literal belongs to the signature.
    int32_t CommentSignatureLength() const override { return 5; }
};

class ScrapDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Context().offered.clear();
        Context().asked = 0;
        // The context is handed out with a reference added for the receiver. The lambda captures
        // nothing and reaches it through Context().
        Clipboard_Access().currentContext = [] {
            VwReference::Retain(&Context());
            return static_cast<VwPasteContext*>(&Context());
        };
    }
    // Puts the default access table back, so neither this fixture's lambda nor a putData set by a
    // test outlives the test.
    void TearDown() override { Clipboard_Access() = ClipboardAccess{}; }
    std::vector<std::string> log;
};

// Four formats are tried in the order they were appended. The log proves the order and that a
// failed insert does not end the walk; a null member is refused and leaves the count at 4.
TEST_F(ScrapDataTest, PasteWalksThePreferenceOrderPastFormatsThatFailToInsert) {
    ScrapList list;
    list.Append(new Probe("SVIF", false, &log));
    list.Append(new Probe("STRU", true, &log));
    list.Append(new Probe("swsC", false, &log));
    list.Append(new Probe("TEXT", true, &log));
    EXPECT_EQ(list.Append(nullptr), paramErr);
    EXPECT_EQ(list.Count(), 4u);

    Context().offered[TypeCode_Make("SVIF")] = "broken";
    Context().offered[TypeCode_Make("TEXT")] = "hello";
    EXPECT_TRUE(list.IsAnyOffered(&Context()));
    EXPECT_TRUE(list.PasteFirstAvailable(nullptr, 4));
    // SVIF fetched and failed, STRU and swsC had nothing to fetch, TEXT inserted.
    EXPECT_EQ(log, (std::vector<std::string>{"insert SVIF", "insert TEXT"}));

    // The context offers codes, but none that this list holds, so nothing is inserted; a null
    // context likewise counts as offering nothing.
    ScrapList none;
    none.Append(new Probe("swsD", true, &log));
    EXPECT_FALSE(none.IsAnyOffered(&Context()));
    EXPECT_FALSE(none.IsAnyOffered(nullptr));
    EXPECT_FALSE(none.PasteFirstAvailable(nullptr, 4));
}

// Two members share the code TEXT, and the earlier one must win.
TEST_F(ScrapDataTest, FindByKindGivesTheFirstMemberOfTheCodeRetained) {
    ScrapList list;
    auto* first = new Probe("TEXT", true, &log);
    list.Append(first);
    list.Append(new Probe("TEXT", false, &log));
    SvScrapData* found = list.FindByKind(TypeCode_Make("TEXT"));
    EXPECT_EQ(found, first);
    // One reference belongs to the list, the other was added by FindByKind for the caller.
    EXPECT_EQ(found->RefCount(), 2);
    // Gives back the caller's reference, leaving 1; the copy below then raises it to 2 again.
    VwReference::Release(found);
    EXPECT_EQ(list.FindByKind(TypeCode_Make("PICT")), nullptr);

    ScrapList copy(list);
    EXPECT_EQ(copy.Count(), 2u);
    EXPECT_EQ(first->RefCount(), 2) << "the copy holds its own reference";
}

TEST_F(ScrapDataTest, StringFormatsFetchOnceAndPutOnlyWhatTheyHold) {
    Probe probe("swsC", true, &log);
    Context().offered[TypeCode_Make("swsC")] = "molfile";
    EXPECT_TRUE(probe.Fetch());
    EXPECT_TRUE(probe.Fetch());
    EXPECT_EQ(Context().asked, 1) << "data already held is not asked for again";
    EXPECT_EQ(probe.Data(), "molfile");

    std::vector<std::pair<std::string, TypeCode>> put;
    // Being static, it can be named in the lambda below without a capture, which the local vector
    // itself could not.
    static std::vector<std::pair<std::string, TypeCode>>* sink;
    sink = &put;
    Clipboard_Access().putData = [](const std::string& bytes, TypeCode type) -> OSErr {
        sink->push_back({bytes, type});
        return noErr;
    };
    // This probe has fetched nothing, so an unforced put succeeds and writes nothing, whereas the
    // filled probe writes its bytes under its own code.
    Probe empty("SVIF", true, &log);
    EXPECT_EQ(empty.Put(false), noErr);
    EXPECT_TRUE(put.empty()) << "nothing to put without data unless forced";
    EXPECT_EQ(probe.Put(false), noErr);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].first, "molfile");
    EXPECT_EQ(put[0].second, TypeCode_Make("swsC"));
}

// Writes data as signed comments of at most 4096 bytes, then feeds them to a list and expects the
// same bytes back without the signatures.
TEST_F(ScrapDataTest, CommentsChunkBehindTheSignatureAndAreTakenBack) {
    // The explicit length keeps the zero byte; built from the bare literal the string would have 4
    // bytes.
    const std::string signature("SVIF\0", 5);
    struct Written {
        std::vector<std::string> comments;
    } written;
    // Without captures, the lambda gets its collecting vector through the context pointer.
    auto collect = [](void* context, int16_t kind, const std::string& comment) -> OSErr {
        EXPECT_EQ(kind, 100);
        static_cast<Written*>(context)->comments.push_back(comment);
        return noErr;
    };
    // 4096 - 5 bytes fill one comment exactly; one byte more needs a second of 6 bytes.
    const std::string exact(4091, 'x');
    ASSERT_EQ(Comments_Write(signature, exact, 100, collect, &written), noErr);
    ASSERT_EQ(written.comments.size(), 1u);
    EXPECT_EQ(written.comments[0].size(), 4096u);
    written.comments.clear();
    ASSERT_EQ(Comments_Write(signature, exact + "y", 100, collect, &written), noErr);
    ASSERT_EQ(written.comments.size(), 2u);
    EXPECT_EQ(written.comments[1], signature + "y");

    Signed scrap;
    ScrapList list;
    // A plain string format stands first, so the offered comments have to get past it to the one
    // that takes them.
    list.Append(new Probe("STRU", true, &log));
    // The scrap lives on the stack and the list takes over a reference. The extra one keeps the
    // count above zero when the list, declared later, is destroyed first.
    VwReference::Retain(&scrap);
    list.Append(&scrap);
    for (const std::string& comment : written.comments)
        EXPECT_TRUE(list.OfferComment(100, static_cast<int32_t>(comment.size()),
                                      reinterpret_cast<const uint8_t*>(comment.data())));
    EXPECT_EQ(scrap.Data(), exact + "y");
    EXPECT_FALSE(list.OfferComment(0, 0, nullptr)) << "an empty comment asks nobody";
    // Three bytes cannot hold the five-byte signature, so the comment is refused. The next check
    // has a whole signature but the wrong kind, 99 instead of 100.
    const std::string shortSignature("SVI", 3);
    EXPECT_FALSE(scrap.TakeComment(100, 3, reinterpret_cast<const uint8_t*>(shortSignature.data())));
    EXPECT_FALSE(scrap.TakeComment(99, 5, reinterpret_cast<const uint8_t*>(signature.data())));
    const size_t before = scrap.GetDataSize();
    EXPECT_TRUE(scrap.TakeComment(100, 5, reinterpret_cast<const uint8_t*>(signature.data())));
    EXPECT_EQ(scrap.GetDataSize(), before) << "the signature alone adds nothing";
}

// Each comment opens with four letters and a two-byte mark: 2 for the first part, 3 for a further
// part, 1 for the title. The 4097 bytes split into 4096 and one left over, which travels behind a
// head of its own. Reading back restores the mark 0 of the original data and drops the title's
// closing zero.
TEST(NativeCommentsTest, LongDataTravelsInPartsWithATitleAndComesBack) {
    NativeComments out;
    out.data = std::string("VLKS\0\0", 6) + std::string(4091, 'd'); // 4097 bytes
    out.title = "Scheme";
    std::vector<std::string> comments;
    ASSERT_EQ(out.Comments(comments), noErr);
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments[0].size(), 4096u);
    EXPECT_EQ(comments[0].substr(4, 2), std::string("\0\2", 2)) << "the first part is marked 2";
    EXPECT_EQ(comments[1], std::string("VLKS\0\3", 6) + "d");
    EXPECT_EQ(comments[2], std::string("VLKS\0\1", 6) + "Scheme" + std::string(1, '\0'));

    NativeComments in;
    for (const std::string& c : comments)
        EXPECT_TRUE(in.Take(static_cast<int32_t>(c.size()), reinterpret_cast<const uint8_t*>(c.data())));
    EXPECT_EQ(in.data, out.data);
    EXPECT_EQ(in.title, "Scheme");
    const std::string second = std::string("VLKS\0\1", 6) + "Other";
    EXPECT_FALSE(in.Take(static_cast<int32_t>(second.size()), reinterpret_cast<const uint8_t*>(second.data())))
        << "a second title does not overwrite the first";
    const std::string foreign = "ABCD\0\2xx";
    EXPECT_FALSE(in.Take(8, reinterpret_cast<const uint8_t*>(foreign.data())));

    // The vector still holds the three comments from above, so finding it empty shows that the
    // failed call clears its output.
    NativeComments huge;
    huge.data.assign(296001, 'h');
    EXPECT_EQ(huge.Comments(comments), memFullErr) << "too large to travel in a picture";
    EXPECT_TRUE(comments.empty());
}

// A length byte precedes each line. With a two-byte separator one space is added and counted:
// "abc" becomes 4 and "abc ", an empty line becomes 1 and a space, 14 bytes in all. With a
// one-byte separator there is no space. Coming back, returns stand between the lines, none after
// the last, and the spaces stay.
TEST(MolfileClipboardLayoutTest, LinesGetLengthBytesAndComeBackJoinedByReturns) {
    const std::string text = "abc\r\nde\r\n\r\nf\r\n";
    const std::string layout = Molfile_ToClipboardLayout(text, "\r\n");
    EXPECT_EQ(layout, std::string("\4abc \3de \1 \2f ", 14));
    EXPECT_EQ(Molfile_FromClipboardLayout(layout), "abc \rde \r \rf ");
    EXPECT_EQ(Molfile_ToClipboardLayout("ab\ncd\n", "\n"), std::string("\2ab\2cd", 6));
    EXPECT_EQ(Molfile_FromClipboardLayout(std::string("\2ab\2cd", 6)), "ab\rcd");
    EXPECT_EQ(Molfile_FromClipboardLayout(""), "");
    // A length byte beyond the data ends the walk without reading past it.
    EXPECT_EQ(Molfile_FromClipboardLayout(std::string("\2ab\xff", 4)), "ab\r");
    // Zero lengths still move on, one byte at a time.
    EXPECT_EQ(Molfile_FromClipboardLayout(std::string(4, '\0')), "\r\r\r");
}

// A length byte counts to 255, added space included. With "\r\n" 254 + 1 fits and 255 + 1 does
// not; with "\n" 255 fits and 256 does not. One line too long empties the whole layout, although
// its neighbours are short.
TEST(MolfileClipboardLayoutTest, ALineItsLengthByteCannotCountHasNoLayout) {
    struct Case {
        size_t length;
        const char* separator;
        bool laidOut;
    };
    for (const Case& c : {Case{254, "\r\n", true}, Case{255, "\r\n", false}, Case{255, "\n", true},
                          Case{256, "\n", false}, Case{300, "\r\n", false}}) {
        SCOPED_TRACE(c.length);
        const std::string line(c.length, 'x');
        const std::string text = "head" + std::string(c.separator) + line + c.separator + "M  END" + c.separator;
        const std::string layout = Molfile_ToClipboardLayout(text, c.separator);
        EXPECT_EQ(!layout.empty(), c.laidOut);
        if (!c.laidOut) continue;
        // The space that the layout adds under a two-byte separator is still there after the way
        // back.
        const std::string pad = std::string(c.separator).size() >= 2 ? " " : "";
        EXPECT_EQ(Molfile_FromClipboardLayout(layout), "head" + pad + "\r" + line + pad + "\rM  END" + pad)
            << "every line comes back whole";
    }
}

} // namespace
