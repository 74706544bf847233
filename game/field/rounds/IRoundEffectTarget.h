#pragma once

namespace game {

class BubbleTable;
class Session;

/// A bubble that plays its effect after the cascade (the PostEffect stage), if it lies in a visible row.
class IRoundEffectTarget {
public:
    virtual void OnRoundPlayEffect(Session& session, BubbleTable& table) = 0;

protected:
    ~IRoundEffectTarget() = default;
};

} // namespace game
