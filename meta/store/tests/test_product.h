/*
 * Gives one id for every store and echoes the purchase callbacks as text. OnPurchase, OnRestore
 * and OnPending each go through Tell, which appends to a vector the caller owns, so several
 * products given the same vector record their calls in the order they happened. That vector must
 * outlive the product.
 */
#pragma once
// A product for tests: an id, a kind, and a grant that writes into a shared story.

#include <string>
#include <vector>

#include "ui/upper_bar/purchaseable_product.h"

namespace coverline::testing {

class TestProduct : public IPurchaseableProduct {
 public:
  TestProduct(std::string id, std::vector<std::string>* story,
              ProductTypeHelper kind = ProductTypeHelper::GOLD)
      : id_(std::move(id)), story_(story), kind_(kind) {}
  std::string GetiOSId() const override { return id_; }
  std::string GetGPId() const override { return id_; }
  std::string GetAmazonId() const override { return id_; }
  std::string GetTestiOSId() const override { return id_; }
  std::string GetTestGPId() const override { return id_; }
  std::string GetId() const override { return id_; }
  PurchaseType GetPurchaseType() const override { return PurchaseType::CONSUMABLE; }
  bool IsAssetBundle() const override { return false; }
  ProductTypeHelper GetProductType() const override { return kind_; }
  void LocalizeProduct(const PurchaseableProductMetadata& m) override { metadata = m; }
  void OnPurchase() override { Tell("grant "); }
  void OnRestore() override { Tell("restore "); }
  void OnPending() override { Tell("pending "); }
  bool IsAvailable() const override { return true; }
  std::string GetStoreSpecificId() const override { return id_; }
  bool IsARenew() const override { return false; }
  bool PurchasedOnce() const override { return false; }

  // Public so a test can read what LocalizeProduct last stored; each call replaces the value.
  PurchaseableProductMetadata metadata;

 private:
  // Puts the word before the id, so a grant of id "a" adds "grant a". With a null story nothing is
  // recorded.
  void Tell(const char* what) {
    if (story_) story_->push_back(what + id_);
  }
  std::string id_;
  std::vector<std::string>* story_;
  ProductTypeHelper kind_;
};

}  // namespace coverline::testing
