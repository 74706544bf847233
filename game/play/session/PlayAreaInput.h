#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game::play {

class Session;

/// The play area's input object: finger 0, when it goes down on no user-interface target, is
/// followed as world points through the main camera into the session's press, drag and release
/// handlers. A touch that began over the interface (a button, a window) stays the interface's.
/// While the object is inactive (the enter-level sequence), touches are not taken; a touch in
/// flight when it goes inactive is dropped, not released, so it fires nothing.
class PlayAreaInput final : public engine::Behaviour {
public:
    engine::Handle<Session> session;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool m_tracking = false;
};

} // namespace game::play
