// Mission music and sounds, the mixer switches of the options and the menu music, on the
// game's own audio content.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio_controller.h"
#include "core/centinelas.h"
#include "core/check_music.h"
#include "core/musicmenu.h"
#include "core/saved_data.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::EngineTest;
using Kind = engine::AudioEvent::Kind;

// The tests judge sound by two records: mixer levels in decibels read from the shared asset, and
// the entries of engine::AudioEventLog. Both are there without an output device, but a log entry
// stays until Clear, so a test that counts entries has to know what was played before.
class AudioTest : public EngineTest {
 protected:
  // The content root goes in before the load because the mixer and the templates are found under
  // it. A fatal failure here makes gtest skip the test body, so tests can use mixer_ without
  // checking it.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Resources::AddRoot(fixturesDir() / "centinelas");
    mixer_ = engine::Resources::Load<engine::AudioMixer>(checkMusic::kMixerPath);
    ASSERT_TRUE(mixer_);
  }
  // The start value 999 matches no level that a test expects, so an unknown parameter fails by
  // name here and again in the caller's comparison.
  float Db(const char* name) const {
    float v = 999;
    EXPECT_TRUE(mixer_->GetFloat(name, v)) << name;
    return v;
  }
  // A mission music object as the mission build makes it.
  AudioController* Mission(const char* mode = "Assault") {
    // The mode completes the resource path: "Sniper" loads
    // CentinelasPrefabs/AudioClips/AudioSource_Sniper.
    auto tmpl = engine::Resources::Load<engine::Template>(
        std::string("CentinelasPrefabs/AudioClips/AudioSource_") + mode);
    // ASSERT_TRUE needs a function that returns void, so a missing template is recorded with
    // EXPECT_TRUE and answered with nullptr. Callers assert on the result before using it.
    EXPECT_TRUE(tmpl);
    if (!tmpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(tmpl->root(), nullptr);
    return go->GetComponent<AudioController>();
  }
  // Returns a copy in log order, so a later Clear or new entries leave the result as it was.
  static std::vector<engine::AudioEvent> Events(Kind kind) {
    std::vector<engine::AudioEvent> out;
    for (const auto& e : engine::AudioEventLog::events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  std::shared_ptr<engine::AudioMixer> mixer_;
};

// --- options -> mixer ---

TEST_F(AudioTest, MixerVolumesFollowTheOptions) {
  engine::GameObject* options = engine::GameObject::Create("Options");
  auto* check = options->AddComponent<checkMusic>();
  Step();  // Start applies the saved switches
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0.0f);
  EXPECT_FLOAT_EQ(Db("EffectsVolume"), 0.0f);

  struct Case {
    bool music, effects;
    float musicDb, effectsDb;
  };
  // Both switches start on, so the last row also proves that a muted group comes back from -80 to
  // 0 dB.
  const Case cases[] = {
      {false, true, -80, 0}, {true, false, 0, -80}, {false, false, -80, -80}, {true, true, 0, 0}};
  for (const Case& c : cases) {
    Centinelas::setMusicOn(c.music);
    Centinelas::setSoundFxOn(c.effects);
    check->CheckAudio();
    EXPECT_FLOAT_EQ(Db("MusicVolume"), c.musicDb) << c.music << c.effects;
    EXPECT_FLOAT_EQ(Db("EffectsVolume"), c.effectsDb) << c.music << c.effects;
  }

  // The switches hold over the music's snapshots.
  Centinelas::setMusicOn(false);
  check->CheckAudio();
  // A transition of zero seconds applies the snapshot at once. If a snapshot carried its own
  // MusicVolume, this would turn the music back on.
  mixer_->FindSnapshot("Loop2")->TransitionTo(0);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);
}

TEST_F(AudioTest, EffectsSwitchedOffSilenceImpacts) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  Centinelas::setSoundFxOn(false);
  // No checkMusic component exists in this test, so the saved switch has to be pushed to the mixer
  // by hand.
  checkMusic::ApplyTo(*mixer_);
  audio->PlayGenericImpactoAudio(AudioController::metal, 0.4f);
  auto plays = Events(Kind::Play);
  // The impact is still logged as a play. The switch shows in its volume, which is 0 instead of
  // the requested 0.4.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
}

// --- music ---

