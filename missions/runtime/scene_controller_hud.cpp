// The mission controller's HUD services: the four message panels, the inset cameras, the time
// texts and the look-ups the scene's objects use.

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/effects/split_cam_controller.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/scene_controller.h"
#include "ui/in_game_hud.h"

namespace {
// Panels are hidden through their alpha and stay active objects; an empty reference is passed
// over, so callers don't test for missing panels.
void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
  if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text, engine::Color color) {
  if (engine::Text* t = label.get()) {
    t->text = text;
    t->color = color;
  }
}
void Show(const engine::Ref<engine::GameObject>& go, bool show) {
  if (engine::GameObject* g = go.get()) g->SetActive(show);
}
}  // namespace

// A saved 30, which is also the default, is passed on as -1. Any other value gives 60, so a saved
// 45 or 120 ends up as 60 too.
void SceneController::CheckFrameRate() {
  const int fps = SavedData::LoadInt("Levelfps", 30);
  engine::Application::setTargetFrameRate(fps == 30 ? -1 : 60);
}

// A HUD already found is kept, but the filter is searched anew at each call and replaced by
// whatever the search gives.
void SceneController::Search_Comunes_Player() {
  if (!Hud) Hud = engine::FindObjectOfType<InGameHUD>();
  mymegafilter = engine::FindObjectOfType<Nadir_LookupFilter>();
}

// Takes negro as the background and leaves the rest, including the priority rule, to the overload
// below.
void SceneController::UpdateMensajeCentral(const std::string& textoto, float tiempoTo,
                                           engine::Color colortext, bool isPrioritario) {
  UpdateMensajeCentral(
      textoto, tiempoTo, colortext,
      static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::negro)),
      isPrioritario);
}

// One message holds the panel until its time runs out. An ordinary message that arrives meanwhile
// is dropped, not queued; one with isPrioritario replaces the text, the colours and the remaining
// time.
void SceneController::UpdateMensajeCentral(const std::string& textoto, float tiempoTo,
                                           engine::Color colortext, engine::Color ColorBG,
                                           bool isPrioritario) {
  if (isshowingmensaje && !isPrioritario) return;
  // Set even without a HUD. The hide call scheduled below clears it again, so the flag can't stay
  // up for good.
  isshowingmensaje = true;
  if (InGameHUD* hud = Hud.get()) {
    SetText(hud->panelCentralText, textoto, colortext);
    SetAlpha(hud->PanelCentral, 1);
    if (engine::Image* image = hud->panelCentralImage.get()) image->color = ColorBG;
  }
  // The pending hide must go first. If a 5-second message is replaced at second 4 by one of 3
  // seconds, the old timer would otherwise close the new message at second 5 instead of 7.
  CancelInvoke("hideMensajeCentral");
  Invoke("hideMensajeCentral", tiempoTo);
}

// The flag is cleared outside the HUD test; otherwise a missing HUD would leave ordinary messages
// blocked.
void SceneController::hideMensajeCentral() {
  if (InGameHUD* hud = Hud.get()) SetAlpha(hud->PanelCentral, 0);
  isshowingmensaje = false;
}

// Same rule as the central panel, with a flag and a timer of its own, so both panels can show
// messages at once without cutting each other short.
void SceneController::UpdateMensajeUpper(const std::string& textoto, float tiempoTo,
                                         engine::Color colortext, bool isPrioritario) {
  if (isshowingUppermensaje && !isPrioritario) return;
  isshowingUppermensaje = true;
  if (InGameHUD* hud = Hud.get()) {
    SetText(hud->panelUpperText, textoto, colortext);
    SetAlpha(hud->PanelUpper, 1);
  }
  CancelInvoke("hideMensajeUpper");
  Invoke("hideMensajeUpper", tiempoTo);
}

void SceneController::hideMensajeUpper() {
  if (InGameHUD* hud = Hud.get()) SetAlpha(hud->PanelUpper, 0);
  isshowingUppermensaje = false;
}

