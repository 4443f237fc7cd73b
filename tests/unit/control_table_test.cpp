// The window model's control table the window is built from: every control inside its parent,
// tab orders unique among siblings, and focus that respects the containers.
#include <gtest/gtest.h>

#include <set>

#include "form/control_table.h"
#include "form/form1.h"
#include "fresh_process.h"

namespace {

TEST(ControlTableTest, EveryControlLiesInsideItsParentAndTabsAreUnique) {
  fixture::FreshProcess();
  std::set<const Control*> models;
  std::set<std::pair<int, int>> tabs;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(def.id, i);
    // Requiring each parent index below the row's own index means every parent row comes earlier
    // in the table, so the size lookups below always read a row already visited by this loop.
    EXPECT_LT(def.parent, i);
    // No two rows may point at the same control object, so each control has exactly one row
    // describing it.
    EXPECT_TRUE(models.insert(def.model).second);
    if (def.tabOrder != kNoTabStop) {
      // Tab orders are keyed by (parent, tabOrder), so two controls may share a tab order only if
      // their parents differ; rows without a tab stop are left out.
      EXPECT_TRUE(tabs.insert({def.parent, def.tabOrder}).second);
    }
    const int width = def.parent == kNoParent ? kFormClientWidth : kControls[def.parent].width;
    const int height = def.parent == kNoParent ? kFormClientHeight : kControls[def.parent].height;
    // Positions are relative to the parent, so only the parent's width and height matter; a
    // top-level control is held to the form's client area.
    EXPECT_TRUE(def.left >= 0 && def.top >= 0 && def.left + def.width <= width && def.top + def.height <= height);
  }
  EXPECT_EQ(FindControlDef(Form1.Edit1)->parent, kGroupBox1);
}

TEST(ControlTableTest, AControlInAHiddenOrDisabledContainerCannotTakeTheFocus) {
  fixture::FreshProcess();
  // Both panels are made visible first, so the only thing that changes between the next two checks
  // is GroupBox1's Enabled flag.
  Form1.Panel2.Visible = Form1.P4.Visible = true;
  EXPECT_TRUE(Form1.CanFocus(Form1.Edit1));
  Form1.GroupBox1.Enabled = false;
  EXPECT_FALSE(Form1.CanFocus(Form1.Edit1));
  Form1.GroupBox1.Enabled = true;
  Form1.P4.Visible = false;
  Form1.ActiveControl = &Form1.BtnNext;
  // With P4 hidden, the focus request is refused, and ActiveControl keeps its earlier value
  // instead of being cleared.
  Form1.FocusControl(Form1.Edit1);
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
}

}  // namespace
