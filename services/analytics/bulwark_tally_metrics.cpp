/*
 * Builds analytics events and hands them to the analytics client. The reports here start from
 * buildBaseEvent, which takes a snapshot of the player's state, then add their own parameters and
 * end in Record; the attribution report starts from a bare event instead. Values owned by other
 * parts come through the function pointers in readers(), each tested before it is called, so the
 * base event can be built with none installed. Recording and sending are separate steps: Flush
 * asks the client to upload.
 */
#include "services/analytics/bulwark_tally_metrics.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "platform/ads/video_ads_client.h"
#include "platform/analytics/analytics_client.h"
#include "platform/analytics/analytics_event.h"
#include "services/analytics/ftue_data.h"

namespace {

// The rank counts only if the last tournament played is the current one: last 7 and current 7 give
// the rank, last 7 and current 8 give -1. A negative id is refused first, so "none played" cannot
// match a current id of -1.
int TournamentStanding() {
  const TallyReaders& r = BulwarkTallyMetrics::readers();
  const int id = r.lastTournamentPlayed ? r.lastTournamentPlayed() : -1;
  if (id < 0 || id != Centinelas::CurrentTournamentID) return -1;
  return r.tournamentRank ? r.tournamentRank() : 999;
}

// Gives 0 for no VIP or an expired one, -1 for a level that never ends, and otherwise the whole
// days left.
int VipDaysLeft(int v) {
  if (v < 1) return 0;
  const TallyReaders& r = BulwarkTallyMetrics::readers();
  const std::optional<int> length = r.vipLevelLengthDays ? r.vipLevelLengthDays(v) : std::nullopt;
  // A level without data: nothing left to count.
  if (!length) return 0;
  if (*length < 0) return -1;
  // Without the reader the start date is now, so no days have passed and the full length is
  // reported.
  const engine::DateTime active = r.vipActiveDate ? r.vipActiveDate() : engine::DeviceClock::Now();
  const int d = (engine::DeviceClock::Now() - active).Days();
  // A 30-day level started 12 days ago gives 18; from day 30 on the answer is 0.
  return d < *length ? *length - d : 0;
}

// The text of a JSON value whatever its type.
std::string AsText(const nlohmann::json& v) {
  // A string is unwrapped because dump would keep its JSON quotes; other values use their JSON
  // text, so true becomes "true" and 12 becomes "12".
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

TallyReaders& BulwarkTallyMetrics::readers() {
  // Created on the first call and shared from then on. Callers get a reference they can write to,
  // which is how the readers are installed.
  static TallyReaders r;
  return r;
}

AnalyticsDate BulwarkTallyMetrics::ToAnalyticsDate(const engine::DateTime& d) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  // The ticks past the whole second, at 100 ns each: 1,234,567 of them add 123 ms. In C++ a
  // remainder takes the sign of the dividend, so a second is added and the remainder taken again
  // to stay in range: -1 becomes 9,999,999.
  const int64_t part = ((d.Ticks() % kTicksPerSecond) + kTicksPerSecond) % kTicksPerSecond;
  return AnalyticsDate{d.ToUnixSeconds() * 1000 + part / 10'000};
}

void BulwarkTallyMetrics::Record(const AnalyticsEvent& ev) {
  if (AnalyticsClient* client = AnalyticsClient::Get()) client->RecordEvent(ev);
}

AnalyticsEvent BulwarkTallyMetrics::buildBaseEvent(const std::string& name) {
  const int p = Centinelas::player_RankPoints();
  const float r = Centinelas::CalculateRangoByPoints(p);
  const int v = Centinelas::player_VIPLevel();
  const int crowns = SavedData::LoadInt("crowns", 0);
  const TallyReaders& readers = BulwarkTallyMetrics::readers();
  AnalyticsClient* client = AnalyticsClient::Get();
  const std::string& language = LoadLanguage::language();
  const int standing = TournamentStanding();

  AnalyticsEvent ev(name);
  // Without a client the event is still built, with an empty version, and Record then drops it.
  ev.SetText("clientVersion", client ? client->ClientVersion() : std::string());
  ev.SetText("dataVersion", DATA_VERSION);
  ev.SetBool("canTournament",
             r >= static_cast<float>(Centinelas::rank_to_unlocked_menu_tournament));
  ev.SetInt("resourceBalanceDollars", Centinelas::monedas());
  ev.SetInt("resourceBalanceGold", Centinelas::gold());
  ev.SetInt("resourceBalanceTrophies", Centinelas::cups());
  ev.SetInt("resourceBalanceEnergy", Centinelas::player_energy());
  ev.SetInt("resourceBalanceEnergyCap", Centinelas::player_CurrentMAXenergy());
  ev.SetInt("resourceBalanceTickets", Centinelas::player_tickets());
  ev.SetInt("resourceBalanceTicketsCap", Centinelas::player_MAXtickets());
  ev.SetInt("userXP", p);
  // The fraction is cut off, so a rank of 4.9 is sent as level 4, while canTournament above
  // compares the full value.
  ev.SetInt("userLevel", static_cast<int>(r));
  ev.SetInt("vipLevel", v);
  // An empty language is reported as "en", so the parameter is not left blank.
  ev.SetText("userLanguajeCustom", language.empty() ? std::string("en") : language);
  ev.SetText("userCountryCustom", Centinelas::CountryCode());
  ev.SetInt("userStars", Centinelas::TotalStars());
  ev.SetInt("dailyMissionsCompleted",
            readers.dailyRewardsCompleted ? readers.dailyRewardsCompleted() : 0);
  ev.SetBool("isFTUE", !Centinelas::FTUE_Mission_Cleared());
  ev.SetInt("progressLevelsCompleted", Centinelas::CampaignClearedMissions());
  ev.SetInt("progressEventCampaignCompleted", Centinelas::EventMissionsCompleted);
  ev.SetInt("userScore", 0);
  ev.SetInt("battleLevel", LoadCartas::ActualLevelCombat());
  ev.SetLong("clockTrickCounter", Centinelas::TimeTravels());
  ev.SetInt("resourceBalanceEventTickets", Centinelas::player_eventtickets());
  // Only the last digit of the saved crowns is sent: 27 gives 7 and 30 gives 0.
  ev.SetInt("resourceBalanceKeys", crowns % 10);
  ev.SetInt("benchmarkScore", Centinelas::Benchmark());
  // Level and rank carry the same standing, which is -1 when the player's last tournament is not
  // the current one.
  ev.SetInt("tournamentLevel", standing);
  ev.SetInt("tournamentRank", standing);
  ev.SetText("activeTournamentID", std::to_string(Centinelas::CurrentTournamentID));
  ev.SetDate("activeTournamentDate", ToAnalyticsDate(Centinelas::CurrentTournamentDate));
  ev.SetInt("isForceTouchAvailable", Centinelas::ForceTouchAvailable() ? 1 : 0);
  // Both conditions are needed, so a setting left on does not count on a device without the
  // feature.
  ev.SetInt("isForceTouchActive",
            Centinelas::ForceTouchAvailable() && Centinelas::ForceTouchActivated() ? 1 : 0);
  ev.SetInt("vipDaysLeft", VipDaysLeft(v));
  return ev;
}

AnalyticsEvent BulwarkTallyMetrics::buildMissionBaseEvent(const std::string& name) {
  return buildBaseEvent(name);
}

void BulwarkTallyMetrics::fillAdData(AnalyticsEvent& ev) {
  // One version is read and sent under two names. The three ad reports call this just before
  // Record.
  const std::string version = VideoAdsClient::Get().version();
  ev.SetText("adProvider", "OrbisAds");
  ev.SetText("adType", "VIDEO");
  ev.SetText("adSdkVersion", version);
  ev.SetText("adProviderVersion", version);
}

// --- the small events ---------------------------------------------------------------------

void BulwarkTallyMetrics::PostNavigationEvent(const std::string& current,
                                              const std::string& sceneDestination) {
  AnalyticsEvent ev = buildBaseEvent("navigation");
  ev.SetText("nextScreen", sceneDestination);
  ev.SetText("previousScreen", current);
  Record(ev);
}

void BulwarkTallyMetrics::PostLoadGame() {
  Record(buildBaseEvent("loadGame"));
}
void BulwarkTallyMetrics::PostOpenChestTournament() {
  Record(buildBaseEvent("openChestTournament"));
}
void BulwarkTallyMetrics::PostEventStarted() {
  Record(buildBaseEvent("eventStart"));
}
void BulwarkTallyMetrics::PostEventCompleted() {
  Record(buildBaseEvent("eventCompleted"));
}

void BulwarkTallyMetrics::PostEventMilestone(int milestone) {
  AnalyticsEvent ev = buildBaseEvent("eventMilestone");
  ev.SetInt("activeEventMilestoneRank", milestone);
  Record(ev);
}

void BulwarkTallyMetrics::PostOptionsEvent() {
  throw std::logic_error("BulwarkTallyMetrics::PostOptionsEvent is not implemented");
}

void BulwarkTallyMetrics::PostOptionsChangeEvent(const std::string& option,
                                                 const std::string& value) {
  AnalyticsEvent ev = buildBaseEvent("optionsChange");
  ev.SetText("optionName", option);
  ev.SetText("optionNewValue", value);
  Record(ev);
}

void BulwarkTallyMetrics::PostTutorialEvent(const std::string& tutorial, int step) {
  AnalyticsEvent ev = buildBaseEvent("tutorial");
  ev.SetText("tutorialName", tutorial);
  ev.SetInt("tutorialStep", step);
  Record(ev);
}

void BulwarkTallyMetrics::PostUIEvent(const std::string& control, const std::string& screen,
                                      const std::string& interaction) {
  AnalyticsEvent ev = buildBaseEvent("guiInteraction");
  ev.SetText("guiAction", interaction);
  ev.SetText("guiObjectID", control);
  ev.SetText("screen", screen);
  Record(ev);
}

void BulwarkTallyMetrics::PostSocialAction(const std::string& platform, const std::string& action,
                                           const std::string& email, bool success) {
  // Stops before the base event is built, since Record would drop it without a client anyway.
  if (!AnalyticsClient::Exists()) return;
  AnalyticsEvent ev = buildBaseEvent("socialAction");
  ev.SetText("socialPlataform", platform);
  ev.SetText("socialAction", action);
  ev.SetText("socialEmail", email);
  ev.SetBool("success", success);
  Record(ev);
}

void BulwarkTallyMetrics::PostFTUELandmark(const FTUEData& ftuedata) {
  // Steps count from 1; a step of 0 or below sends nothing.
  if (ftuedata.step < 1) return;
  AnalyticsEvent ev = buildBaseEvent("ftueLandmark");
  ev.SetInt("ftueStepNumber", ftuedata.step);
  ev.SetText("ftueStepName", ftuedata.name);
  ev.SetInt("ftueSkipVideo", ftuedata.skip_video);
  ev.SetInt("ftueStars", ftuedata.stars);
  ev.SetInt("ftueAttempts", ftuedata.attempts);
  ev.SetFloat("ftueHealthRemaining", ftuedata.health);
  ev.SetFloat("ftueCover", ftuedata.cover);
  ev.SetInt("ftueHitGrenade", ftuedata.grenade_hit);
  ev.SetText("idiomaDispositivo", engine::Application::systemLanguage());
  Record(ev);
}

void BulwarkTallyMetrics::PostAttriboAttributionEvent(const std::string& attrData) {
  const nlohmann::json data = nlohmann::json::parse(attrData);  // throws on bad text
  // Valid JSON such as an array gets past the parse. The contains test below would answer false
  // for it and the report would end silently, so it is refused with an exception that the caller
  // must expect.
  if (!data.is_object()) throw std::runtime_error("the attribution data is not a JSON object");
  // Without a status there is nothing to report, which is not treated as an error.
  if (!data.contains("af_status")) return;
  const std::string status = AsText(data["af_status"]);
  engine::Debug::Log("[AttriboTrackerCallbacks] af_status:" + status);
  // A bare event: none of the player's balances or progress go with the attribution.
  AnalyticsEvent ev("attriboAttribution");
  ev.SetText("afAttrStatus", status);
  // Each optional key is tested first because operator[] on a const JSON object is undefined for a
  // missing key.
  if (data.contains("campaign")) ev.SetText("afAttrCampaign", AsText(data["campaign"]));
  if (data.contains("idfa")) ev.SetText("userIDFA", AsText(data["idfa"]));
  // The iOS and Android advertising ids share one parameter name; when the data holds both,
  // advertising_id is set last.
  if (data.contains("advertising_id")) ev.SetText("userIDFA", AsText(data["advertising_id"]));
  Record(ev);
}

void BulwarkTallyMetrics::PostAdRequest(double elapsedTime, const std::string& error) {
  AnalyticsEvent ev = buildBaseEvent("adRequest");
  ev.SetText("adStatus", "REQUEST");
  // The milliseconds part of the time, not its total.
  const int64_t totalMs = static_cast<int64_t>(elapsedTime * 1000.0);
  // A request of 12.25 s is 12250 ms and sends 250. Adding 1000 before the second remainder keeps
  // the result within 0 to 999 for a negative time too: -0.25 s sends 750.
  ev.SetInt("adRequestTimeMs", static_cast<int32_t>(((totalMs % 1000) + 1000) % 1000));
  ev.SetInt("adWaterfallIndex", 0);
  // The parameter is present only when there is an error text; adStatus stays "REQUEST" either
  // way.
  if (!error.empty()) ev.SetText("adProviderError", error);
  fillAdData(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostAdShow(const std::string& status, const std::string& point) {
  AnalyticsEvent ev = buildBaseEvent("adShow");
  ev.SetText("adStatus", status);
  ev.SetText("adPoint", point);
  fillAdData(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostAdClosed(const std::string& status) {
  AnalyticsEvent ev = buildBaseEvent("adClosed");
  ev.SetText("adStatus", status);
  // This value and the two flags below are constants, since the caller passes nothing but the
  // status.
  ev.SetInt("adEcpm", 0);
  ev.SetBool("adLeftApplication", false);
  ev.SetBool("adClicked", false);
  fillAdData(ev);
  Record(ev);
}

void BulwarkTallyMetrics::PostNotificationSent(int n_type) {
  AnalyticsEvent ev = buildBaseEvent("notificationSend");
  // PostNotificationOpened uses the same key, so the two must be changed together to stay
  // comparable.
  ev.SetInt("notifiationType", n_type);
  Record(ev);
}

void BulwarkTallyMetrics::PostNotificationOpened(int n_type) {
  engine::Debug::Log("PostNotificationOpened");
  AnalyticsEvent ev = buildBaseEvent("notificationOpen");
  ev.SetInt("notifiationType", n_type);
  Record(ev);
}

void BulwarkTallyMetrics::Flush() {
  // Without a client this does nothing.
  if (AnalyticsClient* client = AnalyticsClient::Get()) client->Upload();
}
