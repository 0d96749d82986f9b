// The file commands of the main window through its real widgets: the open and save dialogs,
// titles, the recent-file list in the menu and the settings file, the save question with its
// three answers on every command that asks it, a save that fails, and the data folder.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/presentation/window_messages.h"
#include "app/window/files/history_list.h"
#include "core/base/messages.h"
#include "core/io/circuit_file.h"
#include "tests/app/window/file_dialog_answerer.h"
#include "tests/app/window/window_fixture.h"
#include "tests/case_name.h"
#include "tests/support/box_answerer.h"
#include "tests/support/files.h"
#include "tests/support/modal_answer.h"
#include "tests/support/write_protected_folder.h"
#include "widgets/folders/shell_dir_dialog.h"

namespace {

// The save question answered as given, every other box (an error) with OK.
TBoxAnswerer::TAnswer SaveQuestionAnswer(TBoxAnswerer::TAnswer answer) {
  // The answer is captured by value because the returned function is called long after this one
  // has ended. The text is compared for each box, so one answerer can serve a question and the
  // error that follows it.
  return [answer](TMessageForm& form) {
    if (form.findChild<QLabel*>("Message")->text() == msg::kSaveQuestion) {
      answer(form);
    } else {
      TBoxAnswerer::Click("OK")(form);
    }
  };
}

// Texts in the order the boxes appeared, so a comparison also checks their number and sequence.
QStringList BoxTexts(const TBoxAnswerer& boxes) {
  QStringList texts;
  for (const TSeenBox& box : boxes.Seen()) texts << box.text;
  return texts;
}

class FileCommandsTest : public TWindowFixture {
 protected:
  void SetUp() override {
    TWindowFixture::SetUp();
    // The file dialogs start in this folder and the tests put circuits there, so it has to exist
    // before a window opens.
    fs::create_directories(Documents());
  }

