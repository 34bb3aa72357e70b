#pragma once
// The records a caller fills to report what the player paid and received (a purchase, a refill,
// an upgrade, a reward, a currency exchange), and the won-card entry the reward screens deal.
// A caller makes one per report and hands it over; nobody keeps it after the call.

#include <optional>
#include <string>
#include <vector>

class DataCard;

// A currency line: "Gold", "Money", "Cups", "Energy", "Tickets", "eventTickets", "Replays",
// "Video"... The type is "PREMIUM" or "GRIND" for the game's own currencies and the currency
// code for real money (IsVirtual false).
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
  // Of a real-money payment only (paid not virtual).
  std::string receipt;
  std::string transactorId;
  std::string productId;
  std::vector<TradeItem> items;
  std::vector<TradeCurrency> currencies;
};

// A currency given for another.
struct Trade {
  TradeCurrency paid;
  TradeCurrency received;
};

// One reward entry of a reward screen: a card (a currency is a card of its own) and its count,
// or the currency's amount.
struct SortedCards {
  const DataCard* card_info = nullptr;
  int num_cards = 0;
  bool isforzada = false;   // a forced first-time card whose count the mission lists
  bool intwotimes = false;  // shown doubled by the card widget
  bool inpremium = false;   // the amount was raised by the premium subscription
};
