#include "game/foundation/levels/DataPaths.h"

#include "engine/core/Application.h"
#include "game/foundation/common/QuenmarkLog.h"

namespace game {

// Asked each time rather than kept: the folder is set once before start-up in the game, but tests
// give every case a folder of its own.
std::filesystem::path DataPaths::DataFolderPath() { return engine::Application::persistentDataPath(); }

void DataPaths::Initialize() { Quenmark::Log::I("DataPaths", "DataFolderPath=" + DataFolderPath().string()); }

} // namespace game
