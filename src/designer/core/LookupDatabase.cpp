#include "designer/core/LookupDatabase.h"

#include "shared/seam/Interaction.h"
#include "shared/store/LookupKinds.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinitionFile.h"

namespace scv::designer {

bool OpenLookupDatabase(Database& database, const QString& filename, const QString& type,
                        const QString& programDir) {
    // A type the editor does not know is read as a database file, as the chooser offers none.
    const LookupKind kind =
        LookupKinds::fromType(LookupKinds::storedType(type)).value_or(LookupKind::DatabaseFile);
    // A server's connection string is used as it stands.
    const QString source =
        kind == LookupKind::Server ? filename : ResolveDatabaseFilename(filename, programDir);
    if (!LookupKinds::sourceExists(kind, source)) {
        ShowError(QStringLiteral("Invalid filename in GetField function"));
        return false;
    }
    database.openLookup(source, kind);
    return true;
}

} // namespace scv::designer
