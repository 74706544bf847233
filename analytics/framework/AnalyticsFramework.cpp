#include "analytics/framework/AnalyticsFramework.h"

#include "analytics/framework/AnalysisModule.h"

namespace Kelvra {

KTypeTable AnalyticsFramework::Table() {
    KTypeTable table = KTypeTable::Framework();
    AddTo(table);
    return table;
}

KTypeTable& AnalyticsFramework::AddTo(KTypeTable& table) {
    return table.AddSetting<AnalysisSetting>().AddModule<AnalysisModule, IAnalysis, IAttribution, ICrash, IPrivacy>();
}

} // namespace Kelvra
