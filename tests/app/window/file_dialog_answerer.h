#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <deque>
#include <vector>

// What a test saw of a file dialog.
struct TSeenFileDialog {
  QString title;
  QString folder;
  QString fileName;
  QStringList filters;
  QString filter;
};

// Answers the file dialogs that open while it lives, in turn: a name is entered into the name
// field and confirmed with the dialog's button, an empty answer cancels. Dialogs beyond the
// answers are cancelled too.
class TFileDialogAnswerer {
 public:
  explicit TFileDialogAnswerer(std::deque<QString> answers = {}) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }
  const std::vector<TSeenFileDialog>& Seen() const { return seen_; }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog == answered_) return;
    answered_ = dialog;
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    seen_.push_back({dialog->windowTitle(), dialog->directory().absolutePath(), edit->text(),
                     dialog->nameFilters(), dialog->selectedNameFilter()});
    const QString answer = answers_.empty() ? QString() : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    if (answer.isEmpty()) {
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return;
    }
    // No user types before the folder is read: a name typed earlier is overtaken by the file
    // that the proposed name selects once the folder is there.
    QSignalSpy loaded(dialog->findChild<QFileSystemModel*>(), &QFileSystemModel::directoryLoaded);
    loaded.wait(500);
    edit->clear();
    // A whole path is pasted: typed, its completion would run ahead of the keys.
    if (answer.contains('/')) {
      edit->setText(answer);
    } else {
      QTest::keyClicks(edit, answer);
    }
    const auto accept = dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                         : QDialogButtonBox::Save;
    QTest::mouseClick(buttons->button(accept), Qt::LeftButton);
  }

  std::deque<QString> answers_;
  std::vector<TSeenFileDialog> seen_;
  QPointer<QFileDialog> answered_;
  QTimer timer_;
};
