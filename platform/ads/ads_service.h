// The mobile ads service the start-up hook starts: one shared instance that records whether, and
// how often, it was initialised. Standard library only.
#pragma once

namespace pagewheel::ads {

class AdsService {
 public:
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  // The one instance of the program, created on first use.
  static AdsService& Instance();

  // Starts the service. Calling it again is harmless: the service stays initialised and the
  // call is counted, so a doubled start-up can be seen.
  void Initialize();

  bool IsInitialized() const { return initialized_; }
  int InitializeCallCount() const { return initializeCallCount_; }

 private:
  AdsService() = default;

  bool initialized_ = false;
  int initializeCallCount_ = 0;
};

}  // namespace pagewheel::ads
