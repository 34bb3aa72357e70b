/*
 * Shows how cards change the player's skills. One component is a single bar that turns a signed
 * change, a change against a global total, or a factor around 1 into texts, colours, icons and
 * fill amounts. The other is a panel that adds up the skill changes of a set of cards, clones a
 * template bar for each resulting entry and lets the clone draw itself. It rebuilds everything on
 * each call, so the card lists and options must be set before CreateBars runs.
 */
#include "meta/cards/barra_ui_skill_modified.h"

#include <algorithm>
#include <cmath>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

namespace {

using Palette = Centinelas::enumcolores;

engine::Color Colour(Palette c) {
  return Centinelas::palette(c);
}

// This helper and those below skip a reference that resolves to nothing, so a bar may leave out
// parts it does not use.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}
void SetTextColour(const engine::Ref<engine::Text>& text, engine::Color c) {
  if (engine::Text* t = text.get()) t->color = c;
}
void Fill(const engine::Ref<engine::Image>& image, float amount) {
  if (engine::Image* i = image.get()) i->setFillAmount(amount);
}
void Fill(const engine::Ref<engine::Image>& image, float amount, engine::Color c) {
  if (engine::Image* i = image.get()) {
    i->setFillAmount(amount);
    i->color = c;
  }
}
void Show(const engine::Ref<engine::Image>& icon, bool on) {
  // Switches the icon's whole game object, not just the image component.
  if (engine::Image* i = icon.get()) i->gameObject()->SetActive(on);
}
engine::Color WithAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

void barraUISkillModified::UpdateBar(const std::string& newname, const std::string& skillvalue,
                                     float valueModify) {
  UpdateBar(newname, skillvalue, valueModify, Colour(Palette::verde), Colour(Palette::rojo));
}

void barraUISkillModified::UpdateBar(const std::string& newname, const std::string& skillvalue,
                                     float valueModify, engine::Color positivecolor,
                                     engine::Color negativeColor) {
  SetText(skill_name, LoadLanguage::gettext(newname));
  SetText(skill_valor, skillvalue);
  // Zero counts as positive. Both sides are written each time, so a reused bar keeps no old fill:
  // -0.2 empties the two plus boxes, fills the minus box to 0.2 and uses the negative colour.
  if (valueModify >= 0) {
    Fill(skill_box_plus, valueModify);
    Fill(skill_box_plus_front, valueModify);
    Fill(skill_box_minus, 0);
    SetTextColour(skill_valor, positivecolor);
  } else {
    Fill(skill_box_plus, 0);
    Fill(skill_box_plus_front, 0);
    Fill(skill_box_minus, std::fabs(valueModify));
    SetTextColour(skill_valor, negativeColor);
  }
}

void barraUISkillModified::UpdateBarCompare(const std::string& newname,
                                            const std::string& skillvalue, float valueModify,
                                            float valueGlobal) {
  UpdateBarCompare(newname, skillvalue, valueModify, valueGlobal, Colour(Palette::verde),
                   Colour(Palette::rojo), Colour(Palette::azul_oscuro_casinegro));
}

void barraUISkillModified::UpdateBarCompare(const std::string& newname,
                                            const std::string& /*skillvalue*/, float valueModify,
                                            float valueGlobal, engine::Color positivecolor,
                                            engine::Color negativeColor,
                                            engine::Color ColorGlobal) {
  SetText(skill_name, LoadLanguage::gettext(newname));
  // The text comes from the global total, not from the skillvalue argument, which this overload
  // ignores.
  const std::string global = TextFormat::Format("{0:0%;#%}", valueGlobal);
  if (valueModify > 0) {
    SetTextColour(skill_valor, positivecolor);
    SetText(skill_valor, global);
    if (engine::Image* up = icon_upper.get()) up->color = WithAlpha(positivecolor, 0.5f);
    Show(icon_upper, true);
    Show(icon_down, false);
  } else if (valueModify < 0) {
    SetTextColour(skill_valor, negativeColor);
    SetText(skill_valor, global);
    if (engine::Image* down = icon_down.get()) down->color = WithAlpha(negativeColor, 0.5f);
    Show(icon_upper, false);
    Show(icon_down, true);
  } else {
    SetText(skill_valor, std::string());
    Show(icon_upper, false);
    Show(icon_down, false);
  }
  // The two plus boxes differ by the size of the change: a total of 0.3 with a change of 0.1 fills
  // the back box to 0.3 and the front one to 0.2.
  if (valueGlobal >= 0 && valueModify >= 0) {
    Fill(skill_box_plus, valueGlobal, positivecolor);
    Fill(skill_box_plus_front, valueGlobal - valueModify, ColorGlobal);
    Fill(skill_box_minus, 0);
  } else if (valueGlobal >= 0) {
    Fill(skill_box_plus, valueGlobal, negativeColor);
    Fill(skill_box_plus_front, valueGlobal + valueModify, ColorGlobal);
    Fill(skill_box_minus, 0);
    SetTextColour(skill_valor, negativeColor);
  } else {
    Fill(skill_box_plus, 0);
    Fill(skill_box_plus_front, 0);
    Fill(skill_box_minus, std::fabs(valueModify));
    // Replaces the colour chosen above: a change of 0.1 with a total of -0.2 still shows the upper
    // icon, but its text takes the negative colour.
    SetTextColour(skill_valor, negativeColor);
  }
}

void barraUISkillModified::UpdateBarGame(const std::string& newname, float valueGlobal,
                                         const std::string& valorstring, bool positiveisUP) {
  SetText(skill_name, LoadLanguage::gettext(newname));
  engine::Image* up = icon_upper.get();
  engine::Image* down = icon_down.get();
  // The value is a factor with 1 as neutral: exactly 1 blanks the text and hides both icons. Above
  // 1, positiveisUP selects the upper icon and its absence the lower one; below 1 the choice is
  // reversed.
  if (valueGlobal > 1) {
    SetText(skill_valor, valorstring);
    Show(icon_upper, positiveisUP);
    Show(icon_down, !positiveisUP);
    if (!positiveisUP && up && down) down->color = up->color;
  } else if (valueGlobal < 1) {
    SetText(skill_valor, valorstring);
    Show(icon_upper, !positiveisUP);
    Show(icon_down, positiveisUP);
    if (!positiveisUP && up && down) up->color = down->color;
  } else {
    SetText(skill_valor, std::string());
    Show(icon_upper, false);
    Show(icon_down, false);
  }
}

void barraUISkillModified::UpdateBarActualMax(const std::string& newname, float valueGlobal,
                                              const std::string& valorstringmax,
                                              const std::string& valoractual, bool positiveisUP) {
  // The shared update writes the maximum and the icons. At a factor of 1 it blanks the maximum,
  // but the actual value is still written.
  UpdateBarGame(newname, valueGlobal, valorstringmax, positiveisUP);
  SetText(skill_valor_actual, valoractual);
}

void barraUISkillModified::describe(engine::TypeBuilder<barraUISkillModified>& t) {
  using B = barraUISkillModified;
  t.field("skill_name", &B::skill_name)
      .field("skill_valor", &B::skill_valor)
      .field("skill_valor_actual", &B::skill_valor_actual)
      .field("icon_upper", &B::icon_upper)
      .field("icon_down", &B::icon_down)
      .field("skill_box_plus", &B::skill_box_plus)
      .field("skill_box_plus_front", &B::skill_box_plus_front)
      .field("skill_box_minus", &B::skill_box_minus);
}
ENGINE_TYPE(barraUISkillModified);

// The pattern has one section for each sign: 0.25 gives "+25%" and -0.25 gives "-25%".
std::string PanelSkillModificadas::SignedPercent(float net) {
  return TextFormat::Format("{0:+0%;-#%}", net);
}

int PanelSkillModificadas::CombatLevelSign(int level) {
  // Integer division drops the fraction towards zero, so levels from -49 to 49 give 0. A level of
  // 50 gives 1, 120 gives 2 and is clamped to 1, and -50 gives -1.
  return std::clamp(level / 50, -1, 1);
}

void PanelSkillModificadas::CreateBars() {
  // Removes the clones of the previous call first, so repeated calls do not stack bars. A clone
  // that is already gone resolves to null and is skipped.
  for (auto& bar : barrasSkillsobj)
    if (engine::GameObject* go = bar.get()) engine::Destroy(go);
  barrasSkillsobj.clear();
  skillmejoras_Acumulated.clear();
  const DataHabilidades* skills = LoadCartas::myskills();
  // Restarts a list with one zeroed entry per known skill, so skills that no card changes are
  // present as well. Without a skill table the list stays empty.
  auto everySkill = [&](std::vector<AcumulatedSkillMejora>& list) {
    list.clear();
    if (skills)
      for (const DataHabilidad& s : skills->Habilidades) list.push_back({s.id, &s, 0, 0});
  };
  if (ShowRelativeToGlobal) {
    everySkill(skillmejoras_Acumulated_global);
    for (const DataCard* card : CardWithhabilidadesGlobales)
      LoadCartas::AccumulateCard(skillmejoras_Acumulated_global, card, LoadCartas::LevelCard(card));
  }
  // Reset before the early return below, so a panel with nothing to show does not keep the level
  // of an earlier call.
  CombatLevelAcumulated = 0;
  if (showAll) everySkill(skillmejoras_Acumulated);
  if (!CardWithhabilidadesToShow && !showAll) return;
  if (CardWithhabilidadesToShow)
    for (const DataCard* card : *CardWithhabilidadesToShow) {
      if (!card) continue;
      const int level = LoadCartas::LevelCard(card);
      // A card with no data for its level adds nothing to the combat level.
      if (const DataMejora* m = card->LevelAt(level)) CombatLevelAcumulated += m->NivelCombate;
      LoadCartas::AccumulateCard(skillmejoras_Acumulated, card, level);
    }
  engine::GameObject* tmpl = skill_template.get();
  // Without a template no bars are made, but the combat level below is still updated.
  if (tmpl) {
    engine::Transform* column = tmpl->transform()->parent();
    // Each clone is placed from the template's own position: with a distance of -40, the third bar
    // lies 80 below it.
    const engine::Vector3 origin = tmpl->transform()->localPosition();
    const int sibling = tmpl->transform()->GetSiblingIndex();
    for (size_t i = 0; i < skillmejoras_Acumulated.size(); ++i) {
      const AcumulatedSkillMejora& e = skillmejoras_Acumulated[i];
      engine::GameObject* go = engine::Instantiate(tmpl, column);
      go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
      go->transform()->setLocalPosition(
          origin + engine::Vector3(0, static_cast<float>(i) * DistanceBetweenHabilidades, 0));
      // Each clone goes directly after the template and pushes earlier clones back, so sibling
      // order is the reverse of list order. The vertical positions do not depend on it.
      go->transform()->SetSiblingIndex(sibling + 1);
      // The template is switched off at the end of a build, so clones made in a later call must be
      // switched on explicitly.
      go->SetActive(true);
      // Recorded before the component check, so that a clone without a bar component is also
      // destroyed by the next call.
      barrasSkillsobj.emplace_back(go);
      barraUISkillModified* bar = go->GetComponent<barraUISkillModified>();
      if (!bar) continue;
      // The sum holds factors around 1, so subtracting their count leaves the net change: 2.3 over
      // a count of 2 gives 0.3, shown as "+30%". A zero count or a zero sum is treated as no
      // change.
      const float net = e.counter_acumulated != 0 && e.valortomodify_Acumulated != 0
                            ? e.valortomodify_Acumulated - static_cast<float>(e.counter_acumulated)
                            : 0;
      const std::string name = e.skill ? e.skill->name : std::string();
      const std::string value = SignedPercent(net);
      if (ShowRelativeToGlobal) {
        auto g = std::find_if(
            skillmejoras_Acumulated_global.begin(), skillmejoras_Acumulated_global.end(),
            [&](const AcumulatedSkillMejora& x) { return x.skill_id == e.skill_id; });
        // Without a matching global entry the clone keeps the template's contents. An untouched
        // global entry needs no special case, since 0 - 0 is already 0.
        if (g != skillmejoras_Acumulated_global.end())
          bar->UpdateBarCompare(
              name, value, net,
              g->valortomodify_Acumulated - static_cast<float>(g->counter_acumulated));
      } else if (net != 0) {
        bar->UpdateBar(name, value, net);
      } else {
        // No net change shows the configured symbol instead of a percentage, in grey whichever
        // sign the bar would pick.
        bar->UpdateBar(name, simboloencasocero, 0, Colour(Palette::gris), Colour(Palette::gris));
      }
    }
    // Hides the template only after cloning, leaving just the clones visible.
    tmpl->SetActive(false);
  }
  if (barraUISkillModified* level = LevelCombatUI.get()) {
    level->gameObject()->SetActive(true);
    const engine::Color yellow = Colour(Palette::amarillo), red = Colour(Palette::rojo);
    // The global level is a plain number with empty boxes. The level of the shown cards carries a
    // sign and fills one side completely once it reaches 50 either way; 49 still leaves both sides
    // empty.
    if (showcombatLevelGlobal)
      level->UpdateBar("COMBAT LEVEL",
                       TextFormat::Format("{0:0;#}", LoadCartas::ActualLevelCombat()), 0, yellow,
                       red);
    else
      level->UpdateBar("COMBAT LEVEL", TextFormat::Format("{0:+0;-#}", CombatLevelAcumulated),
                       static_cast<float>(CombatLevelSign(CombatLevelAcumulated)), yellow, red);
  }
}

void PanelSkillModificadas::describe(engine::TypeBuilder<PanelSkillModificadas>& t) {
  using P = PanelSkillModificadas;
  // The card lists are not among these fields, so code has to set them before calling CreateBars.
  // With no list to show and showAll off, that call returns before making any bar.
  t.field("showAll", &P::showAll)
      .field("ShowRelativeToGlobal", &P::ShowRelativeToGlobal)
      .field("DistanceBetweenHabilidades", &P::DistanceBetweenHabilidades)
      .field("skill_template", &P::skill_template)
      .field("simboloencasocero", &P::simboloencasocero)
      .field("showcombatLevelGlobal", &P::showcombatLevelGlobal)
      .field("LevelCombatUI", &P::LevelCombatUI)
      .method("CreateBars", &P::CreateBars);
}
ENGINE_TYPE(PanelSkillModificadas);
