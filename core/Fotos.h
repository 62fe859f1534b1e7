#pragma once
// The one reader of the photos the registers keep by path (clients, products, the stock browser).
#include <QImage>
#include <QString>

// The picture of a stored photo path: a Windows path ("C:\TOLVAR\FOTOS\CLI1.JPG", as migrated
// rows keep them) is mapped to its local file under the installation root, names matched without
// regard to case. Read only from a regular file of at most kMaxBytesFoto bytes whose image is at
// most kMaxLadoFoto pixels a side; a null image for anything else (no path, a missing, unreadable
// or oversized file, bytes that are no picture).
constexpr qint64 kMaxBytesFoto = 16 * 1024 * 1024;
constexpr int kMaxLadoFoto = 6000;
QImage LeFoto(const QString& caminho);

// A chosen photo path that fits the column of `limite` characters; a longer one is told (and
// not cut): false.
bool CaminhoDeFotoCabe(const QString& caminho, int limite);
