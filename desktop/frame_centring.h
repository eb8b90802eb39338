// The main window centred on the screen by its outer frame, as a user sees it.
#pragma once

class QWidget;

namespace frame_centring {

// Centres `window` by its inside now and, as the window manager frames a window only once it is
// shown and its outer size is not known before, by its outer frame once framed.
void Centre(QWidget* window);

}  // namespace frame_centring
