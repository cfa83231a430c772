#pragma once

#include <QString>
#include <QStringList>

#include "files/batch.h"
#include "ui/fallbacks.h"

namespace zorel {

// The question before a batch that writes without the setup dialog: when
// `ask`, the pictures (the first few named) and where their products go;
// then what the settings will fall back on (`fallbackLines`).
QString BatchQuestion(const QStringList& files, const BatchPlan& plan,
                      const ui::Fallbacks& fallbacks, const QStringList& fallbackLines, bool ask);

}  // namespace zorel
