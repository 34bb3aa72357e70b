/*
 * Turns a list of news into moving text. Start records each template's home position in tips,
 * StartTip gives a template the news at index_news and steps that index on, wrapping at the end,
 * and Update moves the active templates and decides when StartTip runs again. The templates share
 * index_news, so they take the news in turn. Update has nothing to move until Start has filled
 * tips.
 */
#include "meta/store/carrusel_news.h"

#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "ui/upper_bar/upper_bar_links.h"

void News::describe(engine::TypeBuilder<struct News>& t) {
  t.field("text", &News::text).field("sceneToLoad", &News::sceneToLoad);
}
ENGINE_TYPE(News);

void CarruselNews::Start() {
  tips.clear();
  tips.reserve(templates.size());
  for (const auto& tmpl : templates) {
    // An unset template still gets an entry, so tips[i] keeps matching templates[i].
    tips_info tip;
    if (engine::Text* text = tmpl.get()) {
      tip.tipTransform = text->transform();
      tip.initialpos = text->transform()->localPosition();
      tip.tipText = tmpl;
    }
    tips.push_back(tip);
  }
  if (!tips.empty()) StartTip(0);
}

void CarruselNews::StartTip(size_t i) {
  if (i >= tips.size()) return;
  tips_info& tip = tips[i];
  if (News.empty()) {
    // Nothing to show: the tip waits for a news.
    tip.isActive = false;
    if (engine::Text* text = tip.tipText.get()) text->text.clear();
    return;
  }
  if (index_news < 0 || index_news >= static_cast<int>(News.size())) index_news = 0;
  tip.isActive = true;
  if (engine::Transform* t = tip.tipTransform.get()) t->setLocalPosition(tip.initialpos);
  // The struct keyword is needed because the member News hides the type of the same name.
  const struct News& news = News[static_cast<size_t>(index_news)];
  if (engine::Text* text = tip.tipText.get()) text->text = LoadLanguage::gettext(news.text);
  // Copied because index_news moves on just below, while a tap must open the scene of the text on
  // show.
  tip.sceneToLoad = news.sceneToLoad;
  if (++index_news >= static_cast<int>(News.size())) index_news = 0;
}

void CarruselNews::Update() {
  bool anyActive = false;
  for (size_t i = 0; i < tips.size(); ++i) {
    tips_info& tip = tips[i];
    if (!tip.isActive) continue;
    anyActive = true;
    engine::Transform* t = tip.tipTransform.get();
    if (!t) continue;
    engine::Vector3 p = t->localPosition();
    // One step per frame: with the defaults 1 and 1000, the next template starts on the 501st step
    // and this one restarts on the 1001st.
    p.x += SpeedAvance;
    t->setLocalPosition(p);
    const float distance = (p - tip.initialpos).magnitude();
    if (distance > DistanceToNext) {
      StartTip(i);
    } else if (distance > DistanceToNext / 2 && i + 1 < tips.size() && !tips[i + 1].isActive) {
      StartTip(i + 1);
    }
  }
  // An emptied ticker starts again with the first template once a news is back.
  if (!anyActive && !tips.empty() && !News.empty()) StartTip(0);
}

void CarruselNews::AddNewNotification(const std::string& text, const std::string& destination) {
  News.push_back({text, destination});
}

// A template already showing this news keeps its old text until StartTip reads the list again.
void CarruselNews::SetNewsText(int index, const std::string& text) {
  if (index < 0 || index >= static_cast<int>(News.size())) return;
  News[static_cast<size_t>(index)].text = text;
}

void CarruselNews::RemoveNewsNotification(int index) {
  if (index < 0 || index >= static_cast<int>(News.size())) return;
  News.erase(News.begin() + index);
  // With three news and index_news at 2, removing one leaves two, so the index returns to 0.
  if (index_news >= static_cast<int>(News.size())) index_news = 0;
  if (News.empty())
    for (tips_info& tip : tips) {
      tip.isActive = false;
      if (engine::Text* text = tip.tipText.get()) text->text.clear();
    }
}

void CarruselNews::News1_OnClick() {
  if (!tips.empty()) GotoScene(tips[0].sceneToLoad);
}

void CarruselNews::News2_OnClick() {
  // Both buttons open the first template's news.
  if (!tips.empty()) GotoScene(tips[0].sceneToLoad);
}

void CarruselNews::GotoScene(const std::string& scenename) {
  if (scenename.empty()) return;
  if (const auto& fade = upperBarServices().showLoadingScreen) fade();
  Centinelas::LoadSceneAsync(scenename, false);
}

// tips is not registered, since Start builds it from templates.
void CarruselNews::describe(engine::TypeBuilder<CarruselNews>& t) {
  using C = CarruselNews;
  t.field("News", &C::News)
      .field("index_news", &C::index_news)
      .field("templates", &C::templates)
      .field("DistanceToNext", &C::DistanceToNext)
      .field("SpeedAvance", &C::SpeedAvance)
      .method("News1_OnClick", &C::News1_OnClick)
      .method("News2_OnClick", &C::News2_OnClick);
}
ENGINE_TYPE(CarruselNews);
