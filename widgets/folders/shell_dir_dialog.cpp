/*
 * Lets the user choose a folder in a tree, with an optional file list beside it, and create, trash
 * or delete folders there. The root buttons, the start folder and the up button all end in a new
 * current index of the tree, and ShellTreeViewChange carries that choice into the text box and the
 * file list. The tree shows TreeFilter_, so indexes of TreeModel_ must be mapped before the tree
 * can use them. LoadFromIni names the section that the destructor writes back. DirWidth_ and
 * FileWidth_ remember the two halves while they are not on screen.
 */
#include "widgets/folders/shell_dir_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/file_io.h"
#include "core/base/file_utils.h"
#include "core/base/program_info.h"
#include "core/io/ini_file.h"
#include "core/io/ini_file_utils.h"
#include "core/io/ini_values.h"
#include "ui_shell_dir_dialog.h"
#include "widgets/folders/delete_directory.h"
#include "widgets/folders/folder_filter.h"
#include "widgets/folders/mount_table.h"
#include "widgets/folders/shortcut_info.h"
#include "widgets/folders/special_folder.h"
#include "widgets/message_dialogs.h"
#include "widgets/screen_centre.h"
#include "widgets/select_dialog.h"
#include "widgets/work_area.h"

namespace {

constexpr const char* kNotFound = "Verzeichnis nicht gefunden:\n%1!";
constexpr const char* kCannotCreate = "Das Verzeichnis:\n%1\nkonnte nicht erstellt werden!";
constexpr const char* kDeleted = "%1 Verzeichnisse mit %2 Dateien gelöscht";
constexpr const char* kTrashed = "%1 wurde in den Papierkorb verschoben!";
constexpr const char* kDeleteFailed = "Fehler beim Löschen des Verzeichnisses:\n%1!";
constexpr const char* kIsRoot = "%1 ist ein Stammverzeichnis und kann nicht gelöscht werden!";
constexpr const char* kIsKept =
    "%1 hält Daten oder Einstellungen und kann nicht gelöscht werden!";
constexpr const char* kHoldsKept = "%1 enthält %2 und kann nicht gelöscht werden!";

// At most this many entries, History0 to History14, are read back.
constexpr int kHistoryRead = 15;
// Widths of the file list's columns (name, size, type, date) in letters "X".
constexpr int kListColumns[] = {20, 10, 15, 15};
constexpr int kFileWidth = 390;

QString WithTrailingDelimiter(const QString& path) {
  return QString::fromStdString(SetTrailingDelimiter(path.toStdString()));
}

// The path absolute and without a trailing "/", as the folder model names its folders.
QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The folder if it exists, else empty.
QString ExistingFolder(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir() ? Clean(path) : QString();
}

QString SpecialFolder(TSpecialFolder kind) {
  return ExistingFolder(QString::fromStdString(GetSpecialFolder(kind)));
}

QStringList NetworkFolders() {
  QStringList folders;
  for (const std::string& point : NetworkMountPoints()) folders << QString::fromStdString(point);
  return folders;
}

bool OnNetworkMount(const QString& path) {
  // An empty path lies on no mount, so Execute may ask before it knows whether a start folder
  // exists.
  const QStringList mounts = NetworkFolders();
  return std::any_of(mounts.begin(), mounts.end(),
                     [&](const QString& mount) { return IsSameOrInside(path, mount); });
}

// When Qt (6.4) cannot make the home trash because the data folder above it is missing, it moves
// the entry into "files" and "info" below the current folder and reports success. So the home
// trash is made first, and without it nothing is moved.
bool HomeTrashReady() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty() || !QDir().mkpath(data)) return false;
  const QString trash = data + "/Trash";
  // The result is not tested, because mkdir also fails when the folder is already there; the isDir
  // test below decides.
  QDir().mkdir(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return QFileInfo(trash).isDir();
}

}  // namespace

