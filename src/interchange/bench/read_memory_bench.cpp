// Memory that reading an interchange document takes, per object and against the size of its
// binary form, for both readers, on four documents:
//   bare   a fragment of bare nodes (8 bytes each in the binary form);
//   drawn  a drawn chain: nodes with a position and a drawing order, a bond between neighbours;
//   rings  drawn six-membered rings, each with three double bonds and a nitrogen whose label
//          is a text (position, bounds, one style run) and which carries its hydrogen count;
//   texts  a page of drawn captions of some thirty characters in two style runs.
// The heap in use is measured with glibc's mallinfo2 while the read document is alive.
// Usage: read_memory_bench [objects, default 100000]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLParser.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// A document and the number of objects below its page.
struct Built {
    std::unique_ptr<SVXDocument> document;
    int objects = 0;
};

struct Builder {
    Built built;
    SVXObject* page = nullptr;
    uint32_t id = 3;

    Builder()
    {
        built.document = std::make_unique<SVXDocument>(0);
        SVXFontTableEntry font;
        font.fontID = 3;
        font.name = "Arial";
        built.document->fontTable.AddFont(font);
        page = built.document->AddChild(std::make_unique<SVXPage>(1));
    }
    template <typename T>
    T* Add(SVXObject& parent)
    {
        ++built.objects;
        return static_cast<T*>(parent.AddChild(std::make_unique<T>(id++)));
    }
};

Built Chain(int objects, bool drawn)
{
    Builder b;
    SVXObject* fragment = b.Add<SVXFragment>(*b.page);
    SVXNode* previous = nullptr;
    for (int i = 0; b.built.objects < objects; ++i) {
        auto* node = b.Add<SVXNode>(*fragment);
        if (!drawn) continue;
        node->SetPosition((i % 1000) * 65536, (i / 1000) * 65536);
        node->SetZ(static_cast<uint16_t>(i));
        if (previous) b.Add<SVXBond>(*fragment)->Connect(previous, node);
        previous = node;
    }
    return std::move(b.built);
}

SVXString Styled(const std::string& text, uint16_t size)
{
    SVXString styled(text);
    styled.runs.push_back(SVXStyleRun{0, 3, 0, size, 0xFFFF});
    return styled;
}

Built Rings(int objects)
{
    static const int kCorner[6][2] = {{0, -20}, {17, -10}, {17, 10}, {0, 20}, {-17, 10}, {-17, -10}};
    Builder b;
    uint16_t z = 0;
    for (int ring = 0; b.built.objects < objects; ++ring) {
        SVXObject* fragment = b.Add<SVXFragment>(*b.page);
        const int32_t cx = (ring % 100) * 60, cy = (ring / 100) * 60;
        SVXNode* nodes[6];
        for (int k = 0; k < 6; ++k) {
            SVXNode* node = nodes[k] = b.Add<SVXNode>(*fragment);
            node->SetPosition((cx + kCorner[k][0]) * 65536, (cy + kCorner[k][1]) * 65536);
            node->SetZ(z++);
            if (k != 0) continue;
            node->Element = 7;
            node->NumHydrogens = 0;
            auto* label = b.Add<SVXText>(*node);
            label->SetPosition((cx - 4) * 65536, (cy - 16) * 65536);
            label->SetBounds(SVXRect{(cy - 25) * 65536, (cx - 4) * 65536, (cy - 16) * 65536, (cx + 4) * 65536});
            label->SetZ(z++);
            label->Text = Styled("N", 10 * 20);
            label->LabelAlignment = 1;
        }
        for (int k = 0; k < 6; ++k) {
            auto* bond = b.Add<SVXBond>(*fragment);
            bond->Connect(nodes[k], nodes[(k + 1) % 6]);
            bond->SetZ(z++);
            if (k % 2 == 0) {
                bond->Order = 2;
                bond->DoublePosition = 1;
            }
        }
    }
    return std::move(b.built);
}

Built Texts(int objects)
{
    Builder b;
    for (int i = 0; b.built.objects < objects; ++i) {
        auto* text = b.Add<SVXText>(*b.page);
        const int32_t x = (i % 20) * 200, y = (i / 20) * 20;
        text->SetPosition(x * 65536, y * 65536);
        text->SetBounds(SVXRect{(y - 12) * 65536, x * 65536, (y + 3) * 65536, (x + 180) * 65536});
        text->SetZ(static_cast<uint16_t>(i));
        text->Text = Styled("Compound " + std::to_string(i) + ", yield 87% (2 steps)", 12 * 20);
        text->Text.runs.push_back(SVXStyleRun{9, 3, 1, 12 * 20, 0xFFFF});
    }
    return std::move(b.built);
}

std::string Binary(const SVXDocument& document)
{
    std::ostringstream out;
    out.write("VjSV0100\x04\x03\x02\x01", 12);
    out.write(std::string(16, '\0').data(), 16);
    SVXostream sink(out);
    document.Write(sink);
    return out.str();
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// Reads the bytes with the reader, and reports the heap the read document holds (with the XML
// parser that owns it).
template <typename Read>
void Measure(const char* name, int objects, size_t binaryBytes, size_t inputBytes, Read read)
{
    const size_t before = HeapInUse();
    std::shared_ptr<void> document;
    const double ms = Bench_Millis([&] { document = read(); });
    if (!document) std::abort();
    const size_t held = HeapInUse() - before;
    std::fprintf(stderr, "%s: %d objects, %zu input bytes (binary form %zu): %zu heap bytes, %.1f per object, %.1f x the binary form\n",
                 name, objects, inputBytes, binaryBytes, held, double(held) / objects, double(held) / binaryBytes);
    Bench_Line(name, objects, ms);
}

template <typename Build>
void Case(const char* label, Build build)
{
    std::string binary, xml;
    int objects = 0;
    {
        Built built = build();
        binary = Binary(*built.document);
        std::ostringstream out;
        built.document->WriteXML(out);
        xml = out.str();
        objects = built.objects;
    }
    Measure((std::string("svx.read.memory.") + label).c_str(), objects, binary.size(), binary.size(), [&] {
        SVXMemorySource source(binary.data(), binary.size());
        return std::shared_ptr<void>(SVXReadDocument(source, true));
    });
    Measure((std::string("svxml.read.memory.") + label).c_str(), objects, binary.size(), xml.size(), [&] {
        // The parser owns the document it read; it is kept with it.
        // Fed in pieces, as a reader of a file does: given the whole text at once, expat keeps a
        // copy of it for as long as the parser lives.
        auto parser = std::make_shared<SVXMLParser>();
        constexpr size_t kPiece = 65536;
        for (size_t at = 0; at < xml.size(); at += kPiece) {
            const size_t piece = std::min(kPiece, xml.size() - at);
            if (!parser->Parse(xml.data() + at, piece, at + piece == xml.size())) return std::shared_ptr<void>();
        }
        if (!parser->Document()) return std::shared_ptr<void>();
        return std::shared_ptr<void>(parser);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    const int objects = argc > 1 ? std::atoi(argv[1]) : 100000;
    Case("bare", [&] { return Chain(objects, false); });
    Case("drawn", [&] { return Chain(2 * objects, true); });
    Case("rings", [&] { return Rings(2 * objects); });
    Case("texts", [&] { return Texts(objects); });
    return 0;
}
