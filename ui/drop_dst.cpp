/*
 * Takes drags that carry local files away from the hooked widget's own handling and turns a
 * finished drop into a call of the OnFileDrop handler. HookedMessage sees the events first and
 * asks WillTake; whatever that refuses goes on to TControlHook. The widget's accept-drops flag
 * follows FAcceptDrop and is set again after loading, after a change of the property and after a
 * change of native handle.
 */
#include "ui/drop_dst.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/error_box.h"

namespace zorel::ui {

TDropDst::TDropDst(QObject* owner) : TControlHook(owner) {}

TDropDst::~TDropDst() = default;

void TDropDst::Loaded() {
  TControlHook::Loaded();
  UpdateAcceptDrop();
}

void TDropDst::SetTarget(THookTarget value) {
  // Detached while the old type still stands; the second call throws for htForm without a window,
  // and by then the new type is already stored.
  SetHook(false);
  FTargetType = value;
  SetHook(true);
}

void TDropDst::SetAcceptDrop(bool value) {
  if (value == FAcceptDrop) return;
  FAcceptDrop = value;
  UpdateAcceptDrop();
}

void TDropDst::UpdateAcceptDrop() {
  if (FHWndHookTarget == 0 || FHWndHookTarget == kHandleBeingCreated) return;
  // internalWinId() only reads the handle, where winId() would create a native window as a side
  // effect.
  if (FHookTarget == nullptr || FHookTarget->internalWinId() != FHWndHookTarget) return;
  FHookTarget->setAcceptDrops(FAcceptDrop);
}

void TDropDst::HandleChanged(int reason) {
  TControlHook::HandleChanged(reason);
  UpdateAcceptDrop();
}

bool TDropDst::WillTake(const QMimeData* data) const {
  if (!FAcceptDrop || FHookTarget == nullptr || !FHookTarget->acceptDrops()) return false;
  if (data == nullptr) return false;
  // One local file is enough: a drag of a web link and a file is taken, and HandleDrop leaves the
  // link out.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

bool TDropDst::HookedMessage(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (!WillTake(drag->mimeData())) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!WillTake(drop->mimeData())) break;
      try {
        HandleDrop(*drop);
      } catch (...) {
        ShowCurrentException(FHookTarget);
      }
      // The drop is finished, also after an error, and never reaches the
      // widget's own handling.
      drop->acceptProposedAction();
      return true;
    }
    default:
      break;
  }
  return TControlHook::HookedMessage(event);
}

void TDropDst::HandleDrop(const QDropEvent& drop) {
  // Without a handler the drop still counts as taken, since HookedMessage accepts and consumes it
  // afterwards.
  if (!FOnFileDrop) return;
  QStringList files;
  for (const QUrl& url : drop.mimeData()->urls()) {
    if (url.isLocalFile()) files.append(url.toLocalFile().left(kMaxPath));
  }
  const QPoint point = drop.position().toPoint();
  FOnFileDrop(this, files, point.x(), point.y());
}

}  // namespace zorel::ui
