#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;

// A recent-file list: strings, newest first, compared with regard to letter case (file names
// differing in it are different files), that mirror themselves into a menu ("1 name" to
// "F name"), into a copy of those items in a second menu and after the own entries of an outside
// string list, and that are kept in an INI section as History0, History1, ... The menu items are
// the list's own: every change rebuilds them, so that they always match the entries.
class THistoryList : public QObject {
  Q_OBJECT

 public:
  using TListMenuEvent = std::function<void(QMenu* sender, const QString& text)>;
  using TListMenuEventIndex = std::function<void(QMenu* sender, int index)>;

  static constexpr int kDefaultMaxLen = 15;

  THistoryList();
  // Removes the items it made from its menus and its entries from the outside list.
  ~THistoryList() override;
  THistoryList(const THistoryList&) = delete;
  THistoryList& operator=(const THistoryList&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  const QString& Strings(int index) const { return entries_.at(index).Text; }
  QObject* Objects(int index) const { return entries_.at(index).Object; }
  // -1 when s is not in the list.
  int IndexOf(const QString& s) const;
  int MaxLen() const { return FMaxLen_; }
  QMenu* Menu() const { return FMenu_; }
  QMenu* Menu2() const { return FMenu2_; }
  QStringList* StrList() const { return FList_; }
  bool RadioMenu() const { return FRadioMenu_; }

  // Values from 1 to 100; surplus entries go from the end.
  void SetMaxLen(int maxLen);
  // The menu's own items stay in front of the list's, behind a separator.
  void SetMenu(QMenu* menu);
  // Receives copies of the list's items of the first menu, all its own items are replaced.
  void SetMenu2(QMenu* menu);
  // The list's entries follow the outside list's own.
  void SetStrList(QStringList* list);
  // Takes effect at the next change of the list.
  void SetRadioMenu(bool on) { FRadioMenu_ = on; }

  // Called with the chosen entry's text; when unset, OnAutoItemClickIndex with its index.
  TListMenuEvent OnAutoItemClick;
  TListMenuEventIndex OnAutoItemClickIndex;

  // Puts s at the top, taking an equal entry away; an empty s is ignored. The oldest entry
  // beyond MaxLen drops out.
  void AddString(const QString& s);
  void AddStringObject(const QString& s, QObject* object);
  void RemString(const QString& s);
  void ClearAll();
  // Ticks the item of s; false when s is not in the list.
  bool SelectMenuItem(const QString& s);
  // The first MaxLen strings of the other list.
  void AssignList(const QStringList& strings);

  // A single blank is stored as "?", which the INI form could not keep otherwise; it becomes
  // "?" in the list too. erase: the section is removed first. False when the file cannot be
  // written.
  bool SaveToIni(const std::string& file, const std::string& section, bool erase);
  // The keys History0 to History<MaxLen - 1>; missing and empty keys close up.
  void LoadFromIni(const std::string& file, const std::string& section);

 public slots:
  // Ticks the item and reports the entry whose number its caption begins with.
  virtual void MenuItemClick(QAction* item);

 private:
  struct TEntry {
    QString Text;
    QObject* Object = nullptr;
  };

  // Every change of the entries: menus and outside list are taken down before and rebuilt after.
  void Change(const std::function<void()>& change);
  void RemoveMenuItems();
  void BuildMenu();
  void RemoveFromStrList();
  void AppendToStrList();
  void Insert(const QString& s, QObject* object);
  QAction* MakeItem(int index);
  QAction* CopyItem(const QAction& item);

  std::vector<TEntry> entries_;
  QPointer<QMenu> FMenu_;
  QPointer<QMenu> FMenu2_;
  QStringList* FList_ = nullptr;
  int SeparatorCount_ = 0;
  int ListSizeBefore_ = 0;
  int MenuSizeBefore_ = 0;
  bool FRadioMenu_ = false;
  QString FCheckedItem_;
  QActionGroup* RadioGroup_;   // the radio items of the menu
  QActionGroup* RadioGroup2_;  // and those of the second menu
  int FMaxLen_ = kDefaultMaxLen;
};
