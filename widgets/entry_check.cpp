/*
 * Tells the user that an entry was refused, then sends the focus back to its field.
 */
#include "widgets/entry_check.h"

#include <QWidget>

#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "widgets/message_dialogs.h"

bool RefuseEntry(QWidget* field) { return RefuseEntry(field, QString()); }

bool RefuseEntry(QWidget* field, const QString& accepted) {
  const QString first = QString::fromUtf8(msg::kValueError);
  ErrorDialog(PrgName, accepted.isEmpty() ? first : first + QLatin1Char('\n') + accepted);
  // With this reason a TCustomNumEdit that gains the focus and has AutoSelect on selects its whole
  // text, so the next typed character replaces the entry.
  field->setFocus(Qt::OtherFocusReason);
  return false;
}
