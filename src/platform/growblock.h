#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/heap.h"

// A heap block of items that grows as items are added: `len` used out of
// `cap`. The block comes from zalloc, so that tests can make the growth fail
// and a reader can give up cleanly; its new items are zero bytes.

// Makes room for `need` more items, doubling the block (from `first` items
// when there is none yet) until they fit. Returns false when memory runs
// out; the block is then as it was.
template <typename T>
bool grow_block(T*& block, size_t len, size_t& cap, size_t need, size_t first) {
    static_assert(std::is_trivially_copyable_v<T>, "items are moved as bytes");
    if (len + need <= cap) return true;
    size_t ncap = cap ? cap : first;
    while (ncap < len + need) ncap *= 2;
    T* nb = static_cast<T*>(zalloc(ncap * sizeof(T)));
    if (!nb) return false;
    if (block) std::memcpy(static_cast<void*>(nb), block, len * sizeof(T));
    zfree(block);
    block = nb;
    cap = ncap;
    return true;
}
