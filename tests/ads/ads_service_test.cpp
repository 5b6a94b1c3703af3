// Tests for the shared ads service.
#include "platform/ads/ads_service.h"

#include <gtest/gtest.h>

namespace ads = pagewheel::ads;

namespace {

using ads::AdsService;

// Checks that callers share one service object and that a repeated initialisation is counted, not
// ignored.
TEST(AdsService, InstanceIsShared) { EXPECT_EQ(&AdsService::Instance(), &AdsService::Instance()); }

TEST(AdsService, InitializeRecordsEachCall) {
  AdsService& service = AdsService::Instance();
  // The instance is shared beyond this test, so the checks measure growth from this count.
  const int before = service.InitializeCallCount();

  service.Initialize();
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.InitializeCallCount(), before + 1);

  service.Initialize();
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.InitializeCallCount(), before + 2);
}

}  // namespace
