// Whether the desktop asks programs for light or dark windows, as the user set it, and word
// whenever the user switches.
#pragma once

#include <functional>

class QObject;

namespace color_scheme {

enum class Preference { None, Light, Dark };

// Calls `changed` once the desktop's preference is known (before the first window shows where a
// running portal answers within 100 ms, else once the portal answers) and again each time the user
// switches, for as long as `context` lives. Not called where the desktop states no preference:
// its own colours are then the windows' guide. On Linux the desktop portal's appearance setting
// (GNOME, KDE Plasma and others keep it), on Windows the apps' light or dark mode.
void Follow(QObject* context, std::function<void(Preference)> changed);

}  // namespace color_scheme