TShellDirDialog::TShellDirDialog(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TShellDirDialog>()),
      TreeModel_(std::make_unique<QFileSystemModel>()),
      ListModel_(std::make_unique<QFileSystemModel>()),
      TreeFilter_(new TFolderFilter(this)),
      PopupMenu_(new QMenu(this)),
      ScrollTimer_(new QTimer(this)) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // SetUpViews must run before Connect: giving the tree its model creates the selection model
  // whose signal Connect uses.
  SetUpViews();
  SetUpIcons();
  Connect();
  // When the dialog is resized, the file half takes up the difference.
  ui_->Splitter->setStretchFactor(0, 0);
  ui_->Splitter->setStretchFactor(1, 1);
  // A dialog 700 wide with a handle of 5 leaves 700 - 5 - 390 = 305 for the folder half.
  DirWidth_ = width() - ui_->Splitter->handleWidth() - kFileWidth;
  FileWidth_ = kFileWidth;
  CentreOnScreen();
}

// The members are destroyed only after this body, so SaveToIni can still read the widgets.
TShellDirDialog::~TShellDirDialog() { SaveToIni(); }

void TShellDirDialog::SetUpViews() {
  TreeModel_->setIconProvider(&IconProvider_);
  ListModel_->setIconProvider(&IconProvider_);
  TreeModel_->setRootPath("/");
  TreeFilter_->setSourceModel(TreeModel_.get());
  QTreeView* tree = ui_->ShellTreeView;
  tree->setModel(TreeFilter_);
  for (int column = 1; column < TreeFilter_->columnCount(); ++column) tree->hideColumn(column);
  // The chosen folder stays marked while another control has the focus.
  QPalette palette = tree->palette();
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  tree->setPalette(palette);

  // Lets files be renamed in the list, which is why eventFilter leaves Enter to an open name
  // editor.
  ListModel_->setReadOnly(false);
  ui_->ShellListView->setModel(ListModel_.get());
  const int letter = fontMetrics().horizontalAdvance('X');
  for (int column = 0; column < static_cast<int>(std::size(kListColumns)); ++column)
    ui_->ShellListView->header()->resizeSection(column, kListColumns[column] * letter);
  ui_->ShellListView->sortByColumn(0, Qt::AscendingOrder);
  SetHidden(false);

  PopupMenu_->addActions({ui_->itmNew, ui_->itmDelete});
  PopupMenu_->addSeparator();
  PopupMenu_->addActions({ui_->itmRefresh, ui_->itmCancel});
}

void TShellDirDialog::SetUpIcons() {
  struct ButtonIcon {
    QAbstractButton* button;
    const char* themeName;
    QStyle::StandardPixmap fallback;
  };
  const ButtonIcon icons[] = {
      {ui_->spbDesktop, "user-desktop", QStyle::SP_DesktopIcon},
      {ui_->spbMyFiles, "folder-documents", QStyle::SP_DirHomeIcon},
      {ui_->spbComputer, "computer", QStyle::SP_ComputerIcon},
      {ui_->spbNetwork, "folder-remote", QStyle::SP_DriveNetIcon},
      {ui_->spbHome, "go-home", QStyle::SP_DirHomeIcon},
      {ui_->spbUp, "go-up", QStyle::SP_FileDialogToParent},
      {ui_->spbNew, "folder-new", QStyle::SP_FileDialogNewFolder},
      {ui_->btbOK, "dialog-ok", QStyle::SP_DialogOkButton},
      {ui_->btbCancel, "dialog-cancel", QStyle::SP_DialogCancelButton},
  };
  // The style's picture steps in where the icon theme lacks the name.
  for (const ButtonIcon& icon : icons)
    icon.button->setIcon(QIcon::fromTheme(icon.themeName, style()->standardIcon(icon.fallback)));
  SetRootButtonIcons();
}

