#include "analytics/framework/AnalyticsFramework.h"

#include "analytics/extensions/CoreEventReporter.h"
#include "analytics/extensions/UserValueEventReporter.h"
#include "analytics/framework/AnalysisModule.h"
#include "analytics/framework/NotificationsModule.h"
#include "analytics/framework/RemoteConfigModule.h"

namespace Kelvra {

KTypeTable AnalyticsFramework::Table() {
    KTypeTable table = KTypeTable::Framework();
    AddTo(table);
    return table;
}

KTypeTable& AnalyticsFramework::AddTo(KTypeTable& table) {
    return table.AddSetting<AnalysisSetting>()
        .AddSetting<NotificationsSetting>()
        .AddSetting<RemoteConfig::RemoteConfigSetting>()
        .AddModule<AnalysisModule, IAnalysis, IAttribution, ICrash, IPrivacy>()
        .AddModule<RemoteConfig::Module::RemoteConfigModule, IRemoteConfig>()
        .AddModule<Notifications::Module::NotificationsModule, INotificationsModule>()
        .AddSetting<CoreEvent::CoreEventSetting>()
        .AddSetting<UserValueEvent::UserValueEventSetting>()
        .AddExtension<CoreEvent::CoreEventReporter>()
        .AddExtension<UserValueEvent::UserValueEventReporter>();
}

} // namespace Kelvra
