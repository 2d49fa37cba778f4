// The documents of SVXFixtures.h against their stored XML and binary files;
// the stored XML files are checked for well-formedness by
// tools/refs/interchange-xml-wellformed.sh, whose verdicts are stored too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "interchange/tests/SVXFixtures.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

const std::string kDataDir = SKELVANE_INTERCHANGE_TEST_DATA "/fixtures/";

// Binary mode keeps line ends and bytes as stored on every platform. A file that cannot be opened
// gives an empty string, so it shows up as a mismatch in the comparison and not as an error here.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// ToXML writes the root element without the XML declaration, so the declaration is added here,
// with the same newline text that the writer uses.
std::string XMLFile(const SVXDocument& document)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + SVXNewline + ToXML(document);
}

std::string BinaryFile(const SVXDocument& document)
{
    return Bytes().header().raw(WriteBinary(document));
}

}  // namespace

TEST(SVXFixtures, WrittenFormsMatchTheStoredFiles)
{
    // SKELVANE_WRITE_FIXTURES=<folder> writes the files there instead.
    const char* writeTo = std::getenv("SKELVANE_WRITE_FIXTURES");
    std::string verdicts = ReadFile(kDataDir + "xmllint.txt");
    for (const Fixture& fixture : MakeFixtures()) {
        std::string xml = XMLFile(*fixture.document);
        std::string binary = BinaryFile(*fixture.document);
        // In this mode nothing is compared. The folder has to exist already, because ofstream
        // creates files but no directories.
        if (writeTo) {
            WriteFile(std::string(writeTo) + "/" + fixture.name + ".svxml", xml);
            WriteFile(std::string(writeTo) + "/" + fixture.name + ".svx", binary);
            continue;
        }
        EXPECT_EQ(xml, ReadFile(kDataDir + fixture.name + ".svxml")) << fixture.name;
        EXPECT_EQ(binary, ReadFile(kDataDir + fixture.name + ".svx")) << fixture.name;
        // The newline is part of the search, so the recorded line must end right after "ok".
        EXPECT_NE(verdicts.find(fixture.name + ".svxml: ok\n"), std::string::npos)
            << fixture.name << " is not recorded as well-formed";
    }
}

TEST(SVXFixtures, BothFormsReadBack)
{
    for (const Fixture& fixture : MakeFixtures()) {
        std::string binary = WriteBinary(*fixture.document);
        auto fromBinary = ReadBinary(Bytes().header().raw(binary));
        ASSERT_NE(fromBinary, nullptr) << fixture.name;
        EXPECT_EQ(WriteBinary(*fromBinary), binary) << fixture.name;

        std::string xml = XMLFile(*fixture.document);
        auto parser = ParseXML(xml);
        ASSERT_NE(parser->Document(), nullptr) << fixture.name;
        // A reader skips "unknown" elements, so that fixture loses its objects in XML and cannot
        // be written the same again; for it, parsing to a document is enough.
        if (fixture.name != "unknown") {
            EXPECT_EQ(XMLFile(*parser->Document()), xml) << fixture.name << ": XML written again is the same";
        }
    }
}
