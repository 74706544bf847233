#pragma once

#include <filesystem>

namespace game {

/// The folder of the game's own state files (the legacy "_part{0}.save" files among others).
class DataPaths {
public:
    /// The application's persistent data folder.
    static std::filesystem::path DataFolderPath();
    /// Writes the folder to the debug log; called once at start-up.
    static void Initialize();
};

} // namespace game