// A picture is never enlarged beyond its largest size, so the root buttons all show theirs at the
// size the smallest of them has.
void TShellDirDialog::SetRootButtonIcons() {
  const QList<QAbstractButton*> buttons = {ui_->spbDesktop, ui_->spbMyFiles, ui_->spbComputer,
                                           ui_->spbNetwork};
  QSize size = ui_->spbDesktop->iconSize();
  // Each icon is asked for the size found so far and answers with no more than that, so the size
  // can only shrink: starting at 48, largest pictures of 48, 32, 48 and 24 give 48, 32, 32 and 24.
  for (const QAbstractButton* button : buttons) size = button->icon().actualSize(size);
  for (QAbstractButton* button : buttons) button->setIconSize(size);
}

void TShellDirDialog::Connect() {
  connect(ui_->ShellTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TShellDirDialog::ShellTreeViewChange);
  // The interval stays at 0, so the timer fires once control is back in the event loop, and a
  // burst of model signals ends in a single scroll.
  ScrollTimer_->setSingleShot(true);
  connect(ScrollTimer_, &QTimer::timeout, this,
          [this] { ui_->ShellTreeView->scrollTo(ui_->ShellTreeView->currentIndex()); });
  // The folder model reads folders in the background, so rows can still arrive after a folder was
  // chosen and push it out of view.
  connect(TreeFilter_, &QAbstractItemModel::rowsInserted, this, &TShellDirDialog::KeepChosenInView);
  connect(TreeFilter_, &QAbstractItemModel::layoutChanged, this,
          &TShellDirDialog::KeepChosenInView);
  connect(ui_->ShellTreeView, &QWidget::customContextMenuRequested, this,
          &TShellDirDialog::ShellTreeViewContextPopup);
  const std::pair<QAbstractButton*, TShellRoot> rootButtons[] = {
      {ui_->spbDesktop, TShellRoot::rfDesktop},
      {ui_->spbMyFiles, TShellRoot::rfPersonal},
      {ui_->spbComputer, TShellRoot::rfMyComputer},
      {ui_->spbNetwork, TShellRoot::rfNetwork},
  };
  for (const auto& [button, root] : rootButtons)
    connect(button, &QAbstractButton::clicked, this, [this, root = root] { SetRoot(root); });
  connect(ui_->spbUp, &QAbstractButton::clicked, this, &TShellDirDialog::spbUpClick);
  connect(ui_->spbHome, &QAbstractButton::clicked, this, &TShellDirDialog::spbHomeClick);
  connect(ui_->spbNew, &QAbstractButton::clicked, this, &TShellDirDialog::spbNewClick);
  connect(ui_->itmNew, &QAction::triggered, this, &TShellDirDialog::spbNewClick);
  connect(ui_->itmDelete, &QAction::triggered, this, &TShellDirDialog::itmDeleteClick);
  connect(ui_->itmRefresh, &QAction::triggered, this, &TShellDirDialog::RefreshSelected);
  connect(ui_->btbOK, &QAbstractButton::clicked, this, &TShellDirDialog::btbOKClick);
  connect(ui_->cbxFiles, &QCheckBox::toggled, this, [this](bool on) {
    // While the dialog is hidden, as when LoadFromIni sets the box, nothing is resized here;
    // Execute calls ShowFiles itself.
    if (isVisible()) ShowFiles(on);
  });
}

