// TreeSlab: the memory of the property tree's objects and properties. A read makes millions of
// small blocks of a few dozen bytes that live and die together with their tree; the general heap
// adds a header and rounds each one up, which cost as much as the blocks themselves. Here blocks
// are cut one after the other from 64 KB slabs, each slab counting the blocks still alive in it
// and going back to the heap when the last one goes. A block larger than a slab gets a slab of
// its own.
#pragma once

#include <cstddef>

// A block of at least size bytes, aligned to 8; std::bad_alloc when memory runs out.
void* TreeSlab_Allocate(size_t size);
// Gives back a block of TreeSlab_Allocate (none: nothing).
void TreeSlab_Free(void* block);
// The slabs in use now (tests).
size_t TreeSlab_SlabsInUse();