// Has no priority: while a message shows, further ones are dropped. Without a HUD or its text
// label it returns before raising the flag, so nothing is blocked by a message nobody saw.
void SceneController::UpdateMensajeFrontAssault(const std::string& textoto, float tiempoTo,
                                                engine::Color colortext) {
  InGameHUD* hud = Hud.get();
  if (isshowingmensajeFrontAsssault || !hud || !hud->panelFrontAssaultText) return;
  isshowingmensajeFrontAsssault = true;
  SetText(hud->panelFrontAssaultText, textoto, colortext);
  SetAlpha(hud->PanelFrontAssault, 1);
  CancelInvoke("hideMensajeFrontAssault");
  Invoke("hideMensajeFrontAssault", tiempoTo);
}

void SceneController::hideMensajeFrontAssault() {
  if (InGameHUD* hud = Hud.get()) SetAlpha(hud->PanelFrontAssault, 0);
  isshowingmensajeFrontAsssault = false;
}

// One badge shows at a time, and the highest wins: with doublekill and headshot both true, the
// double badge appears. With all three false the panel still shows, with the badges as they were.
void SceneController::UpdateKillStreak(bool headshot, bool triplekill, bool doublekill) {
  // Only the triple-kill badge holds the panel until it hides.
  if (isshowkillstreak) return;
  if (InGameHUD* hud = Hud.get()) {
    SetAlpha(hud->PanelKillStreak, 1);
    if (triplekill) {
      Show(hud->KillStreak_Triple, true);
      Show(hud->KillStreak_Double, false);
      Show(hud->KillStreak_HeadShot, false);
      isshowkillstreak = true;
    } else if (doublekill) {
      Show(hud->KillStreak_Double, true);
      Show(hud->KillStreak_Triple, false);
      Show(hud->KillStreak_HeadShot, false);
    } else if (headshot) {
      Show(hud->KillStreak_HeadShot, true);
      Show(hud->KillStreak_Double, false);
      Show(hud->KillStreak_Triple, false);
    }
  } else if (triplekill) {
    // Without a HUD the triple kill still holds the streak, so the timing is the same as with one.
    isshowkillstreak = true;
  }
  // A later streak restarts the two seconds: a double at second 0 and a headshot at 1.5 hide the
  // panel at 3.5. After a triple the early return prevents that, so it hides after its own two
  // seconds.
  CancelInvoke("hideKillStreak");
  Invoke("hideKillStreak", 2.0f);
}

// Badges are switched off along with the panel, so an old one doesn't reappear when the alpha goes
// back to 1.
void SceneController::hideKillStreak() {
  if (InGameHUD* hud = Hud.get()) {
    SetAlpha(hud->PanelKillStreak, 0);
    Show(hud->KillStreak_HeadShot, false);
    Show(hud->KillStreak_Double, false);
    Show(hud->KillStreak_Triple, false);
  }
  isshowkillstreak = false;
}

namespace {
// An index outside the list gives null, as does an empty reference, and the three callers below
// then do nothing. A negative index must be refused before the conversion to size_t.
SplitCamController* Panel(const std::vector<engine::Ref<SplitCamController>>& panels, int index) {
  if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
  return panels[static_cast<size_t>(index)].get();
}
}  // namespace

void SceneController::UpdateCamSplit(int numbersplit, engine::Vector3 resultpos) {
  if (SplitCamController* panel = Panel(splitscreens, numbersplit)) panel->UpdateCam(resultpos);
}

void SceneController::UpdateCamSplitLookUp(int numbersplit, engine::Vector3 resultpos) {
  if (SplitCamController* panel = Panel(splitscreens, numbersplit)) panel->UpdateLookCam(resultpos);
}