bool TShellDirDialog::Execute(const QString& title, bool hidden, bool fileView,
                              const QString& homeDir, QString& dir) {
  setWindowTitle(title);
  FDefaultDir_ = homeDir;
  // The start folder is dir, or homeDir when dir is empty. If that folder does not exist,
  // Documents and then the working folder take its place; a missing dir does not lead to homeDir.
  QString start = ExistingFolder(dir.isEmpty() ? homeDir : dir);
  TShellRoot root = OnNetworkMount(start) ? TShellRoot::rfNetwork : TShellRoot::rfMyComputer;
  if (start.isEmpty()) {
    start = SpecialFolder(TSpecialFolder::Documents);
    root = TShellRoot::rfPersonal;
  }
  if (start.isEmpty()) {
    start = QDir::currentPath();
    root = TShellRoot::rfMyComputer;
  }
  SetHidden(hidden);
  SetRoot(root);
  // SetRoot has already chosen the top folder, which stays chosen when the start folder has no row
  // in the tree.
  if (SelectFolder(start)) ui_->ShellTreeView->expand(ui_->ShellTreeView->currentIndex());
  ui_->cbxFiles->setVisible(fileView);
  ShowFiles(fileView && ui_->cbxFiles->isChecked());
  // Choosing the folder that is already current raises no change signal, so the text is set here
  // as well.
  ui_->cbxSelectedDir->setEditText(CurrentPath());

  // On cancelling, dir keeps the caller's value. On acceptance it gets the text of the box, which
  // the user may have edited, not necessarily the folder marked in the tree.
  if (exec() != QDialog::Accepted) return false;
  dir = WithTrailingDelimiter(ui_->cbxSelectedDir->currentText());
  return true;
}

void TShellDirDialog::LoadFromIni(const QString& iniName, const QString& section) {
  // The names are kept even when the file cannot be read, so that SaveToIni can still write the
  // section later.
  FIniName_ = iniName;
  FIniSection_ = section;
  ui_->cbxSelectedDir->clear();
  std::string bytes;
  if (section.isEmpty() || ReadFileBytes(iniName.toStdString(), bytes) != TReadStatus::Ok) return;
  const TIniFile ini = TIniFile::FromBytes(bytes);
  const std::string name = section.toStdString();
  for (int i = 0; i < kHistoryRead; ++i) {
    const std::string entry = ini.ReadString(name, "History" + std::to_string(i), "");
    // Gaps in the numbering are skipped, and AddToHistory drops repeated entries.
    if (!entry.empty()) AddToHistory(QString::fromStdString(entry));
  }
  const int top = IniReadInteger(ini, name, "Top", 0);
  move(IniReadInteger(ini, name, "Left", x()), top);
  resize(width(), IniReadInteger(ini, name, "Height", height()));
  // In a visible dialog the present widths become the defaults for entries missing below.
  StoreHalves();
  DirWidth_ = std::max(1, IniReadInteger(ini, name, "DirWidth", DirWidth_));
  FileWidth_ = std::max(1, IniReadInteger(ini, name, "FileWidth", FileWidth_));
  ApplyHalves();
  ui_->cbxFiles->setChecked(IniReadFlag(ini, name, "Fileview", false));
  // A Top of 0, which is also what a missing entry gives, counts as no stored position. Centring
  // comes last because it needs the final size.
  if (top == 0) CentreOnScreen();
}

void TShellDirDialog::SaveToIni() const {
  // Without a preceding LoadFromIni that named a file and a section, nothing is written.
  if (FIniName_.isEmpty() || FIniSection_.isEmpty()) return;
  const std::string file = FIniName_.toStdString();
  const std::string section = FIniSection_.toStdString();
  // Clearing the section first removes leftovers of a longer history: when six entries shrink to
  // four, the old History4 and History5 would otherwise come back at the next load.
  EraseIniSection(file, section);
  for (int i = 0; i < ui_->cbxSelectedDir->count(); ++i)
    WriteIniString(file, section, "History" + std::to_string(i),
                   ui_->cbxSelectedDir->itemText(i).toStdString());
  WriteIniInteger(file, section, "Top", y());
  WriteIniInteger(file, section, "Left", x());
  WriteIniInteger(file, section, "Height", height());
  // The remembered widths are written rather than the splitter's, since the dialog is normally
  // hidden by now; done has recorded them.
  WriteIniInteger(file, section, "DirWidth", DirWidth_);
  WriteIniInteger(file, section, "FileWidth", FileWidth_);
  WriteIniBool(file, section, "Fileview", ui_->cbxFiles->isChecked());
  FlushIni(file);
}

