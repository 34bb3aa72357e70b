#pragma once
// canvasuiinicio_card: a potential reward card on the briefing's reward strip: its picture, name
// and type, and for a player past 4,000 rank points the hint that a skill card's upgrade is near
// or ready (a timed upgrade counted down on the tile). Its button opens the card's detail popup,
// or the team screen when an upgrade can be taken.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class DataCard;

class canvasuiinicio_card : public engine::Behaviour {
 public:
  static constexpr const char* kCharacterPopup = "CentinelasPrefabs/CanvasUIDetailPersonaje";
  static constexpr const char* kCardPopup = "CentinelasPrefabs/CanvasUICardDetailMissions";
  static constexpr int kPictureWidth = 127;
  static constexpr int kPictureHeight = 160;
  static constexpr int kHintRankPoints = 4000;

  const DataCard* mycard = nullptr;
  engine::Ref<engine::Text> cardname_text, tipocard_text;
  engine::Ref<engine::Image> card_image;
  engine::Ref<engine::GameObject> morecardtoupgrade;
  engine::Ref<engine::Text> morecardtoupgrade_text;
  engine::Ref<engine::GameObject> availablecardtoupgrade;
  engine::Ref<engine::Text> availablecardtoupgrade_txt;
  engine::Ref<engine::GameObject> countermaxObj;
  int64_t timelefttoupgrade = 0;  // seconds left of the card's timed upgrade
  float timeleftfloat = 1;        // seconds to the next one-second tick

  // The briefing's fill of the tile.
  void Fill(const DataCard* card);
  void PressMoreInfo();
  void OpenEquipo();
  void OpenEquipo_step2();

  void Update() override;

  static void describe(engine::TypeBuilder<canvasuiinicio_card>& t);

 private:
  void ShowReceiveNow();
};
