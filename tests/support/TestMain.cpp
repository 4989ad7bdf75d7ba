// Every test starts from a clean process state: all class-wide game state is reset.

#include <gtest/gtest.h>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace {

class ResetClassState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { platform::ClassState::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Keep test output readable; the capture sink still sees every line.
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetClassState);
    return RUN_ALL_TESTS();
}
