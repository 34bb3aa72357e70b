// Audio: playback on real time, one-shots, delayed and temporary sources, mixer snapshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Drives audio sources, clips, the event log and a mixer through the engine fixture. A test loads
// a clip by path, starts a source, moves the clock on with RunFor or Step, then reads the source's
// state and what AudioEventLog recorded. Expected times follow from the clips' lengths: "shot"
// lasts 1 s and "beep" 0.5 s. Log counts are compared as absolute numbers, so a test relies on
// finding no matching events left from before it.
class AudioTest : public coverline::testing::EngineTest {
 protected:
  // Turns playOnAwake off before the clip is set, so the source stays silent until a test starts
  // it and the log holds just what that test caused.
  static AudioSource* MakeSource(const char* clipPath, bool loop = false) {
    GameObject* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->setClip(Resources::Load<AudioClip>(clipPath));
    return s;
  }
};

TEST_F(AudioTest, ClipsFromMetadataAndWaveHeaders) {
  auto shot = Resources::Load<AudioClip>("audio/shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_FLOAT_EQ(shot->length, 1.0f);
  EXPECT_EQ(shot->frequency, 22050);
  EXPECT_EQ(shot->clipName(), "shot");
  auto beep = Resources::Load<AudioClip>("audio/beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_FLOAT_EQ(beep->length, 0.5f);
  EXPECT_EQ(beep->frequency, 8000);
  EXPECT_EQ(beep->channels, 1);
}

TEST_F(AudioTest, SampleCountOfALongClipPassesTwoToTheThirtyOne) {
  // Fourteen hours at 48 kHz: 2,419,200,000 frames.
  auto c = AudioClip::FromJson("long.clip.json",
                               R"({"format": "clip/1", "length": 50400, "frequency": 48000})");
  // A signed 32-bit count ends at 2,147,483,647, below these frames, so samples() has to multiply
  // and return in 64 bits.
  EXPECT_EQ(c->samples(), 2419200000LL);
  // About 1e30 x 2.1e9 = 2.1e39 frames is far past int64_t, and converting such a float straight
  // to an integer is undefined in C++. The count must stop at the largest value instead.
  c->length = 1e30f;
  c->frequency = std::numeric_limits<int>::max();
  EXPECT_EQ(c->samples(), std::numeric_limits<int64_t>::max());
  // 22050 frames at 44100 Hz make half a second, and 0.5 x 44100 must give the same 22050 back.
  EXPECT_EQ(AudioClip::Create("short", 22050, 1, 44100)->samples(), 22050);
}

TEST_F(AudioTest, BadClipsNameFileAndPlace) {
  // Loading through Resources turns a bad clip into null plus a log line, while the parsers called
  // directly below throw LoadError.
  EXPECT_EQ(Resources::Load<AudioClip>("audio/bad"), nullptr);
  EXPECT_TRUE(LogContains("bad.clip.json"));
  EXPECT_TRUE(LogContains("length: negative length"));
  EXPECT_THROW(AudioClip::FromWav("x.wav", "RIFF\0\0\0\0WAVEjunk"), LoadError);
  try {
    // "rate" is not a key of the format, which says "frequency". An unknown key is an error naming
    // the file and the key, not something skipped in silence.
    AudioClip::FromJson("Audio/x.clip.json", R"({"format": "clip/1", "length": 1, "rate": 3})");
    ADD_FAILURE();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Audio/x.clip.json: rate"), std::string::npos) << e.what();
  }
  // Numbers past what a clip holds: no float, no int.
  for (const char* text : {R"({"format": "clip/1", "length": 1e300})",
                           R"({"format": "clip/1", "length": 1, "frequency": 4294967297})"}) {
    SCOPED_TRACE(text);
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become a believable frequency of 1, so the
    // range has to be checked before the number is narrowed.
    EXPECT_THROW(AudioClip::FromJson("x.clip.json", text), LoadError);
  }
  // The length 44 is passed because the header holds zero bytes; without it the string would end
  // at the first of them.
  std::string wav(
      "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\0\0\0\x80\0\0\0\0\x02\0\x10\0data\0\0\0\0", 44);
  EXPECT_THROW(AudioClip::FromWav("x.wav", wav), LoadError) << "a rate of 2^31 Hz";
}

// One row of the playback table: how the source is set up, how many real seconds pass, and whether
// it should still be playing then.
struct PlaybackCase {
  const char* name;
  bool loop;
  // A clip lasts length / pitch: the 1 s shot takes 0.5 s at pitch 2 and 2 s at pitch 0.5.
  float pitch;
  float timeScale;
  double seconds;
  bool playing;
};

TEST_F(AudioTest, PlaybackTableOnRealTime) {
  const std::vector<PlaybackCase> cases = {
      {"before the end", false, 1, 1, 0.9, true},
      {"after the end", false, 1, 1, 1.05, false},
      {"looping never ends", true, 1, 1, 3.5, true},
      {"double pitch ends at half", false, 2, 1, 0.55, false},
      {"half pitch lasts twice", false, 0.5f, 1, 1.5, true},
      {"slow motion does not slow it", false, 1, 0.25f, 1.05, false},
      {"time scale 0 does not stop it", false, 1, 0, 1.05, false},
      {"time scale 0 still plays", false, 1, 0, 0.5, true},
  };
  for (const PlaybackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in every row, so a row never inherits the scale of the one before it.
    Time::setTimeScale(c.timeScale);
    AudioSource* s = MakeSource("audio/shot", c.loop);
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    RunFor(c.seconds);
    EXPECT_EQ(s->isPlaying(), c.playing);
    Destroy(s->gameObject());
    Step();
  }
}

TEST_F(AudioTest, OneShotOverALoopIsLoggedAndLeavesTheLoopPlaying) {
  AudioSource* s = MakeSource("audio/loop", true);
  s->volume = 0.8f;
  s->Play();
  Step();
  s->PlayOneShot(Resources::Load<AudioClip>("audio/shot"), 0.5f);
  EXPECT_EQ(s->oneShotsPlaying(), 1);
  // Asserted rather than expected, because back() below needs a log that is not empty.
  ASSERT_EQ(AudioEventLog::Count(AudioEvent::Kind::PlayOneShot, "shot"), 1u);
  const AudioEvent& e = AudioEventLog::events().back();
  EXPECT_EQ(e.source, "Speaker");
  // The logged volume is the source's times the one-shot's own: 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(e.volume, 0.4f);
  RunFor(1.1);
  EXPECT_EQ(s->oneShotsPlaying(), 0);
  EXPECT_TRUE(s->isPlaying());
  // Still one Play: neither the one-shot nor the loop's going round logs another.
  EXPECT_EQ(AudioEventLog::Count(AudioEvent::Kind::Play, "loop"), 1u);
}

// A session that plays sound after sound keeps the record at its capacity: the oldest events
// go, the newest stay, in order.
TEST_F(AudioTest, TheEventLogKeepsTheLatestEventsOfALongSession) {
  AudioSource* s = MakeSource("audio/loop", true);
  s->volume = 1;
  const auto shot = Resources::Load<AudioClip>("audio/shot");
  constexpr size_t kExtra = 10;
  // The volume serves as each event's serial number: event n is logged with n / 8192, a power of
  // two below, so no rounding blurs which events were kept.
  constexpr float kStep = 1.0f / 8192;  // volumes n x kStep stay exact
  for (size_t n = 1; n <= AudioEventLog::kCapacity + kExtra; ++n)
    s->PlayOneShot(shot, static_cast<float>(n) * kStep);
  ASSERT_EQ(AudioEventLog::events().size(), AudioEventLog::kCapacity);
  // Ten events more than fit push out n = 1 to 10, so the oldest one left is n = 11.
  EXPECT_FLOAT_EQ(AudioEventLog::events().front().volume, (kExtra + 1) * kStep);
  EXPECT_FLOAT_EQ(AudioEventLog::events().back().volume,
                  static_cast<float>(AudioEventLog::kCapacity + kExtra) * kStep);
  EXPECT_EQ(AudioEventLog::Count(AudioEvent::Kind::PlayOneShot, "shot"), AudioEventLog::kCapacity);
  // An event of another kind takes its place in the same record and pushes out one more.
  s->Play();
  EXPECT_EQ(AudioEventLog::events().back().kind, AudioEvent::Kind::Play);
  EXPECT_EQ(AudioEventLog::events().size(), AudioEventLog::kCapacity);
}

TEST_F(AudioTest, PauseHoldsTimeAndStopRewinds) {
  AudioSource* s = MakeSource("audio/shot");
  s->Play();
  RunFor(0.5);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  float t = s->time();
  RunFor(2.0);
  EXPECT_FLOAT_EQ(s->time(), t);
  s->UnPause();
  RunFor(0.3);
  EXPECT_TRUE(s->isPlaying());
  RunFor(0.3);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // Only the explicit Stop is logged as one; the pause and the clip's natural end before it are
  // not.
  EXPECT_EQ(AudioEventLog::Count(AudioEvent::Kind::Stop), 1u);
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelay) {
  AudioSource* s = MakeSource("audio/shot");
  s->PlayDelayed(0.5f);
  RunFor(0.4);
  EXPECT_EQ(AudioEventLog::Count(AudioEvent::Kind::Play), 0u);
  RunFor(0.2);
  EXPECT_EQ(AudioEventLog::Count(AudioEvent::Kind::Play), 1u);
  RunFor(0.8);
  EXPECT_TRUE(s->isPlaying());
  RunFor(0.2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisableStops) {
  GameObject* go = GameObject::Create("Radio");
  // Inactive while it is put together, so the clip is already set when activation starts the
  // source.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->setClip(Resources::Load<AudioClip>("audio/loop"));
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipAtPointMakesATemporarySourceThatGoesAway) {
  AudioSource* s = AudioSource::PlayClipAtPoint(Resources::Load<AudioClip>("audio/beep"), {1, 2, 3}, 0.7f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform()->position(), Vector3(1, 2, 3));
  // The Ref turns false once the object is destroyed. The raw pointer does not, so it must not be
  // used after the beep's 0.5 s.
  Ref<GameObject> go = s->gameObject();
  RunFor(0.4);
  EXPECT_TRUE(go);
  RunFor(0.2);
  EXPECT_FALSE(go);
}

// The module steps only the sources with something left to do; each of these has one thing
// alone, which must still end in its time, while a source that sits stopped beside it stays so.
TEST_F(AudioTest, EachSourceWithSomethingLeftToDoIsStepped) {
  struct Case {
    const char* name;
    bool temporary;  // made by PlayClipAtPoint (a beep), else a stopped beep source
    // A plain function pointer, so the rows' lambdas can capture nothing and get the source as an
    // argument.
    void (*start)(AudioSource&);
    double within;  // done after this many seconds, not after 0.1 s
    // Null for the temporary source, whose end is its object's destruction and cannot be asked of
    // the source itself.
    bool (*done)(const AudioSource&);
  };
  const Case cases[] = {
      {"a delayed play waiting", false, [](AudioSource& s) { s.PlayDelayed(0.3f); }, 0.35,
       [](const AudioSource& s) { return s.time() > 0; }},
      {"a one-shot of a stopped source", false,
       [](AudioSource& s) { s.PlayOneShot(Resources::Load<AudioClip>("audio/beep")); }, 0.55,
       [](const AudioSource& s) { return s.oneShotsPlaying() == 0; }},
      {"a one-shot of a paused source", false,
       [](AudioSource& s) {
         s.Play();
         s.Pause();
         s.PlayOneShot(Resources::Load<AudioClip>("audio/beep"));
       },
       0.55, [](const AudioSource& s) { return s.oneShotsPlaying() == 0; }},
      {"a temporary source stopped", true, [](AudioSource& s) { s.Stop(); }, 0.05, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* idle = MakeSource("audio/loop", true);
    AudioSource* s = c.temporary
                         ? AudioSource::PlayClipAtPoint(Resources::Load<AudioClip>("audio/beep"), {})
                         : MakeSource("audio/beep");
    ASSERT_NE(s, nullptr);
    Ref<GameObject> go = s->gameObject();
    c.start(*s);
    // With no check of its own a row is done when the object is gone; this path reads only the
    // Ref, never the destroyed source.
    auto done = [&] { return c.done ? c.done(*s) : !go; };
    // The stopped temporary source may be gone within 0.05 s, so the "too soon" check is left out
    // for it.
    if (c.within > 0.1) {
      RunFor(0.1);
      EXPECT_FALSE(done()) << "done too soon";
    }
    RunFor(c.within);
    EXPECT_TRUE(done());
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_FLOAT_EQ(idle->time(), 0.0f);
  }
}

// Unlike Pause on the source, a listener pause leaves isPlaying true. No clip time passes in those
// 2 s, so the shot still needs its full second afterwards.
TEST_F(AudioTest, ListenerPauseHoldsSources) {
  AudioSource* s = MakeSource("audio/shot");
  s->Play();
  AudioListener::setPause(true);
  RunFor(2.0);
  EXPECT_TRUE(s->isPlaying());
  AudioListener::setPause(false);
  RunFor(1.05);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SnapshotTransitionBlendsLinearlyOnRealTime) {
  auto mixer = Resources::Load<AudioMixer>("audio/main");
  ASSERT_NE(mixer, nullptr);
  // Starts away from the expected 0, so a GetFloat that wrote nothing would be noticed.
  float v = 1;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, 0.0f);
  Time::setTimeScale(0);  // real time keeps going
  mixer->FindSnapshot("Paused")->TransitionTo(1.0f);
  RunFor(0.5);
  mixer->GetFloat("MusicVolume", v);
  // Halfway from 0 to -20 is -10. The value moves 20 per second, so 0.4 allows for 0.02 s of frame
  // timing.
  EXPECT_NEAR(v, -10.0f, 0.4f);
  RunFor(0.55);
  mixer->GetFloat("MusicVolume", v);
  // At 1.05 s the blend is over and must rest on the snapshot's value, not run past it.
  EXPECT_FLOAT_EQ(v, -20.0f);
  mixer->GetFloat("SfxVolume", v);
  EXPECT_FLOAT_EQ(v, -80.0f);
  EXPECT_EQ(AudioEventLog::Count(AudioEvent::Kind::Transition, "Paused"), 1u);
  // A value set from code wins until cleared.
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -3));
  mixer->GetFloat("MusicVolume", v);
  EXPECT_FLOAT_EQ(v, -3.0f);
  // Clearing uncovers the snapshot's -20 again, not the value from before the transition.
  mixer->ClearFloat("MusicVolume");
  mixer->GetFloat("MusicVolume", v);
  EXPECT_FLOAT_EQ(v, -20.0f);
  EXPECT_FALSE(mixer->SetFloat("Nope", 1));
  EXPECT_EQ(mixer->FindSnapshot("Nope"), nullptr);
  EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 1u);
}

TEST_F(AudioTest, BadMixersNameFileAndPlace) {
  try {
    // The snapshot sets B while only A is exposed, and the error must give the whole path to B,
    // index included.
    AudioMixer::FromText("Audio/m.mixer.json", R"({"format": "mixer/1", "exposed": {"A": 0},
        "snapshots": [{"name": "S", "values": {"B": -3}}]})");
    ADD_FAILURE();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Audio/m.mixer.json: snapshots[0].values.B: not an exposed parameter"),
              std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
