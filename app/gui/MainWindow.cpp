// The main window's frame, its buttons and menus, and the binding of every
// named control to the model.
#include "app/gui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "app/gui/OptionsDialog.h"
#include "app/gui/WindowHelpers.h"
#include "platform/Prompts.h"

namespace quillmark {

namespace {

// Ties the widgets of the main window to the form model in both directions. The constructor builds
// pages, buttons, menus and timer, then binds the named widgets. After that a user's edit travels
// through a Qt signal into a FormState setter, while a change in the model comes back through the
// listener to refresh, which updates the widget with that name. Both paths share the updating_
// flag, which stops a value written by the model from being sent back to it. Object names are the
// keys on both sides, so binding must follow the building of the widgets.
QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string octets(const QString& s) { return s.toUtf8().toStdString(); }

// A day that does not exist, such as 30 February, gives an invalid QDate, and QDateEdit::setDate
// leaves the picker as it was when handed one.
QDate toQDate(const CalendarDate& d) { return QDate(d.year, d.month, d.day); }
CalendarDate fromQDate(const QDate& d) { return CalendarDate{d.year(), d.month(), d.day()}; }

// The boxes that select their whole text when they get the focus.
constexpr const char* kSelectAllBoxes[] = {
    "txtMarcRecord",        "txtVoyagerAuthorityIDs", "txtVoyagerBibIDs",     "txtAuthorityFrom",
    "txtAuthorityTo",       "txtBibliographicFrom",   "txtBibliographicTo",   "txtNextAuthority",
    "txtNextBibliographic", "txtFolderForReports",    "txtFolderForConfiguration", "txtLccnPrefix",
};

// "optRecordSource_3" -> ("optRecordSource", 3); the index is -1 for other names.
std::pair<std::string, int> splitArrayName(const std::string& name) {
    // The last underscore counts, so "txt040b_1" gives ("txt040b", 1). A name that ends in the
    // underscore has no digits to read and is returned whole with -1.
    const auto bar = name.rfind('_');
    if (bar == std::string::npos || bar + 1 >= name.size()) return {name, -1};
    int index = 0;
    for (std::size_t i = bar + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return {name, -1};
        // Builds the decimal value from left to right: for "_26" the index is 2 after the first
        // digit and 2 * 10 + 6 = 26 after the second.
        index = index * 10 + (name[i] - '0');
    }
    return {name.substr(0, bar), index};
}

}  // namespace

MainWindow::MainWindow(MainForm& form, QWidget* parent) : QMainWindow(parent), form_(form) {
    setObjectName("frmMain");
    setWindowTitle("Quillmark");
    // With CustomizeWindowHint the frame gets just the title that is asked for, hence no close
    // box; leaving the program goes through the Exit menu item.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The pages are laid out for a small dialog font, as the window's measures assume.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    auto* central = new QWidget;
    pages_ = new QStackedWidget(central);
    pages_->setGeometry(Twips(120), Twips(120), Twips(9135), Twips(10815));
    // A braced list is evaluated from left to right, so page n lands at position n of the stack.
    // FormState's Page() is used directly as that position, so the order here must not change.
    for (QWidget* p : {buildPage0(), buildPage1(), buildPage2(), buildPage3(), buildPage4(), buildPage5()}) {
        pages_->addWidget(p);
    }
    buildButtonsAndMenus(central);
    setCentralWidget(central);

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    // Half a minute, in milliseconds. The timer is only prepared here; whoever waits starts it
    // through Timer1() and clears TimerFlag, which the tick does no more than set.
    timer_->setInterval(30000);
    connect(timer_, &QTimer::timeout, this, [this] { TimerFlag = true; });

    endHandler_ = [] { QCoreApplication::quit(); };
    bindControls();
}

// The listener installed by bindControls captures this window, and the model is held by reference
// and may live longer, so it must be detached before the window is gone.
MainWindow::~MainWindow() { form_.Form().SetListener(nullptr); }

void MainWindow::buildButtonsAndMenus(QWidget* central) {
    struct Place {
        const char* objectName;
        const char* caption;
        int top;
    };
    // The number in a cmdMovement name is the argument of PageButtonClick, not the place on
    // screen: First sends 2, Next 0, Previous 1 and Last 3.
    const Place buttons[] = {
        {"cmdMovement_2", "&First", 720}, {"cmdMovement_0", "&Next", 1320}, {"cmdMovement_1", "&Previous", 1920},
        {"cmdMovement_3", "&Last", 2520}, {"cmdPerform", "Perfor&m", 10440},
    };
    for (const auto& b : buttons) {
        auto* push = new QPushButton(b.caption, central);
        push->setObjectName(b.objectName);
        push->setGeometry(Twips(9600), Twips(b.top), Twips(1215), Twips(495));
    }
    // The client area ends 915 twips below the Perform button, less the title bar
    // and menu that the window's height includes.
    central->setFixedSize(Twips(11070), Twips(10440 + 495 + 240));

    auto* exit = menuBar()->addAction("E&xit");
    exit->setObjectName("mnuExit");
    connect(exit, &QAction::triggered, this, [this] { exitClicked(); });
    auto* options = menuBar()->addAction("&Options for Voyager users only");
    options->setObjectName("mnuOptions");
    connect(options, &QAction::triggered, this, [this] {
        // The handler is looked up at the click, so one installed after the window was built still
        // takes effect.
        if (optionsHandler_) optionsHandler_();
        else OpenOptionsDialog(form_, this);
    });
    auto* isni = menuBar()->addAction("XML &ISNI file");
    isni->setObjectName("mnuXmlIsniFile");
    connect(isni, &QAction::triggered, this, [this] {
        if (isniHandler_) isniHandler_();
        else CurrentPrompts().Message("The digest of ISNI files is not part of this build yet.", kProgramTitle);
    });
}

void MainWindow::bindControls() {
    for (QWidget* w : findChildren<QWidget*>()) {
        const std::string objectName = octets(w->objectName());
        // Qt names its own inner widgets with "qt_", such as the line edit inside a spin box.
        // Without this test that inner box would be bound as if it were a control of the form.
        if (objectName.empty() || objectName.rfind("qt_", 0) == 0) continue;
        controls_[objectName] = w;
        FormState& model = form_.Form();

        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            connect(box, &QLineEdit::textChanged, this, [this, objectName](const QString& value) {
                if (!updating_) form_.Form().SetText(objectName, octets(value));
            });
        } else if (auto* radioButton = qobject_cast<QRadioButton*>(w)) {
            const auto [group, index] = splitArrayName(objectName);
            // A reference into the map: the first radio button of a group finds a null entry and
            // creates the group, and the later ones join it.
            auto*& buttons = groups_[group];
            if (!buttons) {
                buttons = new QButtonGroup(this);
                buttons->setObjectName(qstr(group));
            }
            buttons->addButton(radioButton, index);
            // Choosing another button toggles two of them, the old one off and the new one on.
            // Just the one going on reports, so the model gets a single SetChoice.
            connect(radioButton, &QRadioButton::toggled, this, [this, group, index](bool on) {
                if (on && !updating_) form_.Form().SetChoice(group, index);
            });
        } else if (auto* checkBox = qobject_cast<QCheckBox*>(w)) {
            connect(checkBox, &QCheckBox::toggled, this, [this, objectName](bool on) {
                if (!updating_) form_.Form().SetChecked(objectName, on);
            });
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            connect(list, &QComboBox::currentIndexChanged, this, [this, objectName](int index) {
                if (!updating_) form_.Form().SetChoice(objectName, index);
            });
        } else if (auto* spinner = qobject_cast<QSpinBox*>(w)) {
            // Set before the signal is connected, because a range that excludes the spinner's
            // current value changes that value, and the change would be written to the model.
            spinner->setRange(model.SpinMinimum(objectName), model.SpinMaximum(objectName));
            connect(spinner, &QSpinBox::valueChanged, this, [this, objectName](int value) {
                if (!updating_) form_.Form().SetSpinValue(objectName, value);
            });
        } else if (auto* picker = qobject_cast<QDateEdit*>(w)) {
            connect(picker, &QDateEdit::dateChanged, this, [this, objectName](const QDate& date) {
                if (!updating_) form_.Form().SetDate(objectName, fromQDate(date), true);
            });
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            connect(tabs, &QTabWidget::currentChanged, this, [this, objectName](int index) {
                if (!updating_) form_.Form().SetChoice(objectName, index);
            });
        } else if (auto* profiles = qobject_cast<QListWidget*>(w)) {
            connect(profiles, &QListWidget::currentRowChanged, this, [this](int row) {
                if (updating_) return;
                // The model must know the selected row before ProfileListClick acts on it.
                form_.Form().SetProfileIndex(row);
                form_.ProfileListClick(row);
            });
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            const auto [array, index] = splitArrayName(objectName);
            connect(push, &QPushButton::clicked, this, [this, array, index, objectName] {
                if (array == "cmdMovement") form_.PageButtonClick(index);
                else if (array == "cmdBrowse") form_.BrowseClick(index);
                else if (array == "cmdProfile") form_.ProfileButtonClick(index);
                else if (objectName == "cmdPerform") form_.Perform();
            });
        }
    }
    for (const char* boxName : kSelectAllBoxes) {
        if (auto it = controls_.find(boxName); it != controls_.end()) it->second->installEventFilter(this);
    }
    // Installed once the maps are filled, since refresh looks widgets up in them; refreshAll then
    // brings over the values the model already holds.
    form_.Form().SetListener([this](FormChange change, const std::string& name) { refresh(change, name); });
    refreshAll();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && !box->text().isEmpty()) {
            // After the focus has settled, so that the click that gave it does not undo the selection.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    // The event is passed on, so the box still gets its normal focus handling.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::refreshAll() {
    const FormState& model = form_.Form();
    for (const auto& [name, widget] : controls_) {
        refreshValue(name);
        widget->setEnabled(model.Enabled(name));
        // Visibility is taken from the model just for buttons and line edits. The page boxes are
        // also in controls_, and showing those here would interfere with the stack, which decides
        // which page is seen.
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)) {
            widget->setVisible(model.Visible(name));
        }
    }
    // Radio buttons are in controls_ under their full names, for which refreshValue sets nothing;
    // their state comes from the group's name.
    for (const auto& [group, buttons] : groups_) refreshValue(group);
    refresh(FormChange::Items, "lstProfile");
    refresh(FormChange::Caption, "frmMain");
    pages_->setCurrentIndex(model.Page());
}

