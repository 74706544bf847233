#include "engine/core/ResetRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

/// Every state that registered a reset goes back to its start before each test, so a test sees
/// nothing another left behind, whatever the order (--gtest_shuffle). Once more at the end, so no
/// seam or callback still points into a finished test while the statics are torn down.
class ResetBeforeEachTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { engine::ResetRegistry::ResetAll(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { engine::ResetRegistry::ResetAll(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
