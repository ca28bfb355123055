// Running a page the way a user meets it: in a property sheet, driven by a
// headless UI script, in this process. And the check that goes with it: the
// page wrote no field of the record besides its own.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/SettingsRecord.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace test_support {

// Runs a sheet holding `pages` (in this order) with `script` and returns the
// sheet's result. A script that does not parse, or fails on the way, is a
// test failure with the script's message.
inline int RunPagesScript(const std::string& script, std::initializer_list<platform::ui::PropertyPage*> pages,
                          const char* caption = "Test") {
  platform::ui::headless::HeadlessBackend backend(script);
  if (!backend.Parsed()) {
    ADD_FAILURE() << backend.FailureMessage();
    return -1;
  }
  platform::ui::PropertySheet sheet(caption);
  for (platform::ui::PropertyPage* page : pages) sheet.AddPage(page);
  const int result = sheet.DoModal();
  EXPECT_FALSE(backend.Failed()) << backend.FailureMessage();
  return result;
}

// The names of the record's fields, other than `own`, whose bytes differ
// between `sent` and `returned`.
inline std::vector<std::string> FieldsChangedBesides(const SettingsRecord& sent, const SettingsRecord& returned,
                                                     const std::set<std::string>& own) {
  std::vector<std::string> changed;
  for (const FieldInfo& f : SettingsRecord::Fields()) {
    if (own.count(f.name)) continue;
    auto before = sent.Bytes(f.name), after = returned.Bytes(f.name);
    if (!std::equal(before.begin(), before.end(), after.begin(), after.end())) changed.push_back(f.name);
  }
  return changed;
}

}  // namespace test_support
