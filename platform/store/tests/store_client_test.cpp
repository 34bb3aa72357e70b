// The local store: it connects one frame after it is asked, completes a purchase at once unless
// its script says otherwise, and a client replaced meanwhile answers nobody.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/store_client.h"
#include "tests/support/engine_fixture.h"

namespace {

class Recorder : public StoreListener {
 public:
  void OnInitializeFailed(StoreInitFailure) override { heard.push_back("init failed"); }
  void ProcessPurchase(const std::string& id) override { heard.push_back("bought " + id); }
  void OnPurchaseFailed(const std::string& id, StorePurchaseFailure) override {
    heard.push_back("failed " + id);
  }
  void OnInitialized() override { heard.push_back("initialized"); }
  void OnPurchaseDeferred(const std::string& id) override { heard.push_back("deferred " + id); }
  std::vector<std::string> heard;
};

class StoreClientTest : public coverline::testing::EngineTest {};

TEST_F(StoreClientTest, ConnectsOneFrameLaterAndAnswersPurchasesAsScripted) {
  auto* local = dynamic_cast<LocalStoreClient*>(&StoreClient::Get());
  ASSERT_NE(local, nullptr) << "the local store is installed after a reset";
  Recorder r;
  local->Initialize(&r, {});
  EXPECT_TRUE(r.heard.empty());
  Step();
  local->Purchase("a");
  using Kind = LocalStoreClient::PurchaseAnswer::Kind;
  local->answers = {{Kind::Fail, StorePurchaseFailure::UserCancelled}, {Kind::Defer}, {Kind::Hold}};
  local->Purchase("b");
  local->Purchase("c");
  local->Purchase("d");
  local->CompleteHeld();
  EXPECT_EQ(r.heard, (std::vector<std::string>{"initialized", "bought a", "failed b", "deferred c",
                                               "bought d"}));
  local->Detach(&r);
  local->Deliver("e");
  EXPECT_EQ(r.heard.size(), 5u) << "a detached listener hears nothing";
}

TEST_F(StoreClientTest, AReplacedClientAnswersNobody) {
  Recorder r;
  StoreClient::Get().Initialize(&r, {});
  StoreClient::Install(std::make_unique<LocalStoreClient>());
  Step(2);
  EXPECT_TRUE(r.heard.empty());
}

}  // namespace
