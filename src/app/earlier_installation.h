// An earlier installation of the same product, still registered with the system, found at
// start-up before the wizard opens (and before a silent installation).
#pragma once

// Looks at the product's installed-programs entry. UpgradeMode other than 0 ignores it. With
// PromptUninstall=0 the new version goes over the earlier one: Edit1 takes its folder and is
// locked with Button4, and the earlier log's program group, when it lies in the Programs menu
// this setup uses, becomes the only and fixed choice. Otherwise message 11 asks: No ends the
// setup (ExitCode::CancelledBeforeInstall); Yes runs the earlier uninstaller, waits for it,
// and looks again, until the entry is gone.
void HandleEarlierInstallation();