TEST_F(AudioTest, OpeningLoopsAndEndingFollowTheMission) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  Step();
  EXPECT_EQ(AudioController::_instance, audio);

  // The opening begins after a short wait. It stands at 0 after 0.1 s and is less than 0.1 s in
  // after 0.25 s, so it began between 0.15 and 0.25 s.
  audio->StartMusic();
  EXPECT_EQ(audio->currentSnapshot(), "Start");
  RunFor(0.1);
  EXPECT_FLOAT_EQ(audio->startMusic->time(), 0.0f);  // still waiting
  RunFor(0.15);
  EXPECT_TRUE(audio->startMusic->isPlaying());
  EXPECT_GT(audio->startMusic->time(), 0.0f);
  EXPECT_LT(audio->startMusic->time(), 0.1f);
  EXPECT_FLOAT_EQ(Db("StartVolume"), 0.0f);

  // All three loops start playing although just one is asked for. The snapshot levels decide which
  // one is heard.
  audio->ChangeMusicLoop(2, 1.0f);
  EXPECT_TRUE(audio->loop1->isPlaying());
  EXPECT_TRUE(audio->loop2->isPlaying());
  EXPECT_TRUE(audio->loop3->isPlaying());
  EXPECT_EQ(audio->currentLoop(), 2);
  // Halfway through a one-second change from -80 to 0 dB the level is near -40. The tolerance of 2
  // dB allows for frame steps.
  RunFor(0.5);
  EXPECT_NEAR(Db("Loop2Volume"), -40.0f, 2.0f);
  EXPECT_TRUE(audio->startMusic->isPlaying());
  audio->ChangeMusicLoop(2, 1.0f);  // asked again each second: the opening still ends on time
  // 1.05 s have now passed since the first request but 0.55 s since the second, so a fade
  // restarted by the repeat would miss the exact 0 and -80 dB.
  RunFor(0.55);
  EXPECT_FLOAT_EQ(Db("Loop2Volume"), 0.0f);
  EXPECT_FLOAT_EQ(Db("StartVolume"), -80.0f);
  EXPECT_FALSE(audio->startMusic->isPlaying());

  audio->ChangeMusicLoop(7, 0.0f);  // any other value: loop 1
  EXPECT_EQ(audio->currentSnapshot(), "Loop1");
  EXPECT_FLOAT_EQ(Db("Loop1Volume"), 0.0f);

  // The argument picks the ending: true plays winMusic and leaves loseMusic silent.
  audio->EndMusic(true);
  EXPECT_TRUE(audio->winMusic->isPlaying());
  EXPECT_FALSE(audio->loseMusic->isPlaying());
  RunFor(0.55);
  EXPECT_FLOAT_EQ(Db("EndVolume"), 0.0f);
  EXPECT_FLOAT_EQ(Db("Loop1Volume"), -80.0f);

  audio->ChangeMusicLoop(3, 0.0f);  // play goes on: the ending stops
  EXPECT_FALSE(audio->winMusic->isPlaying());
  EXPECT_FLOAT_EQ(Db("Loop3Volume"), 0.0f);
}

// The fields are filled from each mode's template, so a broken reference in the content fails here
// with the name of its mode.
TEST_F(AudioTest, EveryModeHasItsMusic) {
  for (const char* mode : {"Assault", "Sniper", "Bazooka", "Hacker"}) {
    AudioController* audio = Mission(mode);
    ASSERT_TRUE(audio) << mode;
    for (auto* s : {audio->startMusic.get(), audio->loop1.get(), audio->loop2.get(),
                    audio->loop3.get(), audio->winMusic.get(), audio->loseMusic.get()}) {
      ASSERT_TRUE(s) << mode;
      EXPECT_TRUE(s->clipPtr()) << mode << " " << s->gameObject()->name();
    }
    EXPECT_TRUE(audio->effects) << mode;
    // Comparing pointers proves that the template shares the loaded mixer. With a copy, the option
    // switches would not reach the mission music.
    EXPECT_EQ(audio->mixer.get(), mixer_.get()) << mode;
  }
}

TEST_F(AudioTest, SpecialEffectsDuckTheMusicAndGiveItBack) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  // A loop is chosen first so that there is a known snapshot, Loop1, to return to after the
  // effect.
  audio->ChangeMusicLoop(1, 0.0f);
  auto clip = engine::Resources::Load<engine::AudioClip>("CentinelasPrefabs/AudioClips/rafaga/rafaga_1");
  ASSERT_TRUE(clip);
  // The 0.5 is the wait before the clip: nothing has played at 0.4 s, and one shot is logged by
  // 0.65 s with the music ducked by 18 dB.
  audio->StartRoutine(&AudioController::PlaySpecialFXHigh, clip, 0.7f, 0.5f, 1.0f);

  RunFor(0.4);
  EXPECT_TRUE(Events(Kind::PlayOneShot).empty());
  RunFor(0.25);
  auto shots = Events(Kind::PlayOneShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(Db("MusicDuck"), -18.0f);
  RunFor(1.3);
  auto moves = Events(Kind::Transition);
  ASSERT_GE(moves.size(), 2u);
  // For a transition the log's clip field holds the snapshot name and its volume field the fade
  // time, which is why a volume is compared with kSpecialFXOut.
  EXPECT_EQ(moves.back().clip, "Loop1");
  EXPECT_FLOAT_EQ(moves.back().volume, AudioController::kSpecialFXOut);
  EXPECT_FLOAT_EQ(Db("MusicDuck"), 0.0f);
}

// --- sounds ---

