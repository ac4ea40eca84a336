#include "shared/core/ScvError.h"

namespace scv {

ScvError::ScvError(int number, const QString& description)
    : m_number(number), m_description(description),
      m_what((description + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')'))
                 .toUtf8()) {}

const char* ScvError::what() const noexcept {
    return m_what.constData();
}

ScvError ScvError::overflow() {
    return ScvError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
}

ScvError ScvError::cancelled() {
    return ScvError(ErrorNumber::FileDialogCancelled, QStringLiteral("Cancel was selected."));
}

QString errorMessage(const QString& prefix, const ScvError& error) {
    return prefix + error.description() + QStringLiteral(": ") + QString::number(error.number());
}

QString plainErrorMessage(const ScvError& error) {
    return QStringLiteral("Error: ") + error.description() + QLatin1Char(' ') +
           QString::number(error.number());
}

} // namespace scv
