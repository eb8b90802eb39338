// Tells X window managers which installed desktop entry the windows belong to.
#pragma once

namespace desktop_entry {

// Qt 6.4 names the entry (QGuiApplication::desktopFileName) to Wayland compositors as the app
// id, but not to X window managers: KWin reads _KDE_NET_WM_DESKTOP_FILE, GNOME Shell reads
// _GTK_APPLICATION_ID. Both are set on every top-level window as it is shown. Does nothing on
// other platforms.
void Announce();

}  // namespace desktop_entry
