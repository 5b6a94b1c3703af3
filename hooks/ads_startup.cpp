// Starting the ads service from the scene.
#include "hooks/ads_startup.h"

#include "platform/ads/ads_service.h"

namespace ads = pagewheel::ads;

namespace pagewheel::hooks {

void AdsStartup::Start() { ads::AdsService::Instance().Initialize(); }

}  // namespace pagewheel::hooks
