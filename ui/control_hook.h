#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zorel::ui {

// Which widget a hook takes over.
enum THookTarget {
  htControl = 0,  // the widget given as Control
  htForm = 1,     // the top-level window that holds Control (or owns the hook)
};

// Takes over a widget's event handling (as an event filter) and follows the
// widget's native window when it is destroyed and created anew. Events it does
// not consume go on to the widget's own handling.
class TControlHook : public QObject {
  Q_OBJECT

 public:
  // A handle value meaning "the window is being created anew".
  static constexpr WId kHandleBeingCreated = ~WId{0};

  explicit TControlHook(QObject* owner);
  ~TControlHook() override;

  QWidget* Control() const { return FControl; }
  void SetControl(QWidget* control);

  // Called once the owner has set every property: attaches anew.
  virtual void Loaded();

  // The widget taken over now, or nullptr.
  QWidget* HookTarget() const { return FHookTarget; }
  // The hooked widget's native window as last seen; 0 when there is none,
  // kHandleBeingCreated while it is being created anew.
  WId HookTargetHandle() const { return FHWndHookTarget; }

 protected:
  // 1: the window is gone; any other reason (2): read the current handle.
  virtual void HandleChanged(int reason);
  // Default handling of the hooked widget's events; true consumes the event.
  virtual bool HookedMessage(QEvent* event);

  QWidget* GetHookTarget();
  static QWidget* FindOwnerForm(QObject* component);
  // Attach (true) or detach (false). Attaching with htForm and no window to
  // hook throws zorel::Error.
  void SetHook(bool active);

  bool eventFilter(QObject* watched, QEvent* event) override;

  THookTarget FTargetType = htControl;
  QPointer<QWidget> FControl;
  QWidget* FHookTarget = nullptr;
  WId FHWndHookTarget = 0;

 private:
  void HookTargetDestroyed();

  QMetaObject::Connection destroyedConnection_;
};

}  // namespace zorel::ui