// The first argument has no effect. typesplit is the index into splitscreens, the role numbersplit
// plays in the two methods above.
void SceneController::UpdateSplitScreen(int /*numbercam*/, int typesplit, bool ActiveOrDisable) {
  SplitCamController* panel = Panel(splitscreens, typesplit);
  if (!panel) return;
  if (ActiveOrDisable)
    panel->Activar();
  else
    panel->Desactivar();
}

// Fractions are cut, not rounded, and minutes don't roll into hours: 65.9 gives 1:05 and 3600
// gives 60:00.
std::string SceneController::formatTime(float secondstime) {
  const int n = static_cast<int>(secondstime);
  const int s = n % 60;
  const int m = n < 60 ? 0 : n / 60;
  return std::to_string(m) + ":" + (s <= 9 ? "0" : "") + std::to_string(s);
}

// The minute is a fixed 0 in the pattern, so this suits values below a minute: 7 gives 0:07.
std::string SceneController::formatTimeAttack(float seconds) {
  return TextFormat::Format("0:{0:00}", seconds);
}

// Uses find, so asking for an unknown wave adds no entry to the map. A map not yet set and an
// unknown wave both give 0.
int SceneController::TurnsInWave(int wave) const {
  if (!enemiesDiedToNextTurno_enOleadaActual) return 0;
  auto it = enemiesDiedToNextTurno_enOleadaActual->find(wave);
  return it == enemiesDiedToNextTurno_enOleadaActual->end() ? 0
                                                            : static_cast<int>(it->second.size());
}

// The result comes back through objetoAsociado. A live object passed in is returned as it is;
// otherwise the name is looked up, and null means nothing was found.
void SceneController::BuscaObjetoEmparentado(engine::GameObject* objetoToBuscar,
                                             const std::string& nombreobj,
                                             engine::GameObject*& objetoAsociado) const {
  if (objetoToBuscar && !objetoToBuscar->isDestroying()) {
    objetoAsociado = objetoToBuscar;
    return;
  }
  objetoAsociado = nullptr;
  // The two lists are matched by index and the first equal name decides. If names has two entries
  // and objects one, the second name gives null instead of reading past the end.
  for (size_t i = 0; i < objetos_emparentados_string.size(); ++i) {
    if (objetos_emparentados_string[i] != nombreobj) continue;
    if (i < objetos_emparentados_obj.size()) objetoAsociado = objetos_emparentados_obj[i].get();
    return;
  }
}

// The score depends on the type alone; a type without a case scores 0.
float SceneController::devuelvePuntaje(ObjetoData::TipoObjeto mytipo) {
  using T = ObjetoData::TipoObjeto;
  switch (mytipo) {
    case T::andamio:
      return 100;
    case T::caja_madera:
      return 15;
    case T::jarron:
      return 15;
    case T::coche:
      return 120;
    case T::basura:
      return 15;
    case T::mesa:
      return 15;
    case T::botella:
      return 10;
    case T::lata:
      return 10;
    case T::cartel:
      return 15;
    case T::neumatico:
      return 20;
    case T::hormigon:
      return 20;
    case T::torreta:
      return 100;
    case T::jeep:
      return 150;
    default:
      return 0;
  }
}

// The text isn't always the enumerator: caja_madera gives caja and hormigon gives pieza hormigon,
// so code that compares it must use these spellings. A type without a case gives an empty string.
std::string SceneController::devuelveNombre(ObjetoData::TipoObjeto mytipo) {
  using T = ObjetoData::TipoObjeto;
  switch (mytipo) {
    case T::andamio:
      return "andamio";
    case T::caja_madera:
      return "caja";
    case T::jarron:
      return "jarron";
    case T::basura:
      return "basura";
    case T::mesa:
      return "mesa";
    case T::botella:
      return "botella";
    case T::lata:
      return "lata";
    case T::cartel:
      return "cartel";
    case T::neumatico:
      return "neumatico";
    case T::hormigon:
      return "pieza hormigon";
    case T::torreta:
      return "torreta";
    case T::jeep:
      return "jeep";
    default:
      return "";
  }
}
