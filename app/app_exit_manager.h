#pragma once
// AppExitManager: the application manager, one persistent object ("AppExitManager", kept across
// scenes) made on first use. It owns what every screen shares: the question dialog
// ("CentinelasPrefabs/GenericDialogUICanvas") and the error dialog ("CentinelasPrefabs/
// CanvasUIError"), made hidden when it wakes, and the connecting panel
// ("CentinelasPrefabs/CanvasUIConnectPopoup"), which counts its shows and hides only when every
// show has been matched, and which every scene change hides. IsNativePopupOnForeground is raised
// by the purchase and video flows while a pop-up of the platform is in front. The focus checks
// and the cloud flows come with the start-up's own work.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}
class DialogModal;
class ErrorUI;

class AppExitManager : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "AppExitManager";
  static constexpr const char* kConnectPanel = "CentinelasPrefabs/CanvasUIConnectPopoup";
  static constexpr const char* kModalDialog = "CentinelasPrefabs/GenericDialogUICanvas";
  static constexpr const char* kErrorDialog = "CentinelasPrefabs/CanvasUIError";

  // The live manager, made when there is none.
  static AppExitManager* Instance();
  static bool IsNativePopupOnForeground();
  static void setIsNativePopupOnForeground(bool inFront);

  DialogModal* ModalDialog() const;
  ErrorUI* Error() const;

  // Adds one to the count and shows the panel.
  void ShowConnectingPanel();
  // Takes one from the count; at 1 or less the count becomes 0 and the panel hides.
  void HideConnectingPanel();
  int connectingCount() const { return connectings; }
  bool isConnectingPanelShown() const;

  // Sets up the remote storage; this edition has none, so it ends at once.
  engine::Routine<> InitRemoteStorage();

  engine::Ref<engine::GameObject> ConnectPanel;
  engine::Ref<DialogModal> modalDialog;
  engine::Ref<ErrorUI> error;

  void Awake() override;
  void OnDestroy() override;
  static void describe(engine::TypeBuilder<AppExitManager>& t);

 private:
  int connectings = 0;
  int sceneListener_ = -1;
  bool registered_ = false;
};
