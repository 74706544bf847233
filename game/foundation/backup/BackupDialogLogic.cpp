/*
 * Lets the player choose between the cloud copy and the progress on the device, showing level and
 * coins for both. OnLoad fills the labels, binds the buttons and preselects the cloud; the
 * selectors flip _isCloud, which decides whether the restore button restores or merely cancels.
 * Either way the buttons are disabled, the opener's callback gets its answer, OnPostRestore runs
 * and the window closes.
 */
#include "game/foundation/backup/BackupDialogLogic.h"

#include "engine/io/PlayerPrefs.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/RoleComponent.h"

#include <string>

namespace game {

namespace {

void Show(const engine::Handle<engine::Text>& label, int value) {
    if (label) {
        label->text = std::to_string(value);
    }
}

int Coins() {
    RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->GoldAmount() : 0;
}

} // namespace

void BackupDialogLogic::OnLoad(LogicData& data) {
    Analytics::Get().OnSavePv();
    _action = data.actionBool;
    Show(cloudMaxLevel, BackupManager::GetBackupLevelCount());
    Show(cloudCoins, BackupManager::GetBackupCoins());
    RoleComponent* role = GameManager::Role();
    _maxLevel = role != nullptr ? role->MaxLevel() : 0;
    Show(mobileMaxLevel, _maxLevel);
    Show(mobileCoins, Coins());

    // The buttons are children of the window: they go with it, but a click may still be queued.
    engine::Handle<BackupDialogLogic> self(this);
    // A member whose button is not set is skipped. The listener holds a handle instead of a bare
    // pointer, so a late click on a destroyed window does nothing.
    auto bind = [self](const engine::Handle<engine::Button>& button, void (BackupDialogLogic::*action)()) {
        if (button) {
            button->onClick.AddListener([self, action] {
                if (self.IsAlive()) {
                    (self.Get()->*action)();
                }
            });
        }
    };
    bind(restoreButton, &BackupDialogLogic::OkBtn);
    // Cancel also has a form taking a bool, so the cast picks the one without arguments.
    bind(cancelButton, static_cast<void (BackupDialogLogic::*)()>(&BackupDialogLogic::Cancel));
    bind(cloudSelector, &BackupDialogLogic::OnCloudSelected);
    bind(mobileSelector, &BackupDialogLogic::OnMobileSelected);
    // Going through the handler keeps selectors, check boxes and _isCloud in step from the start.
    OnCloudSelected();
}

void BackupDialogLogic::OnCloudSelected() {
    if (mobileSelector) {
        mobileSelector->interactable = true;
    }
    if (cloudSelector) {
        // The chosen side's selector is disabled and the other enabled, so a click can only switch
        // sides.
        cloudSelector->interactable = false;
    }
    if (mobileCheckBox) {
        mobileCheckBox->SetActive(false);
    }
    if (cloudCheckBox) {
        cloudCheckBox->SetActive(true);
    }
    _isCloud = true;
}

void BackupDialogLogic::OnMobileSelected() {
    if (cloudSelector) {
        cloudSelector->interactable = true;
    }
    if (mobileSelector) {
        mobileSelector->interactable = false;
    }
    if (cloudCheckBox) {
        cloudCheckBox->SetActive(false);
    }
    if (mobileCheckBox) {
        mobileCheckBox->SetActive(true);
    }
    _isCloud = false;
}

void BackupDialogLogic::SetButtons(bool interactable) {
    if (restoreButton) {
        restoreButton->interactable = interactable;
    }
    if (cancelButton) {
        cancelButton->interactable = interactable;
    }
}

void BackupDialogLogic::OkBtn() {
    // With the device side chosen there is nothing to restore; true marks that the restore button
    // was the one pressed.
    if (!_isCloud) {
        Cancel(true);
        return;
    }
    SendSaveEvent(1, 1);
    // Done before the restore starts, so a second click cannot start another while it is awaited.
    SetButtons(false);
    if (restoreButton) {
        if (engine::SceneObject* label = restoreButton->gameObject()->FindChild("Text")) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = Locale::GetProperty("RestoreLoading");
            }
        }
    }
    // The restore may outlast the window, so it gets a handle and its own copy of the callback
    // instead of relying on this object.
    engine::Forget(Restore(engine::Handle<BackupDialogLogic>(this), _action));
}

engine::Task<void> BackupDialogLogic::Restore(engine::Handle<BackupDialogLogic> self,
                                              std::function<void(bool)> action) {
    bool ok = false;
    try {
        ok = co_await BackupManager::RestoreBackup();
    } catch (const std::exception& e) {
        // The buttons are off by now: the window must still close with an answer.
        Quenmark::Log::E(std::string(BackupManager::Tag) + "::restore failed: " + e.what());
        ok = false;
    }
    if (ok) {
        engine::PlayerPrefs::SetInt(KeyRestoredFromCloud, 1);
    }
    if (action) {
        action(ok);
    }
    // Runs after success and failure alike.
    BackupManager::OnPostRestore();
    // The window may have gone during the wait or through the callback, so the handle is tested
    // again.
    if (self.IsAlive()) {
        self->CloseWindow();
    }
}

void BackupDialogLogic::Cancel(bool isOkCancel) {
    // The first 0 stands against the 1 sent for a restore; the second value is 1 from the restore
    // button and 0 otherwise.
    SendSaveEvent(0, isOkCancel ? 1 : 0);
    SetButtons(false);
    BackupManager::OnPostRestore();
    // Held across the call: the answer may close and destroy the window.
    auto action = _action;
    if (action) {
        action(false);
    }
    CloseWindow();
    BackupManager::BackupCoreData();
}

void BackupDialogLogic::SendSaveEvent(int which, int button) {
    // _maxLevel is the value read in OnLoad, while the coins are read at the time of sending.
    Analytics::Get().OnSaveDone(which, BackupManager::GetBackupLevelCount(), BackupManager::GetBackupCoins(), _maxLevel,
                                Coins(), button);
}

LogicBase::Answer BackupDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, cancelButton.Get()); }

} // namespace game
