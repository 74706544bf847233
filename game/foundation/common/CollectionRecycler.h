#pragma once

#include "game/foundation/common/BitArray.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/common/Recycler.h"

#include <vector>

namespace game {

/// Process-wide pools of scratch collections for the grid searches. Main thread only; taken
/// collections are moved out and go back by move, so their buffers are reused.
class CollectionRecycler {
public:
    static constexpr int ListIntMax = 5;
    static constexpr int SetIntMax = 5;
    static constexpr int BitArrayMax = 3;
    static constexpr int BitArrayDefaultLength = 32;
    /// Longer arrays are cut back to the default length before they go back to the pool.
    static constexpr int BitArrayKeepLength = 288;

    static Recycler<std::vector<int>>& ListIntRecycler();
    static Recycler<IntSet>& SetIntRecycler();
    static Recycler<BitArray>& BitArrayRecycler();

    /// An empty list.
    static std::vector<int> RetrieveIntList();
    /// Emptied once pooled; dropped with its contents when five are idle already.
    static void RecycleIntList(std::vector<int> list);

    static IntSet RetrieveIntSet();
    static void RecycleIntSet(IntSet set);

    /// Exactly `len` bits, all false.
    static BitArray RetrieveBitArray(int len);
    static void RecycleBitArray(BitArray array);
};

} // namespace game
