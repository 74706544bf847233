#pragma once

#include "engine/physics/Physics2DTypes.h"

namespace engine {

/// Mix into a Behaviour to hear trigger contacts of the colliders on its object (or of a body's
/// colliders on child objects). Calls come at the fixed step, after the bodies moved; disabling a
/// collider or its object ends its contacts with exit calls at once, destroying it ends them
/// silently. As in engines, calls also reach disabled behaviours. `other` is borrowed for the call.
class ITriggerListener2D {
public:
    virtual ~ITriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

} // namespace engine
