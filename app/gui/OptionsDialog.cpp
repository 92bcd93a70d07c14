// The Voyager options dialog.
#include "app/gui/OptionsDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/gui/WindowHelpers.h"

namespace quillmark {

namespace {

// Edits the Voyager settings held by `model_` in a window that takes the main window's place.
// Control starts in OpenOptionsDialog, which loads the model, copies its entries into the controls
// and shows the dialog without waiting for an answer. OK copies the controls back into the model
// before asking it to store them, and only a stored outcome closes the dialog; Cancel closes it
// without copying anything back. Text crosses between the model and Qt as UTF-8 in both
// directions.
QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string octets(const QString& s) { return s.toUtf8().toStdString(); }

// The edit has no parent yet; the form layout's addRow gives it one, and with that an owner.
// Password echo only masks the display: text() still returns what was typed, so takeEntries treats
// both kinds alike.
QLineEdit* box(const char* objectName, bool secret = false) {
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

OptionsDialog::OptionsDialog(MainForm& form, QWidget* mainWindow)
    : QDialog(nullptr), model_(form), mainWindow_(mainWindow) {
    setObjectName("frmOptionsGeneral");
    setWindowTitle("Quillmark - Voyager options");
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close box
    // named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the dialog, so it must be created with new, and no pointer to it may be used
    // once it has closed. It has no parent that would free it otherwise.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* tabs = new QTabWidget;
    tabs->setObjectName("SSTab1");
    auto* tab = new QWidget;
    auto* tv = new QVBoxLayout(tab);

    auto* reading = new QGroupBox("Options for reading your Voyager database");
    reading->setObjectName("Frame2");
    auto* rf = new QFormLayout(reading);
    rf->addRow("Data set name", dsn_ = box("txtDSN"));
    rf->addRow("Table name prefix", tnp_ = box("txtTNP"));
    rf->addRow("Read-only ODBC signon", uid_ = box("txtUID"));
    rf->addRow("Read-only ODBC password", pwd_ = box("txtPWD", true));
    tv->addWidget(reading);

    auto* updating = new QGroupBox("Options for updating your Voyager database");
    updating->setObjectName("Frame4");
    auto* uf = new QFormLayout(updating);
    uf->addRow("Voyager cataloging signon", signon_ = box("txtVoyagerSignon"));
    uf->addRow("Voyager cataloging password", password_ = box("txtVoyagerPassword", true));
    happening_ = new QComboBox;
    happening_->setObjectName("cmbVoyagerHappening");
    // Text can be typed that matches no entry, so takeEntries looks the text up instead of
    // trusting the box's current index.
    happening_->setEditable(true);
    uf->addRow("Voyager 'happening' location", happening_);
    uf->addRow("Folder that contains 'Voyager.INI'", ini_ = box("txtVoyagerINI"));
    tv->addWidget(updating);

    ownFiles_ = new QCheckBox(
        "For changed bibliographic records, create a separate output file for each owning library");
    ownFiles_->setObjectName("chkOutputFileForEachOwningLibrary");
    tv->addWidget(ownFiles_);
    tabs->addTab(tab, "Voyager uers only");

    auto* ok = new QPushButton("&OK");
    ok->setObjectName("Command1_0");
    ok->setDefault(true);
    auto* cancel = new QPushButton("&Cancel");
    cancel->setObjectName("Command1_1");
    connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* v = new QVBoxLayout(this);
    v->addWidget(tabs);
    v->addLayout(buttons);
    setMinimumWidth(520);
}

void OptionsDialog::showEntries() {
    const VoyagerOptionsEntries& e = model_.Entries();
    dsn_->setText(qstr(e.DSN));
    tnp_->setText(qstr(e.TNP));
    uid_->setText(qstr(e.UID));
    pwd_->setText(qstr(e.PWD));
    signon_->setText(qstr(e.Signon));
    password_->setText(qstr(e.Password));
    ini_->setText(qstr(e.INI));
    SetCheckValue(ownFiles_, e.OutputFileForEachOwningLibrary);
    happening_->clear();
    for (const auto& name : e.happeningNames) happening_->addItem(qstr(name));
    // Adding the first name to an empty combo box selects it, so the index has to be set after the
    // names. An index of -1 then leaves nothing selected and the field blank.
    happening_->setCurrentIndex(e.happeningIndex);
}

void OptionsDialog::takeEntries() {
    VoyagerOptionsEntries& e = model_.Entries();
    e.DSN = octets(dsn_->text());
    e.TNP = octets(tnp_->text());
    e.UID = octets(uid_->text());
    e.PWD = octets(pwd_->text());
    e.Signon = octets(signon_->text());
    e.Password = octets(password_->text());
    e.INI = octets(ini_->text());
    GetCheckValue(ownFiles_, e.OutputFileForEachOwningLibrary);
    // A typed name that is no entry of the list chooses no location.
    const int index = happening_->findText(happening_->currentText(), Qt::MatchExactly);
    // With the names "Main" and "Annex", the text "Annex" gives 1, while "annex" gives -1 because
    // the match is case-sensitive.
    e.happeningIndex = index;
}

void OptionsDialog::LoadEntries() {
    model_.Load();
    showEntries();
}

// The model works on its own entries, so the controls must be copied into it before Ok() is
// called. Afterwards only the location list is refilled; the text boxes keep what the user typed,
// ready for another try if the dialog stays open.
void OptionsDialog::OkClicked() {
    takeEntries();
    const auto outcome = model_.Ok();
    // The look-up may have listed locations to choose from.
    const int chosen = model_.Entries().happeningIndex;
    happening_->clear();
    for (const auto& name : model_.Entries().happeningNames) happening_->addItem(qstr(name));
    happening_->setCurrentIndex(chosen);
    if (outcome == VoyagerOptionsOutcome::Stored) closeDialog();
}

void OptionsDialog::CancelClicked() { closeDialog(); }

// The main window is shown before close(), so a window is still visible when Qt checks whether the
// last one has closed. Pending events run in between so that the main window is up before it is
// activated. close() comes last because it also schedules this object's deletion.
void OptionsDialog::closeDialog() {
    hide();
    if (mainWindow_) {
        mainWindow_->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        mainWindow_->activateWindow();
    }
    close();
}

// The title bar's close box gets here without passing through closeDialog, so the main window is
// brought back here too. After closeDialog it is normally visible already and the test skips it.
void OptionsDialog::closeEvent(QCloseEvent* event) {
    if (mainWindow_ && !mainWindow_->isVisible()) mainWindow_->show();
    event->accept();
}

void OpenOptionsDialog(MainForm& form, QWidget* mainWindow) {
    auto* dialog = new OptionsDialog(form, mainWindow);
    dialog->LoadEntries();
    QCoreApplication::processEvents();
    // Never narrower than its controls need, however small the screen.
    dialog->setMinimumSize(dialog->sizeHint());
    dialog->adjustSize();
    // Centring depends on the final size, so it follows loading and resizing. The main window is
    // hidden only after the dialog is shown, so the program is not left without a window.
    CenterForm(dialog);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    dialog->show();
    QCoreApplication::processEvents();
    if (mainWindow) mainWindow->hide();
}

}  // namespace quillmark
