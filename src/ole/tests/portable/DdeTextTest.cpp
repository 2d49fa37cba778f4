// The texts of the DDE server as a client sends them: topics, command words, execute data, the
// words and tokens of the commands, the reply layout, transfer specifications and SCALE's number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ole/portable/DdeText.h"

namespace {

// A name with no '#' gives the number 0, and a '#' must be followed by a whole decimal integer
// that fits int32_t: "OSWIN#99999999999" is refused for its size and "OSWIN#2 " for its trailing
// blank. The name itself may be empty, as in "#7".
TEST(DdeTextTest, TopicsSplitAtTheHashAndTakeOnlyAnIntegerAfterIt) {
    struct Case {
        const char* topic;
        bool ok;
        const char* canonical;
        int32_t number;
    };
    const Case cases[] = {
        {"SYSTEM", true, "SYSTEM", 0},    {"OSWIN#2", true, "OSWIN", 2},   {"OSWIN#-3", true, "OSWIN", -3},
        {"OSWIN#X", false, "", 0},        {"OSWIN#", false, "", 0},        {"OSWIN#2#3", false, "", 0},
        {"OSWIN#99999999999", false, "", 0}, {"#7", true, "", 7},          {"OSWIN#2 ", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string canonical;
        // No row expects -1, so the "SYSTEM" row passes only if the parser stores the 0 itself.
        int32_t number = -1;
        ASSERT_EQ(DdeTopic_Parse(c.topic, canonical, number), c.ok) << c.topic;
        if (!c.ok) continue;
        EXPECT_EQ(canonical, c.canonical) << c.topic;
        EXPECT_EQ(number, c.number) << c.topic;
    }
}

TEST(DdeTextTest, ACommandIsAnUpperCasedWordAndTheArgumentsAfterItsBlanks) {
    // The three blanks after the word go, but the one inside the path stays: the arguments come
    // back as one text, not split.
    DdeCommandText open = DdeCommand_Split(std::string("open   c:\\a b.svx"));
    EXPECT_EQ(open.word, "OPEN");
    EXPECT_TRUE(open.hasArguments);
    EXPECT_EQ(open.arguments, "c:\\a b.svx");
    // The explicit length 6 keeps the zero byte in the string; built from the literal alone it
    // would end at "flush" and not test this.
    DdeCommandText alone = DdeCommand_Split(std::string("flush\0", 6));
    EXPECT_EQ(alone.word, "FLUSH") << "a zero byte at the end of the word goes";
    EXPECT_FALSE(alone.hasArguments);
    // Only the word is upper-cased; the whole text keeps the client's case.
    EXPECT_EQ(alone.whole, "flush");
    DdeCommandText blank = DdeCommand_Split(" X");
    EXPECT_EQ(blank.word, "") << "a text that opens with a blank has an empty word";
    EXPECT_EQ(blank.arguments, "X");
}

TEST(DdeTextTest, ExecuteDataLosesItsTrailingWhiteSpaceAndIsBounded) {
    std::string text;
    const std::string data = "SPARE_TEMP \t\r\n";
    // The + 1 passes the string's terminating zero too, so 15 bytes go in and 10 characters must
    // come out.
    ASSERT_TRUE(DdeExecute_Text(reinterpret_cast<const unsigned char*>(data.data()), data.size() + 1, text));
    EXPECT_EQ(text, "SPARE_TEMP");
    EXPECT_FALSE(DdeExecute_Text(reinterpret_cast<const unsigned char*>(data.data()), 0, text));
    const std::vector<unsigned char> big(1000000, 'A');
    EXPECT_FALSE(DdeExecute_Text(big.data(), big.size(), text)) << "a million bytes is not processed";
    // The limit itself is accepted. The call reads from big, so the constant must not grow past
    // its 1000000 bytes.
    EXPECT_TRUE(DdeExecute_Text(big.data(), kDdeMaxExecuteBytes, text));
}

TEST(DdeTextTest, RepliesCarryStatusLengthMessageAndData) {
    // With an empty message the status byte is 1 and the length byte 0; any message turns the
    // status to 0.
    EXPECT_EQ(DdeReply_Bytes("", {}), (std::vector<unsigned char>{1, 0}));
    const std::string message = "No such command: \"XYZ\"";
    const std::vector<unsigned char> reply = DdeReply_Bytes(message, {7, 8});
    // 2 header bytes, 22 of message and 2 of data make 26. This is an ASSERT because the indexing
    // below needs that size.
    ASSERT_EQ(reply.size(), 2 + message.size() + 2);
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(reply[1], 22);
    EXPECT_EQ(std::string(reply.begin() + 2, reply.begin() + 24), message);
    EXPECT_EQ(reply.back(), 8);
    // The length has a single byte, so 255 is the most it can state: 2 + 255 = 257.
    const std::vector<unsigned char> cut = DdeReply_Bytes(std::string(300, 'm'), {});
    EXPECT_EQ(cut.size(), 257u) << "a long message is cut to 255 bytes";
    EXPECT_EQ(cut[1], 255);
}

TEST(DdeTextTest, WordsAreQuotedOrEndAtABlank) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // A closing quote ends the word even with no blank after it, so 'it''s' is two words and not
    // an escaped quote. An unclosed quote runs to the end of the text.
    const Case cases[] = {
        {"\"c:\\my files\\a.svx\" Two words", {"c:\\my files\\a.svx", "Two", "words"}},
        {"  'it''s'", {"it", "s"}},
        {"\"open", {"open"}},
        {"Q  path", {"Q", "path"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string word;
        size_t at = 0, next = 0;
        const std::string text = c.text;
        while (DdeText_NextWord(text, at, word, next)) {
            words.push_back(word);
            // Each call resumes where the last word ended; the loop ends only because next moves
            // past every word found.
            at = next;
        }
        EXPECT_EQ(words, c.words) << c.text;
    }
    std::string word;
    size_t next = 0;
    EXPECT_FALSE(DdeText_NextWord(std::string(260, 'a'), 0, word, next)) << "a word over 259 characters is missing";
    EXPECT_TRUE(DdeText_NextWord(std::string(259, 'a'), 0, word, next));
}

TEST(DdeTextTest, TokensSplitAtCommasBlanksAndTabs) {
    EXPECT_EQ(DdeText_Tokens("CCO c:\\t\\e.mol"), (std::vector<std::string>{"CCO", "c:\\t\\e.mol"}));
    // Quotes protect the blank in the path, while the comma after them still separates.
    EXPECT_EQ(DdeText_Tokens("\"c:\\a b.mol\",close"), (std::vector<std::string>{"c:\\a b.mol", "close"}));
    EXPECT_TRUE(DdeText_Tokens("").empty());
}

TEST(DdeTextTest, TransferSpecificationsTakeNamesAbbreviationsAndPaths) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int32_t> codes;
        std::vector<std::string> values;
    };
    // Codes and values run in parallel, with "" where a name carries no value. A bare path counts
    // as code 1 with the path as its value, so "CLIP_SMILES,c:\t\b.mol" gives {3, 1}. "FILE"
    // without a value fails, yet an empty text succeeds with empty lists.
    const Case cases[] = {
        {"CLIP", true, {0}, {""}},
        {"DOC", true, {2}, {""}},
        {"T=CCO", true, {6}, {"CCO"}},
        {"files=a.mol", true, {1}, {"a.mol"}},
        {"FILE_SMILES=x", true, {1}, {"x"}},
        {"CLIP_SMILES,c:\\t\\b.mol", true, {3, 1}, {"", "c:\\t\\b.mol"}},
        {"clip_sln", true, {4}, {""}},
        {"FILE", false, {}, {}},
        {"WHAT=x", false, {}, {}},
        {"", true, {}, {}},
    };
    for (const Case& c : cases) {
        TransferSpec spec;
        ASSERT_EQ(DDE_ParseTransferSpec(c.text, spec), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(spec.codes, c.codes) << c.text;
        EXPECT_EQ(spec.values, c.values) << c.text;
    }
}

TEST(DdeTextTest, ATransferNeedsFourTokensOneSourceAndADestination) {
    struct Case {
        const char* arguments;
        bool ok;
    };
    // Doubled arrows and text after the destination are accepted, and the destination may list
    // several targets where the source may not. The lone comma names no destination and is
    // refused, although an empty specification parses on its own.
    const Case cases[] = {
        {"< TEXT_SMILES=c1ccccc1 > CLIP_SMILES,c:\\t\\b.mol", true},
        {"<< CLIP >> c:\\x.svx extra", true},
        {"< CLIP >", false},
        {"> CLIP < DOC", false},
        {"< CLIP,DOC > DOC", false},
        {"< FILE > DOC", false},
        {"< CLIP > ,", false},
    };
    for (const Case& c : cases) {
        TransferSpec source, destination;
        EXPECT_EQ(DDE_ParseTransfer(c.arguments, source, destination), c.ok) << c.arguments;
    }
}

TEST(DdeTextTest, TheScaleNumberIsAPercentageWithinTheScalingsBounds) {
    struct Case {
        const char* word;
        bool ok;
        double factor;
    };
    // The factor is the number over 100, and both bounds are included: 2 gives 0.02 and 10000
    // gives 100, while 1 and 10001 fail. "nan" needs its own row because every ordered comparison
    // with NaN is false, so a test for too small or too large would let it through.
    const Case cases[] = {
        {"100", true, 1.0}, {"250", true, 2.5}, {"2", true, 0.02}, {"10000", true, 100.0},
        {"1", false, 0},    {"10001", false, 0}, {"0", false, 0},  {"-50", false, 0},
        {"abc", false, 0},  {"50x", false, 0},  {"nan", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        double factor = 0;
        ASSERT_EQ(DdeScale_Factor(c.word, factor), c.ok) << c.word;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(factor, c.factor) << c.word;
        }
    }
}

} // namespace
