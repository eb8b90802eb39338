// The X settings that a desktop's settings manager publishes for every toolkit (XSETTINGS:
// Xfce's xfsettingsd, GNOME's and KDE's own): here only the GTK theme's name.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace x11 {

// "Net/ThemeName", or empty where no settings manager runs or the program is not on X11.
QString GtkThemeName();

// Calls `changed` each time the settings manager publishes its settings anew, for as long as
// `context` lives.
void WatchSettings(QObject* context, std::function<void()> changed);

}  // namespace x11
