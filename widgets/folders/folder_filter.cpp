/*
 * Decides by comparing path texts which folders a tree shows. CommonFolder finds the place where a
 * tree over several top folders has to start, and TFolderFilter hides the rows that lead neither
 * to a top nor into one.
 */
#include "widgets/folders/folder_filter.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <algorithm>

bool IsSameOrInside(const QString& path, const QString& folder) {
  if (folder == "/") return path.startsWith('/');
  // The added "/" keeps "/srv/ab" from counting as inside "/srv/a".
  return path == folder || path.startsWith(folder + '/');
}

QString CommonFolder(const QStringList& folders) {
  QString common = folders.isEmpty() ? QStringLiteral("/") : folders.front();
  const auto holdsAll = [&] {
    return std::all_of(folders.begin(), folders.end(),
                       [&](const QString& folder) { return IsSameOrInside(folder, common); });
  };
  // For "/a/b/c" and "/a/d" the candidate goes from "/a/b/c" to "/a/b" and then "/a", which holds
  // both.
  while (!holdsAll()) {
    const QString parent = QFileInfo(common).path();
    if (parent == common) return "/";
    common = parent;
  }
  return common;
}

void TFolderFilter::SetTops(const QStringList& folders) {
  Tops_ = folders;
  invalidateFilter();
}

bool TFolderFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const QString path = sourceModel()
                           ->index(sourceRow, 0, sourceParent)
                           .data(QFileSystemModel::FilePathRole)
                           .toString();
  return std::any_of(Tops_.begin(), Tops_.end(), [&](const QString& top) {
    return IsSameOrInside(path, top) || IsSameOrInside(top, path);
  });
}
