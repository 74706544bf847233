/*
 * Keeps the popup registered for the back key only while it is enabled, with m_registered shared
 * by the enable, disable and destroy callbacks, and sends the back key through the same
 * CloseDialog that other callers use.
 */
#include "store/game/OutCoinsDialog.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"

namespace game {

void OutCoinsDialog::Start() {
    if (engine::HorizontalLayoutGroup* layout = LayoutParent.Get()) {
        layout->SetLayoutHorizontal();
    }
}

void OutCoinsDialog::CloseDialog() {
    // The image's own Close also releases the object, so this branch must return; going on to
    // RemoveSceneObject would release it a second time.
    if (auto* closeable = gameObject()->GetComponent<ui::CloseableImage>()) {
        closeable->Close();
        return;
    }
    SceneObjectRelease::RemoveSceneObject(gameObject());
}

bool OutCoinsDialog::HandleBackDispatch() {
    CloseDialog();
    return true;
}

void OutCoinsDialog::OnEnable() {
    if (!m_registered) {
        m_registered = true;
        BackDispatchers::Instance().RegisterDispatcher(this);
    }
}

void OutCoinsDialog::OnDisable() {
    if (m_registered) {
        m_registered = false;
        BackDispatchers::Instance().UnregisterDispatcher(this);
    }
}

// After an OnDisable the flag is already false and this does nothing; otherwise it takes the
// pointer out of the dispatcher before the object is gone.
void OutCoinsDialog::OnDestroy() { OnDisable(); }

void OutCoinsDialog::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<OutCoinsDialog>(
        "game::OutCoinsDialog", [](OutCoinsDialog& dialog, engine::LayoutFields& f) {
            ui::LayoutNodes::Bind(dialog, f, {{"LayoutParent", &OutCoinsDialog::LayoutParent}});
        });
}

} // namespace game
