/*
 * Shows a netlist in an editor, with a label below for errors or a note. shown_ keeps the text
 * last put there, and Edited compares the editor with it, so a change typed back by hand no longer
 * counts. ShowText renews both, and Discard returns to shown_. Reading the text is left to the
 * receiver of Apply, which hands errors back to ShowErrors.
 */
#include "app/netlist_page.h"

#include <QFontDatabase>
#include <QTextBlock>

#include "ui_netlist_page.h"

namespace {

// The background of a line that cannot be read.
const QColor kErrorLine(255, 215, 215);
const QColor kErrorText(170, 0, 0);

}  // namespace

TNetlistPage::TNetlistPage(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TNetlistPage>()) {
  ui_->setupUi(this);
  // Columns of names, nodes and values line up in a font of fixed width.
  ui_->edNetlist->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ui_->lbMessages->hide();
  connect(ui_->btnApply, &QPushButton::clicked, this, &TNetlistPage::Apply);
  connect(ui_->btnDiscard, &QPushButton::clicked, this, &TNetlistPage::Discard);
}

TNetlistPage::~TNetlistPage() = default;

void TNetlistPage::ShowText(const QString& text, bool force) {
  // The same text keeps its note.
  if (!force && (Edited() || text == shown_)) return;
  shown_ = text;
  // Setting an equal text again would still lose the text cursor's place and the undo history.
  if (ui_->edNetlist->toPlainText() != text) ui_->edNetlist->setPlainText(text);
  ui_->edNetlist->setExtraSelections({});
  ShowNote({});
}

QString TNetlistPage::Text() const { return ui_->edNetlist->toPlainText(); }

bool TNetlistPage::Edited() const { return Text() != shown_; }

void TNetlistPage::ShowErrors(const std::vector<TNetlistError>& errors) {
  QList<QTextEdit::ExtraSelection> marks;
  QStringList messages;
  const QTextDocument* document = ui_->edNetlist->document();
  for (const TNetlistError& error : errors) {
    messages << QString::fromStdString(error.Text);
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document->findBlockByNumber(error.Line - 1));
    mark.format.setBackground(kErrorLine);
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << mark;
  }
  ui_->edNetlist->setExtraSelections(marks);
  ShowNote(messages.join(QLatin1Char('\n')));
  // After ShowNote, which puts the page's own palette back and would undo the red.
  QPalette palette = ui_->lbMessages->palette();
  palette.setColor(QPalette::WindowText, kErrorText);
  ui_->lbMessages->setPalette(palette);
}

void TNetlistPage::ShowNote(const QString& note) {
  ui_->lbMessages->setPalette(palette());
  ui_->lbMessages->setText(note);
  ui_->lbMessages->setVisible(!note.isEmpty());
}

QPlainTextEdit* TNetlistPage::Editor() const { return ui_->edNetlist; }

// Forced, since an edited text would otherwise be kept.
void TNetlistPage::Discard() { ShowText(shown_, true); }
