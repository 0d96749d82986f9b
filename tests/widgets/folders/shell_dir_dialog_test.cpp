/*
 * Works the folder chooser as a user would, with mouse and keys, and checks the tree, the path
 * box, the messages and the folders on disk. The dialog is modal, so control runs inside out: a
 * test first leaves an answer for the next box of a type, then starts the dialog, and the answer
 * runs while Execute() is still waiting. Answers for a delete question or a message are likewise
 * left before the click that opens the box. The tests share a fixture that gives each of them its
 * own home and data folder.
 */
#include "widgets/folders/shell_dir_dialog.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <functional>

#include "core/base/file_io.h"
#include "core/io/ini_file.h"
#include "tests/support/modal_answer.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_mount.h"
#include "tests/support/undeletable_file.h"
#include "tests/widgets/qt_print.h"
#include "widgets/folders/mount_table.h"
#include "widgets/message_form.h"
#include "widgets/select_dialog.h"

namespace {

using TAnswer = std::function<void(TShellDirDialog*)>;

QString QPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The widgets are found by their object names, so renaming one in the dialog makes these lookups
// return null and the tests fail.
QTreeView* Tree(QWidget* dialog) { return dialog->findChild<QTreeView*>("ShellTreeView"); }
QComboBox* PathBox(QWidget* dialog) { return dialog->findChild<QComboBox*>("cbxSelectedDir"); }

// Asking by role works on an index of the tree's filter model too, because a proxy model passes
// data() on to its source. Only the way from a path to an index needs the mapping in ClickFolder.
QString PathOf(const QModelIndex& index) {
  return index.data(QFileSystemModel::FilePathRole).toString();
}
QString CurrentPath(QWidget* dialog) { return PathOf(Tree(dialog)->currentIndex()); }
// The folder the tree starts with: its one top node.
QString TopPath(QWidget* dialog) {
  QTreeView* tree = Tree(dialog);
  return PathOf(tree->model()->index(0, 0, tree->rootIndex()));
}

// Clicks the folder in the tree as the user would, after opening the folders above it.
void ClickFolder(QWidget* dialog, const QString& path) {
  QTreeView* tree = Tree(dialog);
  auto* filter = qobject_cast<QSortFilterProxyModel*>(tree->model());
  auto* folders = qobject_cast<QFileSystemModel*>(filter->sourceModel());
  const QModelIndex index = filter->mapFromSource(folders->index(path));
  // A failed ASSERT leaves only this helper, not the test that called it. Failures reported after
  // this one may just follow from the wrong folder being current.
  ASSERT_TRUE(index.isValid()) << path.toStdString();
  // scrollTo also expands the collapsed folders above the index. Without it the item could be
  // hidden, its rectangle empty, and the click would miss it.
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  ASSERT_EQ(CurrentPath(dialog), path);
}

void Press(QWidget* dialog, const char* buttonName) {
  QTest::mouseClick(dialog->findChild<QAbstractButton*>(buttonName), Qt::LeftButton);
}

// Opens the tree's popup menu on the folder and picks the item by its access key.
void PopupCommand(QWidget* dialog, const QString& path, Qt::Key accessKey) {
  ClickFolder(dialog, path);
  QTreeView* tree = Tree(dialog);
  const QPoint at = tree->visualRect(tree->currentIndex()).center();
  // Queued before the event is sent, because an open menu can keep sendEvent from returning until
  // it is closed. The key therefore has to come from the menu's own event loop, once the popup is
  // up.
  QTimer::singleShot(0, [accessKey] {
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), accessKey);
  });
  // A scroll area gets its mouse and menu events through the viewport, so the event goes there,
  // with the position in viewport coordinates.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &event);
}

// What the next message box said, answered with OK.
struct TMessage {
  QString caption;
  QString text;
};

// Only leaves the answer and returns at once. The message is filled in when the box opens, so call
// this before the step that causes the box, and keep the object alive until then. If no box comes,
// both texts stay empty and the comparisons with the expected texts fail.
void ExpectMessage(TMessage& message) {
  AnswerNextModal<TMessageForm>([&message](TMessageForm* box) {
    message = {box->windowTitle(), box->findChild<QLabel*>("Message")->text()};
    QTest::mouseClick(box->findChild<QPushButton*>("OK"), Qt::LeftButton);
  });
}

