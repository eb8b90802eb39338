#include "fixed_size.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace fixed_size {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland() {
  return QGuiApplication::platformName() == QLatin1String("wayland");
}

class Keeper : public QObject {
 public:
  explicit Keeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  // Frees the native window of its fixed size for one configure from the compositor (see
  // ConfigureGuard), and says whether it did.
  bool Release() {
    if (givenIn_ || !Fixed().isValid() || window_->windowHandle() == nullptr) return false;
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

  // Draws the title bar afresh with the next frame. Qt 6.4 draws its title bar on an expose even
  // while the compositor still holds the last frame: it then drops the frame and leaves the title
  // bar's damage waiting for the next one, and a commit of the sizes in between (Release, Settle,
  // FixAgain) sends that damage with no frame. The compositor never reads the new title bar, and
  // the window that has just gained or lost the keyboard keeps the title bar it had. Setting the
  // same title has Qt draw the title bar again, with its damage, into the frame the update paints.
  void RedrawTitleBar() {
    QWindow* native = window_->windowHandle();
    if (native == nullptr || !window_->isVisible()) return;
    native->setTitle(native->title());
    window_->update();
  }

  // After the configure: fixed again if the compositor left the size alone, else given in
  // until restored.
  void Settle() {
    if (window_->windowHandle() == nullptr) return;
    if (window_->windowHandle()->geometry().size() == Fixed()) {
      FixNative(Fixed());
    } else {
      GiveIn();
    }
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowStateChange:
        if (window_->windowState() & kLarger) {
          // Qt forgets the state as soon as it asks for the restore: remember it until restored.
          largerSeen_ = true;
          QTimer::singleShot(0, window_, [this] { window_->setWindowState(Qt::WindowNoState); });
        }
        break;
      case QEvent::Resize:
        if (window_->windowState() & kLarger) break;
        if (givenIn_) {
          if (window_->size() == fixed_) FixAgain();  // restored as the compositor configured it
        } else if (Fixed().isValid() && window_->size() != Fixed()) {
          QTimer::singleShot(0, window_, [this] {
            if (!givenIn_ && Fixed().isValid()) window_->resize(Fixed());
          });
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // The size the window is fixed at, or none while it may be resized.
  QSize Fixed() const {
    const QSize minimum = window_->minimumSize();
    return minimum == window_->maximumSize() ? minimum : QSize();
  }

  // Qt 6.4 tells a Wayland compositor the inside of a window as its smallest and largest size,
  // where the compositor counts the title bar Qt draws around it: mutter holds the whole window
  // to that size and the title bar's height is cut from the inside. So the largest size here
  // counts the frame too. Qt keeps the inside at least the smallest size and the compositor
  // keeps the whole window within the largest, which leaves the fixed size alone to both.
  void FixNative(QSize size) {
    QWindow* native = window_->windowHandle();
    native->setMinimumSize(size);
    native->setMaximumSize(OnWayland() ? size.grownBy(native->frameMargins()) : size);
  }

  void GiveIn() {
    fixed_ = Fixed();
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
  bool givenIn_ = false;     // on Wayland, free to take the compositor's size until restored
  bool largerSeen_ = false;  // meanwhile, whether the window was maximised or full screen
  QSize fixed_;              // meanwhile, the size to return to
};

// Qt's Wayland windows apply each configure from the compositor in a queued call, or at the end
// of a paint that began before that call came (a configure that arrives meanwhile waits for the
// paint). Either way Qt clamps the size the compositor demands to the window's minimum and
// maximum size, and a maximised or full-screen window that keeps another size breaks the
// protocol and is disconnected. Qt says that the state changed only later, so every fixed window
// is freed for the length of each such call and each paint: it takes whatever size the
// compositor demands, and is fixed again if that was its own.
class ConfigureGuard : public QObject {
 public:
  static void Add(Keeper* keeper) {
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
    std::erase_if(keepers_, [](const QPointer<Keeper>& keeper) { return keeper.isNull(); });
    std::vector<QPointer<Keeper>> released;
    for (const QPointer<Keeper>& keeper : keepers_)
      if (keeper->Release()) released.push_back(keeper);
    exposed_.clear();
    if (event->type() == QEvent::Expose) exposed_.push_back(watched);
    handling_ = true;  // a paint within the call is covered by it
    const bool handled = QCoreApplication::instance()->notify(watched, event);
    handling_ = false;
    for (const QPointer<Keeper>& keeper : released)
      if (keeper) keeper->Settle();
    for (const QPointer<Keeper>& keeper : keepers_) {
      if (!keeper ||
          std::ranges::none_of(exposed_, [&](const QObject* w) { return keeper->Shows(w); }))
        continue;
      keeper->AfterExpose();
      keeper->RedrawTitleBar();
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

  std::vector<QPointer<Keeper>> keepers_;
  std::vector<QObject*> exposed_;  // windows exposed within the call, compared only
  bool handling_ = false;
};

}  // namespace

void Keep(QWidget* window) {
  auto* keeper = new Keeper(window);
  if (OnWayland()) ConfigureGuard::Add(keeper);
}

}  // namespace fixed_size