void TShellDirDialog::ResetPosition() { move(50, 50); }

void TShellDirDialog::CentreOnScreen() { move(CentredIn(screen()->geometry(), size())); }

void TShellDirDialog::showEvent(QShowEvent* event) {
  FitFormToWorkArea(DesktopMonitors(), *this);
  // Without a default folder the button is hidden, so spbHomeClick counts on FDefaultDir_ being
  // set.
  ui_->spbHome->setVisible(!FDefaultDir_.isEmpty());
  ui_->spbHome->setToolTip("Standard: " + FDefaultDir_);
  // The mount table is read again at each showing, so a share mounted in the meantime enables the
  // button.
  ui_->spbNetwork->setEnabled(!NetworkFolders().isEmpty());
  // Filtering at the application lets the dialog see keys before the focused child does. hideEvent
  // takes the filter off again, so it works only while the dialog is shown.
  qApp->installEventFilter(this);
  QDialog::showEvent(event);
  ApplyHalves();
  ui_->ShellTreeView->scrollTo(ui_->ShellTreeView->currentIndex());
  FocusTree();
}

void TShellDirDialog::done(int result) {
  // The widths must be read before QDialog::done hides the dialog, because StoreHalves does
  // nothing for a hidden one.
  StoreHalves();
  QDialog::done(result);
}

void TShellDirDialog::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

bool TShellDirDialog::eventFilter(QObject* watched, QEvent* event) {
  const auto* widget = qobject_cast<QWidget*>(watched);
  // The filter sees the events of the whole application; those of other windows, such as the input
  // box for a new folder, pass untouched.
  if (widget == nullptr || widget->window() != this) return false;
  const bool userInTree = event->type() == QEvent::MouseButtonPress ||
                          event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress;
  // Once the user clicks, turns the wheel or presses a key in the tree, folders that load late
  // must no longer scroll it back to the chosen one.
  if (userInTree && ui_->ShellTreeView->isAncestorOf(widget)) ScrollPending_ = false;
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the number pad carries the keypad modifier, so that one is ignored; combinations with
  // Ctrl, Alt or Shift go on to the focused control.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (key->key() == Qt::Key_F5) {
    RefreshSelected();
    return true;
  }
  // Enter in the editor of a file being renamed finishes the new name instead.
  const bool renaming = ui_->ShellListView->viewport()->isAncestorOf(widget);
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !renaming) {
    accept();
    return true;
  }
  return false;
}

void TShellDirDialog::SetRoot(TShellRoot root) {
  QString folder = "/";
  if (root == TShellRoot::rfDesktop || root == TShellRoot::rfPersonal) {
    folder = SpecialFolder(root == TShellRoot::rfDesktop ? TSpecialFolder::Desktop
                                                         : TSpecialFolder::Documents);
    // A missing Desktop or Documents folder is replaced by the home folder.
    if (folder.isEmpty()) folder = Clean(QDir::homePath());
  }
  const QStringList mounts = root == TShellRoot::rfNetwork ? NetworkFolders() : QStringList();
  // With no network mount the network root falls back to "/".
  SetRootFolders(mounts.isEmpty() ? QStringList{folder} : mounts, root);
}

void TShellDirDialog::SetRootFolders(const QStringList& folders, TShellRoot root) {
  Root_ = root;
  // The tops must be set before the index is mapped, since a folder the filter hides maps to an
  // invalid index.
  TreeFilter_->SetTops(folders);
  const QModelIndex top = TreeFilter_->mapFromSource(TreeModel_->index(CommonFolder(folders)));
  QTreeView* tree = ui_->ShellTreeView;
  // The parent becomes the view's root so that the top folder itself appears as a row. For mounts
  // at "/mnt/a" and "/mnt/b" that row is "/mnt".
  tree->setRootIndex(top.parent());
  tree->expand(top);
  tree->setCurrentIndex(top);
  ScrollPending_ = true;
}

