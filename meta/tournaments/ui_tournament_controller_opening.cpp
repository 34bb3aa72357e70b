// The tournament screen: opening, loading the calendar, the title refresh and the countdown.

#include <algorithm>
#include <exception>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/economy/currency_conversion.h"
#include "meta/tournaments/data_tournament.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/select_opponent_controller.h"
#include "meta/tournaments/tournament_utils.h"
#include "meta/tournaments/ui_tournament_controller.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (engine::GameObject* go = panel.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// The separator goes before every name but the first: two characters give "A - B", one gives "A",
// none gives an empty string.
std::string CharacterNames(const DataTournament& tournament) {
  std::string names;
  for (const DataCharacter* character : tournament.CompatibleCharacters()) {
    if (!names.empty()) names += " - ";
    names += character->name;
  }
  return names;
}

}  // namespace

// Picks at most one random card per kind, the character before the weapon. A kind without a card
// of positive porcentajeAparicion is skipped, so resultcards may hold two, one or no entries. The
// stored pointers lead into the list of LoadCartas, which must outlive them.
void UITournamentController::PickChestPreviewCards() {
  resultcards.clear();
  const DataCards* cards = LoadCartas::allcards();
  if (!cards) return;
  for (DataCard::_categoria kind :
       {DataCard::_categoria::carta_personaje, DataCard::_categoria::carta_weapon}) {
    std::vector<const DataCard*> pool;
    for (const DataCard& card : cards->cards)
      if (card.categoria == kind && card.porcentajeAparicion > 0) pool.push_back(&card);
    if (pool.empty()) continue;
    // The upper bound has to be exclusive: a pool of 3 needs an index from 0 to 2.
    resultcards.push_back(
        pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))]);
  }
}

// Loads everything first and then takes exactly one way on, in this order: leftover cups, pending
// results, entry into the running tournament, or a toast and the main menu.
engine::Routine<> UITournamentController::Opening() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
  ShowConnecting();
  LoadCartas::initializeCards();
  PickChestPreviewCards();
  alltournaments = DataTournaments::Load();
  // Awaited because the choices below read the tournament pointers and the two availability flags
  // that it sets.
  co_await StartRoutine(LoadTournaments());

  Show(TournamentInfo, false);
  Show(RankedRewardsInfo, false);
  Show(RivalRank_RankedRewardsInfo, false);
  Show(SelectOpponentInfo, false);
  Show(Market, false);
  if (engine::GameObject* panel = SelectOpponentInfo.get())
    oponentController = panel->GetComponent<SelectOpponentController>();
  actualLevelCombat = LoadCartas::ActualLevelCombat();
  CloseConnecting();
  Show(skirmish_oldmodel_obj, true);
  Show(skirmish_rivalrank_obj, false);

  // Cups left from the old tournaments are converted first: the conversion panel alone.
  const int cups = SavedData::LoadInt(kCupsKey, 0);
  // Cups end the opening here even when no conversion panel is set, so neither results nor an
  // entry follow in the same visit.
  if (cups >= 1) {
    if (CurrencyConversion* conversion = ConversionUI.get())
      conversion->Show(kCupsKey, cups);
    else
      engine::Debug::LogWarning("[UITournamentController] " + std::to_string(cups) +
                                " cups wait for a conversion panel");
    co_return;
  }

  // A player whose last tournament is not the current one has finished it: last id 3 with current
  // id 4 marks the rewards as pending. Between tournaments myactualtournament holds the next one
  // to open, so the check works then too.
  if (myactualtournament && PlayerDataHelper::HasPlayerTookPlaceInTournament() &&
      PlayerDataHelper::LastTournamentPlayed() != myactualtournament->id &&
      !PlayerDataHelper::HasTournamentPendingRewards())
    PlayerDataHelper::SetPendingRewards(true);

  // The flag is read again to catch both the one set just above and one left by an earlier visit.
  if (PlayerDataHelper::HasTournamentPendingRewards()) {
    StartRoutine(ShowTournamentResults());
    co_return;
  }
  if (connectionAvailable && tournamentAvailable) {
    EnterTournament();
    co_return;
  }
  // The connection is tested first, because tournamentAvailable says nothing current when the
  // calendar could not be evaluated.
  StartRoutine(ErrorThenMain(connectionAvailable ? kNoSkirmish : kNoConnection));
}

