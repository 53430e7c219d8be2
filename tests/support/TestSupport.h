// Helpers shared by the tests: a private scratch folder per test.
#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh folder removed when the object goes away.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