void AnswerDeleteQuestion(const QString& buttonCaption) {
  // The caption is captured by value because the answer runs after this function has returned. A
  // caption that matches no button clicks nothing and leaves the question unanswered.
  AnswerNextModal<TSelectDialog>([buttonCaption](TSelectDialog* question) {
    for (QPushButton* button : question->findChildren<QPushButton*>())
      if (button->text() == buttonCaption) QTest::mouseClick(button, Qt::LeftButton);
  });
}

// A home folder of its own for every test, with the desktop and documents folders, the trash
// and the settings inside it.
class ShellDirDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(Documents());
    QDir().mkpath(Home() + "/Desktop");
    savedCurrent_ = QDir::currentPath();
  }
  // The current folder belongs to the whole process. Without this, a test that moves into its data
  // folder would leave the later ones standing there.
  void TearDown() override { QDir::setCurrent(savedCurrent_); }

  QString Home() const { return QPath(home_.Path()); }
  QString Documents() const { return Home() + "/Documents"; }
  QString Data(const QString& name = {}) const {
    const QString data = QPath(data_.Path());
    return name.isEmpty() ? data : data + "/" + name;
  }
  // Names ending with "/" are folders, the others files with a line of text.
  void MakeFiles(std::initializer_list<const char*> names) {
    for (const QString name : names) {
      // For a name ending with "/" path() is the folder itself, for any other the folder above:
      // "weg/" gives weg, "weg/a/1" gives weg/a. So one call makes whatever folders the entry
      // needs.
      QDir().mkpath(QFileInfo(Data(name)).path());
      if (name.endsWith('/')) continue;
      QFile file(Data(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("x\n");
    }
  }

  // Runs the dialog as the main window does, starting in dir, and answers it.
  bool Run(QString& dir, TAnswer answer, const QString& homeDir = {}) {
    // The answer must be in place first, since Execute() returns only when the dialog has been
    // closed. The dir argument goes both ways: it names the folder to start in and takes the
    // folder confirmed.
    AnswerNextModal<TShellDirDialog>(std::move(answer));
    return dialog_.Execute("Verzeichnis für Daten", false, true, homeDir, dir);
  }
  // Runs the dialog in the data folder, runs the steps and closes it with Esc.
  void RunInData(const std::function<void(TShellDirDialog*)>& steps) {
    // The steps work on a local dir, and Esc ends the run, so nothing chosen here reaches the
    // caller. Steps may also capture the caller's variables by reference, as Run() does not return
    // before they are through.
    QString dir = Data();
    Run(dir, [&](TShellDirDialog* d) {
      steps(d);
      QTest::keyClick(d, Qt::Key_Escape);
    });
  }

  // Deletes the entry of the data folder through the tree's popup menu, answers the question
  // with the button named, and gives the message that follows.
  TMessage DeleteFromData(const QString& name, const QString& answer) {
    TMessage message;
    RunInData([&](TShellDirDialog* d) {
      // Both answers are left before the menu is used, since the question and the message come one
      // after the other out of the single menu command below.
      AnswerDeleteQuestion(answer);
      ExpectMessage(message);
      PopupCommand(d, Data(name), Qt::Key_L);
      EXPECT_EQ(CurrentPath(d), Data());  // the tree went up before the deletion
    });
    return message;
  }

  // Members are built in this order and destroyed in reverse, so the home and the data folder
  // exist before the dialog is made and outlive it.
  TTempHome home_{"shell-home"};
  TTempFolder data_{"shell-data"};
  TShellDirDialog dialog_;

 private:
  QString savedCurrent_;
};

TEST_F(ShellDirDialogTest, StartsInTheGivenFolderOrInTheDocuments) {
  struct Case {
    const char* name;
    QString dir;
    QString homeDir;
    QString expectedTop;
    QString expectedCurrent;
  };
  QDir().mkpath(Data("a/b"));
  // A home folder is used only when no folder is given at all. A folder that is given but missing
  // leads to the documents, even though the home folder of that case exists. The documents are a
  // top of their own, while other folders appear in the tree that starts at "/".
  const Case cases[] = {
      {"folder given", Data("a/b/"), "", "/", Data("a/b")},
      {"home folder when none is given", "", Data("a"), "/", Data("a")},
      {"documents when neither is given", "", "", Documents(), Documents()},
      {"documents when the folder is missing", Data("fehlt"), Data("a"), Documents(), Documents()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString dir = c.dir;
    const bool confirmed = Run(
        dir,
        [&](TShellDirDialog* d) {
          EXPECT_EQ(d->windowTitle(), "Verzeichnis für Daten");
          EXPECT_EQ(TopPath(d), c.expectedTop);
          EXPECT_EQ(CurrentPath(d), c.expectedCurrent);
          EXPECT_EQ(PathBox(d)->currentText(), c.expectedCurrent);
          QTest::keyClick(d, Qt::Key_Escape);
        },
        c.homeDir);
    EXPECT_FALSE(confirmed);
    // Cancelling leaves the caller's string as it was, including the closing "/" of the first case
    // and the missing path of the last.
    EXPECT_EQ(dir, c.dir);
  }
}

TEST_F(ShellDirDialogTest, WithoutDocumentsFolderStartsInTheCurrentFolder) {
  // With no folder given, no home folder and no documents, the current folder of the process is
  // the last resort. It is shown within the whole tree, so the top is "/".
  QDir(Documents()).removeRecursively();
  QDir::setCurrent(Data());
  QString dir;
  Run(dir, [&](TShellDirDialog* d) {
    EXPECT_EQ(TopPath(d), "/");
    EXPECT_EQ(CurrentPath(d), Data());
    d->close();
  });
}

TEST_F(ShellDirDialogTest, ConfirmedFolderEndsWithADelimiterAndGoesIntoTheHistory) {
  QDir().mkpath(Data("kreise"));
  QString dir = Data();
  EXPECT_TRUE(Run(dir, [&](TShellDirDialog* d) {
    ClickFolder(d, Data("kreise"));
    Press(d, "btbOK");
  }));
  EXPECT_EQ(dir, Data("kreise/"));

  // A typed path is taken as it stands, even one that does not exist; Enter confirms it without
  // adding it to the history.
  EXPECT_TRUE(Run(dir, [&](TShellDirDialog* d) {
    // The history lives in the dialog object from one run to the next. It holds the folder without
    // the delimiter that the result got: kreise here, kreise/ in dir.
    EXPECT_EQ(PathBox(d)->count(), 1);
    EXPECT_EQ(PathBox(d)->itemText(0), Data("kreise"));
    // The box already shows the current folder, so it has to be emptied before the path is typed.
    PathBox(d)->lineEdit()->clear();
    QTest::keyClicks(PathBox(d)->lineEdit(), Data("neu/tief"));
    QTest::keyClick(PathBox(d)->lineEdit(), Qt::Key_Return);
  }));
  EXPECT_EQ(dir, Data("neu/tief/"));
  // Confirming a typed path only returns it; the folder is not created, so a caller must be ready
  // for one that does not exist.
  EXPECT_FALSE(QFileInfo::exists(Data("neu")));

  EXPECT_FALSE(Run(dir, [&](TShellDirDialog* d) {
    EXPECT_EQ(PathBox(d)->count(), 1);
    Press(d, "btbCancel");
  }));
  EXPECT_EQ(dir, Data("neu/tief/"));
}

TEST_F(ShellDirDialogTest, RootButtonsChooseWhereTheTreeStarts) {
  struct Case {
    const char* button;
    QString expectedTop;
  };
  const Case cases[] = {
      {"spbDesktop", Home() + "/Desktop"},
      {"spbMyFiles", Documents()},
      {"spbComputer", "/"},
  };
  RunInData([&](TShellDirDialog* d) {
    for (const Case& c : cases) {
      Press(d, c.button);
      EXPECT_EQ(TopPath(d), c.expectedTop) << c.button;
      EXPECT_EQ(CurrentPath(d), c.expectedTop) << c.button;
    }
    // What is mounted differs between machines, so the expectation is computed with the same
    // function that reads the mount table instead of being fixed.
    EXPECT_EQ(d->findChild<QToolButton*>("spbNetwork")->isEnabled(), !NetworkMountPoints().empty());
  });
}

TEST_F(ShellDirDialogTest, UpGoesToTheParentAndAboveTheTopStartsAtTheRoot) {
  QDir().mkpath(Documents() + "/a/b");
  RunInData([&](TShellDirDialog* d) {
    Press(d, "spbMyFiles");
    ClickFolder(d, Documents() + "/a/b");
    Press(d, "spbUp");
    EXPECT_EQ(CurrentPath(d), Documents() + "/a");
    Press(d, "spbUp");
    EXPECT_EQ(CurrentPath(d), Documents());
    EXPECT_EQ(TopPath(d), Documents());
    Press(d, "spbUp");
    // Documents was the top, so nothing above it was in the tree. Going up starts the tree anew at
    // "/" and selects the parent, which is the home folder.
    EXPECT_EQ(TopPath(d), "/");
    EXPECT_EQ(CurrentPath(d), Home());
  });
}

TEST_F(ShellDirDialogTest, HomeButtonLeadsToTheHomeFolderOrReportsItMissing) {
  QDir().mkpath(Data("heim"));
  QString dir = Data();
  Run(
      dir,
      [&](TShellDirDialog* d) {
        EXPECT_EQ(d->findChild<QToolButton*>("spbHome")->toolTip(), "Standard: " + Data("heim"));
        Press(d, "spbHome");
        EXPECT_EQ(CurrentPath(d), Data("heim"));
        d->close();
      },
      Data("heim"));
  // The folder disappears between the two runs, so the second run is given a home folder that no
  // longer exists. The dialog opens all the same, and the error comes only when the button is
  // pressed.
  QDir(Data("heim")).removeRecursively();
  TMessage message;
  Run(
      dir,
      [&](TShellDirDialog* d) {
        ExpectMessage(message);
        Press(d, "spbHome");
        d->close();
      },
      Data("heim"));
  EXPECT_EQ(message.caption, "Fehler");
  EXPECT_EQ(message.text, "Verzeichnis nicht gefunden:\n" + Data("heim") + "!");
}

TEST_F(ShellDirDialogTest, NewFolderMayNameSeveralLevels) {
  RunInData([&](TShellDirDialog* d) {
    AnswerNextModal<QInputDialog>([&](QInputDialog* input) {
      EXPECT_EQ(input->windowTitle(), Data());
      EXPECT_EQ(input->labelText(), "Neues Unterverzeichnis:");
      QTest::keyClicks(input->findChild<QLineEdit*>(), "eins/zwei/drei");
      QTest::keyClick(input->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    Press(d, "spbNew");
    // The deepest of the three new folders is selected, not the first one, and the tree keeps its
    // top.
    EXPECT_EQ(CurrentPath(d), Data("eins/zwei/drei"));
    EXPECT_EQ(PathBox(d)->currentText(), Data("eins/zwei/drei"));
    EXPECT_EQ(TopPath(d), "/");
  });
  EXPECT_TRUE(QFileInfo(Data("eins/zwei/drei")).isDir());
}

TEST_F(ShellDirDialogTest, NewFolderThatCannotBeMadeIsReported) {
  // A plain file stands where a folder would be needed. That makes the creation fail for every
  // user, root included, which missing permissions would not.
  MakeFiles({"datei"});
  TMessage message;
  RunInData([&](TShellDirDialog* d) {
    AnswerNextModal<QInputDialog>([](QInputDialog* input) {
      QTest::keyClicks(input->findChild<QLineEdit*>(), "datei/unter");
      QTest::keyClick(input->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    ExpectMessage(message);
    Press(d, "spbNew");
    EXPECT_EQ(CurrentPath(d), Data());
  });
  EXPECT_EQ(message.caption, "Fehler");
  EXPECT_EQ(message.text,
            "Das Verzeichnis:\n" + Data("datei/unter") + "\nkonnte nicht erstellt werden!");
}

TEST_F(ShellDirDialogTest, DeletingForGoodReportsTheCounts) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> tree;
    const char* expected;
  };
  const Case cases[] = {
      {"empty folder", {"weg/"}, "1 Verzeichnisse mit 0 Dateien gelöscht"},
      {"two folders with three files",
       {"weg/a/1", "weg/a/2", "weg/b/3"},
       "3 Verzeichnisse mit 3 Dateien gelöscht"},
  };
  // The chosen folder counts too: weg, a and b make 3 folders, with the files 1, 2 and 3. An empty
  // folder therefore reports 1 and 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeFiles(c.tree);
    const TMessage message = DeleteFromData("weg", "Endgültig");
    EXPECT_EQ(message.caption, "Informationen");
    EXPECT_EQ(message.text, c.expected);
    EXPECT_FALSE(QFileInfo::exists(Data("weg")));
  }
}

TEST_F(ShellDirDialogTest, CancelledDeleteQuestionLeavesTheFolder) {
  MakeFiles({"bleibt/1"});
  const std::function<void(TSelectDialog*)> cancels[] = {
      [](TSelectDialog* q) { QTest::keyClick(q, Qt::Key_Escape); },
      [](TSelectDialog* q) { q->close(); },
  };
  for (const auto& cancel : cancels) {
    RunInData([&](TShellDirDialog* d) {
      AnswerNextModal<TSelectDialog>(cancel);
      PopupCommand(d, Data("bleibt"), Qt::Key_L);
      // The selection stays on the folder, while a confirmed deletion moves it to the parent
      // first. So the tree may move only after the question has been answered.
      EXPECT_EQ(CurrentPath(d), Data("bleibt"));
    });
    EXPECT_TRUE(QFileInfo::exists(Data("bleibt/1")));
  }
}

TEST_F(ShellDirDialogTest, UndeletableFileKeepsTheFolderAndIsReported) {
  MakeFiles({"weg/gesperrt/datei", "weg/frei"});
  // The guard has to live until the deletion and the checks are over, so it is a local of the test
  // and not a temporary.
  const TUndeletableFile protection(Data("weg/gesperrt/datei").toStdString());
  if (!protection.Active()) GTEST_SKIP() << TUndeletableFile::kSkipReason;
  const TMessage message = DeleteFromData("weg", "Endgültig");
  EXPECT_EQ(message.caption, "Fehler");
  EXPECT_EQ(message.text, "Fehler beim Löschen des Verzeichnisses:\n" + Data("weg") + "!");
  EXPECT_TRUE(QFileInfo::exists(Data("weg/gesperrt/datei")));
  // A failed deletion is not undone: the file beside the locked one is gone, although the message
  // reports only the error.
  EXPECT_FALSE(QFileInfo::exists(Data("weg/frei")));
}

// The tree's top folders are real folders, and the computer's is "/": deleting one of them, or
// the home folder, is refused before the question, so neither answer can delete or move it.
TEST_F(ShellDirDialogTest, RootFoldersAreNeverDeleted) {
  struct Case {
    const char* rootButton;
    QString folder;
  };
  // Three of the folders are tops of the tree, reached by their button. The home folder is no top,
  // it is only seen from "/", and is refused all the same.
  const Case cases[] = {
      {"spbComputer", "/"},
      {"spbDesktop", Home() + "/Desktop"},
      {"spbMyFiles", Documents()},
      {"spbComputer", Home()},
  };
  // A file inside makes it visible if the folder were emptied but left standing; checking the
  // folder alone would not show that.
  QFile(Documents() + "/bleibt").open(QIODevice::WriteOnly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    TMessage message;
    RunInData([&](TShellDirDialog* d) {
      Press(d, c.rootButton);
      // Only a message is expected and no answer is left for a delete question, since the refusal
      // has to come before it.
      ExpectMessage(message);
      PopupCommand(d, c.folder, Qt::Key_L);
      EXPECT_EQ(CurrentPath(d), c.folder);
    });
    EXPECT_EQ(message.caption, "Fehler");
    EXPECT_EQ(message.text, c.folder + " ist ein Stammverzeichnis und kann nicht gelöscht werden!");
    EXPECT_TRUE(QFileInfo(c.folder).isDir());
  }
  EXPECT_TRUE(QFileInfo::exists(Documents() + "/bleibt"));
  // Moving to the trash would have created this folder, so its absence shows that the other way of
  // deleting was not taken either.
  EXPECT_FALSE(QFileInfo::exists(Home() + "/.local/share/Trash/files"));
}

// "Endgültig" on the parent of the home folder deleted the home with everything in it: a folder
// that holds the home, the data folder or the program's settings, or is one of the latter, is
// refused before the question, so neither answer can delete or move it. The user's home lies in
// a tree of homes beside another's.
TEST_F(ShellDirDialogTest, FolderHoldingTheHomeOrItsDataIsNeverDeleted) {
  // Data and settings where the desktop's variables put them, in folders the tree shows.
  const QString user = Data("home/user");
  // The fixture has already built the dialog when the variables change. The refusals below name
  // the new folders, so these must be looked up later than the dialog's construction.
  TScopedEnvironment environment;
  environment.Set("HOME", user.toStdString());
  environment.Set("XDG_DATA_HOME", (user + "/lokal/daten").toStdString());
  environment.Set("XDG_CONFIG_HOME", (user + "/einstellungen").toStdString());
  MakeFiles({"home/user/brief.txt", "home/user/lokal/daten/x/datei",
             "home/user/einstellungen/Morvatek/Tarvolin.ini",
             "home/user/einstellungen/anderes/datei", "home/nachbar/datei",
             "projekte/schaltungen/tiefpass.nwd"});
  // The program's data folder, chosen outside the home.
  dialog_.SetKeptFolder(Data("projekte/schaltungen"));
  struct Case {
    QString folder;
    QString message;
  };
  // Two wordings for two cases: a folder above a protected one is told which folder it holds,
  // while a protected folder itself, or the program's own part of the settings, is said to hold
  // data or settings.
  const QString holds = " und kann nicht gelöscht werden!";
  const QString kept = " hält Daten oder Einstellungen und kann nicht gelöscht werden!";
  // The first case holds the home and, further down, the data and settings folders as well; the
  // message names the home. The settings folder is refused as a whole, and so is the program's
  // folder in it, but not its neighbour, which is deleted at the end.
  const Case cases[] = {
      {Data("home"), Data("home") + " enthält " + user + holds},
      {user + "/lokal", user + "/lokal enthält " + user + "/lokal/daten" + holds},
      {user + "/lokal/daten", user + "/lokal/daten" + kept},
      {user + "/einstellungen", user + "/einstellungen" + kept},
      {user + "/einstellungen/Morvatek", user + "/einstellungen/Morvatek" + kept},
      {Data("projekte"), Data("projekte") + " enthält " + Data("projekte/schaltungen") + holds},
      {Data("projekte/schaltungen"), Data("projekte/schaltungen") + kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    TMessage message;
    RunInData([&](TShellDirDialog* d) {
      ExpectMessage(message);
      PopupCommand(d, c.folder, Qt::Key_L);
      EXPECT_EQ(CurrentPath(d), c.folder);
    });
    EXPECT_EQ(message.caption, "Fehler");
    EXPECT_EQ(message.text, c.message);
  }
  for (const char* file : {"home/user/brief.txt", "home/user/lokal/daten/x/datei",
                           "home/user/einstellungen/Morvatek/Tarvolin.ini", "home/nachbar/datei",
                           "projekte/schaltungen/tiefpass.nwd"})
    EXPECT_TRUE(QFileInfo::exists(Data(file))) << file;
  // With XDG_DATA_HOME set, the trash belongs below that folder and not below .local/share, so
  // this is the place to look.
  EXPECT_FALSE(QFileInfo::exists(user + "/lokal/daten/Trash/files"));

  // What the settings folder holds besides may go.
  TMessage message;
  RunInData([&](TShellDirDialog* d) {
    AnswerDeleteQuestion("Endgültig");
    ExpectMessage(message);
    PopupCommand(d, user + "/einstellungen/anderes", Qt::Key_L);
  });
  EXPECT_EQ(message.text, "1 Verzeichnisse mit 1 Dateien gelöscht");
  EXPECT_FALSE(QFileInfo::exists(user + "/einstellungen/anderes"));
}

// A folder something is mounted on is the top of a file system of its own.
TEST_F(ShellDirDialogTest, MountRootIsNeverDeleted) {
  MakeFiles({"quelle/datei", "eingehängt/"});
  const TTestMount mount(Data("quelle").toStdString(), Data("eingehängt").toStdString(), nullptr,
                         MS_BIND);
  if (!mount.Active()) GTEST_SKIP() << TTestMount::kSkipReason;
  TMessage message;
  RunInData([&](TShellDirDialog* d) {
    ExpectMessage(message);
    PopupCommand(d, Data("eingehängt"), Qt::Key_L);
  });
  EXPECT_EQ(message.text,
            Data("eingehängt") + " ist ein Stammverzeichnis und kann nicht gelöscht werden!");
  // The file in quelle is the same one that is seen through the mounted folder, so a deletion that
  // went into the mount would have removed it here.
  EXPECT_TRUE(QFileInfo::exists(Data("quelle/datei")));
}

// A link to a root folder is only a link: it goes, the folder stays.
TEST_F(ShellDirDialogTest, LinkToTheHomeFolderGoesAlone) {
  ASSERT_TRUE(QFile::link(Home(), Data("heim")));
  EXPECT_EQ(DeleteFromData("heim", "Endgültig").text, "1 Verzeichnisse mit 0 Dateien gelöscht");
  // isSymLink() asks about the link itself. exists() follows it and would also be false for a link
  // left behind whose target had gone.
  EXPECT_FALSE(QFileInfo(Data("heim")).isSymLink());
  EXPECT_TRUE(QFileInfo(Documents()).isDir());
}

TEST_F(ShellDirDialogTest, DeletingToTheTrashKeepsTheFolderThere) {
  MakeFiles({"alt/1"});
  const TMessage message = DeleteFromData("alt", "In Papierkorb");
  EXPECT_EQ(message.caption, "Informationen");
  EXPECT_EQ(message.text, Data("alt") + " wurde in den Papierkorb verschoben!");
  EXPECT_FALSE(QFileInfo::exists(Data("alt")));
  // The desktop's trash has two parts: files holds what was moved, and info holds a .trashinfo
  // file of the same name that records the original path, which is needed to restore it.
  const QString trash = Home() + "/.local/share/Trash";
  EXPECT_TRUE(QFileInfo::exists(trash + "/files/alt/1"));
  QFile info(trash + "/info/alt.trashinfo");
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  // The trash format escapes special characters in the path. The plain comparison works only while
  // the temporary folder's path has none, so keep the names used here simple.
  EXPECT_TRUE(info.readAll().contains("Path=" + QFile::encodeName(Data("alt"))));
}

// A link in the tree shows where it leads; deleting it removes the link only.
TEST_F(ShellDirDialogTest, LinkToAFolderOutsideGoesAloneItsTargetStays) {
  const TTempFolder outsideFolder("outside");
  const QString outside = QPath(outsideFolder.Path());
  QDir().mkpath(outside + "/inhalt");
  QFile(outside + "/datei").open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(outside, Data("verweis")));
  RunInData([&](TShellDirDialog* d) {
    ClickFolder(d, Data("verweis"));
    // The tree stays on the link while the box shows its target, since ClickFolder has checked the
    // link's own path as the current one. Code that deletes must therefore take the path from the
    // tree: the one in the box would lead to the target.
    EXPECT_EQ(PathBox(d)->currentText(), outside);
  });
  EXPECT_EQ(DeleteFromData("verweis", "Endgültig").text, "1 Verzeichnisse mit 0 Dateien gelöscht");
  EXPECT_FALSE(QFileInfo(Data("verweis")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(outside + "/inhalt"));
  EXPECT_TRUE(QFileInfo::exists(outside + "/datei"));
}

TEST_F(ShellDirDialogTest, FileHalfWidensTheDialog) {
  RunInData([&](TShellDirDialog* d) {
    auto* files = d->findChild<QCheckBox*>("cbxFiles");
    auto* fileHalf = d->findChild<QWidget*>("PanelRight");
    auto* folderHalf = d->findChild<QWidget*>("PanelLeft");
    EXPECT_TRUE(files->isVisible());
    EXPECT_FALSE(fileHalf->isVisible());
    const int narrow = d->width();
    const int folderWidth = folderHalf->width();
    files->click();
    EXPECT_TRUE(fileHalf->isVisible());
    EXPECT_GT(d->width(), narrow + 300);
    // The dialog grows by the file half and the folder half keeps its width. The second click must
    // then give back exactly the width from before, or the dialog would creep wider with each use.
    EXPECT_EQ(folderHalf->width(), folderWidth);
    files->click();
    EXPECT_EQ(d->width(), narrow);
  });
}

// Settings come back from the INI section at the next start; only the first 15 history entries
// do, although all are written.
TEST_F(ShellDirDialogTest, SettingsLastInTheIniSection) {
  const QString ini = Home() + "/.config/tarvolin.ini";
  QDir().mkpath(QFileInfo(ini).path());
  // The foreign section is there to check that saving keeps what other parts of the program wrote.
  // The 17 entries, History0 to History16, are two more than are read back.
  QByteArray text = "[Andere]\nWert=1\n[Verzeichnisse]\n";
  for (int i = 0; i < 17; ++i)
    text += "History" + QByteArray::number(i) + "=/h/" + QByteArray::number(i) + "\n";
  text += "Top=100\nLeft=120\nHeight=400\nDirWidth=420\nFileWidth=250\nFileview=1\n";
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  QDir().mkpath(Data("neu"));

  {
    TShellDirDialog dialog;
    dialog.LoadFromIni(ini, "Verzeichnisse");
    QString dir = Data("neu");
    AnswerNextModal<TShellDirDialog>([&](TShellDirDialog* d) {
      EXPECT_EQ(PathBox(d)->count(), 15);
      EXPECT_EQ(PathBox(d)->itemText(14), "/h/14");
      EXPECT_EQ(d->pos(), QPoint(120, 100));
      const int handle = d->findChild<QSplitter*>("Splitter")->handleWidth();
      // The width is put together from the stored halves and the splitter's handle, whose size
      // depends on the style: 420 + handle + 250, at a height of 400.
      EXPECT_EQ(d->size(), QSize(420 + handle + 250, 400));
      EXPECT_EQ(d->findChild<QWidget*>("PanelLeft")->width(), 420);
      EXPECT_TRUE(d->findChild<QCheckBox*>("cbxFiles")->isChecked());
      Press(d, "btbOK");
    });
    ASSERT_TRUE(dialog.Execute("Verzeichnis für Daten", false, true, "", dir));
    AnswerNextModal<TShellDirDialog>([&](TShellDirDialog* d) {
      EXPECT_EQ(PathBox(d)->count(), 16);
      // The confirmed folder is added behind the 15 entries loaded, at index 15. The limit of 15
      // holds for loading only, so the list can grow while the dialog is in use.
      EXPECT_EQ(PathBox(d)->itemText(15), Data("neu"));
      d->close();
    });
    dialog.Execute("Verzeichnis für Daten", false, true, "", dir);
  }

  // The dialog has been destroyed by now, so whatever it writes up to its end is in the file.
  std::string bytes;
  ASSERT_EQ(ReadFileBytes(ini.toStdString(), bytes), TReadStatus::Ok);
  const TIniFile written = TIniFile::FromBytes(bytes);
  EXPECT_EQ(written.ReadString("Andere", "Wert", ""), "1");
  EXPECT_EQ(written.ReadString("Verzeichnisse", "History15", ""), Data("neu").toStdString());
  // The old file had /h/16 under this key. Only 16 entries exist now, so the key left over from
  // the longer list must be gone.
  EXPECT_EQ(written.ReadString("Verzeichnisse", "History16", ""), "");
  for (const auto& [key, value] : {std::pair{"Top", "100"},
                                   {"Left", "120"},
                                   {"Height", "400"},
                                   {"DirWidth", "420"},
                                   {"FileWidth", "250"},
                                   {"Fileview", "1"}})
    EXPECT_EQ(written.ReadString("Verzeichnisse", key, ""), value) << key;

  TShellDirDialog again;
  again.LoadFromIni(ini, "Verzeichnisse");
  // The box is filled by LoadFromIni alone, before any Execute(). It has 15 entries again, so the
  // new folder, written as History15, is not among them.
  EXPECT_EQ(PathBox(&again)->count(), 15);
}

}  // namespace