  QString Title() { return ShownTitle(); }
  // Modal boxes and file dialogs run inside trigger(), which returns after they close. Whatever
  // answers them must therefore exist before the call.
  void Trigger(const char* action) { Child<QAction>(action)->trigger(); }
  QMenu* Dateiliste() { return Child<QMenu>("Dateiliste"); }
  QStringList DateilisteShown() {
    QStringList shown;
    // The mnemonic marker is removed from a copy of the text, which leaves an entry such as "1
    // /d/a.nwd" and the menu itself untouched.
    for (const QAction* item : Dateiliste()->actions()) shown << item->text().remove('&');
    return shown;
  }
  // Types a change into the description field, as the user does.
  void ChangeDescription(const QString& text = " neu2") {
    // End puts the cursor behind the present text, so the change is appended: "Filter" followed by
    // " zwei" becomes "Filter zwei".
    QLineEdit* field = Field("edDescription");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
  }
  void TypeInto(const char* name, const QString& text) {
    QLineEdit* field = Field(name);
    // With everything selected, the first key replaces the old entry. No Enter follows, so the
    // entry is still pending when a command starts.
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // Used before Start, so that the window finds these settings when it opens.
  void WriteSettings(const std::string& text) { WriteText(UserIni(), text); }
  static std::string Path(const fs::path& file) { return file.string(); }
  static QString QPath(const fs::path& file) { return QString::fromStdString(file.string()); }
};

TEST_F(FileCommandsTest, DialogsProposeTheirFoldersNamesAndFilters) {
  CopyCircuit("tiefpass.nwd", Home() / "kreise" / "tp.nwd");
  Start();
  // One answer for each command below: cancel the save, load tp.nwd, then cancel a save and a load
  // that show what the loading has changed.
  TFileDialogAnswerer dialogs({"", QPath(Home() / "kreise" / "tp.nwd"), "", ""});
  Trigger("ItemSaveAs");
  Trigger("ItemLoad");
  ASSERT_EQ(Title(), "Tarvolin [tp.nwd]");
  Trigger("ItemSaveAs");
  Trigger("ItemLoad");

  const QString documents = QPath(Documents());
  const QStringList saveFilters{"alle (*)", "Schaltungen (*.nwd)"};
  const QStringList openFilters{"Schaltungen (*.nwd)", "alle (*)"};
  // Loading from another folder moves the load dialog there, while the save dialog stays in the
  // documents folder. The save dialog proposes the loaded name without its extension, "tp" for
  // tp.nwd.
  const std::vector<TSeenFileDialog> expected = {
      {"Schaltung speichern", documents, "", saveFilters, "alle (*)"},
      {"Schaltung laden", documents, "", openFilters, "Schaltungen (*.nwd)"},
      {"Schaltung speichern", documents, "tp", saveFilters, "alle (*)"},
      {"Schaltung laden", QPath(Home() / "kreise"), "", openFilters, "Schaltungen (*.nwd)"},
  };
  // Stops here on a wrong number, because the loop indexes both lists in step.
  ASSERT_EQ(dialogs.Seen().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const TSeenFileDialog& seen = dialogs.Seen()[i];
    EXPECT_EQ(seen.title, expected[i].title);
    EXPECT_EQ(seen.folder, expected[i].folder);
    EXPECT_EQ(seen.fileName, expected[i].fileName);
    EXPECT_EQ(seen.filters, expected[i].filters);
    EXPECT_EQ(seen.filter, expected[i].filter);
  }
}

// A typed name gets the extension; the title and the list show the file; saving again under
// the name needs no dialog and leaves the title alone.
TEST_F(FileCommandsTest, TypedNameIsSavedWithExtensionAndNamesTheWindow) {
  Start();
  ChangeDescription("Filter");
  // A single answer is enough: a second dialog would be cancelled and would show up in the count
  // below.
  TFileDialogAnswerer dialogs({"tp2"});
  QTest::mouseClick(Child<QToolButton>("btnSaveCirc"), Qt::LeftButton);
  const fs::path file = Documents() / "tp2.nwd";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(Title(), "Tarvolin [tp2.nwd]");
  EXPECT_EQ(Form().SchName(), Path(file));
  EXPECT_EQ(DateilisteShown(), QStringList{"1 " + QPath(file)});
  EXPECT_FALSE(Form().IsCircuitModified());

  // A new change gives the second save something to write, so the file's content proves that it
  // took place.
  ChangeDescription(" zwei");
  Trigger("ItemSave");
  EXPECT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_NE(ReadBytes(file).find("Description=Filter zwei"), std::string::npos);
  EXPECT_EQ(Title(), "Tarvolin [tp2.nwd]");
}

// "Speichern als" takes a changed entry over before it writes, as "Speichern" does.
TEST_F(FileCommandsTest, SaveAsTakesTheEntriesOver) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  Start("a");
  // The field is left without confirming, so the 3 gets into the circuit only if the command takes
  // pending entries over.
  TypeInto("edInput", "3");
  TFileDialogAnswerer dialogs({"b"});
  TBoxAnswerer boxes;
  Trigger("ItemSaveAs");
  EXPECT_EQ(BoxTexts(boxes), QStringList());
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  ASSERT_TRUE(fs::exists(Documents() / "b.nwd"));
  // The node is read back from the written file, since the form could hold the 3 even if the file
  // did not.
  TCircuitModel saved;
  ReadCircuit(ReadIni(Documents() / "b.nwd"), saved);
  EXPECT_EQ(saved.InNode, 3);
}

// The parameter is the name of the action to trigger, so both save commands pass through the same
// check.
class SaveBadEntryTest : public FileCommandsTest,
                     public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveBadEntryTest, StopsTheSaveBeforeItsDialog) {
  Start();
  TypeInto("edFrFrom", "abc");
  TBoxAnswerer boxes;
  TFileDialogAnswerer dialogs;
  Trigger(GetParam());
  // The box comes from checking the entry, which happens before a name is asked for; the unnamed
  // circuit would otherwise have opened a save dialog.
  EXPECT_EQ(BoxTexts(boxes), QStringList{msg::kValueError});
  EXPECT_TRUE(dialogs.Seen().empty());
  // The refused entry counts as a change, hence the star, and the circuit is still unnamed.
  EXPECT_EQ(Title(), "Tarvolin [unbenannt]*");
}

INSTANTIATE_TEST_SUITE_P(MainForm, SaveBadEntryTest, ::testing::Values("ItemSave", "ItemSaveAs"),
                         TCaseName());

