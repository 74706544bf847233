#include "runtime/core/FrameworkHostUtil.h"

#include "engine/scene/SceneObject.h"
#include "runtime/core/K.h"
#include "runtime/core/StartupRegistry.h"

#include <string>

namespace Kelvra {

void FrameworkHostUtil::Install() {
    K::Log("Kelvra Install", LogLevel::Info);
    auto* host = engine::SceneObject::Create(std::string(HostObjectName));
    s_instance = host->AddComponent<FrameworkHostUtil>();
}

void FrameworkHostUtil::AddTo(runtime::StartupRegistry& registry) {
    registry.AddMethod("FrameworkHostUtil.Install", {0}, {engine::LoadPhase::BeforeSceneLoad}, [] { Install(); });
}

void FrameworkHostUtil::Awake() {
    gameObject()->DontDestroyOnLoad();
    // Known before registration, so modules that start routines on the host find it.
    s_instance = this;
    K::KContainer().AutoRegister();
}

} // namespace Kelvra
