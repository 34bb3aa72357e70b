/*
 * Holds one function pointer for the whole process and calls it afresh on every request, so a
 * replaced source takes effect at once.
 */
#include "ui/upper_bar/rewarded_videos.h"

namespace {

IRewardedVideos::Source& Slot() {
  static IRewardedVideos::Source source = nullptr;
  return source;
}

}  // namespace

IRewardedVideos* IRewardedVideos::Handler() {
  Source source = Slot();
  return source ? source() : nullptr;
}

IRewardedVideos::Source IRewardedVideos::SetSource(Source source) {
  Source old = Slot();
  Slot() = source;
  return old;
}
