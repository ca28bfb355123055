// The custom paper size dialog (dialog 192): width and height of the sheet
// in inches, millimetres or points, checked against the limits the driver
// puts in the record, and the feed edge. The size is kept in the record in
// millimetres; "Speichern" also writes the "CustomSizes" registry value.
//
// The dialog writes customWidth and customHeight as soon as a value passes
// its check (also when only the unit is switched), and customUnit and
// feedDirection at once; the Paper page keeps copies and puts them back when
// the dialog ends other than by "Speichern".
#pragma once

#include "app/DriverContext.h"
#include "platform/ui/Dialog.h"

class CCustomPaperDlg : public platform::ui::Dialog {
 public:
  CCustomPaperDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  // "Speichern": the values checked with the cross checks, then written.
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The display limits and values for the record's unit; the edits, range
  // texts and unit buttons show them.
  void ShowCustomSize();
  // Checks one typed value (in the display unit) against its range and, with
  // `crossCheck`, against the other side for the feed edge; stores it in
  // millimetres when it passes. A failure shows the range message.
  bool CheckCustomValue(float value, bool isWidth, bool crossCheck);
  // Both edits: digit check, then CheckCustomValue; width before height.
  // A failure moves the focus to the failing edit.
  bool ValidateCustomSize(bool crossCheck);
  // A value typed in the record's unit, in millimetres.
  float ToMillimetres(float value) const;

 private:
  void OnInch();
  void OnMillimetre();
  void OnPoint();
  void OnUnit(int unit);
  void OnFeedEdgeChanged();
  void OnHelpButton();

  // The limits in the display unit (recomputed before every display and check).
  void ComputeLimits();
  int Unit() const;
  void RangeMessage(float low, float high);

  app::DriverContext& context_;
  float minWidth_ = 0, maxWidth_ = 0, minHeight_ = 0, maxHeight_ = 0;
  bool switchingUnit_ = false;  // set while a unit change is handled
};
