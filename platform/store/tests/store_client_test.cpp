// The local store: it connects one frame after it is asked, answers each purchase as configured
// (the content's file, a product's own answer, or the test's script), keeps a purchase in the
// data folder until the game confirms it and reports it again at the next connection, and a
// client replaced meanwhile answers nobody.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"

namespace {

using Kind = LocalStoreClient::PurchaseAnswer::Kind;

// Writes every report as a short text into one list, so a test can compare the order of different
// kinds of report in a single check. Full records and failure reasons are kept beside it for
// closer checks.
class Recorder : public StoreListener {
 public:
  void OnInitializeFailed(StoreInitFailure) override { heard.push_back("init failed"); }
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
    heard.push_back("bought " + args.purchasedProduct.id);
    records.push_back(args.purchasedProduct);
    return answer;
  }
  void OnPurchaseFailed(const StoreProduct& p, StorePurchaseFailure reason) override {
    heard.push_back("failed " + p.id);
    reasons.push_back(reason);
  }
  void OnInitialized() override { heard.push_back("initialized"); }
  void OnPurchaseDeferred(const StoreProduct& p) override { heard.push_back("deferred " + p.id); }
  // Complete makes the store confirm at once; a test sets Pending to leave the purchase
  // unconfirmed.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  std::vector<std::string> heard;
  std::vector<StoreProduct> records;
  std::vector<StorePurchaseFailure> reasons;
};

class StoreClientTest : public coverline::testing::EngineTest {
 protected:
  // Looked up afresh at each use, because Install and a reset destroy the earlier client. The cast
  // gives null if another kind of client is installed.
  LocalStoreClient* Local() { return dynamic_cast<LocalStoreClient*>(&StoreClient::Get()); }
  void Connect(Recorder& r, std::vector<StoreProductDefinition> products = {}) {
    Local()->Initialize(&r, std::move(products));
    // The one frame that AnswerConnectionLater waits for.
    Step();
  }
};

TEST_F(StoreClientTest, ConnectsOneFrameLaterAndAnswersPurchasesAsScripted) {
  ASSERT_NE(Local(), nullptr) << "the local store is installed after a reset";
  Recorder r;
  Local()->Initialize(&r, {});
  EXPECT_TRUE(r.heard.empty());
  Step();
  LocalStoreClient* local = Local();
  local->Purchase("a");
  // Set after "a" was bought, so "a" is answered by the configuration, while b, c and d take the
  // three answers in turn.
  local->answers = {{Kind::Fail, StorePurchaseFailure::UserCancelled}, {Kind::Defer}, {Kind::Hold}};
  local->Purchase("b");
  local->Purchase("c");
  local->Purchase("d");
  // Completes "d", the held one, before the deferred "c", which is why "bought d" comes ahead of
  // "bought c" in the expected list.
  local->CompleteHeld();
  local->CompleteDeferred();
  EXPECT_EQ(r.heard, (std::vector<std::string>{"initialized", "bought a", "failed b", "deferred c",
                                               "bought d", "bought c"}));
  EXPECT_EQ(local->purchases, (std::vector<std::string>{"a", "b", "c", "d"}));
  local->Detach(&r);
  // Answer still runs without a listener, but Report returns at once, so the count stays at the
  // six entries above.
  local->Deliver("e");
  EXPECT_EQ(r.heard.size(), 6u) << "a detached listener hears nothing";
}

TEST_F(StoreClientTest, TheContentsConfigurationApprovesEveryProductWithItsMetadata) {
  Recorder r;
  // The empty store id makes the store fall back on the catalogue id, checked below.
  Connect(r, {{"pack_a", "", StoreProductType::Consumable}});
  ASSERT_EQ(Local()->products().size(), 1u);
  const StoreProduct& p = Local()->products()[0];
  EXPECT_EQ(p.id, "pack_a");
  EXPECT_EQ(p.storeSpecificId, "pack_a");
  EXPECT_FALSE(p.isoCurrencyCode.empty());
  EXPECT_GT(p.localizedPrice, 0);
  Local()->Purchase("pack_a");
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_FALSE(r.records[0].transactionID.empty());
  EXPECT_TRUE(r.records[0].hasReceipt());
  // The recorder answered Complete, so the store confirmed the purchase itself; the test never
  // calls ConfirmPendingPurchase.
  EXPECT_EQ(Local()->confirmed, std::vector<std::string>{r.records[0].transactionID});
}

TEST_F(StoreClientTest, EachProductAnswersAsItsConfigurationSays) {
  struct Case {
    const char* json;
    std::string heard;
    std::optional<StorePurchaseFailure> reason;
  };
  const Case cases[] = {
      {R"({"answer": "approve"})", "bought p", std::nullopt},
      {R"({"answer": "cancel"})", "failed p", StorePurchaseFailure::UserCancelled},
      {R"({"answer": "fail", "reason": "PaymentDeclined"})", "failed p",
       StorePurchaseFailure::PaymentDeclined},
      {R"({"answer": "fail"})", "failed p", StorePurchaseFailure::Unknown},
      {R"({"answer": "pending"})", "deferred p", std::nullopt},
  };
  for (const Case& c : cases) {
    StoreClient::Install(std::make_unique<LocalStoreClient>());
    // Otherwise Initialize would apply the content's file over the case's own document.
    Local()->readConfiguration = false;
    // The first case becomes {"products": {"p": {"answer": "approve"}}}.
    Local()->ApplyConfiguration(std::string(R"({"products": {"p": )") + c.json + "}}", "test");
    Recorder r;
    Connect(r);
    Local()->Purchase("p");
    // One entry for the connection and one for the purchase, so the answer under test is heard[1].
    ASSERT_EQ(r.heard.size(), 2u) << c.json;
    EXPECT_EQ(r.heard[1], c.heard) << c.json;
    if (c.reason) {
      ASSERT_EQ(r.reasons.size(), 1u);
      EXPECT_EQ(r.reasons[0], *c.reason) << c.json;
    }
  }
}

