#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"

namespace engine {
class Text;
}

namespace game::ui {

/// "UI-AD-Loading": the screen that stands 1.1 s before the victory interstitial, with the
/// localised loading text.
class AdLoadingLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Text> loadingTest;

    /// Registers the layout kind "AdLoadingLogic" (field: the path of the text).
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
};

} // namespace game::ui
