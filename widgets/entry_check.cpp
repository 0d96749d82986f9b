#include "widgets/entry_check.h"

#include <QWidget>

#include "core/messages.h"
#include "core/program_info.h"
#include "widgets/message_dialogs.h"

bool RefuseEntry(QWidget* field) {
  ErrorDialog(PrgName, msg::kValueError);
  field->setFocus(Qt::OtherFocusReason);
  return false;
}
