/*
 * Puts the localised loading wording into the window's text on load, through the handle that the
 * layout kind binds.
 */
#include "ui/windows/AdLoadingLogic.h"

#include "engine/io/Layout.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/Language.h"
#include "ui/windows/LayoutNodes.h"

namespace game::ui {

void AdLoadingLogic::OnLoad(LogicData&) {
    // The layout may leave this field out; the handle is then empty and no text is written.
    if (engine::Text* text = loadingTest.Get(); text != nullptr) {
        text->text = Language::Loading();
    }
}

void AdLoadingLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<AdLoadingLogic>(
        "AdLoadingLogic", [](AdLoadingLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f, {{"loadingTest", &AdLoadingLogic::loadingTest}});
        });
}

LogicBase::Answer AdLoadingLogic::PayingNothingAnswer() { return {AnswerKind::ClosesItself}; }

} // namespace game::ui
