/*
 * Checks the panel's state machine and what each transition does to the canvas group, the sibling
 * order and the four events. The fixture builds a canvas with the panel first and a sibling after
 * it, and hooks a listener to each event that appends the transition's name to one shared list.
 * Run and Can turn a state value into the matching call on the panel, so a single table can drive
 * the query, the transition, the resulting state and the raised event together.
 */
#include "runtime/services/BasePanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "runtime/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kelvra::PanelState;

namespace {

// Makes the state setter public, so a test can place the panel in a state directly instead of
// walking there through transitions.
class ProbePanel final : public Kelvra::BasePanel {
public:
    using BasePanel::SetCurrentPanelState;
};

std::string Name(PanelState state) {
    switch (state) {
    case PanelState::None: return "None";
    case PanelState::Enter: return "Enter";
    case PanelState::Exit: return "Exit";
    case PanelState::Pause: return "Pause";
    case PanelState::Resume: return "Resume";
    }
    // Reached only by a value outside the five enumerators.
    return "?";
}

} // namespace

/// A panel on a user-interface object with a rectangle and a control group, behind a sibling.
struct BasePanelTest : RuntimeTest {
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    engine::SceneObject* object = nullptr;
    engine::SceneObject* sibling = nullptr;
    engine::CanvasGroup* group = nullptr;
    ProbePanel* panel = nullptr;
    std::vector<std::string> raised;

    BasePanelTest() {
        object = engine::SceneObject::Create("Panel");
        // Parented before the sibling, which gives the panel index 0 and the sibling index 1. The
        // ordering test starts from that.
        object->SetParent(canvas);
        sibling = engine::SceneObject::Create("Other");
        sibling->SetParent(canvas);
        object->AddComponent<engine::RectTransform>();
        group = object->AddComponent<engine::CanvasGroup>();
        // The rectangle and the group go on before the panel, so they are already present when it
        // is created. CreationHidesTheGroup reads the group with no transition in between.
        panel = object->AddComponent<ProbePanel>();
        panel->OnEnterEvent.AddListener([this] { raised.push_back("Enter"); });
        panel->OnExitEvent.AddListener([this] { raised.push_back("Exit"); });
        panel->OnPauseEvent.AddListener([this] { raised.push_back("Pause"); });
        panel->OnResumeEvent.AddListener([this] { raised.push_back("Resume"); });
    }

    // Passes on the transition's own answer. None is a state but not a transition, so it calls
    // nothing and gives false.
    bool Run(PanelState transition) {
        switch (transition) {
        case PanelState::Enter: return panel->Enter();
        case PanelState::Exit: return panel->Exit();
        case PanelState::Pause: return panel->Pause();
        case PanelState::Resume: return panel->Resume();
        case PanelState::None: break;
        }
        return false;
    }
    bool Can(PanelState transition) const {
        switch (transition) {
        case PanelState::Enter: return panel->CanEnter();
        case PanelState::Exit: return panel->CanExit();
        case PanelState::Pause: return panel->CanPause();
        case PanelState::Resume: return panel->CanResume();
        case PanelState::None: break;
        }
        return false;
    }
};

TEST_F(BasePanelTest, CreationHidesTheGroup) {
    // Alpha alone would leave an invisible group that still takes input, so the two input flags
    // are checked as well.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(panel->CurrentPanelState(), PanelState::None);
}

TEST_F(BasePanelTest, TransitionsFollowTheStateTable) {
    const PanelState states[] = {PanelState::None, PanelState::Enter, PanelState::Exit, PanelState::Pause,
                                 PanelState::Resume};
    const PanelState transitions[] = {PanelState::Enter, PanelState::Exit, PanelState::Pause, PanelState::Resume};
    // allowed[from][transition], rows in the order of `states`.
    const bool allowed[5][4] = {
        {true, true, true, true},    // None: anything
        {false, true, true, false},  // Enter: Exit, Pause
        {true, false, false, false}, // Exit: Enter
        {false, false, false, true}, // Pause: Resume
        {false, true, true, false},  // Resume: Exit, Pause
    };
    for (int from = 0; from < 5; ++from) {
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(Name(states[from]) + " -> " + Name(transitions[t]));
            // Sets the starting state by hand, because the row before may have left the panel
            // anywhere, and no transition leads back to None.
            panel->SetCurrentPanelState(states[from]);
            // Drops what earlier combinations raised, so the list holds this transition's event or
            // nothing.
            raised.clear();
            bool expected = allowed[from][t];
            // Asked before Run, since Run changes the state that the answer depends on.
            EXPECT_EQ(Can(transitions[t]), expected);
            EXPECT_EQ(Run(transitions[t]), expected);
            // From Enter, Pause is allowed: the state becomes Pause and the list is {"Pause"}.
            // From Enter, Resume is refused: the state stays Enter and the list stays empty.
            EXPECT_EQ(panel->CurrentPanelState(), expected ? transitions[t] : states[from]);
            EXPECT_EQ(raised, expected ? std::vector<std::string>{Name(transitions[t])} : std::vector<std::string>{});
        }
    }
}

TEST_F(BasePanelTest, HooksShowHideAndBlockTheGroup) {
    ASSERT_TRUE(panel->Enter());
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    ASSERT_TRUE(panel->Pause());
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(group->alpha, 1.0f) << "a paused panel stays visible";
    ASSERT_TRUE(panel->Resume());
    EXPECT_TRUE(group->blocksRaycasts);
    ASSERT_TRUE(panel->Exit());
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
}

TEST_F(BasePanelTest, EnterAndResumeBringThePanelToTheFront) {
    EXPECT_EQ(object->GetSiblingIndex(), 0);
    ASSERT_TRUE(panel->Enter());
    EXPECT_EQ(object->GetSiblingIndex(), 1);
    // Pushes the panel back to index 0. Without this it would still be at 1 from Enter, and the
    // check after Resume would pass even if Resume moved nothing.
    sibling->SetAsLastSibling();
    ASSERT_TRUE(panel->Pause());
    EXPECT_EQ(object->GetSiblingIndex(), 0) << "pausing leaves the order alone";
    ASSERT_TRUE(panel->Resume());
    EXPECT_EQ(object->GetSiblingIndex(), 1);
}

TEST_F(BasePanelTest, AnEventWithoutListenersIsNotNeeded) {
    auto* bare = engine::SceneObject::Create("Bare")->AddComponent<ProbePanel>();
    EXPECT_TRUE(bare->Enter()) << "no rectangle, no group, no listeners";
    EXPECT_TRUE(bare->Exit());
}
