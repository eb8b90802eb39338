// A fixed-size window as a native Wayland client: the compositor demands sizes in configures,
// and Qt draws the title bar itself where the compositor does not, with a maximise button
// whatever the window's flags.
#include "desktop/fixed_size.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "desktop/platform.h"

namespace fixed_size {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

// Gives in to a size the compositor demands until the window is restored, then fixes it again.
class NativeKeeper : public QObject {
 public:
  explicit NativeKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  // Frees the native window of its fixed size for one configure from the compositor (see
  // ConfigureGuard), and says whether it did.
  bool Release() {
    if (givenIn_ || !Fixed(window_).isValid() || window_->windowHandle() == nullptr) return false;
    window_->windowHandle()->setMinimumSize(QSize(0, 0));
    window_->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    return true;
  }

  bool Shows(const QObject* native) const { return native == window_->windowHandle(); }

  // Once the window has been exposed, Qt has told it the state of the configure it applied (both
  // go in the same queue, the state first). A size that came without a maximised or full-screen
  // state is the compositor's own resize (weston's Super+right-drag), which the window need not
  // take: it returns to its size at once.
  void AfterExpose() {
    if (givenIn_ && !largerSeen_ && window_->size() != fixed_) FixAgain();
  }

  // After the configure: fixed again if the compositor left the size alone, else given in
  // until restored.
  void Settle() {
    if (window_->windowHandle() == nullptr) return;
    if (window_->windowHandle()->geometry().size() == Fixed(window_)) {
      FixNative(Fixed(window_));
    } else {
      GiveIn();
    }
  }

 protected:
  // The restore itself is asked for by the keeper every platform has (fixed_size.cpp).
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowStateChange:
        // Qt forgets the state as soon as it asks for the restore: remember it until restored.
        if (window_->windowState() & kLarger) largerSeen_ = true;
        break;
      case QEvent::Resize:
        if (window_->windowState() & kLarger) break;
        if (givenIn_ && window_->size() == fixed_) FixAgain();  // restored as configured
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Qt 6.4 tells a Wayland compositor the inside of a window as its smallest and largest size,
  // where the compositor counts the title bar Qt draws around it: mutter holds the whole window
  // to that size and the title bar's height is cut from the inside. So the largest size here
  // counts the frame too. Qt keeps the inside at least the smallest size and the compositor
  // keeps the whole window within the largest, which leaves the fixed size alone to both.
  void FixNative(QSize size) {
    QWindow* native = window_->windowHandle();
    native->setMinimumSize(size);
    native->setMaximumSize(size.grownBy(native->frameMargins()));
  }

  void GiveIn() {
    fixed_ = Fixed(window_);
    givenIn_ = true;
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }

  void FixAgain() {
    window_->setFixedSize(fixed_);
    FixNative(fixed_);
    givenIn_ = false;
    largerSeen_ = false;
  }

  QWidget* window_;
  bool givenIn_ = false;     // free to take the compositor's size until restored
  bool largerSeen_ = false;  // meanwhile, whether the window was maximised or full screen
  QSize fixed_;              // meanwhile, the size to return to
};

// Qt 6.4's Wayland windows apply each configure from the compositor in a queued call, or at the end
// of a paint that began before that call came (a configure that arrives meanwhile waits for the
// paint). Either way Qt clamps the size the compositor demands to the window's minimum and
// maximum size, and a maximised or full-screen window that keeps another size breaks the
// protocol and is disconnected. Qt says that the state changed only later, so every fixed window
// is freed for the length of each such call and each paint: it takes whatever size the
// compositor demands, and is fixed again if that was its own.
class ConfigureGuard : public QObject {
 public:
  static void Add(NativeKeeper* keeper) {
    static ConfigureGuard* guard = new ConfigureGuard;
    guard->keepers_.emplace_back(keeper);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (handling_) {
      if (event->type() == QEvent::Expose) exposed_.push_back(watched);
      return false;
    }
    if (!MayApplyConfigure(watched, event)) return false;
    std::erase_if(keepers_, [](const QPointer<NativeKeeper>& keeper) { return keeper.isNull(); });
    std::vector<QPointer<NativeKeeper>> released;
    for (const QPointer<NativeKeeper>& keeper : keepers_)
      if (keeper->Release()) released.push_back(keeper);
    exposed_.clear();
    if (event->type() == QEvent::Expose) exposed_.push_back(watched);
    handling_ = true;  // a paint within the call is covered by it
    const bool handled = QCoreApplication::instance()->notify(watched, event);
    handling_ = false;
    for (const QPointer<NativeKeeper>& keeper : released)
      if (keeper) keeper->Settle();
    for (const QPointer<NativeKeeper>& keeper : keepers_) {
      if (!keeper ||
          std::ranges::none_of(exposed_, [&](const QObject* w) { return keeper->Shows(w); }))
        continue;
      keeper->AfterExpose();
    }
    return handled;
  }

 private:
  ConfigureGuard() : QObject(qApp) { qApp->installEventFilter(this); }

  // A queued call to a Wayland window (applying a configure among them), or a paint.
  static bool MayApplyConfigure(QObject* watched, QEvent* event) {
    switch (event->type()) {
      case QEvent::MetaCall:
        return watched->inherits("QtWaylandClient::QWaylandWindow");
      case QEvent::UpdateRequest:
      case QEvent::Expose:
        return true;
      default:
        return false;
    }
  }

  std::vector<QPointer<NativeKeeper>> keepers_;
  std::vector<QObject*> exposed_;  // windows exposed within the call, compared only
  bool handling_ = false;
};

// Draws the title bar afresh whenever the window gains or loses the keyboard. Qt draws its title
// bar into the window's frames, and the new state waits for the window's next paint: a window
// whose contents do not change kept the look of the active window after the keyboard had left
// it (Qt 6.8). Qt 6.4 may draw it on an expose while the compositor still holds the last frame,
// then drop that frame and send the title bar's damage with the next commit, which may be one
// of the guard's commits of the sizes above, with no frame. Setting the same title has Qt draw the
// title bar again, with its damage, into the frame the update paints.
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

// Qt 6.4 clamps the size a compositor demands in a configure to the window's smallest and
// largest size; Qt 6.8 takes it as it comes, and the window is restored like any other.
bool QtClampsConfiguredSizes() {
  return QLibraryInfo::version() < QVersionNumber(6, 8);
}

}  // namespace

void KeepOnPlatform(QWidget* window) {
  if (!platform::OnWayland()) return;
  new TitleBarRedraw(window);
  if (QtClampsConfiguredSizes()) ConfigureGuard::Add(new NativeKeeper(window));
}

}  // namespace fixed_size
