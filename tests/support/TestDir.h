#pragma once

#include <QString>
#include <QTemporaryDir>

// A scratch program directory per test: a copy of the files of the built program directory
// (the programs themselves left out), so no test writes into the build's own.
class TestDir {
public:
    TestDir();
    bool isValid() const { return m_dir.isValid(); }
    // The directory with a trailing separator, like ProgramDir.
    QString path() const;
    QString filePath(const QString& name) const;
    // Copies a file of the built program directory into this one.
    void copyFromApp(const QString& name) const;
    // Writes bytes into a file of this directory.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

    static QString appDir();

private:
    QTemporaryDir m_dir;
};