TEST_F(StoreClientTest, ABadConfigurationIsReportedAndApprovesEverything) {
  // No connection is needed: the document is applied directly, and the given file name must appear
  // in the logged error.
  Local()->ApplyConfiguration(R"({"products": {"p": {"answer": "maybe"}}})", "test.json");
  EXPECT_TRUE(LogContains("test.json: unknown answer \"maybe\"", engine::LogLevel::Error));
  EXPECT_TRUE(Local()->productConfigs.empty());
  EXPECT_EQ(Local()->defaults.answer.kind, Kind::Complete);
}

TEST_F(StoreClientTest, APurchaseNotConfirmedIsReportedAgainAtTheNextConnection) {
  Recorder r;
  // Pending keeps the record in the unconfirmed list and in the data file, which the second client
  // then reads.
  r.answer = PurchaseProcessingResult::Pending;
  Connect(r, {{"gold_100", "", StoreProductType::Consumable}});
  Local()->Purchase("gold_100");
  ASSERT_EQ(Local()->unconfirmed().size(), 1u);
  const std::string tx = r.records[0].transactionID;
  // A new start of the game: a new store over the same data folder.
  StoreClient::Install(std::make_unique<LocalStoreClient>());
  Recorder again;
  again.answer = PurchaseProcessingResult::Pending;
  Connect(again, {{"gold_100", "", StoreProductType::Consumable}});
  EXPECT_EQ(again.heard, (std::vector<std::string>{"initialized", "bought gold_100"}));
  ASSERT_EQ(again.records.size(), 1u);
  EXPECT_EQ(again.records[0].transactionID, tx) << "the same transaction";
  // Confirms from the reloaded record; the transaction id, which is stored in the file, is what
  // the store matches.
  Local()->ConfirmPendingPurchase(again.records[0]);
  StoreClient::Install(std::make_unique<LocalStoreClient>());
  Recorder third;
  Connect(third);
  EXPECT_EQ(third.heard, std::vector<std::string>{"initialized"}) << "confirmed: never again";
  Local()->Purchase("gold_100");
  // The third client read the saved counter, so its purchase gets a later number although no
  // record was left in the file.
  EXPECT_NE(third.records.at(0).transactionID, tx) << "a new purchase, a new transaction";
}

TEST_F(StoreClientTest, ADamagedDataFileIsLoggedAndTheStoreConnectsWithNothingPending) {
  // In order: broken syntax, a text as a number, a number as a list, a good record followed by one
  // that is not an object, a date that fits 64 bits but is out of range, a date beyond 64 bits,
  // and a counter written as a floating-point number. The fourth shows that one bad record
  // discards the good one too.
  const char* const files[] = {
      "{\"unconfirmed\": [",
      R"({"nextTransaction": "7"})",
      R"({"unconfirmed": 5})",
      R"({"unconfirmed": [{"id": "gold_100", "transactionID": "1"}, 1]})",
      R"({"subscriptions": [{"id": "vip", "transactionDate": 9223372036854775807}]})",
      R"({"subscriptions": [{"id": "vip", "transactionDate": 13443031134430317215538393}]})",
      R"({"nextTransaction": 1e30})",
  };
  for (const char* text : files) {
    // Without this, the message from an earlier file would satisfy the log check for a later one.
    ClearLog();
    StoreClient::Install(std::make_unique<LocalStoreClient>());
    // The file may be written after the client is installed because it is read at Initialize, not
    // at construction. The temporary stream closes at the end of the statement, before Connect
    // reads the file.
    std::ofstream(std::filesystem::path(engine::Application::persistentDataPath()) /
                  LocalStoreClient::kDataFile)
        << text;
    Recorder r;
    Connect(r, {{"gold_100", "", StoreProductType::Consumable}});
    EXPECT_EQ(r.heard, std::vector<std::string>{"initialized"}) << text;
    EXPECT_TRUE(Local()->unconfirmed().empty()) << text;
    EXPECT_TRUE(LogContains("local_store.json cannot be read", engine::LogLevel::Error)) << text;
  }
}

TEST_F(StoreClientTest, AFailedConnectionAndAReplacedClientAnswerAsExpected) {
  Recorder r;
  // Left set for the second Initialize as well, so `nobody` would hear "init failed" if the
  // replaced client still answered.
  Local()->initFailure = StoreInitFailure::NoProductsAvailable;
  Connect(r);
  EXPECT_EQ(r.heard, std::vector<std::string>{"init failed"});
  Recorder nobody;
  StoreClient::Get().Initialize(&nobody, {});
  // Replaced before any frame has passed, while the answer is still waiting.
  StoreClient::Install(std::make_unique<LocalStoreClient>());
  // Two frames, one more than the answer takes, so that a late report would be caught as well.
  Step(2);
  EXPECT_TRUE(nobody.heard.empty());
}

}  // namespace
