#pragma once

// The interface belongs to the field, whose jump bomb answers it; the shooter calls it.
#include "game/field/IShooterAimTarget.h"
