#include "game/foundation/common/CollectionRecycler.h"

#include "game/foundation/common/Recycles.h"

#include <memory>
#include <utility>

namespace game {

Recycler<std::vector<int>>& CollectionRecycler::ListIntRecycler() {
    static std::unique_ptr<Recycler<std::vector<int>>> pool = Recycles::NewList<int>(ListIntMax);
    return *pool;
}

Recycler<IntSet>& CollectionRecycler::SetIntRecycler() {
    static std::unique_ptr<Recycler<IntSet>> pool = Recycles::NewSet<int>(SetIntMax);
    return *pool;
}

Recycler<BitArray>& CollectionRecycler::BitArrayRecycler() {
    static Recycler<BitArray> pool(BitArrayMax, [] { return BitArray(BitArrayDefaultLength); });
    return pool;
}

std::vector<int> CollectionRecycler::RetrieveIntList() { return ListIntRecycler().Retrieve(); }

void CollectionRecycler::RecycleIntList(std::vector<int> list) { ListIntRecycler().Recycle(std::move(list)); }

IntSet CollectionRecycler::RetrieveIntSet() { return SetIntRecycler().Retrieve(); }

void CollectionRecycler::RecycleIntSet(IntSet set) { SetIntRecycler().Recycle(std::move(set)); }

BitArray CollectionRecycler::RetrieveBitArray(int len) {
    BitArray array = BitArrayRecycler().Retrieve();
    array.SetLength(len);
    return array;
}

void CollectionRecycler::RecycleBitArray(BitArray array) {
    if (array.Length() > BitArrayKeepLength) {
        array.SetLength(BitArrayDefaultLength);
        array.ShrinkToFit();
    }
    array.SetAll(false);
    BitArrayRecycler().Recycle(std::move(array));
}

} // namespace game
