/*
 * Asks Qt for the writable location of the chosen folder and strips trailing slashes, though a
 * lone "/" stays, so root survives.
 */
#include "widgets/special_folder.h"

#include <QStandardPaths>

std::string GetSpecialFolder(TSpecialFolder kind) {
  const auto location = kind == TSpecialFolder::Documents ? QStandardPaths::DocumentsLocation
                                                          : QStandardPaths::GenericConfigLocation;
  QString path = QStandardPaths::writableLocation(location);
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path.toStdString();
}