// Regression: names were compared without letter case, so two files that differ only in it
// shared one entry. A name chosen again still moves to the top.
TEST_F(FileCommandsTest, FilesDifferingInLetterCaseSharedOneEntry) {
  CopyCircuit("tiefpass.nwd", Documents() / "tp.nwd");
  CopyCircuit("tiefpass.nwd", Documents() / "TP.nwd");
  Start();
  const QString upper = QPath(Documents() / "TP.nwd");
  // This file is not created, yet choosing it gives an entry that separates the other two in the
  // list.
  const QString other = QPath(Documents() / "anderer.nwd");
  const QString lower = QPath(Documents() / "tp.nwd");
  TFileDialogAnswerer dialogs({lower, upper, other, lower});
  // The list grows to other, upper, lower. The fourth load finds lower again and moves it up,
  // giving lower, other, upper: three entries for four loads.
  for (int i = 0; i < 4; ++i) Trigger("ItemLoad");
  EXPECT_EQ(DateilisteShown(), QStringList({"1 " + lower, "2 " + other, "3 " + upper}));
  EXPECT_EQ(Title(), "Tarvolin [tp.nwd]");
}

TEST_F(FileCommandsTest, SixteenthFileDropsTheOldest) {
  std::string settings = "[Files]\r\n";
  for (int i = 0; i < 15; ++i) {
    // History0 is the newest and names f15, History14 the oldest and names f1. The fifteen entries
    // fill the list completely.
    settings += "History" + std::to_string(i) + "=/d/f" + std::to_string(15 - i) + ".nwd\r\n";
  }
  WriteSettings(settings);
  Start();
  TFileDialogAnswerer dialogs({QPath(Documents() / "neu.nwd")});
  Trigger("ItemLoad");
  const QStringList shown = DateilisteShown();
  ASSERT_EQ(shown.size(), 15);
  QString numbers;
  // Takes the part before the first blank, which is the entry's mnemonic. After 9 the count goes
  // on with letters, so the fifteenth entry is F.
  for (const QString& item : shown) numbers += item.section(' ', 0, 0);
  EXPECT_EQ(numbers, "123456789ABCDEF");
  EXPECT_EQ(shown.first(), "1 " + QPath(Documents() / "neu.nwd"));
  // The new file takes the first place and pushes f1 off the end, which leaves f2 as the last.
  EXPECT_EQ(shown.last(), "F /d/f2.nwd");
}

// Keys with a gap give two entries, written back without one; "?" is an item of one blank.
TEST_F(FileCommandsTest, SettingsEntriesCloseUpAndABlankIsAnItem) {
  WriteSettings("[Files]\r\nHistory0=/d/a.nwd\r\nHistory5=?\r\n");
  Start();
  // The second item is its number, the separating blank and the blank that is the entry itself.
  EXPECT_EQ(DateilisteShown(), QStringList({"1 /d/a.nwd", "2  "}));
  // The window is finished before its settings file is read back.
  Finish();
  const TIniFile ini = ReadIni(UserIni());
  EXPECT_EQ(ini.ReadString("Files", "History0", "-"), "/d/a.nwd");
  EXPECT_EQ(ini.ReadString("Files", "History1", "-"), "?");
  // The default "-" shows that the key is gone: the entry moved from History5 to History1 and was
  // not written twice.
  EXPECT_EQ(ini.ReadString("Files", "History5", "-"), "-");
}

TEST_F(FileCommandsTest, RecentFileLoadsAndAMissingOneChangesNothing) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  CopyCircuit("tiefpass.nwd", Documents() / "b.nwd");
  // The first entry names a file that does not exist, the second one that does.
  WriteSettings("[Files]\r\nHistory0=" + Path(Documents() / "weg.nwd") +
                "\r\nHistory1=" + Path(Documents() / "b.nwd") + "\r\n");
  Start("a");
  ASSERT_TRUE(Form().Calculated());
  // Taken before the click, to show that the failed load leaves the fields as they were.
  const QString description = Field("edDescription")->text();
  TBoxAnswerer boxes;
  Dateiliste()->actions().at(0)->trigger();
  EXPECT_EQ(Title(), "Tarvolin [a.nwd]");
  EXPECT_EQ(Form().SchName(), Path(Documents() / "a.nwd"));
  EXPECT_EQ(Field("edDescription")->text(), description);
  // The calculated state survives too, so the missing file has not reset the open circuit on the
  // way.
  EXPECT_TRUE(Form().Calculated());

  Dateiliste()->actions().at(1)->trigger();
  EXPECT_EQ(Title(), "Tarvolin [b.nwd]");
  // Covers both clicks, so the missing file is passed over without a message.
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(DateilisteShown().at(1), "2 " + QPath(Documents() / "b.nwd"));  // did not move
}

