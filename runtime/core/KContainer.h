#pragma once

#include "runtime/core/ModuleBase.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/core/TypeNames.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Kelvra {

/// A framework extension: made, registered and initialised by the container when its settings asset
/// is present and enabled.
class IExtension {
public:
    virtual ~IExtension() = default;
    /// The extension's settings asset, or nullptr when it is missing.
    virtual const Kelvra::ExtensionSetting* ExtensionSetting() const = 0;
    virtual void Init() = 0;
};

/// What the container registers, in order: settings types, modules with the interfaces they publish,
/// extensions and launcher methods. The table stands in for finding the types at run time.
class KTypeTable {
public:
    struct SettingType {
        std::type_index type;
        std::string fullName;
        std::function<std::unique_ptr<SerializeSetting>()> load;
        std::function<std::any(SerializeSetting*)> typed;
    };
    struct Api {
        std::type_index type;
        std::string fullName;
        std::function<std::any(ModuleBase*)> typed;
    };
    struct ModuleType {
        std::string fullName;
        std::function<std::unique_ptr<ModuleBase>()> create;
        std::vector<Api> apis;
    };
    struct ExtensionType {
        std::type_index type;
        std::string fullName;
        std::function<std::unique_ptr<IExtension>()> create;
        std::function<std::any(IExtension*)> typed;
    };
    struct Launcher {
        std::string name;
        std::function<void()> run;
    };

    /// The framework's own entries: the core settings and the stand-in purchasing module. The layers
    /// above add their modules to a copy (the game's composition root does).
    static KTypeTable Framework();

    /// A settings type, loaded from the resource "Settings/" + its simple name.
    template <typename T>
    KTypeTable& AddSetting() {
        static_assert(std::is_base_of_v<SerializeSetting, T> && !std::is_abstract_v<T>);
        m_settings.push_back({typeid(T), runtime::FullTypeName(typeid(T)),
                              [] { return std::unique_ptr<SerializeSetting>(SerializeSetting::LoadSetting<T>()); },
                              [](SerializeSetting* s) { return s ? std::any(static_cast<T*>(s)) : std::any(); }});
        return *this;
    }

    /// A module made with its default constructor and registered under each interface it publishes.
    template <typename M, typename... Published>
    KTypeTable& AddModule() {
        static_assert(std::is_base_of_v<ModuleBase, M> && !std::is_abstract_v<M>);
        static_assert((std::is_base_of_v<IAPI, Published> && ...), "a published interface derives from IAPI");
        static_assert((std::is_base_of_v<Published, M> && ...), "a module implements what it publishes");
        m_modules.push_back({runtime::FullTypeName(typeid(M)),
                             [] { return std::unique_ptr<ModuleBase>(new M()); },
                             {Api{typeid(Published), runtime::FullTypeName(typeid(Published)), [](ModuleBase* m) {
                                      return m ? std::any(static_cast<Published*>(static_cast<M*>(m))) : std::any();
                                  }}...}});
        return *this;
    }

    template <typename E>
    KTypeTable& AddExtension() {
        static_assert(std::is_base_of_v<IExtension, E> && !std::is_abstract_v<E>);
        m_extensions.push_back({typeid(E), runtime::FullTypeName(typeid(E)),
                                [] { return std::unique_ptr<IExtension>(new E()); },
                                [](IExtension* e) { return e ? std::any(static_cast<E*>(e)) : std::any(); }});
        return *this;
    }

    /// A method run with no arguments after everything else registered.
    KTypeTable& AddLauncher(std::string name, std::function<void()> method) {
        m_launchers.push_back({std::move(name), std::move(method)});
        return *this;
    }

    const std::vector<SettingType>& Settings() const noexcept { return m_settings; }
    const std::vector<ModuleType>& Modules() const noexcept { return m_modules; }
    const std::vector<ExtensionType>& Extensions() const noexcept { return m_extensions; }
    const std::vector<Launcher>& Launchers() const noexcept { return m_launchers; }

private:
    std::vector<SettingType> m_settings;
    std::vector<ModuleType> m_modules;
    std::vector<ExtensionType> m_extensions;
    std::vector<Launcher> m_launchers;
};

/// The framework's container: registers everything of its table once and keeps the results, by type,
/// for the life of the process. Main thread only.
class KContainer {
public:
    explicit KContainer(KTypeTable table);
    ~KContainer();
    KContainer(const KContainer&) = delete;
    KContainer& operator=(const KContainer&) = delete;

    /// Registers, once: settings, then modules under their interfaces, then every module's Init, then
    /// the enabled extensions (each initialised as it registers), then the launchers. A component that
    /// throws is logged at Error and skipped; the rest still register.
    void AutoRegister();
    bool IsInitialized() const noexcept { return m_initialized; }

    /// The entry registered under the type (registering first if that has not begun); nullptr, with a
    /// Warn line, when there is none.
    const std::any* Resolve(const std::type_info& type);
    template <typename T>
    T* Resolve() {
        const std::any* entry = Resolve(typeid(T));
        if (entry == nullptr) {
            return nullptr;
        }
        T* const* typed = std::any_cast<T*>(entry);
        return typed != nullptr ? *typed : nullptr;
    }

    /// Registered objects by key; an entry without a value is registered but empty.
    const std::map<std::type_index, std::any>& InstanceDictionary() const noexcept { return m_instances; }
    /// The modules made by registration, in table order (a module whose constructor threw is absent).
    const std::vector<std::unique_ptr<ModuleBase>>& Modules() const noexcept { return m_modules; }

private:
    void RegisterSettings();
    void RegisterModules();
    void RegisterExtensions();
    void RunLaunchers();

    KTypeTable m_table;
    bool m_initialized = false;
    std::map<std::type_index, std::any> m_instances;
    // Owners, in registration order; destroyed in reverse.
    std::vector<std::unique_ptr<SerializeSetting>> m_settings;
    std::vector<std::unique_ptr<ModuleBase>> m_modules;
    std::vector<std::unique_ptr<IExtension>> m_extensions;
};

} // namespace Kelvra
