#pragma once

#include <QDialog>
#include <QFileIconProvider>
#include <QString>
#include <QStringList>
#include <memory>

class QFileSystemModel;
class QMenu;
class QTimer;
class TFolderFilter;

namespace Ui {
class TShellDirDialog;
}

// The folder chooser: a folder tree with four root buttons, a combo box with the chosen path and
// the history of confirmed paths, an optional list of the files in the chosen folder, and
// commands to go up, go to the home folder, create a folder and delete one for good or to the
// trash. Created once and reused; size, position, file view and history last from one call to
// the next, and across runs in an INI section when LoadFromIni named one.
class TShellDirDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TShellDirDialog(QWidget* parent = nullptr);
  // Writes the settings when LoadFromIni named a file and a section.
  ~TShellDirDialog() override;

  // Shows the dialog modally with the title, starting in dir (or homeDir when dir is empty, or
  // the documents folder when that does not exist). On confirmation dir becomes the chosen path
  // with a trailing "/" and the result is true; otherwise dir stays. hidden shows hidden
  // folders and files; fileView offers the file list; homeDir is where the home button leads.
  bool Execute(const QString& title, bool hidden, bool fileView, const QString& homeDir,
               QString& dir);
  // Remembers the settings file and section and reads the settings from them.
  void LoadFromIni(const QString& iniName, const QString& section);
  void ResetPosition();
  // A folder that no deletion here may take, nor a folder holding it: the program's data folder.
  void SetKeptFolder(const QString& folder) { keptFolder_ = folder; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void done(int result) override;
  // Enter and F5 reach the dialog before its controls.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TShellRoot { rfDesktop, rfPersonal, rfMyComputer, rfNetwork, rfFolder };

  void SetUpViews();
  void SetUpIcons();
  void SetRootButtonIcons();
  void Connect();

  void SetRoot(TShellRoot root);
  // Shows the folders (and the folders on the way to them) as the tree's top.
  void SetRootFolders(const QStringList& folders, TShellRoot root);
  bool SelectFolder(const QString& path);
  QString CurrentPath() const;
  void RefreshSelected();
  void SetHidden(bool hidden);
  void FocusTree();

  void ShellTreeViewChange();
  // Folders are read in the background, and their entries push the chosen folder down the tree:
  // it is scrolled into view again until the user works in the tree.
  void KeepChosenInView();
  void ShellTreeViewContextPopup(const QPoint& pos);
  void spbUpClick();
  void spbHomeClick();
  void spbNewClick();
  void itmDeleteClick();
  void btbOKClick();
  // Why the folder is never deleted (a top folder of the tree, the home, data or settings
  // folder, a mount root, or a folder holding one of them); empty for one that may go.
  QString Refusal(const QString& path) const;
  // The deletion the user chose; false when it failed.
  bool DeleteForGood(const QString& path);
  bool MoveToTrash(const QString& path);

  void AddToHistory(const QString& text);
  void RemoveFromHistory(const QString& text);
  void ShowFiles(bool on);
  // The halves' widths are kept here, since the splitter knows them only while it is shown.
  void StoreHalves();
  void ApplyHalves();
  void CentreOnScreen();
  void SaveToIni() const;

  std::unique_ptr<Ui::TShellDirDialog> ui_;
  // The models read pictures through the provider in a thread of their own, so it must outlive
  // them; the widgets' provider also knows the style's pictures when the desktop has no theme.
  QFileIconProvider IconProvider_;
  std::unique_ptr<QFileSystemModel> TreeModel_;
  std::unique_ptr<QFileSystemModel> ListModel_;
  TFolderFilter* TreeFilter_;
  QMenu* PopupMenu_;
  QTimer* ScrollTimer_;
  bool ScrollPending_ = false;
  TShellRoot Root_ = TShellRoot::rfMyComputer;
  int DirWidth_ = 0;
  int FileWidth_ = 0;
  QString FDefaultDir_;
  QString FIniName_;
  QString FIniSection_;
  QString keptFolder_;
};
