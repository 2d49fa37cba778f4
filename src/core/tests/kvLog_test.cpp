// The core log: pending conversions, indentation with markers, the disable
// depth, redirection, and the "$" logger on its fork of target streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/kvErr.h"
#include "core/kvLog.h"

namespace {

// A log on its own string buffer.
struct StringLog {
    // Declared before the log, so the buffer exists when the log is attached to it and outlives
    // it.
    std::ostringstream out;
    kvLogStream log{out.rdbuf()};
    std::string Text() { return out.str(); }
};

// A buffer that refuses every character.
class DeadBuffer : public std::streambuf {
protected:
    // The class sets up no put area, so each character written arrives here and is refused with
    // the end-of-file value.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

} // namespace

TEST(LogFormat, PendingConversionsTakeTheFollowingValues) {
    struct Case {
        const char* name;
        void (*write)(kvLogStream&);
        const char* expected;
    };
    // SetFormat keeps the text from the first open conversion on, and each value written fills
    // one. "%d%%" with 7 gives "7%", but "100%% sure" has no conversion, is not treated as a
    // format and keeps both signs. Once the conversions are used up, values are written plainly:
    // "%d;" with 1 and 2 gives "1;2".
    const Case cases[] = {
        {"int and string, line ends",
         [](kvLogStream& l) {
             l.SetFormat("a=%d b=%s\n");
             l << 5 << "x";
         },
         "a=5 b=x\n"},
        {"doubled percent without conversion stays", [](kvLogStream& l) { l.SetFormat("100%% sure"); },
         "100%% sure"},
        {"doubled percent after a conversion",
         [](kvLogStream& l) {
             l.SetFormat("%d%%");
             l << 7;
         },
         "7%"},
        {"short into a long conversion",
         [](kvLogStream& l) {
             // A short passed to a long conversion has to be widened first; -3 in a width of five
             // gives three blanks and "-3".
             l.SetFormat("[%5ld]");
             l << short(-3);
         },
         "[   -3]"},
        {"char and bool",
         [](kvLogStream& l) {
             l.SetFormat("%c%c");
             l << 'q' << true;
         },
         "qT"},
        {"values after the format are plain",
         [](kvLogStream& l) {
             l.SetFormat("%d;");
             l << 1 << 2;
         },
         "1;2"},
        {"empty format clears",
         [](kvLogStream& l) {
             l.SetFormat("x%d");
             // Drops the pending "%d" but not the "x" in front of it, so the 4 is written plainly
             // behind the "x".
             l.SetFormat("");
             l << 4;
         },
         "x4"},
        {"wide integers",
         [](kvLogStream& l) {
             l.SetFormat("%d/%u ");
             l << 5000000000LL << 7u << size_t(9);
         },
         "5000000000/7 9"},
        {"plain bool", [](kvLogStream& l) { l << false << std::string("!"); }, "F!"},
        {"printf", [](kvLogStream& l) { l.Printf("%3d|%-3s|%.2f\n", 5, "ab", 1.005); }, "  5|ab |1.00\n"},
    };
    for (const Case& c : cases) {
        StringLog s;
        c.write(s.log);
        EXPECT_EQ(s.Text(), c.expected) << c.name;
    }
}

TEST(LogIndent, MarkersShowAsBarsInThePrefix) {
    StringLog s;
    s.log.AddIndent(6);
    s.log.AddMarker(2);
    s.log << "one\ntwo" << std::endl;
    // The prefix is six characters wide, with a bar in column 2 counted from 0. A newline inside a
    // text starts a new prefix just as std::endl does.
    EXPECT_EQ(s.Text(), "  |   one\n  |   two\n");
}

TEST(LogIndent, NegativeIndentDropsMarkersBeyondIt) {
    StringLog s;
    s.log.AddIndent(4);
    s.log.AddMarker(1);
    s.log.AddMarker(); // at the current indent, 4
    EXPECT_EQ(s.log.AddIndent(4), 4);
    s.log << "a\n";
    // AddIndent returns the indent before the change, here 8. The new one is 3, so the marker at 4
    // is dropped and the one at 1 stays, which makes the prefix " | ".
    EXPECT_EQ(s.log.AddIndent(-5), 8);
    s.log << "b\n";
    EXPECT_EQ(s.Text(), " |  |   a\n | b\n");
}

TEST(LogIndent, IndentersNestAndZeroChangesNothing) {
    StringLog s;
    {
        kvIndenter none(0, s.log);
        EXPECT_EQ(s.log.Indent(), 0);
        kvIndenter outer(2, s.log);
        {
            kvIndenter inner(3, s.log);
            EXPECT_EQ(s.log.Indent(), 5);
            // Only the first Undo takes the 3 off. The second one and the destructor must do
            // nothing, or the outer indent of 2 would be lost.
            inner.Undo();
            inner.Undo();
            EXPECT_EQ(s.log.Indent(), 2);
        }
        EXPECT_EQ(s.log.Indent(), 2);
    }
    EXPECT_EQ(s.log.Indent(), 0);
}

TEST(LogEnable, ADisabledLogWritesNothingAndAnswersWithTheNullLog) {
    StringLog s;
    EXPECT_EQ(s.log.Disable(), 1);
    EXPECT_EQ(s.log.Disable(), 2);
    // A disabled log answers with the null log, so the rest of a chain of values goes there and is
    // dropped as well.
    EXPECT_EQ(&(s.log << "a"), &kvNullLog);
    EXPECT_EQ(&(s.log << "a" << 1 << 'c' << std::endl), &kvNullLog);
    s.log.Write("b");
    s.log.SetFormat("c%d");
    // Disabling nests: after two calls the first Enable still answers false and the second true. A
    // further call leaves the depth at 0 instead of going below it.
    EXPECT_FALSE(s.log.Enable());
    EXPECT_TRUE(s.log.Enable());
    EXPECT_TRUE(s.log.Enable());
    EXPECT_EQ(&(s.log << "ok"), &s.log);
    // The format set while the log was disabled must be gone too, or its "c" would appear in front
    // of the text.
    EXPECT_EQ(s.Text(), "ok");
    // A log without a buffer behaves like a disabled one.
    kvLogStream detached;
    EXPECT_EQ(&(detached << "x"), &kvNullLog);
}

TEST(LogEnable, ResetClearsTheDepthButNeverEnablesTheNullLog) {
    StringLog s;
    s.log.Disable();
    s.log.Disable();
    s.log.Reset();
    EXPECT_TRUE(s.log.IsEnabled());
    EXPECT_EQ(s.log.DisableDepth(), 0);
    // The null log is the common answer of disabled logs. If Reset could enable it, their output
    // would no longer be dropped.
    kvNullLog.Reset();
    EXPECT_FALSE(kvNullLog.IsEnabled());
}

TEST(LogFlush, FlushModesDecideWhenTheBufferIsFlushed) {
    std::ostringstream target;
    kvLogStream log(target.rdbuf());
    EXPECT_EQ(log.FlushMode(), 0);
    log.SetFlushMode(1);
    log << "x";
    log.Attach(target.rdbuf());
    EXPECT_EQ(log.FlushMode(), 0) << "attaching resets the flush mode";
}

TEST(LogRedirect, OutputLandsInTheGivenBufferForTheScope) {
    StringLog s;
    std::ostringstream other;
    {
        kvLogRedirect redirect(s.log);
        redirect.Start(other.rdbuf());
        s.log << "inside\n";
    }
    s.log << "after\n";
    EXPECT_EQ(other.str(), "inside\n");
    EXPECT_EQ(s.Text(), "after\n");
}

TEST(LogFile, OpeningAFileThatCannotBeMadeFails) {
    // The percent signs are there to show that the path reaches the error text as data and is not
    // read as a format.
    const std::string path = "/nonexistent-dir-%s%d/log.txt";
    StringLog s;
    EXPECT_FALSE(s.log.OpenFile(path.c_str(), false));
    s.log << "still here";
    // A failed open leaves the log on the buffer it had.
    EXPECT_EQ(s.Text(), "still here");
    try {
        kvLogStream file(path.c_str(), true);
        FAIL() << "no exception";
    } catch (const kvErr2& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to open file " + path);
    }
}

TEST(LogFile, FileLogIsOwnedAndHandedBackOnRedirect) {
    const std::string path = ::testing::TempDir() + "kvlog_test.txt";
    {
        kvLogStream file(path.c_str(), false);
        file << "first\n";
        std::streambuf* old = nullptr;
        bool oldOwned = false;
        std::ostringstream mem;
        // The caller gets back the old buffer together with the duty to delete it. Both have to be
        // handed back in the second Redirect, or the file would not be closed by the log.
        file.Redirect(mem.rdbuf(), false, &old, &oldOwned);
        EXPECT_TRUE(oldOwned);
        file << "to memory";
        EXPECT_EQ(mem.str(), "to memory");
        // This must happen before the block ends: mem was declared after the log and is destroyed
        // first.
        file.Redirect(old, oldOwned);
        file << "second\n";
    }
    // The file is read only after the log is gone, since closing it is what writes out the
    // buffered text.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[64] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    std::remove(path.c_str());
    std::string content(text, n);
    content.erase(std::remove(content.begin(), content.end(), '\r'), content.end()); // text mode on Windows
    EXPECT_EQ(content, "first\nsecond\n");
}

TEST(Logger, KindsWriteDollarLines) {
    struct Case {
        char kind;
        const char* expected;
    };
    // A letter that stands for no kind, such as 'z', still writes the line, with nothing between
    // the dollar sign and the colon.
    const Case cases[] = {
        {'e', "$Error: m 1\n"},
        {'w', "$Warning: m 1\n"},
        {'i', "$Note: m 1\n"},
        {'z', "$: m 1\n"},
    };
    for (const Case& c : cases) {
        kvLoggerClass logger;
        std::ostringstream out;
        logger.AddStream(out);
        logger.Print(c.kind, "m %d", 1);
        EXPECT_EQ(out.str(), c.expected) << c.kind;
    }
    kvLoggerClass logger;
    std::ostringstream out;
    logger.AddStream(out);
    // An empty message is replaced by "<Unknown>", so that the line is not blank after its
    // heading.
    logger.Warning("%s", "");
    logger.PrintText('e', "50% literal %d");
    EXPECT_EQ(out.str(), "$Warning: <Unknown>\n$Error: 50% literal %d\n");
}

TEST(Logger, PrintChainWritesEveryError) {
    kvLoggerClass logger;
    std::ostringstream out;
    logger.AddStream(out);
    // PlaceUnder returns the outer error, so the chain is printed from the outer error down to the
    // inner one.
    std::unique_ptr<kvErr> chain(kvErr::Format("inner")->PlaceUnder(kvErr::Format("outer")));
    logger.PrintChain(chain.get());
    EXPECT_EQ(out.str(), "$>outer\n$>inner\n");
}

TEST(Logger, WithoutTargetsTextIsDiscarded) {
    kvLoggerClass logger;
    logger.Error("lost");
    std::ostringstream out;
    // A target added later gets nothing of what was written before, so text without a target is
    // not stored up.
    logger.AddStream(out);
    EXPECT_EQ(out.str(), "");
}

TEST(Fork, TargetsAreRegisteredOnceAndADeadOneIsDropped) {
    kvOstreamFork fork;
    std::ostringstream a, b;
    DeadBuffer dead;
    fork.AddStream(a);
    fork.AddStream(a);
    fork.AddBuffer(nullptr);
    fork.AddBuffer(&dead);
    fork.AddBuffer(b.rdbuf());
    // The second registration of the same stream and the null buffer are ignored, which leaves a,
    // the dead buffer and b.
    EXPECT_EQ(fork.TargetCount(), 3u);
    fork << "one";
    // Targets are served in the order they were added. The dead one ends this round and is
    // removed, so b misses "one" for good: the pending text is cleared all the same and not sent
    // again.
    fork.Broadcast();
    EXPECT_EQ(a.str(), "one");
    EXPECT_EQ(b.str(), "") << "a dead target stops the broadcast";
    EXPECT_EQ(fork.TargetCount(), 2u);
    fork << "two";
    // The pending "two" goes out before the target is removed, to the leaving stream as well as to
    // b.
    fork.RemoveStream(a);
    EXPECT_EQ(a.str(), "onetwo") << "removal broadcasts first";
    EXPECT_EQ(b.str(), "two");
    EXPECT_EQ(fork.TargetCount(), 1u);
}

TEST(LogTimeStamp, IsBracketedTime) {
    std::ostringstream out;
    kvLog_TimeStamp(out);
    const std::string t = out.str();
    // Two brackets around eight characters of time, hours, minutes and seconds with two colons,
    // make ten. The ASSERT also guards the fixed positions read below.
    ASSERT_EQ(t.size(), 10u) << t;
    EXPECT_EQ(t.front(), '<');
    EXPECT_EQ(t[3], ':');
    EXPECT_EQ(t[6], ':');
    EXPECT_EQ(t.back(), '>');
}
