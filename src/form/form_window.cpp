#include "form/form_window.h"

// The model is not bound to a real window yet: nothing is shown, and the wizard ends as a
// window closed before its first page.
void ShowFormWindow() {}