bool TShellDirDialog::SelectFolder(const QString& path) {
  if (path.isEmpty()) return false;
  const QModelIndex index = TreeFilter_->mapFromSource(TreeModel_->index(Clean(path)));
  // A path that does not exist or lies outside the tops has no index; the former choice then stays
  // and the caller learns it from the result.
  if (!index.isValid()) return false;
  ui_->ShellTreeView->setCurrentIndex(index);
  ui_->ShellTreeView->scrollTo(index);
  // The position may still shift while folders load, so KeepChosenInView repeats the scrolling
  // until the user acts in the tree.
  ScrollPending_ = true;
  return true;
}

QString TShellDirDialog::CurrentPath() const {
  // With no current folder the invalid index yields an empty string, which the callers take as
  // nothing chosen.
  return ui_->ShellTreeView->currentIndex().data(QFileSystemModel::FilePathRole).toString();
}

void TShellDirDialog::RefreshSelected() {
  const QString path = CurrentPath();
  if (path.isEmpty()) return;
  // The model reads a folder afresh when it becomes its root path.
  TreeModel_->setRootPath(QString());
  // Going through the empty path makes even the present root path count as a new one. The tree's
  // top does not move, because the view has its own root index.
  TreeModel_->setRootPath(path);
}

void TShellDirDialog::SetHidden(bool hidden) {
  const QDir::Filters extra = hidden ? QDir::Hidden | QDir::System : QDir::Filters();
  TreeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | extra);
  ListModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot | extra);
}

void TShellDirDialog::FocusTree() { ui_->ShellTreeView->setFocus(); }

void TShellDirDialog::ShellTreeViewChange() {
  const QString path = CurrentPath();
  ui_->btbOK->setEnabled(!path.isEmpty());
  TShortcutInfo link;
  // For a symbolic link whose target can be read, the box shows the target, while the file list
  // below opens the link's own path.
  const bool isLink = QFileInfo(path).isSymLink() && GetShortcutInfo(path.toStdString(), link);
  ui_->cbxSelectedDir->setEditText(isLink ? QString::fromStdString(link.Target) : path);
  ui_->ShellListView->setRootIndex(ListModel_->setRootPath(path));
}

void TShellDirDialog::KeepChosenInView() {
  if (ScrollPending_) ScrollTimer_->start();
}

void TShellDirDialog::ShellTreeViewContextPopup(const QPoint& pos) {
  const QModelIndex index = ui_->ShellTreeView->indexAt(pos);
  // The menu's actions work on the current folder, so the one under the pointer is chosen first; a
  // click on empty space keeps the choice.
  if (index.isValid()) ui_->ShellTreeView->setCurrentIndex(index);
  RefreshSelected();
  PopupMenu_->exec(ui_->ShellTreeView->viewport()->mapToGlobal(pos));
}

// Above the top folder the tree starts again at "/", with the folder above the old top chosen:
// every folder here is a file-system folder, so going up never gets stuck.
void TShellDirDialog::spbUpClick() {
  QTreeView* tree = ui_->ShellTreeView;
  const QModelIndex current = tree->currentIndex();
  // A current folder directly below the view's root index is the top row, from which no step up is
  // possible within this tree.
  if (current.isValid() && current.parent() != tree->rootIndex()) {
    tree->setCurrentIndex(current.parent());
  } else {
    // The path is taken before SetRoot changes the current folder. From a top "/srv/data" the tree
    // restarts at "/" with "/srv" chosen.
    const QString above = QFileInfo(CurrentPath()).path();
    SetRoot(TShellRoot::rfMyComputer);
    if (current.isValid()) SelectFolder(above);
  }
  tree->scrollTo(tree->currentIndex());
  FocusTree();
}

