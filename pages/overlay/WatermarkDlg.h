// The watermark editor (dialog 115): name, text, TrueType face, style, size,
// angle, colour, intensity, background flag and position of one watermark.
// It works directly on the record's watermark block: list choices, check
// boxes and radio buttons are written at once, texts and numbers on
// "Speichern", which also stores the block as the printer's profile of that
// name. The Overlay page keeps a copy of the block and puts it back when the
// editor is cancelled. context.watermarkEditMode tells whether a watermark is
// being added (1) or edited (2).
#pragma once

#include <string>
#include <vector>

#include "app/DriverContext.h"
#include "model/WatermarkProfile.h"
#include "platform/ui/Dialog.h"

class CWatermarkDlg : public platform::ui::Dialog {
 public:
  CWatermarkDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  // "Speichern": checks name, text and numbers in order; the first failure
  // keeps the dialog open with the focus on its field.
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The TrueType families of the display, as the face list offers them.
  static std::vector<std::string> TrueTypeFaces();

 private:
  void FillControls();
  void FillFaceList();
  void FillStyleAndColorLists();
  void OnFaceChanged();
  void OnStyleChanged();
  void OnColorChanged();
  void OnCentre();
  void OnRelative();
  void OnBackground();
  void OnOutline();
  void OnNumberChanged(const platform::ui::Notification& notification);
  void OnHelpButton();
  void OnStandard();

  // The x/y labels, edits and up-down controls of the offset position.
  void EnableOffsets(bool enable);
  // The intensity label, edit and up-down control.
  void EnableIntensity(bool enable);
  bool ColorPrinter() const;
  void Enable(int id, bool enable);

  app::DriverContext& context_;
  SettingsRecord& record_;
  bool initialised_ = false;        // typing checks run only once set (and not while filling)
  model::WatermarkProfile snapshot_{};  // the block as last shown, for "Standard"
};
