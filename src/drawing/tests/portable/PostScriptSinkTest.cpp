// The PostScript sink: token separation and wrapping, string literals, colours, paths, the picture
// frame with and without the procedure set, the document widths, stream failures, and whole
// pictures run through a PostScript interpreter where one is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "drawing/portable/PostScriptProcSet.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/portable/Status.h"
#include "framework/portable/Stream.h"

namespace {

// A sink that collects its output with "\n" line endings.
class TextSink : public PostScriptSink {
public:
    // A fixed line ending keeps the expected strings the same whatever ending the sink starts
    // with.
    TextSink() { SetLineEnding("\n"); }
    void WriteText(const std::string& text) override { out += text; }
    // A short marker stands in for the prolog, so that tests which begin a picture don't have to
    // deal with the text of a procedure set.
    void WriteProlog() override { EmitToken("%prolog\n"); }
    bool DrawsAttachedObjects() const override { return true; }
    // The sink holds back the line it is building, so the last tokens reach out only through this
    // flush. The text keeps growing from call to call; a test that wants only the newest output
    // has to clear out itself.
    std::string All() {
        FlushLine();
        return out;
    }
    std::string out;
};

TEST(PostScriptSinkTest, TokensAreSeparatedOnlyWhereTheyWouldRunTogether) {
    TextSink sink;
    // A number leaves a space behind it, even at the end of the output, while a name that meets
    // another name or a number is parted from it by a line end. The slash of /x is a delimiter, so
    // gs/x needs neither. Numbers keep six significant digits: 1234567 becomes 1.23457e+06.
    sink.EmitReal(12);
    sink.EmitReal(34);
    sink.EmitToken("st");
    sink.EmitToken("gs");
    sink.EmitToken("/x");
    sink.EmitReal(2.5);
    sink.EmitReal(1234567);
    sink.EmitReal(0.1234567);
    EXPECT_EQ(sink.All(), "12 34 st\ngs/x\n2.5 1.23457e+06 0.123457 \n");
}

TEST(PostScriptSinkTest, LongLinesAndLongTokensWrap) {
    TextSink sink;
    sink.EmitToken(std::string(70, 'a'));
    sink.EmitToken(std::string(6, 'b')); // 70 + 6 + 2 = 78: a new line
    EXPECT_EQ(sink.All(), std::string(70, 'a') + "\n" + std::string(6, 'b') + "\n");

    // A token's own line breaks end its pieces: no backslash cuts a line shorter than 77.
    TextSink lines;
    // The token is 122 characters long in total, yet its longest piece has 60, so the length has
    // to be counted anew after each line break.
    lines.EmitToken(std::string(50, 'p') + "\n" + std::string(60, 'q') + "\n" + std::string(10, 'r'));
    EXPECT_EQ(lines.All(), std::string(50, 'p') + "\n" + std::string(60, 'q') + "\n" + std::string(10, 'r') + "\n");

    TextSink cut;
    cut.EmitToken(std::string(200, 'x'));
    const std::string piece(77, 'x');
    EXPECT_EQ(cut.All(), piece + "\\\n" + piece + "\\\n" + std::string(46, 'x') + "\n");
}

TEST(PostScriptSinkTest, StringLiteralsEscapeAndContinue) {
    TextSink sink;
    // Unprintable bytes become three octal digits: 0x0b is \013 and 233 is \351. Where char is
    // signed, 233 is held as a negative value, so it has to be taken as an unsigned byte before it
    // is turned into digits.
    sink.EmitString(std::string("a(b)c\\d\x0b") + static_cast<char>(233) + "\x01");
    EXPECT_EQ(sink.All(), "(a\\(b\\)c\\\\d\\013\\351\\001)\n") << "a vertical tab stays a vertical tab";

    TextSink longer;
    // A long literal breaks after 72 characters with a backslash and a line end. PostScript
    // ignores that pair inside a string, so the printed text still has its 80 characters in a row.
    longer.EmitString(std::string(80, 'z'));
    const std::string text = longer.All();
    EXPECT_EQ(text, "(" + std::string(72, 'z') + "\\\n" + std::string(8, 'z') + ")\n");
}

TEST(PostScriptSinkTest, ColoursAreWrittenOnceAsCmyk) {
    TextSink sink;
    sink.SetColorTable({RGBColor{65535, 65535, 65535}, RGBColor{0, 0, 0}, RGBColor{65535, 0, 0}});
    // Five calls give four lines, since the repeated index 0 writes nothing. Black goes entirely
    // into the fourth component, and red becomes full magenta and yellow. Index 99 writes white
    // again because red was current before it.
    sink.SetColorIndex(0);
    sink.SetColorIndex(0);
    sink.SetColorIndex(1);
    sink.SetColorIndex(2);
    sink.SetColorIndex(99); // beyond the table: entry 0
    EXPECT_EQ(sink.All(), "0.0000 0.0000 0.0000 0.0000 sk\n0.0000 0.0000 0.0000 1.0000 sk\n"
                          "0.0000 1.0000 1.0000 0.0000 sk\n0.0000 0.0000 0.0000 0.0000 sk\n");

    // A restored state brings its colour back: the same colour is not written again.
    TextSink bracket;
    bracket.SetColorTable({RGBColor{0, 0, 0}, RGBColor{65535, 0, 0}});
    bracket.SetColorIndex(0);
    // The saved value carries the colour known at gs. After gr the sink must go back to it along
    // with the printer: if it still remembered red, index 0 would be written again, and setting
    // red next would wrongly write nothing.
    const PostScriptGraphicsState saved = bracket.GSave();
    bracket.SetColorIndex(1);
    bracket.GRestore(saved);
    bracket.SetColorIndex(0);
    EXPECT_EQ(bracket.All(), "0.0000 0.0000 0.0000 1.0000 sk\ngs\n0.0000 1.0000 1.0000 0.0000 sk\ngr\n");
}

TEST(PostScriptSinkTest, PathsCloseWithoutRepeatingTheFirstPoint) {
    TextSink sink;
    // Point lists v before h, but the output has h first: Point{0, 10} becomes 10 0. The fourth
    // point equals the first and is dropped, because cp draws the closing side.
    sink.EmitPath({Point{0, 0}, Point{0, 10}, Point{10, 10}, Point{0, 0}});
    EXPECT_EQ(sink.All(), "\nnp\n0 0 M\n10 0 l\n10 10 l\ncp\n");
}

TEST(PostScriptSinkTest, SettingsAreWrittenOnlyWhereAnObjectHoldsOtherOnes) {
    TextSink sink;
    PostScriptPictureSetup setup;
    setup.widths = PostScript_DocumentWidths(PostScriptWidths{20, 20, 0, 54}, 1.0);
    EXPECT_EQ(setup.widths.boldWidth, 60); // bold width 0: three line widths
    sink.BeginPicture(setup);
    // With no own setting marked, the widths don't matter, even at 99 against 20.
    EXPECT_FALSE(sink.SettingsDiffer(PostScriptOwnSettings{}, PostScriptWidths{99, 99, 99, 99}, 1.0));
    // The first flag marks the line width, and widths are divided by the scale before they are
    // compared: 40 / 2 equals the picture's 20. The zeros in the other places are not marked and
    // so are not compared.
    EXPECT_FALSE(sink.SettingsDiffer(PostScriptOwnSettings{true}, PostScriptWidths{40, 0, 0, 0}, 2.0));
    EXPECT_TRUE(sink.SettingsDiffer(PostScriptOwnSettings{true}, PostScriptWidths{41, 0, 0, 0}, 1.0));
    // The flush moves what BeginPicture left in the line buffer into out, so that clearing removes
    // it and the next comparison sees the settings alone.
    sink.All();
    sink.out.clear();
    // Divided by 2 the widths are 20.5, 10, 37.5 and 27, written as 21, 10, 38 and 27. LineWidth
    // then has to report the rounded 21 as the current width.
    sink.ApplySettings(PostScriptWidths{41, 20, 75, 54}, 2.0); // 20.5 rounds away from zero
    EXPECT_EQ(sink.All(), "21 D sl/lW x\n10 /cW x\n38 /bW x\n27 /hS x\n");
    EXPECT_EQ(sink.LineWidth(), 21);
}

TEST(PostScriptSinkTest, PictureFrameWithoutTheProcedureSet) {
    std::string text;
    VwOutStreamString out(text);
    PostScriptStreamSink sink(out, false);
    sink.SetLineEnding("\n");
    sink.AddFont(3, 1, "Helvetica-Bold");
    // 0x21 differs from style 1 only in bit 0x20, which does not tell fonts apart, so the first
    // name stays and the list keeps one entry.
    sink.AddFont(3, 0x21, "ignored"); // same id and style bits
    PostScriptPictureSetup setup;
    setup.picture = Rect{100, 50, 300, 250};
    setup.clipped = true;
    setup.widths = PostScriptWidths{20, 20, 75, 54};
    setup.background = RGBColor{65535, 65535, 65535};
    sink.BeginPicture(setup);
    sink.BeginPicture(setup); // a second call writes nothing
    sink.EndPicture();
    // The definition of SPe would show that the procedure set was written out; a request to
    // include it takes its place.
    EXPECT_EQ(text.find("/SPe{"), std::string::npos);
    EXPECT_NE(text.find("%%IncludeProcSet: skeldict30 24 13"), std::string::npos);
    EXPECT_NE(text.find("(Wrong Skelvane Laser Prep version)errstp"), std::string::npos);
    // The check runs in the printer as it stands: none of its lines is cut by a backslash.
    for (size_t at = 0, next; at < text.size(); at = next + 1) {
        // The last line may lack a line end. Then next becomes the text's size, and the step to
        // next + 1 ends the loop.
        next = text.find('\n', at);
        if (next == std::string::npos) next = text.size();
        const std::string line = text.substr(at, next - at);
        EXPECT_LT(line.size(), 80u) << line;
        EXPECT_TRUE(line.empty() || line.back() != '\\') << line;
    }
    EXPECT_NE(text.find("skeldict30 begin\n/cW 20 def\n/bW 75 def\n/lW 20 def\n/hS 54 def\n/sh true def\n"),
              std::string::npos);
    EXPECT_NE(text.find("20 SPe[\n/Helvetica-Bold\nfD]/ft x"), std::string::npos);
    // The clip path takes the rectangle as top, left, bottom, right, so it starts at left 50, top
    // 100.
    EXPECT_NE(text.find("50 100 M\n250 100 l\n250 300 l\n50 300 l\ncp clip np\n"), std::string::npos);
    EXPECT_NE(text.find("65535 65535 65535 sBg"), std::string::npos);
    // The number 30 is the length of the expected ending and has to change with it. gr end undoes
    // the frame from the inside out, with end closing the dictionary that skeldict30 begin opened.
    EXPECT_EQ(text.substr(text.size() - 30), "Bg\n\ngr end\n%%Trailer\nshowpage\n");
    EXPECT_EQ(sink.Fonts().size(), 1u);
}

TEST(PostScriptSinkTest, FontSelectionWritesFaceSizeIndexAndColour) {
    std::string text;
    VwOutStreamString out(text);
    PostScriptStreamSink sink(out, false);
    sink.SetLineEnding("\n");
    sink.SetColorTable({RGBColor{}, RGBColor{}, RGBColor{}, RGBColor{0, 0, 65535}});
    sink.AddFont(1, 0, "Times-Roman");
    sink.AddFont(2, 2, "Helvetica-Oblique");
    // Sizes are in twentieths of a point: 180 / 20 = 9 and 210 / 20 = 10.5. Style 0x42 finds the
    // font added with style 2, since the superscript bit does not count in the search, yet the
    // full style is written, as 66. The second run has the same colour, so no further sk follows.
    sink.SelectFont(PostScriptRun{2, 180.0, 0x42, 3}); // superscript italic, 9 points, font 1
    sink.SelectFont(PostScriptRun{7, 210.0, 0, 3});    // not in the list: font 0, 10.5 points
    sink.FlushLine();
    EXPECT_EQ(text, "66 9 1 tx\n1.0000 1.0000 0.0000 0.0000 sk\n0 10.5 0 tx\n");
}

// A stream whose writes fail.
class FailingStream : public VwStream {
public:
    // Positions and lengths succeed with 0, so that in the test below the status -34 can come only
    // from Write.
    OSErr GetPosition(uint32_t& p) override { return p = 0, 0; }
    OSErr SetPosition(int32_t, int16_t) override { return 0; }
    OSErr GetLength(uint32_t& l) override { return l = 0, 0; }
    OSErr SetLength(uint32_t) override { return 0; }
    OSErr Read(void*, uint32_t) override { return -39; }
    OSErr Write(const void*, uint32_t) override { return -34; }
    OSErr CopyTo(VwStream*, uint32_t) override { return -39; }
};

TEST(PostScriptSinkTest, AFailedWriteIsRaisedWithItsStatus) {
    FailingStream out;
    PostScriptStreamSink sink(out, true);
    // The token is only buffered here. The write, and with it the exception, has to come from
    // FlushLine inside the try block.
    sink.EmitToken("st");
    try {
        sink.FlushLine();
        FAIL() << "no exception";
    } catch (const MacError& e) {
        EXPECT_EQ(e.Status(), -34);
    }
}

TEST(PostScriptSinkTest, ProcedureSetLinesAreNeverCut) {
    for (const int16_t id : {kPostScriptProcSetList, kPostScriptProcSetTextList}) {
        const auto& lines = PostScript_StringList(id);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            // 77 is the length at which the sink cuts a token, here counted with the line's own
            // two end characters.
            EXPECT_LE(line.size(), 77u) << line;
            // A line of fewer than two characters would make substr throw instead of merely
            // failing the comparison.
            EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        }
    }
    EXPECT_EQ(PostScript_StringList(kPostScriptProcSetList).front(), "%%BeginProcSet: skeldict30 24 13\r\n");
}

