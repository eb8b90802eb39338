// A fixed-size window as a native Wayland client: the compositor demands sizes in configures,
// and Qt draws the title bar itself where the compositor does not, with a maximise button
// whatever the window's flags.
#include "desktop/fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

#include "desktop/platform.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <wayland-client-core.h>
#endif

namespace fixed_size {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 clamps each size the compositor demands in a configure to the native window's
// smallest and largest size, and a maximised or full-screen window that keeps another size breaks
// the protocol and is disconnected (weston maximises on Super+Shift+M whatever the sizes say). And
// it tells the compositor the inside of the window as those sizes, where the compositor counts the
// title bar Qt draws around it: mutter holds the whole window to them, and the inside loses the
// title bar's height. So there the native window has no smallest or largest size for Qt, and the
// program tells the compositor the fixed size of the whole window itself: once each time the
// window is shown, and again only if that size changes or Qt has given its own limits again. A
// maximised window is then restored by the keeper every platform has (fixed_size.cpp), as on
// Qt 6.8.
class CompositorLimits : public QObject {
 public:
  explicit CompositorLimits(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      if (event->type() == QEvent::Show) Watch();
      if (event->type() == QEvent::Hide) told_ = {};  // shown again, it is a new toplevel
    } else if (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) {
      Unclamp();
      Tell();  // before the paint whose commit carries the sizes
    }
    return false;
  }

 private:
  void Watch() {
    QWindow* native = window_->windowHandle();
    if (native == nullptr || native == watched_) return;
    watched_ = native;
    native->installEventFilter(this);
  }

  // Qt gives the native window the window's own smallest and largest size whenever they change (a
  // message box fixes its size as it shows), and tells them to the compositor: they are taken off
  // it again, and the compositor is told the whole window's size anew.
  void Unclamp() {
    QWindow* native = window_->windowHandle();
    if (native->minimumSize() == QSize(0, 0) &&
        native->maximumSize() == QSize(QWINDOWSIZE_MAX, QWINDOWSIZE_MAX))
      return;
    native->setMinimumSize(QSize(0, 0));
    native->setMaximumSize(QSize(QWINDOWSIZE_MAX, QWINDOWSIZE_MAX));
    told_ = {};
  }

  void Tell() {
    QWindow* native = window_->windowHandle();
    const QSize fixed = Fixed(window_);
    if (native->handle() == nullptr || !fixed.isValid()) return;
    auto* toplevel =
        static_cast<wl_proxy*>(QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            "xdg_toplevel", native));
    if (toplevel == nullptr) return;
    // The compositor counts in the platform's pixels, which Qt's own scale (QT_SCALE_FACTOR)
    // sets apart from the window's; the title bar Qt draws is in the platform's pixels already.
    const qreal qtScale = native->devicePixelRatio() / native->handle()->devicePixelRatio();
    const QSize inside = (fixed.toSizeF() * qtScale).toSize();
    const QSize whole = inside.grownBy(native->handle()->frameMargins());
    if (whole == told_) return;
    told_ = whole;
    // xdg_toplevel's requests set_max_size and set_min_size, numbered as in xdg-shell.xml.
    constexpr uint32_t kSetMaxSize = 7;
    constexpr uint32_t kSetMinSize = 8;
    for (uint32_t request : {kSetMaxSize, kSetMinSize}) {
      wl_proxy_marshal_flags(toplevel, request, nullptr, wl_proxy_get_version(toplevel), 0,
                             whole.width(), whole.height());
    }
  }

  QWidget* window_;
  QPointer<QWindow> watched_;  // the native window whose events are watched
  QSize told_;                 // the size the compositor was told for the toplevel shown now
};
#endif

// Draws the title bar afresh whenever the window gains or loses the keyboard. Qt draws its title
// bar into the window's frames, and the new state waits for the window's next paint: a window
// whose contents do not change kept the look of the active window after the keyboard had left
// it (Qt 6.8). Qt 6.4 may draw it on an expose while the compositor still holds the last frame,
// then drop that frame and send the title bar's damage with the next commit, which may carry
// no frame. Setting the same title has Qt draw the title bar again, with its damage, into the
// frame the update paints.
class TitleBarRedraw : public QObject {
 public:
  explicit TitleBarRedraw(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    QWindow* native = window_->windowHandle();
    if (event->type() == QEvent::ActivationChange && native != nullptr && window_->isVisible()) {
      native->setTitle(native->title());
      window_->update();
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void KeepOnPlatform(QWidget* window) {
  if (!platform::OnWayland()) return;
  new TitleBarRedraw(window);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  if (QLibraryInfo::version() < QVersionNumber(6, 8)) new CompositorLimits(window);
#endif
}

}  // namespace fixed_size
