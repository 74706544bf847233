/*
 * Lends scratch lists, sets and bit arrays from three pools, each created on first use and held in
 * engine::ProcessState under its own name. Retrieving hands the collection to the caller by value,
 * and recycling takes it by value, so callers should std::move it back for its buffer to be
 * reused.
 */
#include "game/foundation/common/CollectionRecycler.h"

#include "engine/core/ProcessState.h"
#include "game/foundation/common/Recycles.h"

#include <memory>
#include <utility>

namespace game {

Recycler<std::vector<int>>& CollectionRecycler::ListIntRecycler() {
    static engine::ProcessState<std::unique_ptr<Recycler<std::vector<int>>>> pool{"game::CollectionRecycler::ListInt"};
    if (!*pool) {
        *pool = Recycles::NewList<int>(ListIntMax);
    }
    return **pool;
}

Recycler<IntSet>& CollectionRecycler::SetIntRecycler() {
    static engine::ProcessState<std::unique_ptr<Recycler<IntSet>>> pool{"game::CollectionRecycler::SetInt"};
    if (!*pool) {
        *pool = Recycles::NewSet<int>(SetIntMax);
    }
    return **pool;
}

Recycler<BitArray>& CollectionRecycler::BitArrayRecycler() {
    static engine::ProcessState<std::unique_ptr<Recycler<BitArray>>> pool{"game::CollectionRecycler::BitArray"};
    if (!*pool) {
        *pool = std::make_unique<Recycler<BitArray>>(BitArrayMax, [] { return BitArray(BitArrayDefaultLength); });
    }
    return **pool;
}

std::vector<int> CollectionRecycler::RetrieveIntList() { return ListIntRecycler().Retrieve(); }

void CollectionRecycler::RecycleIntList(std::vector<int> list) { ListIntRecycler().Recycle(std::move(list)); }

IntSet CollectionRecycler::RetrieveIntSet() { return SetIntRecycler().Retrieve(); }

void CollectionRecycler::RecycleIntSet(IntSet set) { SetIntRecycler().Recycle(std::move(set)); }

BitArray CollectionRecycler::RetrieveBitArray(int len) {
    BitArray array = BitArrayRecycler().Retrieve();
    // A pooled array may have another length, but RecycleBitArray cleared it and growing adds
    // false bits, so no clearing is needed here. An array returned directly through
    // BitArrayRecycler() would skip that step.
    array.SetLength(len);
    return array;
}

void CollectionRecycler::RecycleBitArray(BitArray array) {
    // A length of 288 is kept, while 289 is cut to 32. SetLength alone keeps the large buffer,
    // hence the ShrinkToFit after it.
    if (array.Length() > BitArrayKeepLength) {
        array.SetLength(BitArrayDefaultLength);
        array.ShrinkToFit();
    }
    // RetrieveBitArray relies on this to hand out only false bits.
    array.SetAll(false);
    BitArrayRecycler().Recycle(std::move(array));
}

} // namespace game
