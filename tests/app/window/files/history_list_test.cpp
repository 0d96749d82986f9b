// The recent-file list on real menus: order, letter case, length, captions, the second menu and
// the outside list, ticks, the INI section, and the number read back from a chosen item.
#include "app/window/files/history_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <filesystem>

#include "core/io/ini_file.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

// What a user reads: the caption without access-key marks ("&&" shows one "&").
QString Shown(const QAction* item) {
  if (item->isSeparator()) return QStringLiteral("-");
  QString text = item->text();
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  return text.replace(QChar(1), QLatin1Char('&'));
}

QStringList Shown(const QMenu& menu) {
  QStringList items;
  for (const QAction* item : menu.actions()) items << Shown(item);
  return items;
}

QStringList Entries(const THistoryList& list) {
  QStringList entries;
  for (int i = 0; i < list.Count(); ++i) entries << list.Strings(i);
  return entries;
}

QStringList Numbered(int count) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names << QStringLiteral("/d/f%1.nwd").arg(i);
  return names;
}

class HistoryListTest : public ::testing::Test {
 protected:
  void AddAll(const QStringList& names) {
    for (const QString& name : names) list_.AddString(name);
  }
  QAction* Item(int position) { return menu_.actions().at(position); }

  QMenu menu_;
  THistoryList list_;
};

TEST_F(HistoryListTest, NameChosenAgainMovesToTheTop) {
  list_.SetMenu(&menu_);
  AddAll({"/d/a.nwd", "/d/b.nwd", "/d/a.nwd", ""});
  EXPECT_EQ(Entries(list_), QStringList({"/d/a.nwd", "/d/b.nwd"}));
  EXPECT_EQ(Shown(menu_), QStringList({"1 /d/a.nwd", "2 /d/b.nwd"}));
  EXPECT_EQ(list_.IndexOf("/d/b.nwd"), 1);
}

// Regression: names were compared without letter case, so /d/TP.nwd replaced /d/tp.nwd,
// although on Linux they are two files.
TEST_F(HistoryListTest, NamesDifferingInLetterCaseWereOneEntry) {
  list_.SetMenu(&menu_);
  AddAll({"/d/tp.nwd", "/d/TP.nwd", "/d/tp.NWD"});
  EXPECT_EQ(Shown(menu_), QStringList({"1 /d/tp.NWD", "2 /d/TP.nwd", "3 /d/tp.nwd"}));
  EXPECT_EQ(list_.IndexOf("/D/TP.NWD"), -1);
  EXPECT_FALSE(list_.SelectMenuItem("/d/Tp.nwd"));
  list_.RemString("/d/TP.NWD");
  EXPECT_EQ(list_.Count(), 3);
  list_.RemString("/d/TP.nwd");
  EXPECT_EQ(Entries(list_), QStringList({"/d/tp.NWD", "/d/tp.nwd"}));
}

TEST_F(HistoryListTest, SixteenthNameDropsTheOldestAndTheMenuCountsInHex) {
  list_.SetMenu(&menu_);
  AddAll(Numbered(16));
  ASSERT_EQ(list_.Count(), 15);
  EXPECT_EQ(list_.Strings(0), "/d/f16.nwd");
  EXPECT_EQ(list_.IndexOf("/d/f1.nwd"), -1);
  QStringList numbers;
  for (const QString& caption : Shown(menu_)) numbers << caption.section(' ', 0, 0);
  EXPECT_EQ(numbers.join(""), "123456789ABCDEF");
  EXPECT_EQ(Shown(menu_).at(9), "A /d/f7.nwd");
}

TEST_F(HistoryListTest, LongerListsNumberOnInTwoDigits) {
  list_.SetMaxLen(20);
  list_.SetMenu(&menu_);
  AddAll(Numbered(17));
  EXPECT_EQ(Shown(menu_).at(14), "F /d/f3.nwd");
  EXPECT_EQ(Shown(menu_).at(15), "10 /d/f2.nwd");
  EXPECT_EQ(Shown(menu_).at(16), "11 /d/f1.nwd");
}

