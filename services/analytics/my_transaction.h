#pragma once
// The record a caller fills to report what the player paid and received (a purchase, a refill,
// an upgrade, a reward), and the won-card entry the reward screens deal.

#include <optional>
#include <string>
#include <vector>

class DataCard;

// A currency line: "Gold", "Money", "Cups", "Energy", "Tickets", "eventTickets", "Video"...
// The type is "PREMIUM" or "GRIND" for the game's own currencies.
struct TradeCurrency {
  std::string name;
  std::string type;
  int quantity = 0;
  bool IsVirtual = true;
};

// An item line: a card's name and its kind ("CHARACTER", "SKILL", "Card", "levelUp"...).
struct TradeItem {
  std::string name;
  std::string type;
  int quantity = 0;
};

struct MyTransaction {
  std::optional<TradeCurrency> paid;  // absent for a free reward
  std::vector<TradeItem> items;
  std::vector<TradeCurrency> currencies;
};

// One card a reward screen dealt, with its count.
struct SortedCards {
  const DataCard* card_info = nullptr;
  int num_cards = 0;
};
