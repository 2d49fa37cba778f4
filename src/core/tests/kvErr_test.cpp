// Errors: texts and severities, chains, delivery by disposition, reporting
// through the log or the host, and suppression.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvErr.h"
#include "core/kvGlobals.h"
#include "core/kvLog.h"

namespace {

// One call of the message box callback. The pointers are copied into strings, so a test can look
// at them after the reported error has been deleted.
struct Box {
    std::string text;
    std::string caption;
};
std::vector<Box> g_boxes;
// The fixture does not reset this value, so a test that installs AnswerReport has to set it first.
int g_hostAnswer = 0;

// Installed by SetUp in place of a real dialog. A test sees from the length of g_boxes whether a
// report would have put up a box, and from the entry what it would have shown.
void RecordBox(const char* text, const char* caption) {
    g_boxes.push_back({text, caption});
}

int AnswerReport(kvErr*, int, int) {
    return g_hostAnswer;
}

// Captures kvLog and kvLogger, resets the host callbacks, the quiet level
// and the suppression registry around each test.
class ErrTest : public ::testing::Test {
protected:
    // kvLog, kvLogger, g_boxes and the host callbacks are global to the process, so what an
    // earlier test left behind would otherwise show up in this one's counts and texts.
    void SetUp() override {
        m_redirect.Start(m_log.rdbuf());
        kvLogger.AddStream(m_logger);
        g_boxes.clear();
        kvHost_MessageBox = RecordBox;
        kvGlobals::Instance().QuietLevel = 0;
        kvErrSuppressor::Clear();
    }
    void TearDown() override {
        m_redirect.End();
        // kvLogger outlives the fixture. Its target has to go before m_logger is destroyed, or the
        // logger would keep writing to a dead stream.
        kvLogger.RemoveStream(m_logger);
        kvHost_MessageBox = nullptr;
        // Only some tests install this callback, and SetUp does not touch it. Clearing it here
        // keeps the next test on the built-in reporting path.
        kvHost_ErrorReport = nullptr;
        kvGlobals::Instance().QuietLevel = 0;
        kvErrSuppressor::Clear();
    }

    std::ostringstream m_log;
    std::ostringstream m_logger;
    // Declared after m_log and so destroyed before it, which keeps the redirected buffer alive for
    // as long as the redirect exists.
    kvLogRedirect m_redirect{kvLog};
};

// A chain head -> cause made of two coded errors.
kvErr* Chain(kvErr* head, kvErr* cause) {
    // PlaceUnder is called on the cause and returns the head, so the caller holds one pointer for
    // both errors and frees only that one.
    return cause->PlaceUnder(head);
}

} // namespace

TEST(ErrTable, EveryEntryMakesAFilledErrorWithItsCodeAndPrefixSeverity) {
    std::set<int> seen;
    // The table has no length; an entry with a null templateText ends it.
    for (const kvErrCodeEntry* e = kvErr_CodeTable(); e->templateText; ++e) {
        SCOPED_TRACE(e->code);
        EXPECT_TRUE(seen.insert(e->code).second) << "duplicate code";
        EXPECT_GE(e->code, 2000);
        EXPECT_LE(e->code, 2100);
        // Four values are passed to each template whatever it asks for, since surplus values are
        // ignored. A '%' left in the text then means a conversion that was not filled.
        kvErr err(e->code, 11, 22, 33, 44);
        EXPECT_EQ(err.Code(), e->code);
        const std::string t = e->templateText;
        // Error is the severity of a template without a known prefix. Only lower-case prefixes are
        // looked for here, although the parser also takes ".I.", so a table entry with an
        // upper-case prefix would fail this check.
        int32_t expected = kvErr::Error;
        if (t.rfind(".w.", 0) == 0)
            expected = kvErr::Warning;
        else if (t.rfind(".i.", 0) == 0)
            expected = kvErr::Information;
        EXPECT_EQ(err.Severity(), expected);
        EXPECT_EQ(err.Text().find('%'), std::string::npos) << err.Text();
        const std::string& text = err.Text();
        // A prefix is a dot, one letter and a dot, hence the test of positions 0 and 2. The size
        // check comes first so that text[2] exists.
        EXPECT_FALSE(text.size() > 2 && text[0] == '.' && text[2] == '.') << "prefix left in " << text;
        // CodeText gives back the raw template, with its prefix and unfilled conversions.
        EXPECT_EQ(kvErr::CodeText(e->code), t);
    }
    // The codes are distinct, so this is the number of table entries. It has to be changed along
    // with the table.
    EXPECT_EQ(seen.size(), 44u);
}

