/*
 * Hands the main camera to the canvases of the play scene when it awakes, then waits on the event
 * bus. Three level events each lead to a handler that asks the window manager for a window. The
 * subscriptions bind this object directly, so they last from Awake until OnDestroy cuts them.
 */
#include "ui/windows/SkinLoader.h"

#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {

void UseMainCamera(engine::SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    // An object without a canvas is left as it is; with no main camera the canvas's camera becomes
    // null.
    if (auto* canvas = object->GetComponent<engine::Canvas>()) {
        engine::SceneObject* camera = GameManager::MainCamera->Get();
        canvas->worldCamera = camera != nullptr ? camera->GetComponent<engine::Camera>() : nullptr;
    }
}

} // namespace

void SkinLoader::Awake() {
    // Overwrites whatever the layout put in this field.
    _UIParent = gameObject();
    UseMainCamera(gameObject());
    if (engine::SceneObject* background = _GameBackground.Get()) {
        UseMainCamera(background->parent());
    }
    EventBus& bus = EventBus::Instance();
    m_victory = bus.Register<>(Events::ID_UI_VICTOTY, EventCallback<>::Bind<&SkinLoader::ShowVictoryDialog>(*this));
    m_defeat = bus.Register<>(Events::ID_SHOW_DEFEAT, EventCallback<>::Bind<&SkinLoader::ShowDefeat>(*this));
    m_mark = bus.Register<>(Events::ID_SHOW_MARK, EventCallback<>::Bind<&SkinLoader::ShowMarkDialog>(*this));
}

void SkinLoader::OnDestroy() {
    // The callbacks hold a reference to this object, so a connection left open would call into a
    // destroyed one.
    m_victory.Disconnect();
    m_defeat.Disconnect();
    m_mark.Disconnect();
}

void SkinLoader::ShowVictoryDialog() {
    // A missing audio manager costs only the sound; the window still opens.
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnVictory();
    }
    WindowUIManager::Instance().OpenWindow(CoinLevelManager::Ins().isCoinLevel() ? WindowUIConfig::UI_CoinVictoryDialog
                                                                                 : WindowUIConfig::UI_VictoryDialog);
}

void SkinLoader::ShowDefeat() { WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_DefeatDialog); }

void SkinLoader::ShowMarkDialog() {
    const RoleComponent* role = GameManager::Role();
    // A count of 1 or 3 opens nothing, nor does a missing role.
    if (role != nullptr && role->EncounterTreasure() == 2) {
        WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_MarkGameDialog);
    }
}

} // namespace game::ui
