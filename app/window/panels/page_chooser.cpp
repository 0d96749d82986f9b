/*
 * Pairs each page of a tab widget with a checkable button whose id in the group is the page's
 * index. A click sets the current page, and a page changed elsewhere checks its button through
 * currentChanged. Pages added, removed or renamed later appear only after another call of
 * ShowPages.
 */
#include "app/window/panels/page_chooser.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kPagesPerRow = 3;

}  // namespace

TPageChooser::TPageChooser(QTabWidget& pages, QWidget* parent)
    : QWidget(parent), pages_(pages), grid_(new QGridLayout(this)),
      buttons_(new QButtonGroup(this)) {
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(2);
  pages_.tabBar()->hide();
  connect(buttons_, &QButtonGroup::idClicked, &pages_, &QTabWidget::setCurrentIndex);
  connect(&pages_, &QTabWidget::currentChanged, this, &TPageChooser::ShowCurrent);
  ShowPages();
}

void TPageChooser::ShowPages() {
  for (QAbstractButton* button : buttons_->buttons()) {
    buttons_->removeButton(button);
    delete button;
  }
  for (int index = 0; index < pages_.count(); ++index) {
    auto* button = new QToolButton(this);
    button->setText(pages_.tabText(index));
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Index 4 goes to row 1, column 1, both counted from 0.
    grid_->addWidget(button, index / kPagesPerRow, index % kPagesPerRow);
    buttons_->addButton(button, index);
  }
  ShowCurrent(pages_.currentIndex());
}

void TPageChooser::ShowCurrent(int index) {
  // Without pages the index is -1 and no button is found.
  if (QAbstractButton* button = buttons_->button(index)) button->setChecked(true);
}
