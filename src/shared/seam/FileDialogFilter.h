#pragma once

#include <QString>
#include <QStringList>

namespace scv {

// "Description|pattern|..." as Qt name filters. Patterns match regardless of letter case
// ("*.tdf" also finds "LETTER.TDF") and "*.*" means every file, as users expect.
QStringList QtNameFilters(const QString& filter);

} // namespace scv
