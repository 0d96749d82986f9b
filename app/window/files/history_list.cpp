/*
 * Keeps a list of recent strings, newest added first, and mirrors it into a menu, a second menu
 * copied from the first, and a string list. Edits of the entries go through Change, which takes
 * the mirrored items out, applies the edit and puts them back. In the first menu and the string
 * list the entries stand behind the host's own items, whose number is recorded on attaching; the
 * owner must not add or remove items of its own while attached. A click in either menu is traced
 * back to its entry by the number in the caption.
 */
#include "app/window/files/history_list.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>

#include "core/io/ini_file_utils.h"

namespace {

constexpr int kMaxLenLimit = 100;

// Keys count from 0 while captions count from 1: "History0" is the entry shown as number 1.
std::string HistoryKey(int index) { return "History" + std::to_string(index); }

// "?" stands in the file for an entry of a single blank.
const QString kBlank = QStringLiteral(" ");
const QString kBlankInFile = QStringLiteral("?");

// The entry's number, from 1, as the caption begins with it; an access-key mark in front of
// it is skipped. 0 when the caption holds none.
int CaptionNumber(const QString& caption) {
  // Only the part before the first blank counts, so digits in the name do no harm. It is read as
  // hexadecimal, as MakeItem writes it: "&A x.nwd" gives 10, "&10 x.nwd" gives 16.
  QString number = caption.section(QLatin1Char(' '), 0, 0);
  const qsizetype mark = number.indexOf(QLatin1Char('&'));
  if (mark >= 0) number.remove(mark, 1);
  bool ok = false;
  const int n = number.toInt(&ok, 16);
  return ok ? n : 0;
}

// Freed later: the item may be the one whose click led to the change.
void Discard(QMenu& menu, QAction* item) {
  menu.removeAction(item);
  item->deleteLater();
}

}  // namespace

// Each menu has its own group. In a shared exclusive group, checking a copy would uncheck its
// original.
THistoryList::THistoryList()
    : RadioGroup_(new QActionGroup(this)), RadioGroup2_(new QActionGroup(this)) {}

THistoryList::~THistoryList() {
  RemoveMenuItems();
  RemoveFromStrList();
}

// An exact, case-sensitive comparison; -1 when the text is not listed.
int THistoryList::IndexOf(const QString& s) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&s](const TEntry& e) {
    return e.Text == s;
  });
  return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

void THistoryList::SetMaxLen(int maxLen) {
  // A length outside 1 to 100 is ignored and the former one stays.
  if (maxLen < 1 || maxLen > kMaxLenLimit) return;
  FMaxLen_ = maxLen;
  if (Count() > maxLen) Change([this] { entries_.resize(FMaxLen_); });
}

void THistoryList::SetMenu(QMenu* menu) {
  // The old menu is cleared while FMenu_ still points to it, and the new one is counted before
  // BuildMenu adds to it.
  RemoveMenuItems();
  FMenu_ = menu;
  SeparatorCount_ = 0;
  MenuSizeBefore_ = menu != nullptr ? static_cast<int>(menu->actions().size()) : 0;
  BuildMenu();
}

void THistoryList::SetMenu2(QMenu* menu) {
  Change([this, menu] { FMenu2_ = menu; });
}

void THistoryList::SetStrList(QStringList* list) {
  // As in SetMenu, the old list is cut back to its own lines before the pointer and the recorded
  // size change.
  RemoveFromStrList();
  FList_ = list;
  ListSizeBefore_ = list != nullptr ? static_cast<int>(list->size()) : 0;
  AppendToStrList();
}

void THistoryList::AddString(const QString& s) { AddStringObject(s, nullptr); }

void THistoryList::AddStringObject(const QString& s, QObject* object) {
  if (s.isEmpty()) return;
  Change([&] { Insert(s, object); });
}

// Moves a known text to the front instead of listing it twice. With room for three, A B C becomes
// B A C when B is added, and D A B when D is added. Must run inside Change.
void THistoryList::Insert(const QString& s, QObject* object) {
  const int found = IndexOf(s);
  if (found >= 0) entries_.erase(entries_.begin() + found);
  entries_.insert(entries_.begin(), TEntry{s, object});
  if (Count() > FMaxLen_) entries_.pop_back();
}

void THistoryList::RemString(const QString& s) {
  Change([&] {
    const int found = IndexOf(s);
    if (found >= 0) entries_.erase(entries_.begin() + found);
  });
}

void THistoryList::ClearAll() {
  Change([this] { entries_.clear(); });
}

bool THistoryList::SelectMenuItem(const QString& s) {
  const int found = IndexOf(s);
  if (found < 0) return false;
  if (FMenu_ != nullptr) {
    // Entries follow the menu's own items and the separator: with 5 own items and one separator,
    // entry 0 is action 6. An index out of range yields null.
    QAction* item = FMenu_->actions().value(MenuSizeBefore_ + SeparatorCount_ + found);
    if (item != nullptr) {
      item->setCheckable(true);
      item->setChecked(true);
    }
  }
  return true;
}

void THistoryList::AssignList(const QStringList& strings) {
  Change([&] {
    entries_.clear();
    for (const QString& s : strings.mid(0, FMaxLen_)) entries_.push_back({s, nullptr});
  });
}

bool THistoryList::SaveToIni(const std::string& file, const std::string& section, bool erase) {
  Change([this] {
    for (TEntry& e : entries_) {
      if (e.Text == kBlank) e.Text = kBlankInFile;
    }
  });
  return UpdateIni(file, [&](TIniFile& ini) {
    // Without erase, keys beyond the present count stay in the section: after five saved entries,
    // saving three leaves "History3" and "History4" for the next load.
    if (erase) ini.EraseSection(section);
    for (int i = 0; i < Count(); ++i) ini.WriteString(section, HistoryKey(i), Strings(i).toStdString());
  });
}