TEST_F(AudioTest, ImpactsPlayAClipOfTheirKindAtThePlayer) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  const engine::Vector3 player(4, 1, -2);
  AudioController::PlayerPositionHook() = [&] { return std::optional<engine::Vector3>(player); };
  // The order must match the kind numbers 0 to 5, because the index is passed as the kind and the
  // text is looked for in the clip name.
  const char* kinds[] = {"concrete", "glass", "metal", "wood", "sand", "flesh"};
  for (int kind = 0; kind < 6; ++kind) {
    engine::AudioEventLog::Clear();
    // With no volume argument the volume lies between 0.2 and 0.5.
    audio->PlayGenericImpactoAudio(kind);
    auto plays = Events(Kind::Play);
    ASSERT_EQ(plays.size(), 1u) << kind;
    EXPECT_NE(plays[0].clip.find(kinds[kind]), std::string::npos) << plays[0].clip;
    EXPECT_GE(plays[0].volume, 0.2f);
    EXPECT_LE(plays[0].volume, 0.5f);
  }
  bool atPlayer = false;
  for (auto* s : engine::FindObjectsOfType<engine::AudioSource>())
    if (s->gameObject()->name() == "One shot audio")
      atPlayer = atPlayer || s->transform()->position() == player;
  EXPECT_TRUE(atPlayer);

  engine::AudioEventLog::Clear();
  // Kinds on either side of 0 to 5, and a valid kind whose clip list is empty, play nothing and
  // log nothing.
  audio->PlayGenericImpactoAudio(6, 0.3f);
  audio->PlayGenericImpactoAudio(-1, 0.3f);
  audio->impactosSand.clear();
  audio->PlayGenericImpactoAudio(AudioController::sand, 0.3f);
  EXPECT_TRUE(engine::AudioEventLog::events().empty());
}

TEST_F(AudioTest, BurstsPlayOneTimeInThreeALittleLater) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  // One call in three gives about 200 plays of 600. The bounds of 150 and 250 lie more than four
  // standard deviations away, so chance alone rarely fails the test.
  constexpr int kCalls = 600;
  for (int i = 0; i < kCalls; ++i) audio->PlayRafagaAudio();
  EXPECT_TRUE(Events(Kind::PlayOneShot).empty());  // none at once
  RunFor(0.12);
  const size_t played = Events(Kind::PlayOneShot).size();
  EXPECT_GT(played, kCalls / 4u);
  EXPECT_LT(played, kCalls * 5u / 12u);

  audio->rafagaClips.clear();
  engine::AudioEventLog::Clear();
  for (int i = 0; i < 30; ++i) audio->PlayRafagaAudio();
  RunFor(0.12);
  EXPECT_TRUE(engine::AudioEventLog::events().empty());
}

TEST_F(AudioTest, PlayAudioAtOnceOrLaterAndNothingForAMissingClip) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  auto voice = engine::Resources::Load<engine::AudioClip>(
      "CentinelasPrefabs/AudioClips/voices/briefing_01");
  ASSERT_TRUE(voice);
  // The missing clip adds no entry, which the count of exactly one shot at the end confirms.
  audio->PlayAudio(nullptr, 1.0f);
  audio->PlayAudio(voice, 0.6f, 3.5f);
  RunFor(3.4);
  EXPECT_TRUE(Events(Kind::PlayOneShot).empty());
  RunFor(0.2);
  auto shots = Events(Kind::PlayOneShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0].volume, 0.6f);
}

TEST_F(AudioTest, TheInstanceIsClearedWithItsObject) {
  AudioController* audio = Mission();
  ASSERT_TRUE(audio);
  EXPECT_EQ(AudioController::_instance, audio);
  // The object is taken apart by the next Step, and the static pointer is checked after that.
  engine::Destroy(audio->gameObject());
  Step();
  EXPECT_EQ(AudioController::_instance, nullptr);
}

// --- menu music ---

TEST_F(AudioTest, MenuMusicCarriesOverMenuScenesAndEndsWithItsObject) {
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/AudioClips/MusicMenu");
  ASSERT_TRUE(tmpl);
  engine::GameObject* first = engine::Instantiate(tmpl->root(), nullptr);
  auto* music = first->GetComponent<musicmenu>();
  ASSERT_EQ(musicmenu::instance, music);
  EXPECT_TRUE(music->source->isPlaying());

  engine::SceneManager::LoadScene("centinelas_next");  // another menu scene
  Step(2);
  ASSERT_EQ(musicmenu::instance, music);
  EXPECT_TRUE(music->source->isPlaying());

  engine::Instantiate(tmpl->root(), nullptr);  // that scene's own copy goes away
  Step();
  EXPECT_EQ(engine::FindObjectsOfType<musicmenu>().size(), 1u);
  // One Play entry for the whole run shows that neither the scene change nor the second copy
  // restarted the music.
  EXPECT_EQ(Events(Kind::Play).size(), 1u);

  // The list is read when a scene loads, so the same scene that kept the music before now ends it.
  music->stopInScenes = {"centinelas_next"};
  engine::SceneManager::LoadScene("centinelas_next");
  Step(2);
  EXPECT_EQ(musicmenu::instance, nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<musicmenu>().empty());
  EXPECT_EQ(Events(Kind::Stop).size(), 1u);
}

}  // namespace
