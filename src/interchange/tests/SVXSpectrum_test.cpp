/*
 * Checks spectra: their attributes, their list of doubles, and the scaling that turns those
 * doubles into short integers for XML. In binary the values are plain doubles; in XML they are the
 * element's text, stored as (value - YLow) / YScale and converted back on reading. Reading from
 * binary without a scale chooses one, while a scale in the data is kept. The last test compares
 * the doubles with bytes from a reference file.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <fstream>

#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXSpectrum.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXDrawnTestSupport.h"

using namespace svxtest;

namespace {

// Shifting the bit pattern gives the low byte first on any machine, and it does not use the
// library's writer, so the expected bytes are independent of the code under test.
std::string DoubleBytes(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>(bits >> (8 * i)));
    return bytes;
}

std::string ValueBytes(std::initializer_list<double> values)
{
    std::string bytes;
    for (double value : values)
        bytes += DoubleBytes(value);
    return bytes;
}

// The result refers into the document, which must stay alive while it is used.
const SVXSpectrum& SpectrumOf(const SVXObject& document)
{
    return FirstOf<SVXSpectrum>(document, SVXObj::Spectrum);
}

// Gives only the text between the tags, without attributes.
std::string ContentOf(const SVXSpectrum& spectrum)
{
    std::ostringstream out;
    spectrum.WriteXMLContent(out);
    return out.str();
}

}  // namespace

TEST(SVXSpectrum, BinaryValuesGetAScaleForXML)
{
    // No scale is given, so reading picks one: YLow is the lowest value, 1, and the range 2 - 1 is
    // divided into 10000 steps, giving 0.0001. The value 1.5 is then written as 0.5 / 0.0001 =
    // 5000.
    auto document = ReadOne(SVXObj::Spectrum, Bytes().prop(0x0A86, ValueBytes({1.0, 1.5, 2.0})));
    const SVXSpectrum& spectrum = SpectrumOf(*document);
    EXPECT_EQ(spectrum.YLow, 1.0);
    EXPECT_DOUBLE_EQ(spectrum.YScale, 0.0001);

    NewlineScope scope("\n");
    EXPECT_EQ(ContentOf(spectrum), "0 5000 10000\n");
    auto copy = XMLCopy(spectrum);
    ASSERT_EQ(copy->values.size(), 3u);
    EXPECT_DOUBLE_EQ(copy->values[0], 1.0);
    EXPECT_DOUBLE_EQ(copy->values[1], 1.5);
    EXPECT_DOUBLE_EQ(copy->values[2], 2.0);
}

TEST(SVXSpectrum, AScaleOfItsOwnIsKept)
{
    // With a scale in the record, YLow stays 0 instead of becoming the lowest value, 1, and the
    // values are stored as they are.
    auto document = ReadOne(SVXObj::Spectrum, Bytes()
                                                  .prop(0x0A89, DoubleBytes(0.5))
                                                  .prop(0x0A86, ValueBytes({1.0, 4.0})));
    const SVXSpectrum& spectrum = SpectrumOf(*document);
    EXPECT_EQ(spectrum.YScale, 0.5);
    EXPECT_EQ(spectrum.YLow, 0.0);
    EXPECT_EQ(spectrum.values, (std::vector<double>{1.0, 4.0}));
}

TEST(SVXSpectrum, XMLContentForms)
{
    NewlineScope scope("\n");
    // There are two layouts. With a scale of 1 or 0, doubles are written eight to a line with a
    // newline before each line; otherwise integers are written sixteen to a line with a newline
    // after each. In the last case (10.2 - 10) / 0.5 = 0.4 gives 0, 0.6 gives 1 and -0.6 gives -1.
    struct Case {
        const char* name;
        double yLow;
        double yScale;
        std::vector<double> values;
        std::string expected;
    } cases[] = {
        {"no values", 0, 0.5, {}, ""},
        {"scale 1: doubles less YLow, eight a line", 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9.5, 10},
         "\n0 1 2 3 4 5 6 7\n8.5 9"},
        {"no scale: doubles", 0, 0, {0.25, -3}, "\n0.25 -3"},
        {"seventeen integers: a line of 16 and a line of 1", 0, 2,
         {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32},
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n16\n"},
        {"integers round half up", 10, 0.5, {10.2, 10.3, 9.7}, "0 1 -1\n"},
    };
    for (const Case& c : cases) {
        SVXSpectrum spectrum(1);
        spectrum.YLow = c.yLow;
        spectrum.YScale = c.yScale;
        spectrum.values = c.values;
        EXPECT_EQ(ContentOf(spectrum), c.expected) << c.name;
    }

    SVXSpectrum empty(1);
    // An empty newline puts the start and end tags side by side, which shows that a spectrum
    // without values still gets an end tag rather than the short closing form.
    NewlineScope none("");
    EXPECT_TRUE(Contains(ToXML(empty), "Class=\"Unknown\"></spectrum>")) << ToXML(empty);
}

TEST(SVXSpectrum, RepresentsEntriesSurviveXML)
{
    SVXSpectrum spectrum(1);
    spectrum.YScale = 0.5;
    // Both values are whole multiples of the scale (1 and 2 steps), so they survive the integer
    // form exactly and can be compared for equality.
    spectrum.values = {0.5, 1};
    spectrum.MutableRepresents() = {{4, 0x0A84}};
    auto copy = XMLCopy(spectrum);
    EXPECT_EQ(copy->Represents(), spectrum.Represents());
    EXPECT_EQ(copy->values, spectrum.values);
}

TEST(SVXSpectrum, CharacterDataMayCutANumber)
{
    SVXSpectrum spectrum(1);
    // A parser may deliver text in pieces that break anywhere. A number counts as complete only
    // when something separates it from what follows, so "12" is held back and joined with "34".
    spectrum.ReadXMLCharacterData("12");
    spectrum.ReadXMLCharacterData("34 56");
    EXPECT_EQ(spectrum.values, (std::vector<double>{1234})) << "56 may go on";
    // The end of the text completes the last number; without this call, 56 would be lost.
    spectrum.FinishReading();
    EXPECT_EQ(spectrum.values, (std::vector<double>{1234, 56}));
}

TEST(SVXSpectrum, XMLValuesAreScaledBack)
{
    // Each number becomes n * 0.25 - 1, so 0, 4, 8 and 12 give -1, 0, 1 and 2. A line break
    // separates numbers just as a space does.
    auto parser = ParseOne("<spectrum id=\"1\" YLow=\"-1\" YScale=\"0.25\">\n0 4 8\n12</spectrum>");
    EXPECT_EQ(SpectrumOf(*parser->Document()).values, (std::vector<double>{-1, 0, 1, 2}));

    auto plain = ParseOne("<spectrum id=\"1\" YLow=\"2\" YScale=\"1\">\n0.5 1.5</spectrum>");
    EXPECT_EQ(SpectrumOf(*plain->Document()).values, (std::vector<double>{2.5, 3.5}));
}

TEST(SVXSpectrum, Attributes)
{
    SVXSpectrum spectrum(1);
    // Spacing, lowest X and the three kinds are written even at 0, while labels, YLow and YScale
    // appear only once set.
    EXPECT_EQ(AttributesOf(spectrum),
              " XSpacing=\"0\" XLow=\"0\" XType=\"Unknown\" YType=\"Unknown\" Class=\"Unknown\"");

    // Nine digits are given because the attribute keeps eight significant ones: the text is
    // rounded to 0.12345679.
    spectrum.XSpacing = 0.123456789;
    spectrum.XLow = 4000;
    spectrum.XType = 1;
    spectrum.YType = 3;
    spectrum.Class = 6;
    spectrum.XAxisLabel = SVXString("Wellenl\xE4nge");
    spectrum.YLow = 0.5;
    spectrum.YScale = 1.25e-5;
    EXPECT_EQ(AttributesOf(spectrum),
              " XSpacing=\"0.12345679\" XLow=\"4000\" XType=\"Wavenumbers\" YType=\"PercentTransmittance\""
              " Class=\"NMR\" XAxisLabel=\"Wellenl\xC3\xA4nge\" YLow=\"0.5\" YScale=\"1.25e-05\"");

    auto copy = XMLCopy(spectrum);
    EXPECT_EQ(copy->Class, 6);
    EXPECT_EQ(copy->YType, 3);
    EXPECT_EQ(copy->XAxisLabel.str, "Wellenl\xE4nge");
    EXPECT_EQ(copy->YScale, 1.25e-5);
}

TEST(SVXSpectrum, BinaryProperties)
{
    SVXSpectrum spectrum(1);
    // In binary, only the spacing and the lowest X are written at 0; the kinds are left out,
    // unlike in XML.
    EXPECT_EQ(WriteProperties(spectrum),
              Bytes().prop(0x0A80, DoubleBytes(0)).prop(0x0A81, DoubleBytes(0)).str());

    spectrum.XSpacing = 2;
    spectrum.Class = 5;
    spectrum.YAxisLabel = SVXString("I");
    spectrum.YScale = 0.5;
    spectrum.values = {1, 2};
    // The order is fixed by the writer and not by the tag numbers: the scale, 0x0A89, comes before
    // the values, 0x0A86.
    EXPECT_EQ(WriteProperties(spectrum), Bytes()
                                             .prop(0x0A80, DoubleBytes(2))
                                             .prop(0x0A81, DoubleBytes(0))
                                             .prop(0x0A87, Le16(5))
                                             .prop(0x0A85, std::string("\0\0I", 3))
                                             .prop(0x0A89, DoubleBytes(0.5))
                                             .prop(0x0A86, ValueBytes({1, 2}))
                                             .str());
    auto copy = BinaryCopy(spectrum);
    EXPECT_EQ(WriteProperties(*copy), WriteProperties(spectrum));
    EXPECT_EQ(copy->YAxisLabel.str, "I") << "copies keep their labels";
}

TEST(SVXSpectrum, LongValueListsTakeTheLongLength)
{
    SVXSpectrum spectrum(1);
    spectrum.YScale = 1;
    // 10000 doubles take 80000 bytes, more than a 16-bit length can hold, so the header switches
    // to the 32-bit length.
    spectrum.values.assign(10000, 0.5);
    std::string bytes = WriteProperties(spectrum);
    EXPECT_TRUE(Contains(bytes, Le16(0x0A86) + Le16(0xFFFF) + Le32(80000)));
    EXPECT_EQ(BinaryCopy(spectrum)->values, spectrum.values);
}

TEST(SVXSpectrum, PropertiesOfTheWrongSizeAreRefused)
{
    // Doubles must be exactly 8 bytes, and the value list a multiple of 8; the last case has 12.
    struct Case {
        const char* name;
        uint16_t tag;
        std::string value;
    } cases[] = {
        {"4-byte XSpacing", 0x0A80, Le32(1)},
        {"9-byte YScale", 0x0A89, DoubleBytes(1) + "x"},
        {"values not whole doubles", 0x0A86, DoubleBytes(1) + Le32(0)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ReadOne(SVXObj::Spectrum, Bytes().prop(c.tag, c.value)), invalid_svx_error) << c.name;

    // The writer uses 2 bytes for a kind, but here 1 byte and 4 bytes are accepted too.
    auto document = ReadOne(SVXObj::Spectrum, Bytes().prop(0x0A82, "\x03").prop(0x0A83, Le32(2)));
    EXPECT_EQ(SpectrumOf(*document).XType, 3) << "kinds take any integer width";
    EXPECT_EQ(SpectrumOf(*document).YType, 2);
}

TEST(SVXSpectrum, DoublesMatchTheReferenceBytes)
{
    // Each line of the file holds a decimal number, a tab and its 8 bytes in hexadecimal; blank
    // lines and lines starting with # are skipped.
    std::ifstream in(SKELVANE_INTERCHANGE_TEST_DATA "/spectrum_doubles.txt");
    ASSERT_TRUE(in) << "reference file missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        double value = 0;
        // from_chars ignores the locale and rounds to the nearest double, so the parsed value does
        // not depend on the machine's settings.
        std::from_chars(line.data(), line.data() + tab, value);
        std::string expected = SVXHexToBytes(line.substr(tab + 1));

        SVXSpectrum spectrum(1);
        spectrum.YScale = 1;
        spectrum.values = {value};
        std::string bytes = WriteProperties(spectrum);
        // The values are the last property written, and there is one of them, so its bytes are the
        // final 8.
        EXPECT_EQ(bytes.substr(bytes.size() - 8), expected) << line;

        auto document =
            ReadOne(SVXObj::Spectrum, Bytes().prop(0x0A89, DoubleBytes(1)).prop(0x0A86, expected));
        // Comparing bytes and not doubles also tells apart values that compare equal, such as 0
        // and -0.
        EXPECT_EQ(DoubleBytes(SpectrumOf(*document).values.at(0)), expected) << line;
        ++checked;
    }
    // Without a minimum count, a file holding only comments would pass with nothing checked.
    EXPECT_GE(checked, 10);
}
