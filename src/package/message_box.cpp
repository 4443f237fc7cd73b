#include "package/message_box.h"

#include "package/install_log.h"

using platform::Answer;

bool SuppressBoxes = false;

// Each answer lets an unattended run go as far as it safely can: on over what the script asks
// for (the earlier version removed, a file of "Ask" mode replaced, a failed file passed over),
// but never into a wait (a program to close), a download or a restart.
const Answer kAutomaticAnswers[int(BoxKind::Count)] = {
    Answer::Ok,      // Notice
    Answer::Yes,     // EarlierInstallation
    Answer::Yes,     // ReplaceFile
    Answer::Yes,     // ExtractionFailed
    Answer::Cancel,  // ProgramToClose
    Answer::No,      // FrameworkDownload
    Answer::Yes,     // ConfirmCancel
    Answer::Yes,     // ConfirmUninstall
    Answer::Ok,      // CloseMainProgram
    Answer::No,      // OpenSupportPage
    Answer::No,      // Restart
};

namespace {

const char* AnswerName(Answer answer) {
  static const char* const kNames[] = {"none", "OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"};
  return kNames[int(answer)];
}

}  // namespace

Answer ShowBox(BoxKind kind, const platform::MessageBoxRequest& request) {
  const Answer answer = SuppressBoxes ? kAutomaticAnswers[int(kind)] : platform::ShowMessageBox(request);
  if (InstallLogWanted())
    LogLine({"Message box \"", request.caption, "\": ", request.text, " -> ", AnswerName(answer), (SuppressBoxes ? " (automatic)" : "")});
  return answer;
}
