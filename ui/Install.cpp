/*
 * Wires the user-interface layer into the rest of the game in a single pass. Fill first registers
 * the component kinds that layout files can name, then puts functions into the service tables of
 * the foundation and play layers, so that those layers reach windows, sounds and the asset loader
 * without depending on them. Install and Uninstall both act on one shared Installation, which runs
 * Fill and later clears what was filled. InstantiateTemplate is one of the functions handed down,
 * and it can also be called directly.
 */
#include "ui/Install.h"

#include "engine/core/ProcessState.h"
#include "engine/io/Addressables.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/backup/BackupDialogLogic.h"
#include "game/play/PlayServices.h"
#include "localisation/LocaleLayoutKinds.h"
#include "runtime/core/Installation.h"
#include "ui/effects/EffectKinds.h"
#include "ui/hud/HudInstall.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/MapLayoutKinds.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/Toggle.h"
#include "ui/widgets/WidgetLayoutKinds.h"
#include "ui/windows/AdLoadingController.h"
#include "ui/windows/AdLoadingLogic.h"
#include "ui/windows/CoinLevelNotices.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/LoadSplashUI.h"
#include "ui/windows/LogicAnimation.h"
#include "ui/windows/RefDic.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/SceneBehaviours.h"
#include "ui/windows/SkillBusiness.h"
#include "ui/windows/SkinLoader.h"
#include "ui/windows/UIBossVictoryLogic.h"
#include "ui/windows/UIBuySkillDialogLogic.h"
#include "ui/windows/UICoinVictoryDialogLogic.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/UIGuideDialogs.h"
#include "ui/windows/UILoadLogic.h"
#include "ui/windows/UINode.h"
#include "ui/windows/UIPauseDialogLogic.h"
#include "ui/windows/UIPaySuccessLogic.h"
#include "ui/windows/UISettingsDialogLogic.h"
#include "ui/windows/UISystemDialogs.h"
#include "ui/windows/UIVictoryDialogLogic.h"
#include "ui/windows/WindowUIManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace game::ui {

