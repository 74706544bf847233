/*
 * Stands in for the real boosters so that a test can follow a shoot mode step by step. Calls from
 * the machine are stored in public fields, and some are also written to a log shared by all five
 * fakes, which shows their order across controllers. Install has to run before the machine uses a
 * controller.
 */
#pragma once

// A booster controller for the shoot-mode tests: it logs what the modes ask, shows itself at once
// (or holds the entry until told), keeps the flight's arrival for the test to deliver and releases
// the semaphore of DoSkill at once.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

class FakeSkillController : public engine::Behaviour, public IKillController {
public:
    std::string name;
    // Borrowed from the test, so it must outlive the controller; null turns logging off.
    std::vector<std::string>* log = nullptr;
    // Set this before the entry is requested. The callback then waits in heldEntry until the test
    // calls it.
    bool holdEntry = false;
    std::function<void()> heldEntry;
    std::vector<engine::Vector3> points;
    float speed = 0;
    std::function<void()> arrival;
    std::vector<BubbleComponent*> results;
    std::vector<ShootKillBubbleCount> bubbleIds;
    // Stays at -100 until DoSkill runs, which tells a call with -1 from no call at all.
    int skillCell = -100;
    int shots = 0;

    void ResetSkillState() override { Log("ResetSkillState"); }
    void EnterSceneWithCallback(std::function<void()> action) override {
        Log("EnterSceneWithCallback");
        if (holdEntry) {
            heldEntry = std::move(action);
        } else if (action) {
            action();
        }
    }
    // Not logged, so a test has to read results itself. The pointers are not owned.
    void SetResults(const std::vector<BubbleComponent*>& shooterSkillEffects) override {
        results = shooterSkillEffects;
    }
    void Shoot(std::vector<engine::Vector3> path, float flightSpeed, std::function<void()> callback) override {
        Log("Shoot");
        ++shots;
        points = std::move(path);
        speed = flightSpeed;
        // A second Shoot before Arrive replaces the first callback, which is then never delivered.
        arrival = std::move(callback);
    }
    void DoSkill(play::Session*, int id, AsyncSemaphorePtr semaphore) override {
        Log("DoSkill " + std::to_string(id));
        skillCell = id;
        // The notification comes before DoSkill returns, and the semaphore must not be null.
        semaphore->Notify();
    }
    void SetBubbleIds(std::vector<ShootKillBubbleCount> ids) override { bubbleIds = std::move(ids); }

    /// Delivers the flight's arrival (once).
    void Arrive() {
        // The callback is moved out before it runs. It may therefore start another Shoot, whose
        // arrival is kept, and a second Arrive does nothing.
        if (auto callback = std::exchange(arrival, nullptr); callback) {
            callback();
        }
    }

private:
    void Log(const std::string& what) {
        if (log != nullptr) {
            // Gives entries such as "bomb Shoot" or "rocket DoSkill 38".
            log->push_back(name + " " + what);
        }
    }
};

/// Five fake controllers on one object, set on the machine.
struct FakeControllers {
    FakeSkillController* bomb = nullptr;
    FakeSkillController* nectar = nullptr;
    FakeSkillController* laser = nullptr;
    FakeSkillController* rocket = nullptr;
    FakeSkillController* kill = nullptr;

    // The scene object holds the components and the machine gets plain pointers, so an engine must
    // be alive here and stay alive while the machine is used.
    void Install(ShootModeStateMachine& machine, std::vector<std::string>* log) {
        auto* object = engine::SceneObject::Create("Controllers");
        const auto make = [&](const char* name) {
            auto* controller = object->AddComponent<FakeSkillController>();
            controller->name = name;
            controller->log = log;
            return controller;
        };
        bomb = make("bomb");
        nectar = make("nectar");
        laser = make("laser");
        rocket = make("rocket");
        kill = make("kill");
        machine.bombController = bomb;
        machine.nectarController = nectar;
        machine.hLaserController = laser;
        machine.rocketController = rocket;
        machine.killController = kill;
    }
};

} // namespace game::test
