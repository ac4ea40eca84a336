// The settings reader: any bytes give records or a clear error, and what is written of
// records reads back the same.
#include "FuzzSupport.h"
#include "shared/core/ScvError.h"
#include "shared/settings/Settings.h"

using namespace scv;

namespace {

bool sameRecords(const SettingsRecords& a, const SettingsRecords& b) {
    return a.texts == b.texts && a.numbers == b.numbers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::RecordingInteraction seam;
    SettingsRecords records;
    try {
        records = ParseSettingsRecords(bytes);
    } catch (const ScvError& error) {
        FUZZ_CHECK(!error.description().isEmpty());
        return 0;
    }
    for (const int number : records.numbers)
        FUZZ_CHECK(number >= -32768 && number <= 32767);

    // The editor's quick reader agrees with the whole reader.
    FUZZ_CHECK(ParseSettingsRecords(bytes, 4).texts[3] == records.texts[3]);

    // Written and read again: the same records, and the same bytes when written again.
    const QByteArray written = FormatSettingsRecords(records);
    SettingsRecords again;
    try {
        again = ParseSettingsRecords(written);
    } catch (const ScvError& error) {
        fuzz::fail(__FILE__, __LINE__, "written records read back", error.description());
    }
    FUZZ_CHECK(sameRecords(records, again));
    FUZZ_CHECK(FormatSettingsRecords(again) == written);

    // The whole file through the path the programs take: values or a clear error.
    const QString path = fuzz::writeScratch(QStringLiteral("settings.txt"), bytes);
    UserSettings settings;
    try {
        ReadSettings(path, settings);
    } catch (const ScvError& error) {
        // Only a text too long for the shared routines fails past the parse.
        FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
        return 0;
    }
    for (const QString& box : seam.boxes)
        FUZZ_CHECK(box == QStringLiteral("Error loading hotkey entry"));
    FUZZ_CHECK(seam.questions == 0);
    // The texts as written are the records with their quotes coded again.
    if (!records.texts[0].contains(QLatin1Char('|'))) {
        QString name = settings.Name;
        Replace(name, QStringLiteral("\""), QuoteCode);
        FUZZ_CHECK(name == records.texts[0]);
    }
    FUZZ_CHECK(settings.Geometry == records.numbers);
    return 0;
}
