#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens addresses in the device's browser. The stand-in keeps them, in order, for inspection.
/// Safe from any thread.
class SystemBrowser {
public:
    static void OpenURL(std::string_view url);
    static std::vector<std::string> OpenedUrls();
    static void Clear();
};

} // namespace engine
