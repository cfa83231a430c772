#include "ui/control_hook.h"

#include <QEvent>

#include "base/error.h"

namespace zorel::ui {

TControlHook::TControlHook(QObject* owner) : QObject(owner) {}

TControlHook::~TControlHook() {
  SetHook(false);
}

void TControlHook::SetControl(QWidget* control) {
  SetHook(false);
  FControl = control;
  SetHook(true);
}

void TControlHook::Loaded() {
  SetControl(FControl);
}

void TControlHook::HandleChanged(int reason) {
  if (reason == 1) {
    FHWndHookTarget = 0;
  } else {
    FHWndHookTarget = FHookTarget != nullptr ? FHookTarget->internalWinId() : 0;
  }
}

bool TControlHook::HookedMessage(QEvent* event) {
  (void)event;
  return false;
}

QWidget* TControlHook::GetHookTarget() {
  if (FTargetType == htForm) {
    if (FControl != nullptr) return FindOwnerForm(FControl);
    return FindOwnerForm(this);
  }
  return FControl;
}

QWidget* TControlHook::FindOwnerForm(QObject* component) {
  for (QObject* c = component; c != nullptr; c = c->parent()) {
    if (!c->isWidgetType()) continue;
    // A widget is held by its outermost window, as a form holds its controls.
    auto* widget = static_cast<QWidget*>(c);
    while (widget->parentWidget() != nullptr) widget = widget->parentWidget();
    return widget->isWindow() ? widget : nullptr;
  }
  return nullptr;
}

void TControlHook::SetHook(bool active) {
  if (!active) {
    if (FHookTarget != nullptr) {
      FHookTarget->removeEventFilter(this);
      disconnect(destroyedConnection_);
      FHWndHookTarget = 0;
      FHookTarget = nullptr;
    }
    return;
  }
  QWidget* target = GetHookTarget();
  if (target == nullptr) {
    if (FTargetType == htForm) throw Error("フック先を特定できません。");
    return;
  }
  // Asking for the handle creates the native window when there is none yet.
  FHWndHookTarget = target->winId();
  FHookTarget = target;
  destroyedConnection_ =
      connect(target, &QObject::destroyed, this, &TControlHook::HookTargetDestroyed);
  target->installEventFilter(this);
}

void TControlHook::HookTargetDestroyed() {
  // The filter goes with the widget; there is nothing to give back.
  HandleChanged(1);
  FHookTarget = nullptr;
}

bool TControlHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FHookTarget) return false;
  if (event->type() == QEvent::WinIdChange) {
    // Qt announces both ends of a native window's life with this one event.
    if (FHookTarget->internalWinId() != 0) {
      FHWndHookTarget = kHandleBeingCreated;
    } else {
      HandleChanged(1);
    }
  } else if (FHWndHookTarget == kHandleBeingCreated && FHookTarget->internalWinId() != 0) {
    HandleChanged(2);
  }
  return HookedMessage(event);
}

}  // namespace zorel::ui