// The save question on each command that asks it, with each answer. Ja and Nein go on with
// the command; Abbrechen (the button or Esc) ends it and keeps the circuit with its change.
enum class TCommand { New, Load, Recent, Close };
// The order is tied to the names in PrintTo, which uses the value as an index; a new answer also
// needs a name there and a branch in Answer.
enum class TAnswer { Ja, Nein, Abbrechen, Esc };

struct TQuestionCase {
  TCommand command;
  TAnswer answer;
};

// GoogleTest finds this function through the argument's type and uses it to print the parameter.
void PrintTo(const TQuestionCase& c, std::ostream* os) {
  static const char* const commands[] = {"Neu", "Laden", "Dateiliste", "Schliessen"};
  static const char* const answers[] = {"Ja", "Nein", "Abbrechen", "Esc"};
  *os << commands[static_cast<int>(c.command)] << " " << answers[static_cast<int>(c.answer)];
}

class SaveQuestionTest : public FileCommandsTest,
                         public ::testing::WithParamInterface<TQuestionCase> {
 protected:
  // Esc is pressed as a key instead of clicking Cancel, so both ways of breaking off are tried.
  static TBoxAnswerer::TAnswer Answer(TAnswer answer) {
    switch (answer) {
      case TAnswer::Ja: return TBoxAnswerer::Click("Yes");
      case TAnswer::Nein: return TBoxAnswerer::Click("No");
      case TAnswer::Abbrechen: return TBoxAnswerer::Click("Cancel");
      case TAnswer::Esc: return TBoxAnswerer::Key(Qt::Key_Escape);
    }
    // Reached only for a value outside the enumeration, as each enumerator returns above.
    return {};
  }
  void Run(TCommand command) {
    switch (command) {
      case TCommand::New: return Trigger("ItemNew");
      case TCommand::Load: return Trigger("ItemLoad");
      // The first recent file is b.nwd, written to the settings by the test before the window
      // starts.
      case TCommand::Recent: return Dateiliste()->actions().at(0)->trigger();
      case TCommand::Close: Form().close(); return;
    }
  }
};

TEST_P(SaveQuestionTest, AnswerDecidesWhetherTheCommandGoesOn) {
  const auto [command, answer] = GetParam();
  const fs::path a = Documents() / "a.nwd";
  const fs::path b = Documents() / "b.nwd";
  CopyCircuit("tiefpass.nwd", a);
  CopyCircuit("tiefpass.nwd", b);
  WriteSettings("[Files]\r\nHistory0=" + Path(b) + "\r\n");
  const std::string before = ReadBytes(a);
  Start("a");
  ChangeDescription();
  // The full text with the change, to compare with after a command that was broken off.
  const QString changed = Field("edDescription")->text();

  TBoxAnswerer boxes(SaveQuestionAnswer(Answer(answer)));
  // Only the load command uses this answer. The circuit already has a file, so saving it on Ja
  // opens no dialog.
  TFileDialogAnswerer dialogs({QPath(b)});
  Run(command);
  EXPECT_EQ(BoxTexts(boxes), QStringList{msg::kSaveQuestion});

  const bool saved = answer == TAnswer::Ja;
  // The added text is in the file exactly when the answer was Ja.
  EXPECT_EQ(ReadBytes(a).find("neu2") != std::string::npos, saved);
  if (!saved) {
    // Compared byte by byte, so that a save without the change would be noticed as well.
    EXPECT_EQ(ReadBytes(a), before);
  }
  const bool goesOn = answer == TAnswer::Ja || answer == TAnswer::Nein;
  // One dialog is expected if the command goes on and is Laden, otherwise none; && binds before
  // the question mark.
  EXPECT_EQ(dialogs.Seen().size(), goesOn && command == TCommand::Load ? 1u : 0u);
  if (!goesOn) {
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Title(), "Tarvolin [a.nwd]*");
    EXPECT_EQ(Field("edDescription")->text(), changed);
    EXPECT_TRUE(Form().IsCircuitModified());
    return;
  }
  // Laden gets b.nwd from the dialog and Dateiliste from its first entry, so both end with the
  // same title.
  switch (command) {
    case TCommand::New: EXPECT_EQ(Title(), "Tarvolin [unbenannt]"); break;
    case TCommand::Load:
    case TCommand::Recent: EXPECT_EQ(Title(), "Tarvolin [b.nwd]"); break;
    case TCommand::Close: EXPECT_FALSE(Form().isVisible()); break;
  }
}