#ifndef _WIN32
// A whole picture: every graphic code, curves with each arrowhead flag, the marks, bond procedures,
// colours and a text block with fonts, script runs and a spread line. The interpreter must run it
// to the end without an error.
std::string TestPicture() {
    std::string text;
    VwOutStreamString out(text);
    PostScriptStreamSink sink(out, true);
    sink.SetColorTable({RGBColor{}, RGBColor{65535, 65535, 65535}, RGBColor{65535, 65535, 65535},
                        RGBColor{0, 0, 0}, RGBColor{65535, 0, 0}, RGBColor{0, 30000, 0}});
    sink.AddFont(1, 0, "Helvetica");
    sink.AddFont(2, 1, "Times-Bold");
    sink.AddFont(3, 0, "NoSuchFont");
    sink.AddFont(4, 0, "Symbol", 1);
    PostScriptPictureSetup setup;
    setup.picture = Rect{0, 0, 12000, 9000};
    setup.clipped = true;
    setup.widths = PostScriptWidths{20, 20, 75, 54};
    setup.background = RGBColor{65535, 65535, 65535};
    sink.BeginPicture(setup);
    for (int code = 0; code <= 100; ++code) {
        // The codes form a grid of ten columns. Its last row starts at y 7300, and the curves and
        // marks follow below, within the picture's 12000 by 9000.
        const int x = 300 + (code % 10) * 850, y = 300 + (code / 10) * 700;
        // The bracket keeps whatever one code does to the graphics state away from the next.
        const PostScriptGraphicsState state = sink.GSave();
        // The index runs from 3 to 5, the last three entries of the colour table.
        sink.SetColorIndex(static_cast<int16_t>(3 + code % 3));
        sink.EmitMatrix(Point{y + 500, x + 600});
        sink.EmitMatrix(Point{y, x});
        // PostScript takes operands before the operator: two corners, then the code, then the
        // operator.
        sink.EmitReal(code);
        sink.EmitOperator(3);
        sink.EmitChar('\r');
        sink.GRestore(state);
    }
    // The list covers no flag, each of the eight single bits and one combination, 30.
    for (const int flags : {0, 1, 2, 4, 8, 16, 32, 64, 128, 8 + 16 + 4 + 2}) {
        sink.EmitMatrix(Point{8300, 400});
        sink.EmitMatrix(Point{8000, 600});
        sink.EmitMatrix(Point{8200, 800});
        sink.EmitMatrix(Point{8400, 1000});
        sink.EmitMatrix(Point{8100, 1200});
        sink.EmitMatrix(Point{8000, 1300});
        sink.EmitReal(2);
        sink.EmitMatrix(Point{8200, 1400 + flags});
        sink.EmitReal(flags);
        sink.EmitOperator(14);
        sink.EmitChar('\r');
    }
    // These tokens call the procedures directly with operands written by hand.
    for (const char* marks : {"100 7600 1 Ha", "300 7600 200 1 dD", "300 7900 200 0 dD", "500 7600 1 dM",
                              "700 7600 60 dQ", "900 7600 300 200 dR", "1300 7600 M(Ab)dT", "1300 7700 M ed",
                              "1500 7600 1800 7900 DS", "1500 7700 1800 8000 DD", "1500 7800 1800 8100 DB",
                              "1900 7600 2200 7900 PT", "1900 7900 2200 8200 DT", "2300 7600 2500 7800 4 Bd",
                              "0.5 sg", "20000 0 0 C"})
        sink.EmitToken(marks);
    sink.EmitPath({Point{8600, 2600}, Point{8600, 2900}, Point{8900, 2750}});
    sink.EmitStroke();
    sink.SetLineWidth(30);
    sink.MoveTo(2600, 7600);
    sink.LineTo(2800, 7800);
    sink.MoveTo(2600, 7800);
    sink.MoveBy(50, 50);
    sink.LineBy(100, 0);
    const PostScriptGraphicsState state = sink.GSave();
    sink.EmitReal(0);
    sink.EmitMatrix(Point{8700, 3000});
    sink.EmitOperator(28);
    sink.SelectFont(PostScriptRun{1, 240.0, 0, 3});
    sink.EmitString("CH");
    sink.EmitOperator(30);
    // This state is nested in the one saved for the whole text block, so it has to be restored
    // first.
    const PostScriptGraphicsState underline = sink.GSave(); // as a text's underline is written
    sink.EmitReal(1);
    sink.EmitOperator(35);
    sink.EmitMatrix(Point{2, 0});
    sink.EmitToken("rmoveto");
    sink.EmitMatrix(Point{0, -20});
    sink.EmitToken("rlineto");
    sink.EmitStroke();
    sink.GRestore(underline);
    sink.SelectFont(PostScriptRun{1, 240.0, 0x20, 3});
    sink.EmitString("3");
    sink.EmitOperator(30);
    sink.SelectFont(PostScriptRun{2, 240.0, 0x41, 4});
    // The parentheses and the byte 0xe9 send this run through the escaping of EmitString. The hex
    // escape ends at the closing parenthesis, which is not a hex digit.
    sink.EmitString("+ (caf\xe9)");
    sink.EmitOperator(30);
    sink.EmitReal(300);
    sink.EmitOperator(29);
    sink.SelectFont(PostScriptRun{3, 200.0, 0, 5});
    sink.EmitString("spread words here");
    // 2621440 needs just six digits as 2.62144e+06, so the sink's number format loses nothing of
    // it.
    sink.EmitReal(65536.0 * 40);
    sink.EmitOperator(37);
    sink.SelectFont(PostScriptRun{4, 200.0, 0, 3});
    sink.EmitString("abg");
    sink.EmitOperator(30);
    sink.GRestore(state);
    sink.EndPicture();
    return text;
}