TEST(ErrTable, TextsOfCodesAndFormats) {
    struct Case {
        const char* name;
        // Created while the array is initialised and deleted at the end of each pass. The checks
        // in the loop are EXPECT, not ASSERT, so a failed one does not skip the delete.
        kvErr* err;
        const char* text;
        int32_t severity;
        // Errors made from a format or from literal text have no code of their own and share 2001.
        int32_t code;
    };
    // 2099 lies in the table's range but has no entry, which gives "<KV Error 2099>", while 17 is
    // outside the range and gives "Error #17". For ".w.Bond %d is odd\n" with 3, the prefix sets
    // the severity and is cut, the final newline is dropped, and "Bond 3 is odd" remains. An
    // unknown letter as in ".x.y" is cut as well but leaves the severity at Error.
    const Case cases[] = {
        {"code missing from the table", new kvErr(2099), "<KV Error 2099>", kvErr::Error, 2099},
        {"code outside the table", new kvErr(17), "Error #17", kvErr::Error, 17},
        {"2020 with an argument", new kvErr(2020, "perception"), "Recursing in perception", kvErr::Error,
         2020},
        {"two ints", new kvErr(2064, 3, 4), "Atom 3 is bonded to itself (bond 4)", kvErr::Warning, 2064},
        {"char conversions", new kvErr(2067, 'T', 'F'),
         "(Program Error) Molecule query flag was T; should be F", kvErr::Warning, 2067},
        {"line break inside", new kvErr(2040, 12, "Fe\t26"),
         "Error reading Periodic Table at line 12.  Source line:\r\nFe\t26", kvErr::Error, 2040},
        {"format with prefix and newline", kvErr::Format(".w.Bond %d is odd\n", 3), "Bond 3 is odd",
         kvErr::Warning, 2001},
        {"prefix alone", kvErr::Format(".w."), "<Unknown>", kvErr::Warning, 2001},
        {"unknown prefix letter", kvErr::Format(".x.y"), "y", kvErr::Error, 2001},
        {"two dots are no prefix", kvErr::Format("..x"), "..x", kvErr::Error, 2001},
        {"information prefix", kvErr::Format(".I.note %s", "n"), "note n", kvErr::Information, 2001},
        {"literal text keeps percent", new kvErr(std::string("50% of %s")), "50% of %s", kvErr::Error, 2001},
        {"literal text parses prefix", new kvErr(std::string(".w.odd")), "odd", kvErr::Warning, 2001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.err->Text(), c.text) << c.name;
        EXPECT_EQ(c.err->Severity(), c.severity) << c.name;
        EXPECT_EQ(c.err->Code(), c.code) << c.name;
        delete c.err;
    }
}

TEST(ErrTable, FormatKeepsTheTemplateWithoutPrefixAndNewline) {
    std::unique_ptr<kvErr> err(kvErr::Format(".w.Bond %d is odd\n", 3));
    // FormatText is the template after parsing but before filling: prefix and newline are gone,
    // "%d" is still there.
    EXPECT_EQ(err->FormatText(), "Bond %d is odd");
}

TEST(ErrTable, WideConversionsReadTheValuesGiven) {
    // "%ld" fed a 32-bit value, and more values than conversions, must not
    // misread anything.
    kvErr err(2071, -5, "text", 99);
    EXPECT_EQ(err.Text(), "WinErr #-5: text");
    // Each value is printed by its own type and not by the conversion's. 1 << 40 is 1099511627776
    // and would be lost in 32 bits, an int of -1 gives eight f's instead of sixteen, and 42 under
    // "%s" is written as a number, not followed as a pointer.
    std::unique_ptr<kvErr> big(kvErr::Format("%d|%x|%s", int64_t(1) << 40, -1, 42));
    EXPECT_EQ(big->Text(), "1099511627776|ffffffff|42");
}

TEST(ErrTable, SeverityBitsOfTheCodeAreKeptAndNotOverwritten) {
    // The severity sits in the bits from 25 upwards, above the code. The constructor splits the
    // value into 2052 and 3, and the template's prefix does not replace the 3.
    kvErr err((3 << 25) | 2052, 7);
    EXPECT_EQ(err.Code(), 2052);
    EXPECT_EQ(err.Severity(), 3);
}

