#pragma once
// A rewarded-video handler for tests: every video ends with `result` `frames` frames (one by
// default) after it starts; `ready` says whether one is offered. Installed for the life of the
// object.

#include <string>

#include "engine/core/routine.h"
#include "meta/cards/rewarded_videos.h"

namespace coverline::testing {

class FakeVideos : public IRewardedVideos {
 public:
  FakeVideos() {
    instance_ = this;
    previous_ = IRewardedVideos::SetSource([]() -> IRewardedVideos* { return instance_; });
  }
  ~FakeVideos() override {
    IRewardedVideos::SetSource(previous_);
    instance_ = nullptr;
  }
  FakeVideos(const FakeVideos&) = delete;
  FakeVideos& operator=(const FakeVideos&) = delete;

  int result = kFinished;
  bool ready = true;
  int shown = 0;
  int frames = 1;

  bool IsVideoAvailable() override { return ready; }
  bool HasVideo() override { return ready; }
  bool IsShowingVideo() override { return showing_; }
  engine::Routine<int> ShowAdCoroutine(std::string) override { return Play(this); }

 private:
  static engine::Routine<int> Play(FakeVideos* self) {
    ++self->shown;
    self->showing_ = true;
    for (int f = 0; f < self->frames; ++f) co_await engine::NextFrame{};
    self->showing_ = false;
    co_return self->result;
  }
  bool showing_ = false;
  static inline FakeVideos* instance_ = nullptr;
  Source previous_ = nullptr;
};

}  // namespace coverline::testing
