// The application title derived from the executable's file name.
#pragma once

#include <QString>

// Drops the directory, cuts the name at its first "." and lower-cases every
// character after the first: "/opt/CONVERT.EXE" gives "Convert".
QString ApplicationTitleFromExeName(const QString& exePath);
