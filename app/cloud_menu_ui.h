#pragma once
// CloudMenuUI: the cloud-save screen of the options. It shows the cloud switch, the shared-save
// switch and the game states: with the cloud on, the local one (upload) and the cloud's
// (download, read anew at every show); with it off, the local one alone. Upload and download ask
// first; "start a new game" deletes the local save (not the cloud's) and starts the game again
// from "intro". A download replaces the local save and asks for the scene to be reloaded when
// the options close. It is the back button's handler while it shows.
//
// handleCardsDownloadFailure is the menu's own failure loop of a card-collection download: the
// application manager's dialogs, its reloads and waits run on the menu, and a store still busy
// after a wait offers WAIT or CONTINUE (which switches the cloud off for the run).
//
// Safe forms: a download is adopted only when the cloud's text reads as a progress store and a
// card collection, after the local ones are copied to their backups, and it is written through
// the checked save; otherwise the local save stays as it was and the failure question shows.
// The upload's connecting panel goes at the cloud's first written file or after 10 s at the
// latest. The reset keeps the local backups aside under a dated name, so that the new game does
// not read the old progress back from them.

#include <string>

#include "core/cards/combined_data_cards.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine
class CanvasUIUpper;
class GameStateUI;

class CloudMenuUI : public engine::Behaviour,
                    public ICloudStorageScreen,
                    public IBackButtonHandler {
 public:
  static constexpr float kUploadPanelSeconds = 10;
  static constexpr float kRetrySeconds = 2;
  static constexpr const char* kOnColour = " <color=#FFB200FF>";
  static constexpr const char* kOffColour = " <color=#314259FF>";

  engine::Ref<GameStateUI> DownloadState, UploadState, CurrentState;
  engine::Ref<engine::Toggle> CloudToogle;
  engine::Ref<engine::GameObject> NotAvailableRoot;
  engine::Ref<engine::Text> LastSyncDate, UploadDate, DownloadDate, CurrentStateDate, ActiveText;
  engine::Ref<engine::GameObject> UnactiveImage;
  engine::Ref<engine::Button> UploadBt, DownloadBt;
  engine::Ref<engine::GameObject> MultideviceInfo;
  engine::Ref<engine::Toggle> MultideviceToggle;
  engine::Ref<engine::Text> MultideviceToggleLbl;
  engine::Ref<engine::GameObject> MultideviceDisableImg;
  engine::Ref<CanvasUIUpper> UIUpper;

  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  void Hide();
  void Close();
  bool ReloadScene() const override { return reloadScene; }
  void Refresh();

  // The controls.
  void CloudToogle_Change(bool isOn);
  void Multidevice_Change(bool isOn);
  void UploadCloudSave();
  void DownloadCloudSave();
  void ResetGame();
  // Yields true when the (refreshed) record can be used.
  engine::Routine<bool> handleCardsDownloadFailure(DataCardsLoadingResult& req);

  // The back protocol.
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  bool reloadScene = false;
  int counter = 0;

  static void describe(engine::TypeBuilder<CloudMenuUI>& t);

 private:
  engine::Routine<> loadRemoteSavegame();
  engine::Routine<> RefreshAfterSynchronization();
  engine::Routine<> Upload();
  engine::Routine<> HideUploadPanelLater();
  engine::Routine<> Download();
  engine::Routine<> Reset();
  // Reads the cloud's copies and, when both parse, makes them the local save; false otherwise.
  bool AdoptDownload();
  void OnFileWritten(const std::string& file, bool success);

  int fileWrittenListener_ = -1;
  bool uploadPanelShown_ = false;
};
