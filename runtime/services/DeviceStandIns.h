#pragma once

namespace runtime {

/// Registers in-process stand-ins for the Android classes the runtime calls (vibration client,
/// Android 13 compatibility handler), behaving as a device without amplitude control would, and the
/// native "logger" library, which writes to the engine console.
/// Classes already registered (by a test) are left alone.
void RegisterDeviceStandIns();

} // namespace runtime
