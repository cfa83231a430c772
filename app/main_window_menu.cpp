// The main window's menu: its actions, their captions and keys.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/main_window.h"
#include "ui/error_box.h"

namespace zorel {

void TMainFrm::MakeMenus() {
  auto makeAction = [this](const char* name, const char* caption, auto handler) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { ui::RunHandler(this, [&] { (this->*handler)(); }); });
    addAction(action);
    return action;
  };
  // The designed captions and Ctrl+X, with the keys a Linux desktop's
  // programs share beside them: Alt+letter opens a menu, Ctrl+O opens files,
  // Ctrl+Q quits, F1 helps.
  ActConvert = makeAction("ActConvert", "&Convert...", &TMainFrm::ActConvertExecute);
  ActConvert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  ActPreview = makeAction("ActPreview", "3-D &Preview...", &TMainFrm::ActPreviewExecute);
  ActPreviewAsIs =
      makeAction("ActPreviewAsIs", "3-D Preview &As It Is...", &TMainFrm::ActPreviewAsIsExecute);
  ActSetup = makeAction("ActSetup", "&Setup...", &TMainFrm::ActSetupExecute);
  ActExit = makeAction("ActExit", "E&xit", &TMainFrm::ActExitExecute);
  // The first is the one the menu shows.
  ActExit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
  ActAbout = makeAction("ActAbout", "&About...", &TMainFrm::ActAboutExecute);
  ActAbout->setShortcut(QKeySequence(Qt::Key_F1));

  QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu->setObjectName(QStringLiteral("File1"));
  fileMenu->addAction(ActConvert);
  fileMenu->addAction(ActPreview);
  fileMenu->addAction(ActPreviewAsIs);
  fileMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
  fileMenu->addAction(ActSetup);
  fileMenu->addSeparator()->setObjectName(QStringLiteral("About2"));
  fileMenu->addAction(ActExit);
  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  helpMenu->setObjectName(QStringLiteral("Help1"));
  helpMenu->addAction(ActAbout);
}

}  // namespace zorel