void MainWindow::refreshValue(const std::string& name) {
    const FormState& model = form_.Form();
    updating_ = true;
    if (auto g = groups_.find(name); g != groups_.end()) {
        const int chosen = model.Choice(name);
        // An exclusive group does not let its checked button be unchecked. Lifting the rule for
        // the loop lets a choice of -1 leave the whole group empty.
        g->second->setExclusive(false);
        for (QAbstractButton* b : g->second->buttons()) b->setChecked(g->second->id(b) == chosen);
        g->second->setExclusive(true);
    } else if (auto c = controls_.find(name); c != controls_.end()) {
        QWidget* w = c->second;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const QString value = qstr(model.Text(name));
            // Setting a text moves the cursor to the end, so an equal text is left alone;
            // otherwise an echo of the user's own typing would disturb an edit in the middle.
            if (box->text() != value) box->setText(value);
        } else if (auto* checkBox = qobject_cast<QCheckBox*>(w)) {
            SetCheckValue(checkBox, model.Checked(name));
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Fills the list on first use and when the number of entries differs. Entries that
            // change while their number stays the same need a FormChange::Items.
            if (list->count() != static_cast<int>(model.Items(name).size())) {
                list->clear();
                for (const auto& item : model.Items(name)) list->addItem(qstr(item));
            }
            list->setCurrentIndex(model.Choice(name));
        } else if (auto* spinner = qobject_cast<QSpinBox*>(w)) {
            spinner->setValue(model.SpinValue(name));
        } else if (auto* picker = qobject_cast<QDateEdit*>(w)) {
            picker->setDate(toQDate(model.Date(name)));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            if (model.Choice(name) >= 0) tabs->setCurrentIndex(model.Choice(name));
        } else if (auto* profiles = qobject_cast<QListWidget*>(w)) {
            profiles->setCurrentRow(model.ProfileIndex());
        }
    }
    updating_ = false;
}