void THistoryList::LoadFromIni(const std::string& file, const std::string& section) {
  const TIniFile ini = ReadIniFile(file);
  Change([&] {
    entries_.clear();
    for (int i = 0; i < FMaxLen_; ++i) {
      QString text = QString::fromStdString(ini.ReadString(section, HistoryKey(i), ""));
      if (text == kBlankInFile) text = kBlank;
      // Missing keys are skipped, so a gap in the numbering closes up.
      if (!text.isEmpty()) entries_.push_back({text, nullptr});
    }
  });
}

void THistoryList::MenuItemClick(QAction* item) {
  // Checked explicitly, since a click can toggle a checkable item off. RemoveMenuItems finds the
  // chosen entry by this mark.
  item->setCheckable(true);
  item->setChecked(true);
  const int n = CaptionNumber(item->text());
  if (n <= 0 || n > Count()) return;
  // The handler that takes the text has precedence; the index handler is called only when the
  // first is not set.
  if (OnAutoItemClick) {
    OnAutoItemClick(FMenu_, Strings(n - 1));
  } else if (OnAutoItemClickIndex) {
    OnAutoItemClickIndex(FMenu_, n - 1);
  }
}

// Removal comes before the change because RemoveMenuItems matches menu positions with the old
// entries. Changing entries_ outside this method would leave the menus and the string list out of
// step.
void THistoryList::Change(const std::function<void()>& change) {
  RemoveMenuItems();
  RemoveFromStrList();
  change();
  BuildMenu();
  AppendToStrList();
}

void THistoryList::RemoveMenuItems() {
  FCheckedItem_.clear();
  if (FMenu_ != nullptr) {
    // Works from the end down to the menu's own items. With 5 own items, a separator and 3
    // entries, the last of 9 items has index 9 - 5 - 1 - 1 = 2, and the separator gets -1. The
    // checked text is kept so that MakeItem can check it again.
    for (auto items = FMenu_->actions(); items.size() > MenuSizeBefore_; items.removeLast()) {
      QAction* item = items.last();
      const auto index = items.size() - MenuSizeBefore_ - SeparatorCount_ - 1;
      if (item->isChecked() && index >= 0 && index < Count()) FCheckedItem_ = Strings(index);
      Discard(*FMenu_, item);
    }
  }
  if (FMenu2_ == nullptr) return;
  // The second menu is emptied completely, including actions it had before it was attached.
  for (QAction* item : FMenu2_->actions()) Discard(*FMenu2_, item);
}

void THistoryList::BuildMenu() {
  if (FMenu_ == nullptr) return;
  SeparatorCount_ = 0;
  // An empty list puts no separator under the menu's own items.
  if (MenuSizeBefore_ > 0 && !entries_.empty()) {
    FMenu_->addSeparator();
    SeparatorCount_ = 1;
  }
  for (int i = 0; i < Count(); ++i) FMenu_->addAction(MakeItem(i));
  if (FMenu2_ == nullptr) return;
  const auto items = FMenu_->actions();
  // Starts behind the own items, so the second menu gets the separator and the entries only.
  for (auto i = MenuSizeBefore_; i < items.size(); ++i) FMenu2_->addAction(CopyItem(*items[i]));
}

void THistoryList::RemoveFromStrList() {
  if (FList_ == nullptr) return;
  while (FList_->size() > ListSizeBefore_) FList_->removeLast();
}

void THistoryList::AppendToStrList() {
  if (FList_ == nullptr) return;
  for (const TEntry& e : entries_) FList_->append(e.Text);
}

QAction* THistoryList::MakeItem(int index) {
  // The number is the access key; an "&" in a file name is shown as it is.
  const QString text = Strings(index);
  // CaptionNumber reads this format back, so both must change together. Entry 10 named "R&D.nwd"
  // becomes "&A R&&D.nwd".
  const QString caption = QStringLiteral("&%1 %2").arg(QString::number(index + 1, 16).toUpper(),
                                                       QString(text).replace('&', "&&"));
  auto* item = new QAction(caption, FMenu_);
  if (FRadioMenu_) {
    item->setCheckable(true);
    item->setActionGroup(RadioGroup_);
    // Restores the mark that RemoveMenuItems noted before the rebuild.
    item->setChecked(text == FCheckedItem_);
  }
  connect(item, &QAction::triggered, this, [this, item] { MenuItemClick(item); });
  return item;
}

// The copy keeps the caption, and with it the number by which MenuItemClick finds the entry.
QAction* THistoryList::CopyItem(const QAction& item) {
  auto* copy = new QAction(item.text(), FMenu2_);
  copy->setSeparator(item.isSeparator());
  copy->setShortcuts(item.shortcuts());
  copy->setCheckable(item.isCheckable());
  copy->setChecked(item.isChecked());
  copy->setEnabled(item.isEnabled());
  copy->setVisible(item.isVisible());
  copy->setToolTip(item.toolTip());
  copy->setStatusTip(item.statusTip());
  copy->setWhatsThis(item.whatsThis());
  if (item.actionGroup() != nullptr) copy->setActionGroup(RadioGroup2_);
  if (!item.isSeparator()) {
    connect(copy, &QAction::triggered, this, [this, copy] { MenuItemClick(copy); });
  }
  return copy;
}
