#pragma once

#include <functional>

#include <QStringList>

#include "ui/control_hook.h"

class QDropEvent;
class QMimeData;

namespace zorel::ui {

class TDropDst;

// A drop: the local paths in the order the drag carried them, and the drop
// point in client coordinates of the widget that received it. The list lives
// only during the call.
using TFileDropEvent =
    std::function<void(TDropDst* sender, const QStringList& files, int x, int y)>;

// Makes one widget accept files dropped from a file manager and reports each
// drop through OnFileDrop; keeps doing so when the widget's native window is
// created anew.
class TDropDst : public TControlHook {
  Q_OBJECT

 public:
  // Paths longer than this arrive cut to their first kMaxPath characters.
  static constexpr int kMaxPath = 260;

  explicit TDropDst(QObject* owner);
  ~TDropDst() override;

  void Loaded() override;

  const TFileDropEvent& OnFileDrop() const { return FOnFileDrop; }
  void SetOnFileDrop(TFileDropEvent handler) { FOnFileDrop = std::move(handler); }

  bool AcceptDrop() const { return FAcceptDrop; }
  void SetAcceptDrop(bool value);

  THookTarget Target() const { return FTargetType; }
  void SetTarget(THookTarget value);

 protected:
  void HandleChanged(int reason) override;
  bool HookedMessage(QEvent* event) override;

 private:
  void UpdateAcceptDrop();
  bool WillTake(const QMimeData* data) const;
  void HandleDrop(const QDropEvent& drop);

  TFileDropEvent FOnFileDrop;
  bool FAcceptDrop = true;
};

}  // namespace zorel::ui