TEST_F(HistoryListTest, MaxLenTakesOneToHundredAndDropsTheSurplus) {
  list_.SetMenu(&menu_);
  AddAll(Numbered(5));
  for (const int ignored : {0, -1, 101}) list_.SetMaxLen(ignored);
  EXPECT_EQ(list_.MaxLen(), 15);
  list_.SetMaxLen(2);
  EXPECT_EQ(Entries(list_), QStringList({"/d/f5.nwd", "/d/f4.nwd"}));
  EXPECT_EQ(Shown(menu_), QStringList({"1 /d/f5.nwd", "2 /d/f4.nwd"}));
  list_.AssignList(Numbered(4));
  EXPECT_EQ(Entries(list_), QStringList({"/d/f1.nwd", "/d/f2.nwd"}));
  EXPECT_EQ(menu_.actions().size(), 2);
}

// A menu with items of its own keeps them in front, behind a separator; the second menu and
// the outside list follow every change; destroying the list takes its items away again.
TEST_F(HistoryListTest, OwnItemsStayAndEveryMirrorFollows) {
  menu_.addAction("Eigenes");
  QMenu second;
  second.addAction("wird ersetzt");
  QStringList outside{"erster"};
  {
    THistoryList list;
    list.SetMenu(&menu_);
    EXPECT_EQ(Shown(menu_), QStringList({"Eigenes"}));
    list.SetMenu2(&second);
    list.SetStrList(&outside);
    list.AddString("/d/a & b.nwd");
    list.AddString("/d/c.nwd");
    EXPECT_EQ(Shown(menu_),
              QStringList({"Eigenes", "-", "1 /d/c.nwd", "2 /d/a & b.nwd"}));
    EXPECT_EQ(Shown(second), QStringList({"-", "1 /d/c.nwd", "2 /d/a & b.nwd"}));
    EXPECT_EQ(outside, QStringList({"erster", "/d/c.nwd", "/d/a & b.nwd"}));

    list.RemString("/d/c.nwd");
    EXPECT_EQ(Shown(menu_), QStringList({"Eigenes", "-", "1 /d/a & b.nwd"}));
    EXPECT_EQ(Shown(second), QStringList({"-", "1 /d/a & b.nwd"}));
    EXPECT_EQ(outside, QStringList({"erster", "/d/a & b.nwd"}));

    list.ClearAll();
    EXPECT_EQ(Shown(menu_), QStringList({"Eigenes"}));
    EXPECT_EQ(outside, QStringList({"erster"}));
    list.AddString("/d/e.nwd");
  }
  EXPECT_EQ(Shown(menu_), QStringList({"Eigenes"}));
  EXPECT_TRUE(second.actions().isEmpty());
  EXPECT_EQ(outside, QStringList({"erster"}));
}

TEST_F(HistoryListTest, ChosenItemReportsItsEntryByTheNumberInItsCaption) {
  list_.SetMaxLen(20);
  list_.SetMenu(&menu_);
  AddAll(Numbered(17));
  QStringList texts;
  list_.OnAutoItemClick = [&](QMenu* sender, const QString& text) {
    EXPECT_EQ(sender, &menu_);
    texts << text;
  };
  Item(9)->trigger();  // "&A /d/f8.nwd"
  Item(0)->trigger();
  EXPECT_EQ(texts, QStringList({"/d/f8.nwd", "/d/f17.nwd"}));
  EXPECT_TRUE(Item(9)->isChecked());

  // A mark the menu put inside the number is skipped too; a caption without a number, or with
  // one beyond the list, reports nothing.
  Item(2)->setText("1&1 x");
  list_.MenuItemClick(Item(2));
  EXPECT_EQ(texts.last(), "/d/f1.nwd");
  for (const char* caption : {"x", "12 x", "0 x"}) {
    Item(2)->setText(caption);
    list_.MenuItemClick(Item(2));
  }
  EXPECT_EQ(texts.size(), 3);

  // Without the text event the index event reports.
  list_.OnAutoItemClick = nullptr;
  std::vector<int> indexes;
  list_.OnAutoItemClickIndex = [&](QMenu*, int index) { indexes.push_back(index); };
  Item(14)->trigger();
  EXPECT_EQ(indexes, std::vector<int>{14});
}

TEST_F(HistoryListTest, ChosenItemOfTheSecondMenuReportsItsEntry) {
  QMenu second;
  list_.SetMenu(&menu_);
  list_.SetMenu2(&second);
  AddAll({"/d/a.nwd", "/d/b.nwd"});
  QString chosen;
  list_.OnAutoItemClick = [&](QMenu*, const QString& text) { chosen = text; };
  second.actions().at(1)->trigger();
  EXPECT_EQ(chosen, "/d/a.nwd");
}

