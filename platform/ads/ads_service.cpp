// The shared ads service instance and its start-up record.
#include "platform/ads/ads_service.h"

namespace pagewheel::ads {

AdsService& AdsService::Instance() {
  static AdsService instance;
  return instance;
}

void AdsService::Initialize() {
  initialized_ = true;
  ++initializeCallCount_;
}

}  // namespace pagewheel::ads
