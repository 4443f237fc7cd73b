// Every message box of the setup and of the uninstaller passes here: shown, or, with
// /SUPPRESSMSGBOXES (and in a silent uninstallation), not shown and given the automatic answer
// of its kind. Either way the install log records its text and the answer.
#pragma once
#include "platform/ui.h"

// The boxes by what they ask; each kind has one automatic answer (kAutomaticAnswers).
enum class BoxKind {
  Notice,               // a box with OK alone: a failure, a warning, a report
  EarlierInstallation,  // the earlier version must be uninstalled first: go on?
  ReplaceFile,          // a file of "Ask" mode exists: replace it?
  ExtractionFailed,     // a file could not be installed: go on?
  ProgramToClose,       // a program named by the script runs: Retry or Cancel
  FrameworkDownload,    // a framework is missing: open its download page?
  ConfirmCancel,        // the wizard's Cancel: leave the setup?
  ConfirmUninstall,     // the uninstaller: remove the product?
  CloseMainProgram,     // the uninstaller: the installed program runs; OK closes it
  OpenSupportPage,      // the uninstaller: open the product's page?
  Restart,              // restart the computer now?
  Count
};

extern const platform::Answer kAutomaticAnswers[int(BoxKind::Count)];

// Whether boxes are suppressed: /SUPPRESSMSGBOXES for the setup; the uninstaller also in a
// silent run.
extern bool SuppressBoxes;

// The box shown and its answer, or its kind's automatic answer when boxes are suppressed.
platform::Answer ShowBox(BoxKind kind, const platform::MessageBoxRequest& request);
