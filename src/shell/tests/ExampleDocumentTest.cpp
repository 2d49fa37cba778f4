// The bundled example document (examples/Example.svx): benzene with a caption, made with the
// interchange writer. The stored file must be what the writer makes and must read back.
// SKELVANE_WRITE_EXAMPLE=<file> writes the file instead of comparing.
#include <gtest/gtest.h>

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The directory macro is joined to the name by literal concatenation, so the build must define it
// as a quoted string.
const std::string kExampleFile = SKELVANE_EXAMPLES_DIR "/Example.svx";

// Converts points to 16.16 fixed point, so 1.5 becomes 98304. Rounding instead of truncating keeps
// a cosine that lands a hair under its exact value from losing a unit. The result fits while the
// input stays within about 32767 points either way.
int32_t Fixed(double points) {
    return static_cast<int32_t>(std::lround(points * 65536.0));
}

// Everything here is constant, the constructor numbers included, so that two runs give the same
// bytes. A change to a value that gets written means the stored file must be written again.
std::unique_ptr<SVXDocument> ExampleDocument() {
    auto document = std::make_unique<SVXDocument>(1);
    document->creationProgram = SVXString("Skelvane 7.0");
    document->name = SVXString("Example");
    auto* page = document->AddChild(std::make_unique<SVXPage>(2));
    auto* ring = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(3)));
    const double kPi = 3.14159265358979323846;
    const double centreX = 200.0, centreY = 150.0, radius = 30.0;
    // Borrowed pointers: the ring owns the nodes, and the bond loop needs them.
    SVXNode* nodes[6];
    for (int i = 0; i < 6; ++i) {
        auto node = std::make_unique<SVXNode>(10 + i);
        // Starts at 30 degrees and steps by 60, so nodes 1 and 4 lie on the vertical line x = 200,
        // at y = 180 and y = 120.
        const double angle = kPi / 6.0 + i * kPi / 3.0;
        node->SetPosition(Fixed(centreX + radius * std::cos(angle)),
                          Fixed(centreY + radius * std::sin(angle)));
        nodes[i] = static_cast<SVXNode*>(ring->AddChild(std::move(node)));
    }
    // Runs after the node loop because a bond needs both its ends. The modulo closes the ring:
    // bond 5 joins node 5 to node 0.
    for (int i = 0; i < 6; ++i) {
        auto bond = std::make_unique<SVXBond>(20 + i);
        bond->Order = i % 2 == 0 ? 2 : 1;
        bond->Connect(nodes[i], nodes[(i + 1) % 6]);
        ring->AddChild(std::move(bond));
    }
    auto* caption = static_cast<SVXText*>(page->AddChild(std::make_unique<SVXText>(30, "Benzene")));
    caption->SetPosition(Fixed(180.0), Fixed(205.0));
    return document;
}


// Binary mode keeps line-end bytes as stored. A file that can't be opened gives an empty string,
// which then shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts at every depth but leaves out the object itself. It descends through children of other
// tags too, which is how nodes inside a fragment inside a page are found.
size_t CountDescendants(const SVXObject& object, uint16_t tag) {
    size_t count = 0;
    for (const auto& [childTag, child] : object.ChildRange()) {
        if (childTag == tag) ++count;
        count += CountDescendants(*child, tag);
    }
    return count;
}

} // namespace

TEST(ExampleDocument, StoredFileIsWhatTheWriterMakesAndReadsBack) {
    const std::string bytes = svxtest::WriteStream(*ExampleDocument());
    if (const char* writeTo = std::getenv("SKELVANE_WRITE_EXAMPLE")) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the skip leaves the test.
        std::ofstream(writeTo, std::ios::binary) << bytes;
        GTEST_SKIP() << "written to " << writeTo;
    }
    const std::string stored = ReadFile(kExampleFile);
    // Not an ASSERT: after a byte difference the stored file is still read back, which tells a
    // stale file from an unreadable one.
    EXPECT_EQ(stored, bytes) << kExampleFile;

    SVXMemorySource source(stored.data(), stored.size());
    std::unique_ptr<SVXDocument> read = SVXReadDocument(source, false);
    ASSERT_NE(read, nullptr) << "the document reader refuses " << kExampleFile;
    EXPECT_EQ(CountDescendants(*read, SVXObj::Node), 6u);
    EXPECT_EQ(CountDescendants(*read, SVXObj::Bond), 6u);
    EXPECT_EQ(CountDescendants(*read, SVXObj::Text), 1u);
}
