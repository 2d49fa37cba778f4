// SVXBondList: the bonds that meet at a node, in the order they were tied to
// it. Two bonds (the most a chain atom has) are kept in the list itself; a
// third moves them all to one block. SVXNeighborList: the nodes at the other
// ends of those bonds, read from the bonds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

class SVXBond;
class SVXNode;

class SVXBondList {
public:
    using value_type = SVXBond*;
    using const_iterator = SVXBond* const*;
    using iterator = const_iterator;

    SVXBondList() = default;
    // A copied node is tied to no bond: its copy of the list is empty.
    SVXBondList(const SVXBondList&) {}
    SVXBondList& operator=(const SVXBondList&) = delete;
    ~SVXBondList() { clear(); }

    size_t size() const;
    bool empty() const { return slots_[0] == nullptr; }
    const_iterator begin() const { return Heap() ? Items(BlockOf()) : slots_; }
    const_iterator end() const { return begin() + size(); }
    SVXBond* operator[](size_t i) const { return begin()[i]; }
    SVXBond* at(size_t i) const
    {
        if (i >= size()) throw std::out_of_range("SVXBondList::at");
        return begin()[i];
    }
    SVXBond* front() const { return begin()[0]; }
    SVXBond* back() const { return begin()[size() - 1]; }
    operator std::vector<SVXBond*>() const { return std::vector<SVXBond*>(begin(), end()); }
    friend bool operator==(const SVXBondList& a, const std::vector<SVXBond*>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

    // The bond must not be null.
    void push_back(SVXBond* bond);
    void clear();

private:
    // A block: its count and room, then the bonds.
    struct Block {
        uint32_t size;
        uint32_t capacity;
    };
    static_assert(sizeof(Block) % alignof(SVXBond*) == 0);
    static SVXBond** Items(Block* block) { return reinterpret_cast<SVXBond**>(block + 1); }
    // Marks the second slot while the first holds the block.
    static SVXBond* HeapMark() { return reinterpret_cast<SVXBond*>(uintptr_t(1)); }
    bool Heap() const { return slots_[1] == HeapMark(); }
    Block* BlockOf() const { return reinterpret_cast<Block*>(slots_[0]); }

    SVXBond* slots_[2] = {nullptr, nullptr};
};

class SVXNeighborList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SVXNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = SVXNode* const*;
        using reference = SVXNode*;

        const_iterator(const SVXNode* node, SVXBond* const* at) : node_(node), at_(at) {}
        SVXNode* operator*() const;
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        const SVXNode* node_;
        SVXBond* const* at_;
    };

    SVXNeighborList(const SVXNode& node, const SVXBondList& bonds) : node_(&node), bonds_(&bonds) {}
    size_t size() const { return bonds_->size(); }
    bool empty() const { return bonds_->empty(); }
    const_iterator begin() const { return {node_, bonds_->begin()}; }
    const_iterator end() const { return {node_, bonds_->end()}; }
    SVXNode* operator[](size_t i) const { return *const_iterator(node_, bonds_->begin() + i); }
    SVXNode* at(size_t i) const
    {
        if (i >= size()) throw std::out_of_range("SVXNeighborList::at");
        return (*this)[i];
    }
    SVXNode* front() const { return (*this)[0]; }
    operator std::vector<SVXNode*>() const { return std::vector<SVXNode*>(begin(), end()); }
    friend bool operator==(const SVXNeighborList& a, const std::vector<SVXNode*>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    const SVXNode* node_;
    const SVXBondList* bonds_;
};
