// Small helpers of the windows: check boxes from and to Booleans, and centring a
// window on the screen.
#pragma once

class QCheckBox;
class QWidget;

namespace quillmark {

// A check box reads as true only when it is fully checked.
void SetCheckValue(QCheckBox* box, bool value);
void GetCheckValue(QCheckBox* box, bool& value);
void SetCheckBoxValue(bool value, QCheckBox* box);
void GetCheckBoxValue(bool& value, QCheckBox* box);

// Places the window in the middle of its screen; a window larger than the screen
// gets negative edges.  Nothing happens without a screen.
void CenterForm(QWidget* window);

}  // namespace quillmark
