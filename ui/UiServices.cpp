/*
 * Holds the single UiServices table, built on the first call to Get.
 */
#include "ui/UiServices.h"

namespace game::ui {

UiServices& UiServices::Get() {
    static UiServices services;
    return services;
}

} // namespace game::ui
