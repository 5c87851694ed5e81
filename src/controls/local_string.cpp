/*
 * Converts file names through QFile, so both directions use Qt's file-name encoding.
 */
#include "controls/local_string.h"

#include <QFile>

std::string ToLocal8Bit(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString FromLocal8Bit(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}