TEST(ErrTable, HostCallbacksForCodeTextTranslationAndCreation) {
    // Static, so that the lambda below can count without capturing anything.
    static int created = 0;
    // The host's text is treated like a table template. Code 17 yields ".i.host 17 %s", whose
    // prefix sets Information and whose "%s" takes the "x".
    kvHost_CodeText = [](int code) { return std::string(".i.host ") + std::to_string(code) + " %s"; };
    kvHost_ErrorCreated = [](kvErr*) { ++created; };
    kvErr outside(17, "x");
    EXPECT_EQ(outside.Text(), "host 17 x");
    EXPECT_EQ(outside.Severity(), kvErr::Information);
    // For a code that is in the table, the translated text takes the template's place before the
    // values are filled in, so the 5 goes into the translator's "%d".
    kvHost_Translate = [](kvErr*, const std::string&) { return std::string("translated %d"); };
    kvErr inside(2064, 5);
    EXPECT_EQ(inside.Text(), "translated 5");
    EXPECT_EQ(inside.Severity(), 0);
    // This test runs without the fixture, so it clears the callbacks itself. Left in place, they
    // would change the texts of errors in later tests.
    kvHost_CodeText = nullptr;
    kvHost_ErrorCreated = nullptr;
    kvHost_Translate = nullptr;
    EXPECT_EQ(created, 2);
}

TEST(ErrSystem, ErrnoAndSystemErrorsCarryCodeAndMessage) {
    std::unique_ptr<kvErr> err(kvErr_FromErrno(ENOENT));
    EXPECT_EQ(err->Code(), 2071);
    const std::string prefix = "WinErr #" + std::to_string(ENOENT) + ": ";
    // rfind with position 0 looks only at the start, so this is a prefix test. The rest of the
    // message comes from the system and differs between platforms, hence only its presence is
    // checked below.
    EXPECT_EQ(err->Text().rfind(prefix, 0), 0u) << err->Text();
    EXPECT_GT(err->Text().size(), prefix.size());
    std::unique_ptr<kvErr> sys(kvErr_FromWin32(2));
    EXPECT_EQ(sys->Text().rfind("WinErr #2: ", 0), 0u) << sys->Text();
    EXPECT_GT(sys->Text().size(), std::string("WinErr #2: ").size());
}

TEST(ErrChain, DeliveringIntoOneSlotChainsNewestFirst) {
    kvErr* slot = nullptr;
    kvErr* e1 = kvErr::Format("e1");
    kvErr* e2 = kvErr::Format("e2");
    kvErr* e3 = kvErr::Format("e3");
    EXPECT_FALSE(kvErr_Deliver(&slot, e1));
    EXPECT_FALSE(kvErr_Deliver(&slot, e2));
    EXPECT_FALSE(kvErr_Deliver(&slot, e3));
    // Each delivery makes the new error the head and hangs the old content of the slot below it,
    // so the slot goes from e1 to e2 -> e1 and then to e3 -> e2 -> e1.
    ASSERT_EQ(slot, e3);
    EXPECT_EQ(e3->GetCause(), e2);
    EXPECT_EQ(e2->GetCause(), e1);
    EXPECT_EQ(e1->GetCause(), nullptr);
    EXPECT_EQ(e3->Deepest(), e1);
    EXPECT_TRUE(kvErr_IsOutSlot(&slot));
    // The head owns its causes, so this frees e2 and e1 too. The slot still holds the old address,
    // which means that ResetSlot may only null it and must not delete again.
    delete slot;
    EXPECT_TRUE(kvErr_ResetSlot(&slot));
    EXPECT_EQ(slot, nullptr);
}

TEST(ErrChain, ReservedDispositionsAreNoSlots) {
    // These values have the same type as a slot address but point to no error pointer. Taking one
    // for a slot would read or write through a meaningless address.
    for (kvErrDisposition d : {kvErrDisposition(kvErr_ReportNow), kvErrDisposition(kvErr_Discard),
                               kvErrDisposition(kvErr_Throw), kvErrDisposition(nullptr)}) {
        EXPECT_FALSE(kvErr_IsOutSlot(d)) << d.Code();
        EXPECT_FALSE(kvErr_ResetSlot(d)) << d.Code();
    }
}

TEST(ErrChain, DeliveringOverADeadErrorReplacesItUntouched) {
    // The error is built in a local buffer and destroyed by hand, so its memory is still there
    // when the dead object is looked at. With a heap object the memory would be gone too.
    alignas(kvErr) unsigned char storage[sizeof(kvErr)];
    kvErr* dead = new (storage) kvErr(std::string("old"));
    dead->~kvErr();
    kvErr* slot = dead;
    kvErr* fresh = kvErr::Format("new");
    // A live error in the slot would become the cause of the new one. A dead one must be
    // recognised and dropped, or deleting fresh would destroy it a second time.
    kvErr_Deliver(&slot, fresh);
    EXPECT_EQ(slot, fresh);
    EXPECT_EQ(fresh->GetCause(), nullptr);
    delete fresh;
}