void MainWindow::refresh(FormChange change, const std::string& name) {
    const FormState& model = form_.Form();
    switch (change) {
        case FormChange::Value: refreshValue(name); break;
        case FormChange::Enabled:
            if (auto c = controls_.find(name); c != controls_.end()) c->second->setEnabled(model.Enabled(name));
            break;
        case FormChange::Visible:
            if (auto c = controls_.find(name); c != controls_.end()) c->second->setVisible(model.Visible(name));
            break;
        case FormChange::Items:
            if (name == "lstProfile") {
                auto* profiles = static_cast<QListWidget*>(controls_.at("lstProfile"));
                // Clearing and refilling the list moves its current row, which would otherwise
                // reach the model as clicks on profiles.
                updating_ = true;
                profiles->clear();
                for (const auto& profileName : model.ProfileNames()) profiles->addItem(qstr(profileName));
                profiles->setCurrentRow(model.ProfileIndex());
                updating_ = false;
            } else if (auto c = controls_.find(name); c != controls_.end()) {
                if (auto* list = qobject_cast<QComboBox*>(c->second)) {
                    updating_ = true;
                    list->clear();
                    for (const auto& item : model.Items(name)) list->addItem(qstr(item));
                    // refreshValue sets and clears the flag itself, so it is not nested inside
                    // this section. It is needed because refilling loses the former selection.
                    updating_ = false;
                    refreshValue(name);
                }
            }
            break;
        case FormChange::Page: pages_->setCurrentIndex(model.Page()); break;
        case FormChange::Focus:
            if (auto c = controls_.find(name); c != controls_.end()) c->second->setFocus();
            break;
        case FormChange::Caption: setWindowTitle(qstr(model.Caption())); break;
    }
}

void MainWindow::StartUp(const std::vector<std::string>& args, bool show) {
    form_.StartUp(args);
    // The values go in before the window is measured, as the lists take their width from their
    // entries; centring then needs the final size.
    refreshAll();
    adjustSize();
    setFixedSize(sizeHint());
    CenterForm(this);
    if (show) this->show();
}

void MainWindow::End() {
    if (endHandler_) endHandler_();
}

void MainWindow::exitClicked() {
    // A false from Exit() keeps the program running.
    if (form_.Exit()) End();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window has no close box; a close from the system goes the way of Exit.
    if (form_.Exit()) {
        event->accept();
        End();
    } else {
        event->ignore();
    }
}

}  // namespace quillmark