std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // A failing exit adds text even when the command printed nothing, so a caller that expects
        // empty output still notices it.
        const int status = pclose(pipe);
        if (status != 0) output += "\nexit status " + std::to_string(status);
    }
    return output;
}

TEST(PostScriptSinkTest, AWholePictureRunsInAnInterpreter) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no PostScript interpreter";
    const std::string path = testing::TempDir() + "skelvane_picture.ps";
    {
        // The inner block closes the file, so everything is on disk before the interpreter opens
        // it.
        std::ofstream file(path, std::ios::binary);
        file << TestPicture();
    }
    // The pipe carries standard output only; 2>&1 adds the error messages. With -q and a device
    // that draws nothing, a picture that runs without error prints nothing.
    const std::string output = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + path + "' 2>&1");
    EXPECT_EQ(output, "");
    // If the variable is set, the picture is also drawn to the file it names. The result of that
    // run is not tested.
    if (const char* shot = std::getenv("SKELVANE_POSTSCRIPT_SHOT"))
        RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -g620x480 -sOutputFile='" + std::string(shot) +
            "' '" + path + "' 2>&1");
    std::remove(path.c_str());
}
// Without the procedure set the picture stops at once in an interpreter that lacks it, with a
// page that says so.
TEST(PostScriptSinkTest, APictureWithoutTheProcedureSetPrintsThatItIsMissing) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no PostScript interpreter";
    std::string text;
    VwOutStreamString out(text);
    PostScriptStreamSink sink(out, false);
    PostScriptPictureSetup setup;
    setup.picture = Rect{0, 0, 2000, 2000};
    setup.widths = PostScriptWidths{20, 20, 75, 54};
    sink.BeginPicture(setup);
    // The procedure called here is not defined in this picture, so the message has to appear and
    // the run has to stop before this token is reached.
    sink.EmitToken("100 100 900 900 42 Ar");
    sink.EndPicture();
    const std::string path = testing::TempDir() + "skelvane_bare_picture.ps";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the interpreter reads it.
    std::ofstream(path, std::ios::binary) << text;
    // The page's text comes through standard output, so error messages are dropped here instead of
    // being mixed into it.
    const std::string output =
        RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- '" + path + "' 2>/dev/null");
    // rfind with position 0 matches only at the very start, so an exit status added at the end by
    // RunCommand does no harm.
    EXPECT_EQ(output.rfind("Skelvane Laser Prep not loaded", 0), 0u) << output;
    std::remove(path.c_str());
}
#endif

} // namespace