// A radio menu keeps the ticked entry through a rebuild; a plain menu shows no tick after one.
TEST_F(HistoryListTest, TickLastsThroughRebuildsOnlyInARadioMenu) {
  for (const bool radio : {true, false}) {
    SCOPED_TRACE(radio ? "radio" : "plain");
    QMenu menu;
    THistoryList list;
    list.SetRadioMenu(radio);
    list.SetMenu(&menu);
    list.AddString("/d/a.nwd");
    list.AddString("/d/b.nwd");
    EXPECT_FALSE(list.SelectMenuItem("/d/x.nwd"));
    EXPECT_TRUE(list.SelectMenuItem("/d/a.nwd"));
    EXPECT_TRUE(menu.actions().at(1)->isChecked());
    list.AddString("/d/c.nwd");
    EXPECT_EQ(menu.actions().at(2)->isChecked(), radio) << "the tick on /d/a.nwd";
    EXPECT_FALSE(menu.actions().at(0)->isChecked());
  }
}

TEST_F(HistoryListTest, EntriesAndObjects) {
  QObject a;
  QObject b;
  list_.AddStringObject("/d/a.nwd", &a);
  list_.AddStringObject("/d/b.nwd", &b);
  list_.AddStringObject("/d/a.nwd", &b);
  ASSERT_EQ(list_.Count(), 2);
  EXPECT_EQ(list_.Objects(0), &b);
  EXPECT_EQ(list_.Objects(1), &b);
  EXPECT_EQ(list_.Strings(1), "/d/b.nwd");
}

class HistoryListIniTest : public HistoryListTest {
 protected:
  std::string File() const { return (dir_.Path() / "einstellungen.ini").string(); }
  void Write(const std::string& text) { WriteBytes(File(), text); }
  TIniFile Read() const { return TIniFile::FromBytes(ReadBytes(File())); }

  TTempFolder dir_{"history"};
};

// Missing keys in between close up, so that the entries are written back without a gap; keys
// from MaxLen on are not read; "?" stands for a single blank.
TEST_F(HistoryListIniTest, GapsCloseUpAndABlankTravelsAsQuestionMark) {
  Write("[Files]\r\nHistory0=/d/a.nwd\r\nHistory5=?\r\nHistory15=/d/zu-weit.nwd\r\n"
        "[Andere]\r\nHistory0=/d/fremd.nwd\r\n");
  list_.LoadFromIni(File(), "Files");
  EXPECT_EQ(Entries(list_), QStringList({"/d/a.nwd", " "}));
  list_.SetMenu(&menu_);
  EXPECT_EQ(Shown(menu_), QStringList({"1 /d/a.nwd", "2  "}));

  ASSERT_TRUE(list_.SaveToIni(File(), "Files", true));
  const TIniFile ini = Read();
  EXPECT_EQ(ini.ReadString("Files", "History0", "-"), "/d/a.nwd");
  EXPECT_EQ(ini.ReadString("Files", "History1", "-"), "?");
  EXPECT_EQ(ini.ReadString("Files", "History5", "-"), "-");
  EXPECT_EQ(ini.ReadString("Files", "History15", "-"), "-");
  EXPECT_EQ(ini.ReadString("Andere", "History0", "-"), "/d/fremd.nwd");
}

TEST_F(HistoryListIniTest, WithoutErasingOlderKeysStay) {
  Write("[Files]\r\nHistory0=/d/alt0.nwd\r\nHistory1=/d/alt1.nwd\r\n");
  list_.AddString("/d/neu.nwd");
  ASSERT_TRUE(list_.SaveToIni(File(), "Files", false));
  const TIniFile ini = Read();
  EXPECT_EQ(ini.ReadString("Files", "History0", "-"), "/d/neu.nwd");
  EXPECT_EQ(ini.ReadString("Files", "History1", "-"), "/d/alt1.nwd");
}

TEST_F(HistoryListIniTest, MissingFileGivesAnEmptyListAndAnUnwritableOneFalse) {
  list_.AddString("/d/a.nwd");
  list_.LoadFromIni(File(), "Files");
  EXPECT_EQ(list_.Count(), 0);
  list_.AddString("/d/a.nwd");
  EXPECT_FALSE(list_.SaveToIni((dir_.Path() / "fehlt" / "x.ini").string(), "Files", true));
}

}  // namespace
