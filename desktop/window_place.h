// Where the window manager keeps a window beyond what Qt tells: rolled up or not, and on which
// workspace (virtual desktop). Only X11 window managers tell a program; elsewhere nothing is
// known, and nothing is asked.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace window_place {

struct Place {
  bool rolledUp = false;              // shaded: only the title bar shows
  bool hidden = false;                // minimised, or (mutter) rolled up
  std::optional<unsigned> workspace;  // none: on every workspace, or not known
};

Place Of(const QWidget* window);

// The workspace the user sees, if known.
std::optional<unsigned> CurrentWorkspace();

// Whether the window manager names no window as active, or one it does not manage (the
// keyboard is nobody's).
bool NoneActive();

// Whether the window manager names `window` as the active one.
bool Active(const QWidget* window);

// Asks the window manager, as a pager does, to unroll the window, move it to a workspace, or
// activate it (restored, and the desktop no longer shown).
void Unroll(const QWidget* window);
void MoveTo(const QWidget* window, unsigned workspace);
void Activate(const QWidget* window);

// Calls `changed` after the window manager rolls up, unrolls or moves any window, switches the
// workspace or activates a window, for as long as `context` lives.
void Watch(QObject* context, std::function<void()> changed);

}  // namespace window_place