// Four commands times four answers give sixteen cases.
std::vector<TQuestionCase> QuestionCases() {
  std::vector<TQuestionCase> cases;
  for (const TCommand command : {TCommand::New, TCommand::Load, TCommand::Recent, TCommand::Close}) {
    for (const TAnswer answer : {TAnswer::Ja, TAnswer::Nein, TAnswer::Abbrechen, TAnswer::Esc}) {
      cases.push_back({command, answer});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MainForm, SaveQuestionTest, ::testing::ValuesIn(QuestionCases()),
                         TCaseName());

TEST_F(FileCommandsTest, UnchangedCircuitIsNotAskedAbout) {
  Start();
  // Cancel would keep the window open, so a question asked wrongly fails the visibility check as
  // well as the one on the boxes.
  TBoxAnswerer boxes(TBoxAnswerer::Click("Cancel"));
  Trigger("ItemNew");
  Form().close();
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_FALSE(Form().isVisible());
}

// Ja followed by a cancelled save dialog ends the command: the unnamed circuit keeps its change.
TEST_F(FileCommandsTest, CancelledSaveDialogAfterJaKeepsTheCircuit) {
  Start();
  ChangeDescription("Entwurf");
  TBoxAnswerer boxes(SaveQuestionAnswer(TBoxAnswerer::Click("Yes")));
  // Without answers each save dialog is cancelled.
  TFileDialogAnswerer dialogs;
  Trigger("ItemNew");
  Form().close();
  // Both commands, Neu and closing, ask their question and open a save dialog; neither gets
  // further.
  EXPECT_EQ(dialogs.Seen().size(), 2u);
  EXPECT_EQ(boxes.Seen().size(), 2u);
  EXPECT_TRUE(Form().isVisible());
  EXPECT_EQ(Field("edDescription")->text(), "Entwurf");
  EXPECT_TRUE(Form().IsCircuitModified());
}

// Ja followed by a save that fails ends the command after the error: nothing is lost.
TEST_F(FileCommandsTest, FailedSaveAfterJaKeepsTheWindowAndTheCircuit) {
  const fs::path folder = Home() / "schreibgeschuetzt";
  const fs::path a = folder / "a.nwd";
  CopyCircuit("tiefpass.nwd", a);
  const std::string before = ReadBytes(a);
  // Started with the full path, because the folder lies outside the documents folder.
  Start(Path(a));
  ChangeDescription();
  {
    // The copy and the window's start come before the protection, which covers only this block.
    // The file is compared after it has been lifted.
    TWriteProtectedFolder protection(folder);
    // Where the protection has no effect the save would succeed, so the test is skipped there.
    if (!protection.Active()) GTEST_SKIP() << TWriteProtectedFolder::kSkipReason;
    TBoxAnswerer boxes(SaveQuestionAnswer(TBoxAnswerer::Click("Yes")));
    Trigger("ItemNew");
    Form().close();
    const QString error = QString::fromStdString("In " + Path(a) + " kann nicht geschrieben werden.");
    // Each of the two commands brings the question and then the error. The order shows that the
    // error ends the command and that the next one asks again.
    EXPECT_EQ(BoxTexts(boxes), QStringList({msg::kSaveQuestion, error, msg::kSaveQuestion, error}));
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Title(), "Tarvolin [a.nwd]*");
    EXPECT_NE(Field("edDescription")->text().indexOf("neu2"), -1);
  }
  EXPECT_EQ(ReadBytes(a), before);
  EXPECT_TRUE(Form().IsCircuitModified());
}

// Another program's circuit file: more parts, variable values and a section of its own.
constexpr const char* kOtherFile =
    "[Global]\r\nDescription=fremd\r\nPartCount=3\r\n[Part03]\r\nType=1\r\n"
    "[MultiVal]\r\nIndex=3\r\nCount=2\r\nValue01=1,0\r\nValue02=2,0\r\n"
    "[Fremd]\r\nSchluessel=x\r\n";

enum class TReplaceCommand { SaveAs, NewUnnamed };
// Enter presses the key without choosing a button, which tests the default. As above, the order
// must match the names in PrintTo.
enum class TReplaceAnswer { Ja, Nein, Enter };

struct TReplaceCase {
  TReplaceCommand command;
  TReplaceAnswer answer;
};

void PrintTo(const TReplaceCase& c, std::ostream* os) {
  static const char* const commands[] = {"SpeichernAls", "NeuUnbenannt"};
  static const char* const answers[] = {"Ja", "Nein", "Enter"};
  *os << commands[static_cast<int>(c.command)] << " " << answers[static_cast<int>(c.answer)];
}

class ReplaceQuestionTest : public FileCommandsTest,
                            public ::testing::WithParamInterface<TReplaceCase> {};

// Regression: saving under the name of another file replaced it without a question and left
// that file's parts, values and sections beyond the new circuit in it. Ja replaces the file by
// the circuit alone; Nein (also Enter, its default) keeps it and ends the command as a
// cancelled save does.
TEST_P(ReplaceQuestionTest, OtherFileWasReplacedWithoutAskingAndKeptItsOldSections) {
  const auto [command, answer] = GetParam();
  const fs::path other = Documents() / "b.nwd";
  // The file has to exist before the save, otherwise there is nothing to replace and no question.
  WriteText(other, kOtherFile);
  const bool saveAs = command == TReplaceCommand::SaveAs;
  // The first case saves a named circuit under another name. The second starts unnamed, so Neu
  // asks to save and then needs a name from the dialog.
  if (saveAs) {
    CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
    Start("a");
  } else {
    Start();
  }
  ChangeDescription("Entwurf");
  const QString question = QPath(other) + " existiert bereits. Ersetzen?";
  // Handles the save question, the replace question and, with OK, every other box, so that an
  // unexpected one is closed and does not block the test.
  TBoxAnswerer boxes([&](TMessageForm& form) {
    const QString text = form.findChild<QLabel*>("Message")->text();
    if (text == msg::kSaveQuestion) return TBoxAnswerer::Click("Yes")(form);
    if (text != question) return TBoxAnswerer::Click("OK")(form);
    switch (answer) {
      case TReplaceAnswer::Ja: return TBoxAnswerer::Click("Yes")(form);
      case TReplaceAnswer::Nein: return TBoxAnswerer::Click("No")(form);
      case TReplaceAnswer::Enter: return TBoxAnswerer::Key(Qt::Key_Return)(form);
    }
  });
  // The typed "b" becomes b.nwd, the file prepared above.
  TFileDialogAnswerer dialogs({"b"});
  Trigger(saveAs ? "ItemSaveAs" : "ItemNew");

  ASSERT_FALSE(boxes.Seen().empty());
  // The replace question is the last box in each case: with Neu it follows the save question, with
  // Speichern als it stands alone.
  const TSeenBox& asked = boxes.Seen().back();
  EXPECT_EQ(asked.text, question);
  EXPECT_EQ(asked.caption, "Tarvolin");
  EXPECT_EQ(asked.captions, QStringList({"&Ja", "&Nein"}));
  EXPECT_EQ(asked.byDefault, "No");
  const QString ownTitle = saveAs ? "Tarvolin [a.nwd]" : "Tarvolin [unbenannt]";
  if (answer != TReplaceAnswer::Ja) {
    EXPECT_EQ(ReadBytes(other), kOtherFile);
    EXPECT_EQ(Title(), ownTitle + "*");
    // Only the end is compared, because the change is appended to any description the loaded
    // circuit already has.
    EXPECT_TRUE(Field("edDescription")->text().endsWith("Entwurf"));
    EXPECT_TRUE(Form().IsCircuitModified());
    // A file the circuit was not saved to gets no entry in the recent files.
    EXPECT_EQ(Form().FileList().IndexOf(QPath(other)), -1);
    return;
  }
  TCircuitModel saved;
  ReadCircuit(ReadIni(other), saved);
  EXPECT_NE(saved.Description.find("Entwurf"), std::string::npos);
  // The replaced file had three parts; tiefpass has two and the new circuit none, so a count left
  // over from the old file would show.
  EXPECT_EQ(saved.PartCount, saveAs ? 2 : 0);
  // The old file listed two variable values, which must not survive.
  EXPECT_EQ(saved.NewVarCount, 0);
  if (saveAs) {
    // Writing the circuit into an empty file object gives what a new file would hold. Equal bytes
    // prove that nothing of the replaced file is left.
    TIniFile alone;
    WriteCircuit(alone, Form().Circuit());
    EXPECT_EQ(ReadBytes(other), alone.ToBytes());
    EXPECT_EQ(Title(), "Tarvolin [b.nwd]");
  } else {
    EXPECT_EQ(Title(), "Tarvolin [unbenannt]");  // the new circuit after the save
  }
  // Checks the sections directly, since reading the circuit would pass over a third part beyond
  // the count and over an unknown section.
  EXPECT_FALSE(ReadIni(other).SectionExists("Part03"));
  EXPECT_FALSE(ReadIni(other).SectionExists("Fremd"));
}

// Two commands times three answers give six cases.
std::vector<TReplaceCase> ReplaceCases() {
  std::vector<TReplaceCase> cases;
  for (const auto command : {TReplaceCommand::SaveAs, TReplaceCommand::NewUnnamed}) {
    for (const auto answer : {TReplaceAnswer::Ja, TReplaceAnswer::Nein, TReplaceAnswer::Enter}) {
      cases.push_back({command, answer});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MainForm, ReplaceQuestionTest, ::testing::ValuesIn(ReplaceCases()),
                         TCaseName());

// The circuit's own file is updated in place without a question: keys of other programs stay,
// parts and values beyond the circuit go.
TEST_F(FileCommandsTest, SaveAsOntoItsOwnFileAsksNothingAndUpdatesItInPlace) {
  const fs::path a = Documents() / "a.nwd";
  CopyCircuit("tiefpass.nwd", a);
  // tiefpass has two parts, so Part03 lies beyond the circuit, and Fremd is a section the circuit
  // does not use.
  WriteText(a, ReadBytes(a) + "[Part03]\r\nType=1\r\n[Fremd]\r\nSchluessel=x\r\n");
  Start("a");
  ChangeDescription();
  TBoxAnswerer boxes;
  // The name "a" is completed to a.nwd, the file the circuit came from.
  TFileDialogAnswerer dialogs({"a"});
  Trigger("ItemSaveAs");
  EXPECT_EQ(BoxTexts(boxes), QStringList());
  const TIniFile saved = ReadIni(a);
  EXPECT_NE(saved.ReadString("Global", "Description", "").find("neu2"), std::string::npos);
  // The foreign key stays while the surplus part goes, which shows that the existing file was
  // updated and not written from scratch.
  EXPECT_EQ(saved.ReadString("Fremd", "Schluessel", "-"), "x");
  EXPECT_FALSE(saved.SectionExists("Part03"));
  EXPECT_FALSE(Form().IsCircuitModified());
}

TEST_F(FileCommandsTest, DataFolderIsChosenWithTheDirectoryChooser) {
  const fs::path data = Home() / "daten";
  fs::create_directories(data);
  Start();
  QString title;
  // Queued before the command, because the chooser is modal and runs inside Trigger. The lambda
  // may use the local variables by reference, as it is finished when Trigger returns.
  AnswerNextModal<TShellDirDialog>([&](TShellDirDialog& dialog) {
    title = dialog.windowTitle();
    QLineEdit* path = dialog.findChild<QComboBox*>("cbxSelectedDir")->lineEdit();
    // The field is emptied first, so that the typed path does not join a folder already shown.
    path->clear();
    QTest::keyClicks(path, QPath(data));
    QTest::keyClick(path, Qt::Key_Return);
  });
  Trigger("ItemDir");
  EXPECT_EQ(title, QString::fromUtf8(msg::kDataFolderTitle));
  // The chosen folder is kept with a closing slash, although it was typed without one.
  EXPECT_EQ(Form().DataPath(), Path(data) + "/");

  // Leaving the chooser with Esc must keep the folder chosen before.
  AnswerNextModal<TShellDirDialog>([](TShellDirDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  Trigger("ItemDir");
  EXPECT_EQ(Form().DataPath(), Path(data) + "/");

  // The save dialog is cancelled; it is opened just to see the folder it starts in.
  TFileDialogAnswerer dialogs;
  Trigger("ItemSaveAs");
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  // The dialog reports its folder as an absolute path without the closing slash, so it is compared
  // with the plain path.
  EXPECT_EQ(dialogs.Seen()[0].folder, QPath(data));
  Finish();
  // After the window has ended, the folder is in the settings file with its slash.
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Config", "WorkDir", ""), Path(data) + "/");
}

}  // namespace
