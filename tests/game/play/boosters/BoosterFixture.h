#pragma once

// A loaded play for the booster controller tests: the cascade fixture's session, prop
// configurations whose templates have the shape the controllers look for (a loop with its sound and
// two trails, an explosion with its particles and "Circle"), the input lock and the sounds recorded,
// and the haptics counted through the vibrator stand-in.

#include "../session/CascadeFixture.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TrailRenderer.h"
#include "game/field/FieldServices.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/ElementSettings.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/play/boosters/SkillController.h"
#include "runtime/services/Vibrator.h"

#include <string>
#include <vector>

namespace game::play::test {

struct BoosterTest : CascadeTest {
    std::vector<std::string> calls; ///< the lock, the sounds and the telemetry, in order
    bool soundOn = false;

    static PropConfig Prop(BubbleProp kind, const std::string& name) {
        return PropConfig{kind, {name + "_entry", name + "_entry2"}, name + "_loop", name + "_ready", name + "_boom"};
    }

    void SetUp() override {
        CascadeTest::SetUp();
        GameSettings settings;
        PropSettings props;
        props.selection = "selection";
        props.clickEffect = "click";
        props.props = std::vector<PropConfig>{Prop(BubbleProp::Bomb, "bomb"), Prop(BubbleProp::Laser, "laser"),
                                              Prop(BubbleProp::Rocket, "rocket"), Prop(BubbleProp::Nectar, "nectar")};
        settings.propSettings = props;
        PropsManager::SaveSettings(&settings);
        FoundationServices::Get().InstantiatePrefab = [](const PrefabRef& prefab) {
            engine::SceneObject* object = engine::SceneObject::Create(prefab);
            const auto endsWith = [&](const std::string& tail) {
                return prefab.size() >= tail.size() &&
                       prefab.compare(prefab.size() - tail.size(), tail.size(), tail) == 0;
            };
            if (endsWith("_loop")) {
                object->AddComponent<engine::AudioSource>()->loop = true;
                for (const char* name : {SkillController::TrailName, SkillController::SecondTrailName}) {
                    engine::SceneObject* trail = engine::SceneObject::Create(name);
                    trail->AddComponent<engine::TrailRenderer>();
                    trail->SetParent(object);
                    trail->SetActive(false);
                }
            } else if (endsWith("_boom")) {
                object->AddComponent<engine::ParticleSystem>()->duration = 0.5f;
                engine::SceneObject::Create("Circle")->SetParent(object);
            }
            return object;
        };
        FieldServices::Get().Lock = [this] { calls.emplace_back("Lock"); };
        FieldServices::Get().UnLock = [this] { calls.emplace_back("UnLock"); };
        Services().SoundEnable = [this] { return soundOn; };
        FieldServices::Get().PlaySound = [this](SoundId sound, int, int) {
            if (sound == SoundId::BmobSkillExplose) {
                calls.emplace_back("se_st_bomb_explode");
            } else if (sound == SoundId::HLaserBoom) {
                calls.emplace_back("se_st_lighting");
            }
        };
        Services().NewUserSeatPosition = [this](int seat) { calls.push_back("seat " + std::to_string(seat)); };
        Services().NewUserSetMissCount = [this](int count) { calls.push_back("miss " + std::to_string(count)); };
        Services().NewUserAddMissCount = [this](int count) { calls.push_back("miss +" + std::to_string(count)); };
        Services().NewUserIsRemove = [this](bool removed) { calls.push_back(removed ? "remove" : "no remove"); };

        using engine::JavaRuntime;
        JavaRuntime::RegisterClass(runtime::AndroidVibrator::kClientClass)
            ->StaticMethod("hasAmplitudeControl", [](const engine::JavaArgs&) { return engine::JavaValue(true); })
            .StaticMethod("HapticFeedback", [](const engine::JavaArgs&) { return engine::JavaValue(true); });
    }
    void TearDown() override {
        FoundationServices::Get().InstantiatePrefab = nullptr;
        CascadeTest::TearDown();
    }

    static PlayServices& Services() { return PlayServices::Get(); }

    /// A controller of type T on an object of its own, awake.
    template <typename T>
    T* Make() {
        return engine::SceneObject::Create("Controller")->AddComponent<T>();
    }

    /// The haptics played since the last call, by mode (0 light, 1 medium, 2 heavy).
    std::vector<int> Haptics() {
        VibratorHelper::Shutdown(); // plays what is queued
        std::vector<int> modes;
        for (const engine::JavaCall& call :
             engine::JavaRuntime::CallsTo(runtime::AndroidVibrator::kClientClass, "HapticFeedback")) {
            modes.push_back(call.args.at(0).AsInt());
        }
        engine::JavaRuntime::ClearCalls();
        VibratorHelper::ResetForTests();
        return modes;
    }

    /// Steps `seconds` of game time in frames of 10 ms (real time runs with it).
    void Frames(float seconds) { Run(seconds); }
};

} // namespace game::play::test