// Sorts the calendar into running and upcoming tournaments at the internet time and picks the
// current and the next. The early returns start neither loop, so titles and countdown are not
// refreshed after a failed load.
engine::Routine<> UITournamentController::LoadTournaments() {
  if (!alltournaments) co_return;
  CoroutineWrapper<WWWResponse> check(InternetReachability::CheckReachabilityInternet(false), this);
  co_await check;
  const WWWResponse* response = check.Result();
  if (!response) {
    connectionAvailable = false;
    co_return;
  }
  engine::Debug::Log("Response: " + response->error.value_or(""));
  connectionAvailable = !response->error.has_value();
  if (!connectionAvailable) co_return;

  const engine::DateTime date = response->date;
  last_requested = date;
  const std::vector<DataTournament>& list = alltournaments->list_tournaments;
  // A failure while generating dates is logged and does not stop the load; the searches below go
  // on with the dates available.
  try {
    TournamentUtils::GenerateNextDates(list, date);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[UITournamentController] the calendar: ") + e.what());
  }
  std::vector<DataTournamentSearch> searches;
  searches.reserve(list.size());
  // Each search keeps the address of a list entry, and the chosen ones end up in the member
  // pointers. The list must not be replaced or resized while those are in use.
  for (const DataTournament& t : list)
    searches.push_back(
        {&t, TournamentUtils::LoadUTCStartDate(t, date), TournamentUtils::LoadUTCEndDate(t, date)});
  const int64_t now = date.ToFileTimeUtc();
  const auto sorted = [](std::vector<DataTournamentSearch> v) {
    // std::sort needs a strict order, so equal entries must give false; hence `< 0` and not `<=
    // 0`.
    std::sort(v.begin(), v.end(), [](const DataTournamentSearch& a, const DataTournamentSearch& b) {
      return TournamentUtils::SortAvailableDataTournamentSearch(a, b) < 0;
    });
    return v;
  };
  std::vector<DataTournamentSearch> running, upcoming;
  for (const DataTournamentSearch& s : searches) {
    // Both ends are inclusive. With start 100 and end 200, a tournament is upcoming at 99, running
    // at 100 and at 200, and in neither list at 201.
    if (s.start <= now && now <= s.end) running.push_back(s);
    if (now < s.start) upcoming.push_back(s);
  }
  upcoming = sorted(upcoming);
  myactualtournament = nullptr;
  mynexttournament = nullptr;
  if (running.empty()) {
    tournamentAvailable = false;
    Centinelas::CurrentTournamentID = -1;
    if (!upcoming.empty()) {
      // With nothing running, the first upcoming tournament takes the current slot and its start
      // is stored as the "end" date. The countdown can then use one date for both cases, and
      // tournamentAvailable decides between "CLOSE IN" and "OPEN IN".
      myactualtournament = upcoming[0].tournament;
      currentTournamentEndDate = engine::DateTime::FromFileTimeUtc(upcoming[0].start);
      if (upcoming.size() > 1) {
        mynexttournament = upcoming[1].tournament;
        nextTournamentStartDate = engine::DateTime::FromFileTimeUtc(upcoming[1].start);
        Centinelas::CurrentTournamentDate = nextTournamentStartDate;
      }
    }
  } else {
    tournamentAvailable = true;
    running = sorted(running);
    myactualtournament = running[0].tournament;
    Centinelas::CurrentTournamentID = myactualtournament->id;
    Centinelas::CurrentTournamentName = myactualtournament->name;
    currentTournamentEndDate = engine::DateTime::FromFileTimeUtc(running[0].end);
    Centinelas::CurrentTournamentDate = currentTournamentEndDate;
    if (!upcoming.empty()) {
      mynexttournament = upcoming[0].tournament;
      nextTournamentStartDate = engine::DateTime::FromFileTimeUtc(upcoming[0].start);
    }
  }
  if (engine::Button* button = CurrentTournamentButton.get())
    button->interactable = tournamentAvailable;
  // Started last, since both loops read the pointers and dates set above.
  StartRoutine(Countdown());
  StartRoutine(TitleRefresh());
}

