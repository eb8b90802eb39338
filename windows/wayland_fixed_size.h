// Keeps a fixed-size window's size on Wayland, where a compositor may maximise any window.
#pragma once

class QWidget;

namespace wayland_fixed_size {

// Qt 6.4 draws its own title bar on Wayland with a maximise button, whatever the window's
// flags. The compositor then demands the maximised size, and a window that keeps its fixed size
// breaks the protocol and is disconnected. So the window gives in for the moment and asks to
// be restored at once, then is fixed at its size again. Does nothing on other platforms.
void Keep(QWidget* window);

}  // namespace wayland_fixed_size
