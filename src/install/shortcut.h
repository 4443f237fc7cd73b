// [Shortcuts]: one shell link per entry. An entry is eight fields separated by "*?": link file,
// target, description, arguments, working folder, icon file, icon index, show mode.
#pragma once
#include <string>

// Creates the shortcut of one raw entry, unless the wizard's choices leave it out: an entry
// naming "<ProgramGroup>" when no program group is wanted (CheckBox2), "<Desktop>" or
// "<QuickLaunch>" when their box is shown and not ticked (CheckBox3, CheckBox4). The missing
// folders of the link file are created and recorded in [Folders] outermost first, the link in
// [Files]; then a 200 ms pause. A folder that cannot be made shows message 13, a link that
// cannot be saved message 16; either ends the entry without the pause. An entry without
// exactly eight fields is ignored.
void CreateShortcut(const std::string& entry);
