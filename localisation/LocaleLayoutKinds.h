#pragma once

namespace Languages {

/// Lets layout files name the localised components: "Languages::LocaleText" (key, arguments and
/// the label's fields), "Languages::LocaleImage" (key and the image's fields) and
/// "Languages::LocaleRawImage" (key and the raw image's fields). Main thread, before layouts load.
void RegisterLayoutKinds();

} // namespace Languages