void TShellDirDialog::spbHomeClick() {
  // The call serves as the test whether the folder exists and can be entered; on success it also
  // changes the working folder of the whole process.
  if (!QDir::setCurrent(FDefaultDir_)) {
    ErrorDialog(QString(kNotFound).arg(FDefaultDir_));
    RemoveFromHistory(FDefaultDir_);
  } else if (Root_ == TShellRoot::rfNetwork || Clean(FDefaultDir_) == "/") {
    // The folder becomes the only top here, since the network tops need not contain it.
    SetRootFolders({Clean(FDefaultDir_)}, TShellRoot::rfFolder);
  } else {
    SetRoot(TShellRoot::rfMyComputer);
    SelectFolder(FDefaultDir_);
  }
  FocusTree();
}

void TShellDirDialog::spbNewClick() {
  const QString parentPath = CurrentPath();
  QInputDialog input(this);
  input.setWindowTitle(parentPath);
  input.setLabelText("Neues Unterverzeichnis:");
  input.setOkButtonText("OK");
  input.setCancelButtonText("Abbrechen");
  if (input.exec() == QDialog::Accepted) {
    const QString path = WithTrailingDelimiter(parentPath) + input.textValue();
    // mkpath creates missing folders in between, so "a/b" makes both, and it also succeeds for a
    // folder that already exists, which is then just chosen.
    if (QDir().mkpath(path)) {
      // The tree restarts at "/" so that the new folder lies within the tops and SelectFolder can
      // find it.
      SetRoot(TShellRoot::rfMyComputer);
      SelectFolder(path);
    } else {
      ErrorDialog(QString(kCannotCreate).arg(path));
    }
  }
  FocusTree();
}

void TShellDirDialog::itmDeleteClick() {
  const QString path = CurrentPath();
  if (path.isEmpty()) return;
  const QString refusal = Refusal(path);
  if (!refusal.isEmpty()) {
    ErrorDialog(refusal);
    return;
  }
  const int answer = ShowSelectDialog("Verzeichnis löschen", QString("Lösche \"%1\"").arg(path),
                                      TMsgDlgType::mtConfirmation, {TFontStyle::fsBold},
                                      {"Endgültig", "In Papierkorb"});
  // The answer is the position of the caption: 0 deletes for good, 1 moves to the trash, and a
  // negative one means that nothing was chosen. The order of the captions above must therefore
  // stay as it is.
  if (answer < 0) return;
  // The choice moves to the folder above first, so that the tree and the file list no longer stand
  // on the folder about to go.
  spbUpClick();
  if (!(answer == 0 ? DeleteForGood(path) : MoveToTrash(path)))
    ErrorDialog(QString(kDeleteFailed).arg(path));
  // Runs after a failure too, as a deletion may have removed a part.
  RefreshSelected();
}

// The tree's top folders and the home folder hold far more than the one folder chosen, and a
// mount root is the top of a file system of its own; the data and settings folders hold what
// programs keep, the kept folder the user's circuits. None of them goes, nor a folder that holds one. A link to one of them is only a
// link, and goes alone.
QString TShellDirDialog::Refusal(const QString& path) const {
  const QFileInfo chosen(path);
  const QString real = chosen.canonicalFilePath();
  // The comparisons below use real paths, so a folder reached through a link is still recognised.
  // A missing folder has no such path and gives no reason to refuse.
  if (chosen.isSymLink() || real.isEmpty()) return {};
  struct TKept {
    QString folder;
    // Chooses the message: kIsRoot when true, kIsKept when false.
    bool root;
  };
  std::vector<TKept> kept;
  for (const QString& root : TreeFilter_->Tops() +
                                 QStringList{"/", QDir::homePath(),
                                             SpecialFolder(TSpecialFolder::Desktop),
                                             SpecialFolder(TSpecialFolder::Documents)})
    kept.push_back({QFileInfo(root).canonicalFilePath(), true});
  const QString settings = SpecialFolder(TSpecialFolder::AppData);
  for (const QString& folder :
       {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), settings,
        settings + "/" + kSettingsFolderName, keptFolder_})
    kept.push_back({QFileInfo(folder).canonicalFilePath(), false});
  // Folders that do not exist on this system have no canonical path and drop out.
  std::erase_if(kept, [](const TKept& k) { return k.folder.isEmpty(); });

  // Exact matches are tested in a pass of their own before the containing ones, so the home folder
  // is reported as a root and not as the holder of Documents.
  for (const TKept& k : kept)
    if (k.folder == real) return QString(k.root ? kIsRoot : kIsKept).arg(path);
  if (IsMountRoot(path.toStdString())) return QString(kIsRoot).arg(path);
  // The arguments change places here: a chosen "/srv" is refused when "/srv/data" is kept.
  for (const TKept& k : kept)
    if (IsSameOrInside(k.folder, real)) return QString(kHoldsKept).arg(path, k.folder);
  return {};
}

