#include "analytics/framework/AnalyticsFramework.h"

#include "analytics/framework/AnalysisModule.h"
#include "analytics/framework/NotificationsModule.h"

namespace Kelvra {

KTypeTable AnalyticsFramework::Table() {
    KTypeTable table = KTypeTable::Framework();
    AddTo(table);
    return table;
}

KTypeTable& AnalyticsFramework::AddTo(KTypeTable& table) {
    return table.AddSetting<AnalysisSetting>()
        .AddSetting<NotificationsSetting>()
        .AddModule<AnalysisModule, IAnalysis, IAttribution, ICrash, IPrivacy>()
        .AddModule<Notifications::Module::NotificationsModule, INotificationsModule>();
}

} // namespace Kelvra
