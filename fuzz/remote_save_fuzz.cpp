// The remote copies of the progress and the card collection (misdatos.dat and miscartas.dat of
// the cloud: another device's save, or one damaged on the way), read as the cloud checks read
// them: the session stamp and whether it is live, the save's date, and the two states side by
// side as the replace-save question sums them up. The progress comes before the first zero
// byte, the card collection after it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/game_session.h"
#include "app/replace_save_dialog.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/platform/date_time.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  const std::string_view text = coverline::fuzz::Text(data, size);
  const size_t zero = text.find('\0');
  const std::string_view progress = text.substr(0, zero);
  const std::string_view cards =
      zero == std::string_view::npos ? std::string_view() : text.substr(zero + 1);

  std::vector<SavedDataTuple> entries;
  if (SavedData::ParseEntries(progress, entries) != SavedData::kLoaded) entries.clear();
  std::vector<CombinedDataCards> deck;
  std::optional<engine::DateTime> deckDate;
  LoadCartas::ParseCollection(cards, deck, deckDate);

  if (const std::optional<GameSession> session = GameSessionUtils::GetSessionFromData(entries)) {
    (void)GameSessionUtils::IsCurrentDeviceForLock(*session);
    (void)GameSessionUtils::IsCurrentDeviceForSync(*session);
    (void)GameSessionUtils::IsLive(*session, engine::DateTime::FromUnixSeconds(1798502400));
  }
  if (const std::optional<engine::DateTime> date = SavedData::GetSaveGameDate(entries))
    (void)GameStateUI::DateText(*date);
  if (deckDate) (void)GameStateUI::DateText(*deckDate);
  (void)SavedData::IsNewerThanCurrentSaveGame(entries);
  (void)LoadCartas::CalculateLevelCombat(deck, entries);
  return 0;
}
