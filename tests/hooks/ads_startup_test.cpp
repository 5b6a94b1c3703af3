// Tests for AdsStartup: the ads service is initialised once, when the component starts.
#include "hooks/ads_startup.h"

#include <gtest/gtest.h>

#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"

namespace engine = pagewheel::engine;
namespace ads = pagewheel::ads;
namespace hooks = pagewheel::hooks;

namespace {

// Counts calls to the ads service around the start of an AdsStartup component. The service is one
// shared instance whose count carries over from test to test, so the tests note the count first
// and compare differences. Attaching the component does nothing yet; the next frame starts it.
int InitializeCalls() { return ads::AdsService::Instance().InitializeCallCount(); }

class AdsStartupTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::GameObject& object = world.CreateGameObject("Ads");
};

TEST_F(AdsStartupTest, InitialisesTheServiceOnceWhenItStarts) {
  const int before = InitializeCalls();
  object.AddComponent<hooks::AdsStartup>();
  EXPECT_EQ(InitializeCalls(), before) << "attaching is not starting";

  world.StepFrames(1);
  EXPECT_EQ(InitializeCalls(), before + 1);
  EXPECT_TRUE(ads::AdsService::Instance().IsInitialized());

  world.StepFrames(5);
  EXPECT_EQ(InitializeCalls(), before + 1) << "frames after the start do not initialise again";
}

TEST_F(AdsStartupTest, DisabledComponentWaitsUntilEnabled) {
  const int before = InitializeCalls();
  auto& startup = object.AddComponent<hooks::AdsStartup>();
  // Disabled before its first frame, so the start is still pending.
  startup.SetEnabled(false);
  world.StepFrames(3);
  EXPECT_EQ(InitializeCalls(), before);

  startup.SetEnabled(true);
  // The held-back start happens on the first frame after enabling.
  world.StepFrames(1);
  EXPECT_EQ(InitializeCalls(), before + 1);
}

}  // namespace
