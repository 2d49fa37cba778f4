#include "interchange/SVXBondList.h"

#include <algorithm>
#include <new>

#include "interchange/SVXBond.h"

size_t SVXBondList::size() const
{
    if (Heap())
        return BlockOf()->size;
    return slots_[0] == nullptr ? 0 : slots_[1] == nullptr ? 1 : 2;
}

void SVXBondList::push_back(SVXBond* bond)
{
    if (!bond)
        throw std::invalid_argument("SVXBondList: null bond");
    if (!Heap()) {
        for (SVXBond*& slot : slots_)
            if (!slot) {
                slot = bond;
                return;
            }
    }
    const size_t count = size();
    const size_t capacity = Heap() ? BlockOf()->capacity : 2;
    if (count == capacity) {
        if (capacity >= UINT32_MAX / 2)
            throw std::length_error("SVXBondList");
        const size_t room = capacity * 2;
        Block* grown = static_cast<Block*>(::operator new(sizeof(Block) + room * sizeof(SVXBond*)));
        grown->size = static_cast<uint32_t>(count);
        grown->capacity = static_cast<uint32_t>(room);
        std::copy(begin(), end(), Items(grown));
        clear();
        slots_[0] = reinterpret_cast<SVXBond*>(grown);
        slots_[1] = HeapMark();
    }
    Block* block = BlockOf();
    Items(block)[block->size++] = bond;
}

void SVXBondList::clear()
{
    if (Heap())
        ::operator delete(BlockOf());
    slots_[0] = slots_[1] = nullptr;
}

SVXNode* SVXNeighborList::const_iterator::operator*() const
{
    const SVXBond* bond = *at_;
    return bond->BeginNode() == node_ ? bond->EndNode() : bond->BeginNode();
}
