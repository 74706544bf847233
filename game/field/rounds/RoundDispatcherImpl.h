#pragma once

#include "game/field/rounds/IRoundDispatcher.h"

#include <string>

namespace game {

/// The base of the built-in dispatchers: a name and the registration node; subclasses answer the
/// stage. Registered by address; forgets its registrations when destroyed.
class RoundDispatcherImpl : public IRoundDispatcher {
public:
    explicit RoundDispatcherImpl(std::string name) : _name(std::move(name)) {}
    ~RoundDispatcherImpl() override;
    RoundDispatcherImpl(const RoundDispatcherImpl&) = delete;
    RoundDispatcherImpl& operator=(const RoundDispatcherImpl&) = delete;

    std::string GetName() const override { return _name; }
    RoundDispatcherNode FetchNode() const override { return _node; }
    void SaveNode(RoundDispatcherNode node) override { _node = std::move(node); }

private:
    std::string _name;
    RoundDispatcherNode _node;
};

} // namespace game
