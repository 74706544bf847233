#pragma once

namespace Languages {

/// Every localised component; what the component initializer listeners are handed.
class ILocaleComponent {
public:
    virtual ~ILocaleComponent() = default;
};

} // namespace Languages
