#pragma once
// ISecondaryMissionEntry: a secondary mission's entry on the campaign map, as the map sees it.
// The secondary missions' widget (SecondaryMissionsUI, on the tournaments and events side)
// implements it beside being a component; the map selects, deselects and force-selects it as it
// does a campaign entry, and holds it only through an InterfaceRef.

#include <memory>
#include <string>

class CanvasUIMissions;
class MissionConfigData;
struct MissionData;

class ISecondaryMissionEntry {
 public:
  virtual ~ISecondaryMissionEntry() = default;
  // The entry's record on the map (what the briefing shows and the start reads).
  virtual const MissionData& secondaryMissionData() const = 0;
  // The configuration of the mission the entry offers now; null before the entry is set up.
  virtual std::shared_ptr<MissionConfigData> secondaryMissionConfig() const = 0;
  virtual const std::string& secondaryMissionString() const = 0;
  // Selects (true) or deselects (false) the entry; the map calls it with false when another
  // entry takes the selection.
  virtual void SelectThis(bool selectTo) = 0;
};

// The secondary missions' ring as the map makes it, one per catalogue the map lists.
class ISecondaryMissionsRing {
 public:
  virtual ~ISecondaryMissionsRing() = default;
  // Loads the catalogue at the resource path and sets the ring up for `map`; the catalogue's
  // chapter, or -1 (nothing set up) when it does not load.
  virtual int SetSecondaryMissions(const std::string& cataloguePath, CanvasUIMissions* map) = 0;
};
