#pragma once
// CarruselNews: the news ticker of the main menu. Its text templates scroll along their x axis,
// each showing one news in turn; halfway along, the next template starts with the next news,
// and past DistanceToNext a template starts again from its place. A tap opens the scene of the
// first template's news. The menu adds and removes its tournament notices here. An empty ticker
// shows nothing and starts again when a news is added.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "ui/menu_links.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// One news: a text key (or a text already looked up) and the scene a tap opens.
struct News {
  std::string text;
  std::string sceneToLoad;

  static void describe(engine::TypeBuilder<News>& t);
};

class CarruselNews : public engine::Behaviour, public INewsTicker {
 public:
  struct tips_info {
    bool isActive = false;
    engine::Vector3 initialpos;
    engine::Ref<engine::Transform> tipTransform;
    engine::Ref<engine::Text> tipText;
    std::string sceneToLoad;
  };

  std::vector<News> News;
  int index_news = 0;
  std::vector<engine::Ref<engine::Text>> templates;
  std::vector<tips_info> tips;
  float DistanceToNext = 1000;
  float SpeedAvance = 1;

  void Start() override;
  void Update() override;

  int NewsCount() const override { return static_cast<int>(News.size()); }
  void AddNewNotification(const std::string& text, const std::string& destination) override;
  // An index outside the list is ignored.
  void RemoveNewsNotification(int index) override;
  // An index outside the list is ignored.
  void SetNewsText(int index, const std::string& text) override;
  void News1_OnClick();
  void News2_OnClick();
  void GotoScene(const std::string& scenename);

  static void describe(engine::TypeBuilder<CarruselNews>& t);

 private:
  void StartTip(size_t i);
};
