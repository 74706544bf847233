#include "runtime/core/KContainer.h"

#include "runtime/core/K.h"
#include "runtime/services/StandInPurchasing.h"

#include <fmt/format.h>

#include <exception>
#include <string_view>

namespace Kelvra {

namespace {

std::string What(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

/// Runs one component's step; a throw is logged and reported as false, so registration goes on.
template <typename Fn>
bool Guarded(std::string_view step, const std::string& name, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        K::Log(fmt::format("{0} : Failed : {1} : {2}", step, name, What(std::current_exception())), LogLevel::Error);
        return false;
    }
}

} // namespace

KTypeTable KTypeTable::Framework() {
    KTypeTable table;
    table.AddSetting<CoreSetting>()
        .AddSetting<StandIn::PurchasingSetting>()
        .AddModule<StandIn::StandInPurchaseModule, StandIn::IPurchasing>();
    return table;
}

KContainer::KContainer(KTypeTable table) : m_table(std::move(table)) {}

KContainer::~KContainer() = default;

void KContainer::AutoRegister() {
    if (m_initialized) {
        return;
    }
    // Set first: module constructors resolve settings, which must not start registration again.
    m_initialized = true;
    RegisterSettings();
    RegisterModules();
    RegisterExtensions();
    RunLaunchers();
}

void KContainer::RegisterSettings() {
    for (const auto& type : m_table.Settings()) {
        K::Log(fmt::format("RegisterSetting : {0}", type.fullName), LogLevel::Debug);
        Guarded("RegisterSetting", type.fullName, [&] {
            if (m_instances.count(type.type) != 0) {
                throw std::logic_error("the settings type is registered twice");
            }
            auto setting = type.load();
            if (!setting) {
                K::Log("RegisterSetting : Not Found : " + type.fullName, LogLevel::Warn);
                return;
            }
            m_instances.emplace(type.type, type.typed(setting.get()));
            m_settings.push_back(std::move(setting));
        });
    }
}

void KContainer::RegisterModules() {
    std::vector<const KTypeTable::ModuleType*> types;
    for (const auto& type : m_table.Modules()) {
        Guarded("RegisterModule", type.fullName, [&] {
            m_modules.push_back(type.create());
            types.push_back(&type);
        });
    }
    for (std::size_t i = 0; i < m_modules.size(); ++i) {
        ModuleBase* module = m_modules[i].get();
        std::string name = module->ToString();
        K::Log(fmt::format("RegisterModule : {0}", name), LogLevel::Debug);
        const Kelvra::ModuleSetting* setting = nullptr;
        if (!Guarded("RegisterModule", name, [&] { setting = module->ModuleSetting(); })) {
            continue;
        }
        if (setting == nullptr) {
            K::Log(fmt::format("RegisterModule : Continue : {0} : ModuleSetting Not Found", name), LogLevel::Debug);
            continue;
        }
        if (!setting->Enable) {
            // Logged only: a disabled module is registered like any other.
            K::Log(fmt::format("RegisterModule : Continue : {0} : Module Disabled", name), LogLevel::Debug);
        }
        for (const auto& api : types[i]->apis) {
            K::Log(fmt::format("RegisterAPI : {0}", api.fullName), LogLevel::Debug);
            m_instances.insert_or_assign(api.type, api.typed(module));
        }
    }
    // Every published interface is in place before the first module initialises.
    for (auto& module : m_modules) {
        if (!Guarded("InitModule", module->ToString(), [&] { module->Init(); })) {
            // Whoever awaits this module's start-up learns that it failed.
            module->SetStatus(ModuleStatus::InitializeFailed);
        }
    }
}

void KContainer::RegisterExtensions() {
    for (const auto& type : m_table.Extensions()) {
        std::unique_ptr<IExtension> extension;
        if (!Guarded("RegisterExtension", type.fullName, [&] { extension = type.create(); })) {
            continue;
        }
        const Kelvra::ExtensionSetting* setting = nullptr;
        if (!Guarded("RegisterExtension", type.fullName, [&] { setting = extension->ExtensionSetting(); })) {
            continue;
        }
        if (setting == nullptr || !setting->Enable) {
            continue;
        }
        K::Log(fmt::format("RegisterExtension : {0}", type.fullName), LogLevel::Debug);
        m_instances.insert_or_assign(type.type, type.typed(extension.get()));
        IExtension* raw = extension.get();
        m_extensions.push_back(std::move(extension));
        if (!Guarded("RegisterExtension", type.fullName, [&] { raw->Init(); })) {
            // A half-started extension is not handed out.
            m_instances.erase(type.type);
        }
    }
}

void KContainer::RunLaunchers() {
    for (const auto& launcher : m_table.Launchers()) {
        Guarded("Launcher", launcher.name, [&] { launcher.run(); });
    }
}

const std::any* KContainer::Resolve(const std::type_info& type) {
    if (!m_initialized) {
        AutoRegister();
    }
    auto it = m_instances.find(std::type_index(type));
    if (it == m_instances.end()) {
        K::Log("没有找到" + runtime::FullTypeName(type), LogLevel::Warn);
        return nullptr;
    }
    if (!it->second.has_value()) {
        K::Log(runtime::FullTypeName(type) + " 为空", LogLevel::Warn);
        return nullptr;
    }
    return &it->second;
}

} // namespace Kelvra
