/*
 * Asks Qt for the writable location of a per-user folder and trims its trailing slashes.
 */
#include "widgets/folders/special_folder.h"

#include <QStandardPaths>

namespace {

QStandardPaths::StandardLocation LocationOf(TSpecialFolder kind) {
  switch (kind) {
    case TSpecialFolder::Documents:
      return QStandardPaths::DocumentsLocation;
    case TSpecialFolder::Desktop:
      return QStandardPaths::DesktopLocation;
    // AppData is the kind that lands here.
    default:
      return QStandardPaths::GenericConfigLocation;
  }
}

}  // namespace

std::string GetSpecialFolder(TSpecialFolder kind) {
  // A lone "/" survives the trimming below.
  QString path = QStandardPaths::writableLocation(LocationOf(kind));
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path.toStdString();
}