bool TShellDirDialog::DeleteForGood(const QString& path) {
  TDeleteCounts counts;
  DeleteDirectory(path.toStdString(), "", true, counts);
  // DeleteDirectory goes on after a failure, so false does not mean that the folder is still
  // whole.
  if (counts.Failures != 0) return false;
  InfoDialog(QString(kDeleted).arg(counts.Folders).arg(counts.Files));
  return true;
}

bool TShellDirDialog::MoveToTrash(const QString& path) {
  if (!HomeTrashReady() || !QFile::moveToTrash(path)) return false;
  InfoDialog(QString(kTrashed).arg(path));
  return true;
}

void TShellDirDialog::btbOKClick() {
  AddToHistory(ui_->cbxSelectedDir->currentText());
  accept();
}

void TShellDirDialog::AddToHistory(const QString& text) {
  if (!text.isEmpty() && ui_->cbxSelectedDir->findText(text, Qt::MatchFixedString) < 0)
    ui_->cbxSelectedDir->addItem(text);
}

void TShellDirDialog::RemoveFromHistory(const QString& text) {
  const int index = ui_->cbxSelectedDir->findText(text, Qt::MatchFixedString);
  if (index >= 0) ui_->cbxSelectedDir->removeItem(index);
  // The box then offers the first entry left instead of the folder that was not found.
  ui_->cbxSelectedDir->setCurrentIndex(0);
}

// The dialog widens by the file half when it shows it and narrows again when it hides it; the
// folder half keeps its width.
void TShellDirDialog::ShowFiles(bool on) {
  // The widths are read before the panel changes, because the splitter reports 0 for a hidden
  // half.
  StoreHalves();
  ui_->PanelRight->setVisible(on);
  // The dialog's least width changes with the file half; it must be known before the resize.
  ui_->Splitter->updateGeometry();
  layout()->activate();
  ApplyHalves();
}

void TShellDirDialog::StoreHalves() {
  // Before the dialog is shown the splitter has no settled sizes, so the remembered ones stand.
  if (!isVisible()) return;
  const QList<int> sizes = ui_->Splitter->sizes();
  DirWidth_ = sizes[0];
  // A hidden file half keeps its last width for the next time it is shown.
  if (!ui_->PanelRight->isHidden()) FileWidth_ = sizes[1];
}

void TShellDirDialog::ApplyHalves() {
  // isHidden asks about the panel itself; isVisible would also be false whenever the dialog is not
  // yet on screen.
  const bool filesShown = !ui_->PanelRight->isHidden();
  // With halves of 300 and 390 and a handle of 5 the dialog is 695 wide with the file list and 300
  // without it, unless its least width is larger.
  resize(DirWidth_ + (filesShown ? ui_->Splitter->handleWidth() + FileWidth_ : 0), height());
  ui_->Splitter->setSizes({DirWidth_, filesShown ? FileWidth_ : 0});
}
