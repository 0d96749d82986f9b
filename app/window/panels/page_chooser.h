#pragma once

#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QTabWidget;

// Chooses the page of a tab widget by buttons in rows of three, in place of its tab strip: a
// strip too narrow for every caption scrolls and cuts them, while the rows keep each caption
// whole at any scale, with any number of pages. The first row holds the first three pages.
class TPageChooser : public QWidget {
  Q_OBJECT

 public:
  explicit TPageChooser(QTabWidget& pages, QWidget* parent = nullptr);

  // A button for every page the tab widget holds now, the current one checked.
  void ShowPages();

 private:
  void ShowCurrent(int index);

  QTabWidget& pages_;
  QGridLayout* grid_;
  QButtonGroup* buttons_;
};
