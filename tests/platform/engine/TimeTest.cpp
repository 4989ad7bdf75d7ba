/*
 * Steps the engine three times and checks that a component's Update sees frame numbers 1, 2 and 3,
 * with 0 before the first step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineFixture.h"

namespace {

using namespace platform;

struct FrameRecorder : Component {
    std::vector<int> seen;
    void Update() override { seen.push_back(Time::frameCount()); }
};

TEST(Time, FrameCountNumbersEachFrameOnce) {
    EXPECT_EQ(Time::frameCount(), 0);
    auto* rec = GameObject::Create("r")->AddComponent<FrameRecorder>();
    for (int i = 0; i < 3; ++i) Engine::Step(0.1f);
    EXPECT_EQ(rec->seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
