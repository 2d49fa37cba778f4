// The slabs of the property tree: blocks of every size are aligned and apart, and every slab goes
// back once its blocks do, also when a tree read (or refused part way) is dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "docio/portable/TreeSlab.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

// Makes sure the thread has a current slab, so that counts before and after compare.
size_t SlabsNow() {
    TreeSlab_Free(TreeSlab_Allocate(8));
    return TreeSlab_SlabsInUse();
}

} // namespace

TEST(TreeSlab, BlocksOfEverySizeStayApartAndAllSlabsGoBack) {
    const size_t before = SlabsNow();
    struct Block {
        unsigned char* at;
        size_t size;
    };
    std::vector<Block> blocks;
    const size_t sizes[] = {0, 1, 7, 8, 24, 40, 4000, 65000, 65536, 200000};
    for (int round = 0; round < 40; ++round)
        for (size_t size : sizes) {
            auto* at = static_cast<unsigned char*>(TreeSlab_Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % 8, 0u) << size;
            std::memset(at, static_cast<int>(blocks.size() % 251), size);
            blocks.push_back({at, size});
        }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < blocks[i].size; ++k)
            ASSERT_EQ(blocks[i].at[k], i % 251) << "block " << i << " of " << blocks[i].size << " bytes, byte " << k;
    // Freed in an order of their own: every other block, then the rest.
    for (size_t i = 0; i < blocks.size(); i += 2) TreeSlab_Free(blocks[i].at);
    for (size_t i = 1; i < blocks.size(); i += 2) TreeSlab_Free(blocks[i].at);
    EXPECT_EQ(SlabsNow(), before);
}

TEST(TreeSlab, ADroppedTreeGivesBackItsSlabs) {
    const size_t before = SlabsNow();
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
    for (uint32_t id = 2; id < 20000; ++id)
        b.object(SVXObj::Node, id).prop(SVXProp::p, Bytes().u32(id << 16).u32(id << 8).str()).prop32(SVXProp::Z, id).end();
    const std::string whole = b.end().end().str();
    OSErr status = -1;
    {
        auto tree = docio_test::ReadTree(whole, &status);
        ASSERT_EQ(status, noErr);
        const CSVXObject* node = tree->FindChild(SVXObj::Page, 1)->FindChild(SVXObj::Node, 19999);
        ASSERT_TRUE(node);
        const auto* p = node->FindPropertyAs<CSVXPoint>(SVXProp::p);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Values(), (std::vector<int32_t>{int32_t(19999u << 16), int32_t(19999u << 8)}));
        EXPECT_EQ(node->GetPropertyValue(SVXProp::Z), 19999u);
    }
    EXPECT_EQ(SlabsNow(), before) << "a tree read whole";
    // Cut short: the part read is dropped with the failure.
    EXPECT_EQ(docio_test::StatusOf(whole.substr(0, whole.size() / 2)), eofErr);
    EXPECT_EQ(SlabsNow(), before) << "a tree cut short";
}
