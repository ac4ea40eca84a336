/*
 * Wraps a temporary directory that is removed with the object; path and appDir both end in '/', so
 * names are simply appended.
 */
#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <QTest>

TestDir::TestDir() = default;

QString TestDir::path() const {
    return m_dir.path() + QLatin1Char('/');
}

QString TestDir::filePath(const QString& name) const {
    return path() + name;
}

QString TestDir::appDir() {
    return QStringLiteral(SCV_APP_DIR) + QLatin1Char('/');
}

void TestDir::copyFromApp(const QString& name) const {
    // QFile::copy does not overwrite, so an earlier copy is removed first; owner read-write lets a
    // test change a file that was copied read-only.
    QFile::remove(filePath(name));
    if (!QFile::copy(appDir() + name, filePath(name)))
        qFatal("cannot copy %s from the program directory", qPrintable(name));
    QFile::setPermissions(filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestDir::write(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

QByteArray TestDir::read(const QString& name) const {
    QFile file(filePath(name));
    // A missing file reads as empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
