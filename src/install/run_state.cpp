/*
 * Defines the shared run flags; each starts false.
 */
#include "install/run_state.h"

bool UninstallEnabled = false;
bool InstallErrors = false;
bool AbortRequested = false;
bool RollingBack = false;
bool AssociationsWritten = false;
