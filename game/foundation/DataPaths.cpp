#include "game/foundation/DataPaths.h"

#include "game/foundation/QuenmarkLog.h"

#include "engine/Application.h"

namespace game {

// Asked each time rather than kept: the folder is set once before start-up in the game, but tests
// give every case a folder of its own.
std::filesystem::path DataPaths::DataFolderPath() { return engine::Application::persistentDataPath(); }

void DataPaths::Initialize() { Quenmark::Log::I("DataPaths", "DataFolderPath=" + DataFolderPath().string()); }

} // namespace game
