// The Voyager options dialog, frmOptionsGeneral, bound to the VoyagerOptions model.
#pragma once

#include <QDialog>

#include "app/profile/VoyagerOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quillmark {

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // mainWindow is hidden while the dialog is open and shown again when it closes.
    OptionsDialog(MainForm& form, QWidget* mainWindow);

    // Load of the dialog: fills it from the settings.
    void LoadEntries();
    // Click of Command1(0) and Command1(1).
    void OkClicked();
    void CancelClicked();

    VoyagerOptions& Model() { return model_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showEntries();
    void takeEntries();
    void closeDialog();

    VoyagerOptions model_;
    QWidget* mainWindow_;
    QLineEdit* dsn_;
    QLineEdit* tnp_;
    QLineEdit* uid_;
    QLineEdit* pwd_;
    QLineEdit* signon_;
    QLineEdit* password_;
    QComboBox* happening_;
    QLineEdit* ini_;
    QCheckBox* ownFiles_;
};

// The Options menu: loads the dialog, centres it, shows it without making it
// modal and hides the main window.
void OpenOptionsDialog(MainForm& form, QWidget* mainWindow);

}  // namespace quillmark