TEST(ErrChain, RepairCutsBeforeADeadErrorAndIsValidBreaksSelfLoops) {
    alignas(kvErr) unsigned char storage[sizeof(kvErr)];
    kvErr* cause = new (storage) kvErr(std::string("old"));
    kvErr* head = cause->PlaceUnder(kvErr::Format("head"));
    cause->~kvErr(); // head -> a destroyed error
    // The chain has to be cut before head is deleted, since head would otherwise destroy the dead
    // cause again and try to free a local buffer.
    kvErr::RepairChain(head);
    EXPECT_EQ(head->GetCause(), nullptr);

    head->PlaceUnder(head); // placing an error under itself makes no loop
    EXPECT_EQ(head->GetCause(), nullptr);
    delete head;
}

TEST(ErrChain, CopyIsDeepAndWrapBuildsHeads) {
    // The wraps read from the inside out: "root 1" is made first, "middle" goes on top of it, and
    // the error with code 2020 becomes the head of all three.
    kvErr* chain = kvErr_Wrap(kvErr_WrapFormat(kvErr::Format("root %d", 1), "middle"), 2020, "x");
    EXPECT_EQ(chain->Text(), "Recursing in x");
    kvErr copy(*chain);
    // Deleting the original before looking at the copy shows that the copy has its own causes.
    // Shared ones would now be dangling.
    delete chain;
    ASSERT_NE(copy.GetCause(), nullptr);
    EXPECT_EQ(copy.GetCause()->Text(), "middle");
    EXPECT_EQ(copy.Deepest()->Text(), "root 1");
    EXPECT_EQ(copy.Code(), 2020);
}

TEST(ErrDeliver, ThrowDispositionThrowsKvErr2OwningTheError) {
    try {
        kvErr_Deliver(kvErr_Throw, new kvErr(2020, "perception"));
        FAIL() << "no exception";
    } catch (const kvErr2& e) {
        EXPECT_STREQ(e.what(), "Recursing in perception");
        ASSERT_NE(e.Err(), nullptr);
        EXPECT_EQ(e.Err()->Code(), 2020);
        // CloneErr hands out a separate error that the caller must delete, while the exception
        // keeps its own.
        std::unique_ptr<kvErr> kept(e.CloneErr());
        EXPECT_EQ(kept->Text(), "Recursing in perception");
    }
}

TEST(ErrDeliver, CopiesOfKvErr2ShareTheErrorAndDeleteItOnce) {
    std::unique_ptr<kvErr2> outer;
    {
        kvErr2 first(kvErr::Format("shared"));
        // Only the copy survives the inner scope. If the first exception had deleted the error on
        // its own, what() below would read freed memory.
        outer = std::make_unique<kvErr2>(first);
    }
    EXPECT_STREQ(outer->what(), "shared");
    EXPECT_STREQ(kvErr2(nullptr).what(), "");
}

TEST_F(ErrTest, DiscardAndReportNowConsumeTheError) {
    EXPECT_FALSE(kvErr_Deliver(kvErr_Discard, kvErr::Format("gone")));
    EXPECT_EQ(m_log.str(), "");
    // DeliverText takes its text literally, so the '%' at the end is not read as a conversion.
    EXPECT_FALSE(kvErr_DeliverText(kvErr_ReportNow, "shown 100%"));
    EXPECT_EQ(m_log.str(), "Kavrel error: shown 100%\n");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "shown 100%");
}

TEST_F(ErrTest, ReportingAChainWritesEveryTextAndBoxesTheCause) {
    std::unique_ptr<kvErr> head(Chain(kvErr::Format("outer"), kvErr::Format("inner")));
    EXPECT_EQ(head->Report(16, 0), 16);
    // A chain gets a heading line and one tabbed line for each error, head first, whereas a single
    // error is written on the heading line itself. The box shows the cause instead of the head.
    EXPECT_EQ(m_log.str(), "Kavrel error:\n\touter\n\tinner\n");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "inner");
    EXPECT_EQ(g_boxes[0].caption, "Warning");
}

