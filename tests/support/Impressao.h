// How GoogleTest prints Qt texts in a failure message: the text itself instead of its bytes.
#pragma once
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("; ").toStdString() << ']'; }
