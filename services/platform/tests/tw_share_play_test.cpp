// The gameplay recording over the local screen recorder: a recording started, stopped and kept
// to share, the recorder's events as they keep the two flags, and no recording without an
// available recorder.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "platform/recorder/screen_recorder.h"
#include "services/platform/tw_share_play.h"
#include "tests/support/engine_fixture.h"

namespace {

class SharePlayTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The tests rely on the local recorder being installed, as a static cast does not check it.
    recorder = static_cast<LocalScreenRecorder*>(&ScreenRecorder::Get());
    // Adding the component subscribes it to the recorder and writes the availability line that the
    // first test looks for.
    share = engine::GameObject::Create("SharePlay")->AddComponent<TW_SharePlay>();
  }
  LocalScreenRecorder* recorder = nullptr;
  TW_SharePlay* share = nullptr;
};

TEST_F(SharePlayTest, ARecordingStartsWithoutTheMicrophoneAndIsKeptOnceStopped) {
  ASSERT_FALSE(recorder->lines.empty());
  EXPECT_EQ(recorder->lines.front(), "ReplayKit Is Avaliable: True");
  share->StartRecording();
  EXPECT_FALSE(share->IsRecording()) << "the recorder answers in a frame";
  Step();
  EXPECT_TRUE(share->IsRecording());
  EXPECT_FALSE(recorder->usedMicrophone);
  EXPECT_TRUE(LogContains("Success. Record was successfully started!"));
  share->StopRecording();
  Step();
  EXPECT_FALSE(share->IsRecording());
  EXPECT_TRUE(share->RecordedGame());
  EXPECT_TRUE(LogContains("Game recording successful"));
  // No share targets are set yet, so the dialog ends with an empty list, which the component logs
  // as declined.
  share->ShowSaveDialog();
  Step();
  EXPECT_EQ(recorder->shareDialogs, 1);
  EXPECT_TRUE(LogContains("Fail. User declined video sharing!"));
  // Each target gets a line of its own; the check below looks for the second one's.
  recorder->shareTargets = {"Mail", "Chat"};
  share->ShowSaveDialog();
  Step();
  EXPECT_TRUE(LogContains("Success. User has shared the video toChat"));
  // A new recording drops the finished one first.
  share->StartRecording();
  EXPECT_EQ(recorder->discards, 1);
  // False without a frame in between: the recorder announces the discard during the call, and that
  // listener clears the flag.
  EXPECT_FALSE(share->RecordedGame());
}

TEST_F(SharePlayTest, TheRecordersEventsKeepTheFlags) {
  // The events are plain function pointers, which works because the lambdas below capture nothing
  // and get the recorder as an argument.
  struct Case {
    const char* what;
    void (*event)(LocalScreenRecorder&);
    bool recordingAfter, recordedAfter;
    const char* line;
  };
  // Every row ends with both flags false. The failed start comes while a recording runs, and it
  // clears the running flag as well, because that flag takes the event's result as it is.
  const Case cases[] = {
      {"a failed start",
       [](LocalScreenRecorder& r) {
         r.RecordStarted.Invoke({false, "busy"});
       },
       false, false, "Record start failed: busy"},
      {"a failed stop",
       [](LocalScreenRecorder& r) {
         r.RecordStopped.Invoke({false, "disk"});
       },
       false, false, "Fail. Error: disk"},
      {"an interruption", [](LocalScreenRecorder& r) { r.Interrupt("call"); }, false, false,
       "Video was interrupted with error: call"},
      {"availability lost", [](LocalScreenRecorder& r) { r.SetAvailable(false); }, false, false,
       "Is Recording Avaliable: False"},
      {"a discard", [](LocalScreenRecorder& r) { r.Discard(); }, false, false, "Record Discarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row that takes availability away leaves it off, and StartRecording would then do
    // nothing. Writing the field directly raises no event.
    recorder->available = true;
    share->StartRecording();
    Step();
    // Makes sure the flag was true before the event, so that false afterwards is the event's
    // doing.
    ASSERT_TRUE(share->IsRecording());
    c.event(*recorder);
    EXPECT_EQ(share->IsRecording(), c.recordingAfter);
    EXPECT_EQ(share->RecordedGame(), c.recordedAfter);
    EXPECT_TRUE(LogContains(c.line));
  }
}

TEST_F(SharePlayTest, AStopThatArrivesWithoutARecordingChangesNothing) {
  // The stop reports success, but with no recording running the listener returns before it touches
  // either flag.
  recorder->RecordStopped.Invoke({true, ""});
  EXPECT_FALSE(share->IsRecording());
  EXPECT_FALSE(share->RecordedGame());
}

TEST_F(SharePlayTest, WithoutAnAvailableRecorderNothingIsRecorded) {
  // Set as a field and not through SetAvailable, so no availability event interferes: only the
  // component's own check is tested.
  recorder->available = false;
  share->StartRecording();
  share->StopRecording();
  Step(2);
  EXPECT_EQ(recorder->starts, 0);
  EXPECT_EQ(recorder->stops, 0);
  EXPECT_FALSE(share->IsRecording());
  share->ShowSaveDialog();
  EXPECT_EQ(recorder->shareDialogs, 0) << "nothing recorded, nothing to share";
}

TEST_F(SharePlayTest, DestroyingItStopsAndDiscardsTheRecordingAndUnsubscribes) {
  share->StartRecording();
  Step();
  engine::Destroy(share->gameObject());
  Step();
  EXPECT_EQ(recorder->stops, 1);
  // At least one, because the exact number of discards is not what matters here, only that the
  // recording is not kept.
  EXPECT_GE(recorder->discards, 1);
  // The listeners hold a pointer to the destroyed component, so one still subscribed would write
  // to freed memory here.
  recorder->RecordStarted.Invoke({true, ""});  // nobody listens any more
}

}  // namespace
