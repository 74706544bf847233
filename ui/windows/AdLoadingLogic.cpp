#include "ui/windows/AdLoadingLogic.h"

#include "engine/Layout.h"
#include "engine/Text.h"
#include "game/foundation/Language.h"
#include "ui/windows/LayoutNodes.h"

namespace game::ui {

void AdLoadingLogic::OnLoad(LogicData&) {
    if (engine::Text* text = loadingTest.Get(); text != nullptr) {
        text->text = Language::Loading();
    }
}

void AdLoadingLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<AdLoadingLogic>("AdLoadingLogic", [](AdLoadingLogic& l, engine::LayoutFields& f) {
        l.loadingTest = LayoutNodes::Component<engine::Text>(f, "loadingTest");
    });
}

LogicBase::Answer AdLoadingLogic::PayingNothingAnswer() {
    return {AnswerKind::ClosesItself};
}

} // namespace game::ui
