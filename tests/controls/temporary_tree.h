// A temporary directory tree that is also the process's current directory
// while it lives; the previous current directory comes back afterwards.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TemporaryTree {
public:
    TemporaryTree()
        : previous_(QDir::currentPath()) {
        QDir::setCurrent(Root());
    }
    ~TemporaryTree() { QDir::setCurrent(previous_); }
    TemporaryTree(const TemporaryTree&) = delete;
    TemporaryTree& operator=(const TemporaryTree&) = delete;

    bool IsValid() const { return directory_.isValid(); }
    // Canonical, so that it compares equal to what the lists show.
    QString Root() const { return QDir(directory_.path()).canonicalPath(); }
    QString Path(const QString& relative) const { return Root() + QLatin1Char('/') + relative; }

    void MakeDirectory(const QString& relative) const { QDir(Root()).mkpath(relative); }
    void MakeFile(const QString& relative, const QByteArray& content = {}) const {
        QFile file(Path(relative));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    }

private:
    QTemporaryDir directory_;
    QString previous_;
};
