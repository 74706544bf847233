#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>

namespace game {

/// The logic of the restore window "UI-BackupDialog": the cloud copy and the device's progress side
/// by side, the cloud copy preselected; the answer goes to the window data's actionBool.
class BackupDialogLogic final : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* WindowName = "UI-BackupDialog";
    /// The stored preference set for good once a cloud copy was restored.
    static constexpr const char* KeyRestoredFromCloud = "cloud_backupRestoreData";

    // Set in the window template.
    engine::Handle<engine::Text> cloudMaxLevel;
    engine::Handle<engine::Text> mobileMaxLevel;
    engine::Handle<engine::Text> cloudCoins;
    engine::Handle<engine::Text> mobileCoins;
    engine::Handle<engine::Button> restoreButton; ///< with a "Text" label child
    engine::Handle<engine::Button> cancelButton;
    engine::Handle<engine::Button> cloudSelector;
    engine::Handle<engine::Button> mobileSelector;
    engine::Handle<engine::SceneObject> cloudCheckBox;
    engine::Handle<engine::SceneObject> mobileCheckBox;

    void OnCloudSelected();
    void OnMobileSelected();
    /// The restore button: with the cloud copy selected, restores it (the window waits, both buttons
    /// off) and closes with the outcome; an error in the restore counts as not restored, so the
    /// window always closes. With the device selected, as Cancel(true).
    void OkBtn();
    void Cancel() { Cancel(false); }
    /// Keeps the device's progress: closes with false, then uploads the device's progress.
    void Cancel(bool isOkCancel);
    /// "save_done" with which (1 cloud, 0 device) and button (1 confirm, 0 cancel).
    void SendSaveEvent(int which, int button);

    bool IsCloud() const noexcept { return _isCloud; }

protected:
    void OnLoad(LogicData& data) override;

private:
    static engine::Task<void> Restore(engine::Handle<BackupDialogLogic> self, std::function<void(bool)> action);
    void SetButtons(bool interactable);

    std::function<void(bool)> _action;
    bool _isCloud = false;
    int _maxLevel = 0;
};

} // namespace game
