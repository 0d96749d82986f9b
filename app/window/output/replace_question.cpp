/*
 * Guards a save against overwriting a file unasked.
 */
#include "app/window/output/replace_question.h"

#include <filesystem>

#include "app/presentation/window_messages.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "widgets/message_dialogs.h"

bool MayReplaceFile(const std::string& name) {
  std::error_code error;
  // With the error code passed, a path that cannot be checked throws nothing and counts as absent.
  if (!std::filesystem::exists(name, error)) return true;
  const QString question = QString::fromStdString(msg::Format(msg::kReplaceQuestion, name));
  // "Nein" is the default, so that a hasty Enter destroys no file.
  return ShowMessageDialog(::PrgName, question, TMsgDlgType::mtConfirmation,
                           TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo, TMsgDlgBtn::mbNo,
                           DefaultDialogPosition, 0, TDefaultMonitor::dmActiveForm) == mrYes;
}
