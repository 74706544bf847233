#pragma once

namespace runtime {

/// Registers in-process stand-ins for the Android classes the runtime calls (vibration client,
/// Android 13 compatibility handler), behaving as a device without amplitude control would.
/// Classes already registered (by a test) are left alone.
void RegisterDeviceStandIns();

} // namespace runtime
