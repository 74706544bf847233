#pragma once

// The aim cast's length lives with the other settings statics; a second definition here would
// give the process two values, whichever the linker keeps.
#include "game/foundation/settings/Quenmark.h"
