#include "runtime/core/Module.h"

#include "runtime/core/ModuleLoader.h"

#include <algorithm>
#include <exception>

namespace runtime {

void Module::PostProgress(std::int32_t progress) {
    if (_state == LoadState::Loading) {
        _progress = std::clamp(progress, 0, std::max(0, Total()));
    }
}

engine::Task<void> Module::LoadModule() { return Run(*this, weak_from_this().lock()); }

engine::Task<void> Module::Run(Module& self, std::shared_ptr<Module> keepAlive) {
    static_cast<void>(keepAlive);
    ModuleLoader::DebugLog("开始执行任务" + self.Name());
    self._progress = 0;
    self._state = LoadState::Loading;
    std::string failure;
    try {
        co_await self.LoadLogic();
        self._progress = self.Total();
        self._state = LoadState::Completed;
        ModuleLoader::DebugLog("任务" + self.Name() + "执行完毕");
        co_return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    self._state = LoadState::Error;
    ModuleLoader::ErrorLog("加载Module[" + self.Name() + "]出错:" + failure);
}

} // namespace runtime