namespace {

/// The restore window's logic lives with the backup it restores; its template is the window layer's.
void RegisterBackupDialogKind() {
    // The second argument runs for a component of this kind with the fields its layout gives, and
    // is the place where its references are set.
    engine::ComponentRegistry::Register<BackupDialogLogic>(
        "BackupDialogLogic", [](BackupDialogLogic& l, engine::LayoutFields& f) {
            // Each pair ties a field name in the layout to a member. The string is what layout
            // files spell, so renaming a member leaves existing layouts valid, while changing a
            // string does not.
            LayoutNodes::Bind(l, f,
                              {
                                  {"cloudMaxLevel", &BackupDialogLogic::cloudMaxLevel},
                                  {"mobileMaxLevel", &BackupDialogLogic::mobileMaxLevel},
                                  {"cloudCoins", &BackupDialogLogic::cloudCoins},
                                  {"mobileCoins", &BackupDialogLogic::mobileCoins},
                                  {"restoreButton", &BackupDialogLogic::restoreButton},
                                  {"cancelButton", &BackupDialogLogic::cancelButton},
                                  {"cloudSelector", &BackupDialogLogic::cloudSelector},
                                  {"mobileSelector", &BackupDialogLogic::mobileSelector},
                                  {"cloudCheckBox", &BackupDialogLogic::cloudCheckBox},
                                  {"mobileCheckBox", &BackupDialogLogic::mobileCheckBox},
                              });
        });
}

// Shared by Install and Uninstall: clearing works only on the same Installation that did the
// filling.
engine::ProcessState<hooks::Installation> installed{"game::ui::Install"};

// Handed to the Installation as a function pointer, so the seams set here, and those set by the
// functions called from here, belong to one installation and are undone together by Uninstall.
void Fill() {
    RegisterBackupDialogKind();
    Languages::RegisterLayoutKinds();
    RefDicObj::RegisterLayoutKind();
    UILoadLogic::RegisterLayoutKind();
    // Kinds registered by name alone, like this one, have no field binder here, whereas a
    // RegisterLayoutKind call leaves the registration to the class itself.
    engine::ComponentRegistry::Register<LoadSplashUI>("LoadSplashUI");
    LogicAnimation::RegisterLayoutKind();
    AudioManager::RegisterLayoutKind();
    engine::ComponentRegistry::Register<UINode>("UINode");
    RegisterSceneBehaviours();
    RegisterWidgetLayoutKinds();
    engine::ComponentRegistry::Register<SkinLoader>("SkinLoader");
    UIVictoryDialogLogic::RegisterLayoutKind();
    SkillBusiness::RegisterLayoutKind();
    UICoinVictoryDialogLogic::RegisterLayoutKind();
    UIPaySuccessLogic::RegisterLayoutKind();
    AdLoadingLogic::RegisterLayoutKind();
    UICoinLevelDialogLogic::RegisterLayoutKind();
    UICoinLevelGuideLogic::RegisterLayoutKind();
    UIDefeatDialogLogic::RegisterLayoutKind();
    UIFailedDialogLogic::RegisterLayoutKind();
    UIPauseDialogLogic::RegisterLayoutKind();
    UIBuySkillDialogLogic::RegisterLayoutKind();
    UISettingsDialogLogic::RegisterLayoutKind();
    UIPrivacyDialogLogic::RegisterLayoutKind();
    UIBossVictoryLogic::RegisterLayoutKind();
    UIClearGameDialogLogic::RegisterLayoutKind();
    UIGuideDialogLogic::RegisterLayoutKind();
    UIQuitDialogLogic::RegisterLayoutKind();
    UIMarkGameDialogLogic::RegisterLayoutKind();
    UIFeedbackDialogLogic::RegisterLayoutKind();
    FeedbackComponent::RegisterLayoutKind();
    // Bound here rather than in a RegisterLayoutKind of its own; the leading underscores are part
    // of the field names in the layout.
    engine::ComponentRegistry::Register<SettingsScene>(
        "SettingsScene", [](SettingsScene& panel, engine::LayoutFields& f) {
            LayoutNodes::Bind(panel, f,
                              {
                                  {"_MusicToggle", &SettingsScene::_MusicToggle},
                                  {"_SoundToggle", &SettingsScene::_SoundToggle},
                              });
        });
    RegisterEffectKinds();
    InstallHud();
    RegisterMapLayoutKinds();

    // The loader's answer is passed back, so the caller learns whether the object was one the
    // loader had on record.
    FoundationServices::Get().ReleaseSceneObject = [](engine::SceneObject* object) {
        return ResourceLoad::Instance().ReleaseIfRecorded(object);
    };
    FoundationServices::Get().InstantiatePrefab = &InstantiateTemplate;
    // CreateCamera gives the camera component, but the seam promises the scene object that carries
    // it. The component is used unchecked, so CreateCamera must not return null.
    FoundationServices::Get().MakeMainCamera = [] { return LoadSplashUI::CreateCamera()->gameObject(); };
    // The new object is not returned; the sound functions look the component up through
    // AudioManager::Default instead.
    FoundationServices::Get().MakeAudioManager = [] { ResourceLoad::Instance().Instantiate("AudioManager"); };
    // Called inside Fill so that the window and sound seams fall under the same installation as
    // the ones around it.
    InstallWindowAndSoundSeams();
    // The victory interstitial goes through the ad rules' seams; unfilled, the victory window opens at once.
    play::PlayServices::Get().TriggerVictory = &AdLoadingController::TriggerVictory;
    // Every level start makes the revive offers of the play start again at 400 coins.
    play::PlayServices::Get().ResetDefeatReviveCount = [] { UIDefeatDialogLogic::count = 0; };
    // The star tutorial's level and the stars the play records for it.
    play::PlayServices::Get().StarGuideLevel = [] { return GetStarAction::levelIndex; };
    // The count lives in a static member of GetStarAction, so a later call overwrites the earlier
    // number.
    play::PlayServices::Get().SetStarGuideCount = [](int stars) { GetStarAction::starCount = stars; };
    // The flurry's first-time explanation, in the element window.
    play::PlayServices::Get().OpenGuideDialog = [](const std::string& window, const std::string& text,
                                                   const std::string& picture, std::function<void()> action) {
        // Three callbacks below may each want to continue the game, and copying a std::function
        // would copy the action with it. Holding it behind a shared pointer gives all copies of
        // run the same single action.
        auto once = std::make_shared<std::function<void()>>(std::move(action));
        // The action is taken out before it is called, so it runs at most once, even if calling it
        // triggers another of the callbacks. For example, if action runs and gone follows, the
        // second call finds an empty function and does nothing. An empty action passed in is
        // skipped the same way.
        auto run = [once] {
            if (std::function<void()> continuation = std::exchange(*once, nullptr)) {
                continuation();
            }
        };
        auto data = std::make_shared<UIGuideDialogData>();
        data->key = picture;
        data->text = text;
        data->action = run;
        // The flurry goes on however the window ends.
        data->gone = run;
        // Without this, a window that could not be loaded would leave the flurry waiting for a
        // continuation that never comes.
        data->loadFailed = run;
        WindowUIManager::Instance().OpenWindow(window, std::move(data));
    };
}

} // namespace

// The function is passed, not called: the Installation decides whether Fill has to run.
void Install() { installed->Fill(&Fill); }

void Uninstall() { installed->Clear(); }

// Chooses between the two ways of making an object by looking for the layout file on disk at each
// call.
engine::SceneObject* InstantiateTemplate(const PrefabRef& prefab) {
    if (const auto path = engine::Addressables::LayoutPathOf(prefab); path && std::filesystem::is_regular_file(*path)) {
        // Drops the seven characters of "prefab_", since the loader goes by the bare name:
        // "prefab_Bubble" is loaded as "Bubble". The key must therefore carry that prefix.
        return ResourceLoad::Instance().Instantiate(prefab.substr(7));
    }
    return engine::SceneObject::Create(prefab + "(Clone)");
}

} // namespace game::ui
