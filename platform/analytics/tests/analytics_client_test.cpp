/*
 * These tests cover the analytics event and its JSON form, the rule for usable URLs, the reading
 * of settings limits, and the client's event queue on disk. The event and URL tests work on values
 * in memory. The queue tests build a client on a folder under the fixture's data folder, record
 * events, then compare the queue file, the log and what a second client reads back. No test sets a
 * collect or engage URL, so nothing is sent. Time moves only by the seconds handed to Pump, which
 * lets the retry tests run without waiting.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/analytics/analytics_event.h"
#include "platform/analytics/analytics_service_client.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(AnalyticsEventTest, ANameAddedAgainReplacesItsValueWhereItStands) {
  AnalyticsEvent e("reward");
  e.SetText("a", "1").SetInt("b", 2).SetText("a", "3");
  EXPECT_EQ(e.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e.Text("a"), "3");
  e.SetBool("b", true);
  // The value is a variant, so setting a boolean replaces the integer together with its type, and
  // the typed getter then finds nothing.
  EXPECT_FALSE(e.Int("b").has_value()) << "the new value keeps its own type";
  EXPECT_EQ(e.Bool("b"), true);
}

TEST(AnalyticsEventTest, EveryTypeIsWrittenAsTheServiceReadsIt) {
  AnalyticsEvent e("transaction");
  AnalyticsParams nested;
  // The quotes and the line break have to be escaped in the output. A raw line break would also
  // split the event in the queue file, where one line is one event.
  nested.SetText("rewardName", "say \"hi\"\n");
  AnalyticsProduct product;
  product.AddItem("VIPPoints", "VIP", 10).AddVirtualCurrency("Gold", "PREMIUM", 160);
  product.SetRealCurrency("EUR", 1.99);
  e.SetText("t", "x")
      .SetInt("i", -3)
      .SetLong("l", 1LL << 40)
      .SetBool("b", false)
      .SetFloat("f", 0.5f)
      .SetDate("d", AnalyticsDate{1798518043587})
      .SetParams("n", nested)
      .SetProduct("p", product);
  std::string out;
  AppendEventJson(out, e, "0b6f2c1e-8a41-4f7e-9c3a-1d2e3f405162", AnalyticsDate{0});
  // The ordered form keeps members as they stand in the text. Plain nlohmann::json sorts them by
  // name, which would make the order check below meaningless.
  const auto j = nlohmann::ordered_json::parse(out);
  EXPECT_EQ(j["eventName"], "transaction");
  EXPECT_EQ(j["eventTimestamp"], "1970-01-01T00:00:00.000Z");
  const auto& p = j["eventParams"];
  std::vector<std::string> order;
  for (const auto& [k, v] : p.items()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"t", "i", "l", "b", "f", "d", "n", "p"}));
  EXPECT_EQ(p["i"], (nlohmann::ordered_json{{"type", "int"}, {"value", -3}}));
  EXPECT_EQ(p["l"]["type"], "long");
  // 2^40 does not fit in 32 bits, so a value narrowed on its way out would show here.
  EXPECT_EQ(p["l"]["value"], 1LL << 40);
  EXPECT_EQ(p["b"]["value"], false);
  // 0.5 is exact in binary, so the float written and the double read back compare equal.
  EXPECT_EQ(p["f"]["value"], 0.5);
  EXPECT_EQ(p["d"]["value"], "2026-12-29T04:20:43.587Z");
  EXPECT_EQ(p["n"]["value"]["rewardName"]["value"], "say \"hi\"\n");
  EXPECT_EQ(p["p"]["value"]["realCurrency"]["amount"], 199);
  EXPECT_EQ(p["p"]["value"]["virtualCurrencies"][0]["name"], "Gold");
}

TEST(AnalyticsEventTest, APriceBecomesTheCurrencysSmallestUnit) {
  struct Case {
    const char* code;
    double price;
    int64_t units;
  };
  // The factor depends on the currency: 100 for USD and EUR, 1 for JPY, 1000 for KWD. 12.995 EUR
  // is 1299.5 cents and must give 1300, where cutting off the fraction would give 1299.
  for (const Case& c : {Case{"USD", 0.99, 99}, Case{"EUR", 12.995, 1300}, Case{"JPY", 120, 120},
                        Case{"KWD", 1.5, 1500}}) {
    AnalyticsProduct p;
    p.SetRealCurrency(c.code, c.price);
    EXPECT_EQ(p.realCurrency()->amount, c.units) << c.code;
  }
}

TEST(AnalyticsUrlTest, PlainHttpIsOnlyForThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c :
       {Case{"https://analytics.example.org/collect", true},
        Case{"http://127.0.0.1:8787/analytics/collect", true}, Case{"http://127.9.0.3/x", true},
        Case{"http://localhost:1/x", true}, Case{"http://[::1]:8787/x", true},
        Case{"http://analytics.example.org/collect", false},
        Case{"http://127.0.0.1.example.org/x", false}, Case{"http://user@10.0.0.1/x", false},
        Case{"http://127.0.0.1:1@10.0.0.1/x", false}, Case{"http://10.0.0.1#@127.0.0.1/x", false},
        Case{"http://10.0.0.1?@127.0.0.1/x", false}, Case{"http://10.0.0.1\\@127.0.0.1/x", false},
        Case{"http://127.0.0.1\\@10.0.0.1/x", false}, Case{"http://127.0.0.1?to=10.0.0.1", true},
        Case{"ftp://127.0.0.1/x", false}, Case{"127.0.0.1:8787", false}}) {
    EXPECT_EQ(AnalyticsUrlAllowed(c.url), c.allowed) << c.url;
  }
}

class AnalyticsQueueTest : public coverline::testing::EngineTest {};

TEST_F(AnalyticsQueueTest, SettingsLimitsAreWholeCountsAndFiniteDelays) {
  struct Case {
    const char* limits;
    const char* refusal;  // nullptr: read
  };
  // Load checks in the order above 0, whole, not too large, and each bad value gets past the
  // checks before its own. 0.5 is above 0 but not whole; 1e300 counts as whole but exceeds both
  // size_t and float.
  const Case cases[] = {
      {R"({"maxBatchEvents": 50, "firstRetrySeconds": 0.5})", nullptr},
      {R"({"maxBatchEvents": 0})", "\"limits.maxBatchEvents\" must be a number above 0"},
      {R"({"maxBatchEvents": 0.5})", "\"limits.maxBatchEvents\" must be a whole number"},
      {R"({"maxQueuedEvents": 1e300})", "\"limits.maxQueuedEvents\" is too large"},
      {R"({"maxRetrySeconds": 1e300})", "\"limits.maxRetrySeconds\" is too large"},
  };
  const auto file = dataDir() / "analytics.json";
  for (const Case& c : cases) {
    // The stream is a temporary, closed at the end of the statement, so Load sees the complete
    // text.
    std::ofstream(file) << R"({"limits": )" << c.limits << "}";
    try {
      const AnalyticsSettings s = AnalyticsSettings::Load(file);
      EXPECT_EQ(c.refusal, nullptr) << c.limits;
      EXPECT_EQ(s.maxBatchEvents, 50u);
      EXPECT_EQ(s.firstRetrySeconds, 0.5f);
    } catch (const std::runtime_error& e) {
      // This must be an ASSERT: it leaves the test before a null refusal reaches find.
      ASSERT_NE(c.refusal, nullptr) << c.limits << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnalyticsQueueTest, AFullQueueDropsItsOldestWithOneLogLine) {
  AnalyticsServiceClient client(dataDir() / "a");
  AnalyticsSettings s;
  s.devKey = "k";
  s.maxQueuedEvents = 10;
  client.Start(s);
  // A tenth of 10 is 1, so from the eleventh event on each one drops one old event and rewrites
  // the file, leaving 15 to 24. No upload makes room, so the drop is logged once.
  for (int i = 0; i < 25; ++i) {
    AnalyticsEvent e("navigation");
    e.SetInt("index", i);
    client.RecordEvent(e);
  }
  client.WriteQueue();
  EXPECT_LE(client.QueuedCount(), 10u);
  EXPECT_EQ(CountLog("the event queue is full"), 1u);
  // The newest are kept, also in the file.
  std::ifstream in(client.QueueFile());
  std::string line, last;
  size_t lines = 0;
  while (std::getline(in, line)) {
    last = line;
    ++lines;
  }
  EXPECT_EQ(lines, client.QueuedCount());
  EXPECT_EQ(nlohmann::json::parse(last)["eventParams"]["index"]["value"], 24);
}

TEST_F(AnalyticsQueueTest, AClientWithoutTheKeyOfItsEnvironmentIsNotStarted) {
  AnalyticsServiceClient client(dataDir() / "a");
  AnalyticsSettings s;
  s.environment = "live";
  s.devKey = "only-dev";
  EXPECT_FALSE(client.Start(s));
  EXPECT_FALSE(client.IsStarted());
  EXPECT_FALSE(LogContains("only-dev"));
  bool failed = false;
  client.RequestEngagement(
      "VideoViewer", [](bool, const nlohmann::json*) {},
      [&](const std::string&) { failed = true; });
  EXPECT_FALSE(failed) << "handlers run in a frame";
  // Pump finishes engagements before it checks whether the client has started, so even a client
  // without a key reports the failure.
  client.Pump(0.016f);
  EXPECT_TRUE(failed);
}

TEST_F(AnalyticsQueueTest, ADamagedInstallIdIsReplacedAndAGoodOneKept) {
  const auto folder = dataDir() / "a";
  std::filesystem::create_directories(folder);
  const auto idFile = folder / "analytics_user_id";
  const std::string kept = "0b6f2c1e-8a41-4f7e-9c3a-1d2e3f405162";
  struct Case {
    std::string stored;
    bool keptAsIs;
  };
  const Case cases[] = {{kept + "\n", true},
                        {std::string(200, 'a') + "\n", false},
                        {std::string("\x89\x01\xfe\x7f\x02", 5), false}};
  // The constructor does all the work: it reads the id, and if that is empty, over 128 characters
  // or not printable ASCII, writes a new one at once.
  for (const Case& c : cases) {
    std::ofstream(idFile, std::ios::binary | std::ios::trunc) << c.stored;
    AnalyticsServiceClient client(folder);
    std::string onDisk;
    std::getline(std::ifstream(idFile), onDisk);
    EXPECT_EQ(onDisk, client.UserID()) << "the file holds the id in use";
    if (c.keptAsIs) {
      EXPECT_EQ(client.UserID(), kept);
    } else {
      // 32 hexadecimal digits and 4 hyphens.
      EXPECT_EQ(client.UserID().size(), 36u) << "a new id";
      EXPECT_TRUE(LogContains("is damaged; a new one is made", engine::LogLevel::Warning));
    }
  }
}

TEST_F(AnalyticsQueueTest, ACutLineOfTheQueueFileIsDroppedWhenItIsRead) {
  std::filesystem::create_directories(dataDir() / "a");
  std::ofstream(dataDir() / "a" / "analytics_queue.jsonl")
      << "{\"eventName\":\"loadGame\"}\n{\"eventName\":\"navi";
  // The second line does not end in a closing brace, so loading skips it and rewrites the file.
  // Otherwise the next appended event would be joined to the cut line.
  AnalyticsServiceClient client(dataDir() / "a");
  EXPECT_EQ(client.QueuedCount(), 1u);
}

// A disk with no room: while it lasts, every write of a file fails (the process may not grow any
// file), as the device's full storage does.
class FullDisk {
 public:
  // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default;
  // ignored, the write just fails. Only the soft limit becomes 0, since an unprivileged process
  // could not raise a lowered hard limit again. The limit holds for the whole process, so keep
  // this object's scope short.
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  // Undone in reverse, so that no write meets the zero limit with the old signal handling back.
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// A missing or empty file gives an empty list. A cut line makes parse throw, so a returned list
// also shows that each line was whole.
std::vector<int> QueuedIndexes(const std::filesystem::path& file) {
  std::vector<int> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    out.push_back(nlohmann::json::parse(line)["eventParams"]["index"]["value"]);
  return out;
}

// Events recorded while the disk is full, by the frame's append or by the rewrite a full queue
// makes, reach the file once there is room again, and the events already in it are never lost:
// the next run reads the whole queue.
TEST_F(AnalyticsQueueTest, AFullDiskLosesNoQueuedEventOnceThereIsRoomAgain) {
  struct Case {
    const char* what;
    int recordedWhileFull;  // the queue holds 4: the fifth event drops the oldest and rewrites
    std::vector<int> kept;
  };
  // Events 0 to 2 are on disk before it fills. With one more, event 3 waits for the frame's
  // append, which fails. With two, event 4 finds the queue at its limit of 4, drops event 0 (4 /
  // 10 is 0, raised to 1) and attempts the rewrite itself.
  const Case cases[] = {{"an append", 1, {0, 1, 2, 3}}, {"a rewrite", 2, {1, 2, 3, 4}}};
  int n = 0;
  for (const Case& c : cases) {
    const auto folder = dataDir() / ("q" + std::to_string(n++));
    {
      AnalyticsServiceClient client(folder);
      AnalyticsSettings s;
      s.devKey = "k";
      s.maxQueuedEvents = 4;
      client.Start(s);
      int index = 0;
      auto record = [&] {
        AnalyticsEvent e("navigation");
        e.SetInt("index", index++);
        client.RecordEvent(e);
      };
      for (int i = 0; i < 3; ++i) record();
      client.WriteQueue();
      {
        FullDisk full;
        for (int i = 0; i < c.recordedWhileFull; ++i) record();
        client.Pump(0.016f);
        // The clock is now at about 0.03 s, well before the retry a second after the failure, so
        // this frame attempts no write and logs nothing more.
        client.Pump(0.016f);
      }
      EXPECT_EQ(QueuedIndexes(client.QueueFile()), (std::vector<int>{0, 1, 2})) << c.what;
      EXPECT_EQ(CountLog("queued events are kept and written again later"), 1u) << c.what;
      ClearLog();
    }
    // The client has closed by now. Its destructor clears the retry time first, so the whole queue
    // is written although the second has not passed.
    EXPECT_EQ(QueuedIndexes(folder / "analytics_queue.jsonl"), c.kept) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics_queue.jsonl.tmp")) << c.what;
    AnalyticsServiceClient next(folder);
    EXPECT_EQ(next.QueuedCount(), c.kept.size()) << c.what;
  }
}

// The frames write the whole queue again a second after the failure, without waiting for the
// client to close.
TEST_F(AnalyticsQueueTest, AFailedWriteIsTriedAgainASecondLater) {
  AnalyticsServiceClient client(dataDir() / "a");
  AnalyticsSettings s;
  s.devKey = "k";
  client.Start(s);
  AnalyticsEvent e("navigation");
  e.SetInt("index", 7);
  {
    FullDisk full;
    client.RecordEvent(e);
    client.Pump(0.016f);
  }
  // The append failed at 0.016 s, which puts the retry at 1.016 s. This frame reaches 0.616 s and
  // writes nothing; the next reaches 1.216 s and rewrites the queue.
  client.Pump(0.6f);
  EXPECT_EQ(QueuedIndexes(client.QueueFile()), std::vector<int>{});
  client.Pump(0.6f);
  EXPECT_EQ(QueuedIndexes(client.QueueFile()), std::vector<int>{7});
  EXPECT_TRUE(LogContains("the event queue is written again"));
}

}  // namespace
