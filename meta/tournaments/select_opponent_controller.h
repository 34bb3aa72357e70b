#pragma once
// The opponent choice of the tournament screen. So far only the choice's static record, which
// starts at -1 and which nothing changes yet; the analytics name a duel's mission after it.

class SelectOpponentController {
 public:
  static inline int choice = -1;
};