void UITournamentController::RefreshTitles() {
  const auto modeSprite = [this](const DataTournament& t) -> std::shared_ptr<engine::Sprite> {
    // A negative mode becomes a huge size_t, so the one comparison below rejects values on both
    // sides of the range.
    const size_t mode = static_cast<size_t>(t.mode_player);
    if (mode >= spritesTipoMission.size() || !spritesTipoMission[mode]) return nullptr;
    const engine::AssetRef<engine::Sprite>& ref = spritesTipoMission[mode];
    // The aliasing constructor: the result points at the sprite but shares ownership with the
    // holder, which keeps the asset alive while the image uses it.
    return std::shared_ptr<engine::Sprite>(ref.holder(), ref.get());
  };
  if (const DataTournament* t = myactualtournament) {
    const std::string title = LoadLanguage::gettext(t->name);
    SetText(title_tournament, title);
    // The comparison uses the untranslated name, so it does not depend on the player's language.
    SetText(title_tournament_detail, t->name == kUndergroundName ? kUndergroundDetail : title);
    SetText(rr_title_tournament, LoadLanguage::gettext("RANKING POSITION"));
    SetText(title_nexttournament,
            mynexttournament ? LoadLanguage::gettext(mynexttournament->name) : std::string());
    SetText(characters_compatibles_text, CharacterNames(*t));
    const auto sprite = modeSprite(*t);
    if (engine::Image* icon = tipomission.get()) icon->setSprite(sprite);
    if (engine::Image* icon = tipomission_detail.get()) icon->setSprite(sprite);
    // A tournament without a banner image keeps the scene's.
    if (engine::Image* banner = t->imageloading ? imagebg.get() : nullptr) {
      const auto& image = t->imageloading;
      banner->setSprite(TextureSpriteManager::GetSpriteFromAsset(
          std::shared_ptr<engine::TextAsset>(image.holder(), image.get()), kBannerWidth,
          kBannerHeight));
    }
  } else {
    SetText(title_tournament, "");
    SetText(title_tournament_detail, "");
  }
  if (const DataTournament* next = mynexttournament) {
    SetText(next_characters_compatibles_text, CharacterNames(*next));
    if (engine::Image* icon = nexttipomission.get()) icon->setSprite(modeSprite(*next));
  } else {
    SetText(next_characters_compatibles_text, "");
  }
}

engine::Routine<> UITournamentController::TitleRefresh() {
  while (true) {
    RefreshTitles();
    co_await engine::WaitSeconds(REPEAT_RATE);
  }
}

// Has three outcomes: no connection, time left, or time up. It only reads last_requested;
// Countdown moves that clock on after each tick.
void UITournamentController::CountdownTick() {
  if (!connectionAvailable) {
    const std::string text = LoadLanguage::gettext("REQUIRES INTERNET CONNECTION");
    SetText(tournament_time_text, text);
    SetText(tournament_time_text_detail, text);
    SetText(nexttournament_time_text, text);
    return;
  }
  // At equality the time is already up: one second before the date still shows a remaining second,
  // the date itself falls through.
  if (last_requested < currentTournamentEndDate) {
    const std::string text =
        LoadLanguage::gettext(tournamentAvailable ? "CLOSE IN" : "OPEN IN") + " " +
        ConvertTime::TimeSpanToString(currentTournamentEndDate - last_requested);
    SetText(tournament_time_text, text);
    SetText(tournament_time_text_detail, text);
    SetText(nexttournament_time_text,
            mynexttournament
                ? LoadLanguage::gettext("OPEN IN") + " " +
                      ConvertTime::TimeSpanToString(nextTournamentStartDate - last_requested)
                : std::string());
    return;
  }
  // Set before either way out, so that the loop in Countdown ends after this tick.
  timeUp_ = true;
  if (PlayerDataHelper::HasPlayerTookPlaceInTournament() && connecting) {
    Tournament_OnEnd();
    return;
  }
  SetRootInteractable(false);
  Centinelas::Navigate(Centinelas::SCREENS::tournamentsMenu);
  // Loading the same scene again runs the opening anew, which works out the current and next
  // tournament afresh.
  GotoScene(kSceneName);
}

engine::Routine<> UITournamentController::Countdown() {
  // Once the time is up the scene is on its way out: one reload is asked, not one per tick.
  while (!timeUp_) {
    CountdownTick();
    // The clock is advanced locally without asking the internet again: at a REPEAT_RATE of 1,
    // sixty ticks add one minute. The step must equal the wait below, or the countdown would run
    // fast or slow.
    last_requested = last_requested.AddSeconds(REPEAT_RATE);
    co_await engine::WaitSeconds(REPEAT_RATE);
  }
}
