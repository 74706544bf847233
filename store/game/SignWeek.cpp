#include "store/game/SignWeek.h"

#include "engine/io/PlayerPrefs.h"
#include "store/game/OfferTime.h"

namespace game::SignWeek {

void CheckWeek() {
    const int week = OfferTime::WeekOfYear(OfferTime::NowTicks());
    if (week != engine::PlayerPrefs::GetInt(KeyLastWeek, 0)) {
        engine::PlayerPrefs::DeleteKey(KeyDaysOfWeek);
        engine::PlayerPrefs::SetInt(KeyLastWeek, week);
        // A failure stays pending and in SaveFailures, which the run's end reports.
        (void)engine::PlayerPrefs::Save();
    }
}

} // namespace game::SignWeek
