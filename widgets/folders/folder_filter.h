#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

// True when the path is the folder or lies inside it; both absolute and without trailing "/".
bool IsSameOrInside(const QString& path, const QString& folder);
// The deepest folder that holds all the given folders ("/" at the least).
QString CommonFolder(const QStringList& folders);

// Shows of a file system model only the chosen top folders with everything inside them and the
// folders on the way to them, so that a folder tree can start at any folder or set of folders.
class TFolderFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetTops(const QStringList& folders);
  const QStringList& Tops() const { return Tops_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QStringList Tops_;
};