TEST_F(ErrTest, QuietLevelKeepsTheLogButShowsNoBox) {
    kvQuietScope quiet(1);
    std::unique_ptr<kvErr> head(Chain(kvErr::Format("outer"), kvErr::Format("inner")));
    head->Report(16, 0);
    EXPECT_EQ(m_log.str(), "Kavrel error:\n\touter\n\tinner\n");
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ErrTest, ReportActionsWithoutAndWithAHost) {
    struct Case {
        int hostAnswer; // 0: no host callback
        int allowed;
        int expected;
    };
    // The allowed value is a set of bits. A host answer within it stands: 32 with 34 = 32 + 2
    // gives 32. An answer outside it falls back to an allowed action, as 32 with 6 = 4 + 2 gives 2
    // and 16 with 9 = 8 + 1 gives 8. With nothing usable allowed, as for 0 or 4, the result is 1.
    // An answer of 8 stands even when only 1 is allowed.
    const Case cases[] = {
        {0, 9, 8},  {0, 16, 16}, {0, 0, 1},  {0, 32, 32},  {0, 3, 1},  {16, 9, 8}, {16, 16, 16},
        {16, 1, 1}, {32, 3, 1},  {32, 4, 1}, {32, 34, 32}, {32, 6, 2}, {8, 1, 8},
    };
    for (const Case& c : cases) {
        g_hostAnswer = c.hostAnswer;
        kvHost_ErrorReport = c.hostAnswer ? AnswerReport : nullptr;
        kvErr err(2064, 1, 2);
        EXPECT_EQ(err.Report(c.allowed, 0), c.expected)
            << "host " << c.hostAnswer << ", allowed " << c.allowed;
    }
    kvHost_ErrorReport = AnswerReport;
    // The passes without a host have written to the log, so it is emptied to see this one report
    // alone.
    m_log.str("");
    kvErr err(2064, 1, 2);
    err.Report(16, 0);
    EXPECT_EQ(m_log.str(), "") << "the host path writes no log";
}

TEST_F(ErrTest, ReportAndDeleteThrowsWhenAbortMayThrow) {
    kvHost_ErrorReport = AnswerReport;
    g_hostAnswer = kvReport_Abort;
    // With the throw bit allowed, the host's abort comes out as an exception that carries the
    // error. Without the bit the action is returned. Either way the error is consumed, so no
    // pointer to it is kept here.
    EXPECT_THROW(kvErr::Format("stop")->ReportAndDelete(kvReport_Abort | kvReport_Throw, 0), kvErr2);
    EXPECT_EQ(kvErr::Format("stop")->ReportAndDelete(kvReport_Abort, 0), kvReport_Abort);
}

TEST_F(ErrTest, SuppressedCodeChainIsLoggedOnceThenSilent) {
    std::unique_ptr<kvErr> chain(Chain(new kvErr(2040, 3, "line"), new kvErr(2042)));
    kvErrSuppressor::Suppress(*chain);
    // The key is the codes of the chain written one after the other, 2040 and 2042. The arguments
    // play no part, which is why the second chain, with 9 and "other", counts as suppressed.
    EXPECT_EQ(m_logger.str(), "Suppressing error 20402042\n");
    std::unique_ptr<kvErr> again(Chain(new kvErr(2040, 9, "other"), new kvErr(2042)));
    EXPECT_TRUE(kvErrSuppressor::IsSuppressed(*again));
    again->Report(16, 0);
    EXPECT_EQ(m_log.str(), "");
    EXPECT_TRUE(g_boxes.empty());
    // The single errors are different keys.
    EXPECT_FALSE(kvErrSuppressor::IsSuppressed(kvErr(2042)));
}

TEST_F(ErrTest, SuppressedFormatErrorsAreKeyedByText) {
    std::unique_ptr<kvErr> chain(Chain(kvErr::Format("outer"), new kvErr(2042)));
    kvErrSuppressor::Suppress(*chain);
    // Format errors share one code, so a key made of codes could not tell them apart. The texts of
    // the whole chain are joined instead, including that of 2042, and "outer2" therefore gives a
    // different key.
    EXPECT_EQ(m_logger.str(),
              "Suppressing error \"outerLine appears to be truncated -- insufficient data\"\n");
    EXPECT_TRUE(kvErrSuppressor::IsSuppressed(*chain));
    std::unique_ptr<kvErr> other(Chain(kvErr::Format("outer2"), new kvErr(2042)));
    EXPECT_FALSE(kvErrSuppressor::IsSuppressed(*other));
    kvErrSuppressor::Clear();
    EXPECT_FALSE(kvErrSuppressor::IsSuppressed(*chain));
}
