// The six option pages of the main window, control by control in reading order.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/gui/MainWindow.h"

namespace quillmark {

namespace {

// Builds the widgets of the six option pages and gives the controls their object names; no signal
// is connected and no value is filled in here. Small helpers create and name a widget, and each
// page function arranges such widgets in layouts inside a fixed-size group box, which the window's
// constructor puts on its stack. Widgets start without a parent and get one through the layout or
// tab they are added to, which is also what lets bindControls find them. Members of a numbered set
// are named by array and index, so ("chkGeneric", 26) becomes "chkGeneric_26". A name must be
// unique in the window, because bindControls keeps one widget per name.
QString name(const char* array, int index) { return QString("%1_%2").arg(array).arg(index); }

// Returns the widget with its own type rather than as QWidget, so a caller can name it and go on
// with calls such as setDisplayFormat or setReadOnly.
template <typename W>
W* named(W* widget, const QString& objectName) {
    widget->setObjectName(objectName);
    return widget;
}

QCheckBox* check(const QString& objectName, const QString& caption) {
    return named(new QCheckBox(caption), objectName);
}

// The index is more than a part of the name: bindControls splits it off again and uses it as the
// button's id. Index 3 of "optRecordSource" thus reaches the model as SetChoice("optRecordSource",
// 3), and renumbering a button changes which choice it stands for.
QRadioButton* radio(const char* group, int index, const QString& caption) {
    return named(new QRadioButton(caption), name(group, index));
}

QLineEdit* edit(const QString& objectName, int width = 0) {
    auto* box = named(new QLineEdit, objectName);
    // A width of 0 leaves the box free to grow with its row, as for file names; a positive one
    // fixes it in pixels, as for record numbers.
    if (width > 0) box->setFixedWidth(width);
    return box;
}

QPushButton* button(const QString& objectName, const QString& caption) {
    return named(new QPushButton(caption), objectName);
}

QLabel* label(const QString& text, bool wrap = false) {
    auto* l = new QLabel(text);
    // Without a fixed format QLabel guesses from the text whether it is rich text; the captions
    // are to appear as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

QLabel* heading(const QString& text) {
    auto* l = label(text);
    // Starts from the label's own font and changes the weight alone, so that the size can still
    // follow the window's small font.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QDateEdit* datePicker(const QString& objectName) {
    auto* d = named(new QDateEdit, objectName);
    // Affects the display alone. The binding passes the date on as year, month and day, not as
    // this text.
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    return d;
}

// A list as wide as its longest entry, or, with fitColumn, as wide as its column allows.
QComboBox* combo(const QString& objectName, bool fitColumn = false) {
    // The list is created empty. Its entries come from the model when MainWindow first refreshes
    // the control.
    auto* c = named(new QComboBox, objectName);
    if (fitColumn) {
        // Under this policy the length of the entries no longer counts, and the list asks for room
        // for 12 characters. A long entry therefore cannot push the column wider than its share of
        // the page.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    } else {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    return c;
}

// A row of widgets (nullptr adds stretch), indented by indent pixels.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, int indent = 0) {
    // Has no parent yet; the caller hands it to addLayout, which takes ownership.
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(indent, 0, 0, 0);
    for (QWidget* w : widgets) {
        // A stretch at the end of a row keeps the widgets before it together at the left instead
        // of spreading them over the page.
        if (w) layout->addWidget(w);
        else layout->addStretch(1);
    }
    return layout;
}

QGroupBox* page(int index, const QString& caption) {
    auto* box = named(new QGroupBox(caption), name("frmMajor", index));
    // The same measures as the stack in the MainWindow constructor, 9135 / 15 = 609 by 10815 / 15
    // = 721 pixels. The two have to be changed together, or a page is cut off or leaves a gap.
    box->setFixedSize(Twips(9135), Twips(10815));
    return box;
}

// An empty caption is allowed and gives a plain border without a title.
QGroupBox* frame(const QString& objectName, const QString& caption) {
    return named(new QGroupBox(caption), objectName);
}

// The 040 $b and $e boxes of change n, under its check box.
QHBoxLayout* filters040(int n, int indent = 20) {
    // For n = 1 the boxes are "txt040b_1" and "txt040e_1". The page for bibliographic records uses
    // the numbers 0 to 9 once each, so a new pair needs a number of its own.
    return row({label("040 $b"), edit(name("txt040b", n), 60), label("040 $e"), edit(name("txt040e", n), 60), nullptr},
               indent);
}

// A limit: the text before, the read-only box with the records, the spinner and the text after.
QHBoxLayout* limit(int n, const QString& before, const QString& after) {
    auto* shown = edit(name("txtUpDown1", n), 80);
    // The user changes the number with the spinner. The two widgets are not connected to each
    // other: the box shows the text that the model holds under "txtUpDown1_n", while the spinner
    // reports its value under "UpDown1_n".
    shown->setReadOnly(true);
    shown->setAlignment(Qt::AlignRight);
    auto* spinner = named(new QSpinBox, name("UpDown1", n));
    spinner->setFixedWidth(64);
    auto* layout = row({label(before), shown, spinner});
    // The stretch of 1 gives the trailing text the rest of the row, and wrapping lets a long
    // explanation run over several lines within the fixed page width.
    layout->addWidget(label(after, true), 1);
    return layout;
}

// Pixels by which a control is set in to show that it belongs to the one above it.
constexpr int kIndent = 22;

}  // namespace

QWidget* MainWindow::buildPage0() {
    auto* p = page(0, "Define and select Quillmark profiles");
    auto* layout = new QHBoxLayout(p);
    // MainWindow::refresh fetches this name with at() and casts the result to QListWidget without
    // a check, so neither the name nor the widget's type can change here alone.
    layout->addWidget(named(new QListWidget, "lstProfile"), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(button(name("cmdProfile", 0), "Ne&w ..."));
    // The index is what ProfileButtonClick receives, and it does not follow the order on screen:
    // New sends 0, Rename 2 and Delete 1.
    buttons->addWidget(button(name("cmdProfile", 2), "&Rename"));
    buttons->addWidget(button(name("cmdProfile", 1), "&Delete"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return p;
}

QWidget* MainWindow::buildPage1() {
    auto* p = page(1, "Identify the source of records to convert");
    auto* v = new QVBoxLayout(p);
    // Makes a new label for each row, since a widget can stand in one place only.
    auto from = [] { return label("From:"); };
    v->addWidget(heading("General"));
    // The ten optRecordSource buttons are spread over three headings but form one group, because
    // bindControls groups them by name. Picking a bibliographic source therefore clears an
    // authority one. The numbers 0 to 9 are the stored choice and run across the headings, not
    // down the page.
    v->addWidget(radio("optRecordSource", 0, "File of MARC records (any mixture of bibliographic and authority)"));
    // The number of a cmdBrowse button is passed to BrowseClick, so it has to fit the box beside
    // it: 0 belongs to the file of MARC records.
    v->addLayout(row({edit("txtMarcRecord"), button(name("cmdBrowse", 0), "Browse ...")}, kIndent));
    v->addWidget(check(name("chkGeneric", 26), "Include only a range of records from the file"));
    v->addLayout(row({from(), edit("txtFileFrom", 90), label("to"), edit("txtFileTo", 90), label("inclusive"), nullptr},
                     kIndent));
    v->addWidget(heading("Authority"));
    v->addWidget(radio("optRecordSource", 1, "File of Voyager authority record IDs (Voyager users only)"));
    v->addLayout(row({edit("txtVoyagerAuthorityIDs"), button(name("cmdBrowse", 1), "Browse ...")}, kIndent));
    v->addWidget(radio("optRecordSource", 3, "Range of Voyager authority record IDs (Voyager users only)"));
    v->addLayout(row({from(), edit("txtAuthorityFrom", 90), label("to"), edit("txtAuthorityTo", 90),
                      label("inclusive"), nullptr},
                     kIndent));
    v->addWidget(radio("optRecordSource", 5, "Begin with authority record #1 and proceed to the last record"));
    v->addLayout(row({label("Next record to examine:"), edit("txtNextAuthority", 90), nullptr}, kIndent));
    v->addWidget(radio("optRecordSource", 7, "File of authority 010s"));
    // Browse button 3 stands before number 2, which belongs to the bibliographic ID file further
    // down; the numbers follow no order on the page.
    v->addLayout(row({edit("txtAuthority010s"), button(name("cmdBrowse", 3), "Browse ...")}, kIndent));
    v->addWidget(
        radio("optRecordSource", 8, "Authority records created and/or updated between these dates (inclusive)"));
    // Index 0 is the start of the period and index 1 its end. The bibliographic dates below have a
    // pair of their own, DTPicker1B, so the two periods are kept apart.
    v->addLayout(
        row({from(), datePicker(name("DTPicker1A", 0)), label("to"), datePicker(name("DTPicker1A", 1)), nullptr},
            kIndent));
    v->addWidget(heading("Bibliographic"));
    v->addWidget(radio("optRecordSource", 2, "File of Voyager bibliographic record IDs (Voyager users only)"));
    v->addLayout(row({edit("txtVoyagerBibIDs"), button(name("cmdBrowse", 2), "Browse ...")}, kIndent));
    v->addWidget(radio("optRecordSource", 4, "Range of Voyager bibliographic record IDs (Voyager users only)"));
    v->addLayout(row({from(), edit("txtBibliographicFrom", 90), label("to"), edit("txtBibliographicTo", 90),
                      label("inclusive"), nullptr},
                     kIndent));
    v->addWidget(radio("optRecordSource", 6, "Begin with bibliographic record #1 and proceed to the last record"));
    v->addLayout(row({label("Next record to examine:"), edit("txtNextBibliographic", 90), nullptr}, kIndent));
    v->addWidget(
        radio("optRecordSource", 9, "Bibliographic records created and/or updated between these dates (inclusive)"));
    v->addLayout(
        row({from(), datePicker(name("DTPicker1B", 0)), label("to"), datePicker(name("DTPicker1B", 1)), nullptr},
            kIndent));
    // Takes up the height left over on the fixed-size page, so the rows stay packed at the top.
    v->addStretch(1);
    return p;
}

QWidget* MainWindow::buildPage2() {
    auto* p = page(2, "General conversion options");
    auto* v = new QVBoxLayout(p);

    // Narrower margins than the other pages leave to the style, as this page holds a two-column
    // grid, a frame, the folders and three limits in the same fixed height.
    v->setContentsMargins(6, 6, 6, 6);
    auto* f13 = frame("Frame13", "");
    auto* g = new QGridLayout(f13);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(6);
    // The last two numbers are the spans: one row high and two columns wide, so the long captions
    // of the first two rows run across both columns.
    g->addWidget(check("chkAccessFields", "Make changes to access fields"), 0, 0, 1, 2);
    g->addWidget(check(name("chkGeneric", 6), "Conference names: possibility of 'ongoing' nature must be considered"),
                 1, 0, 1, 2);
    // The numbers are the chkGeneric indexes under which the settings are kept; the position in
    // the list decides just the row on screen. Entries can be moved freely, but must keep their
    // number.
    const std::pair<int, const char*> left[] = {
        {7, "Personal names: 'b' at start of $d becomes 'born'"},
        {8, "Personal names: 'd' at start of $d becomes 'died'"},
        {9, "Subfield $m, etc.: use 'cello' not 'violoncello'"},
        {10, "Bible: omit 'Apocrypha'"},
        {15, "Bible: 'Selections' is authorized"},
    };
    const std::pair<int, const char*> right[] = {
        {11, "OK to change dates in X50 subfield $a"},
        {12, "OK to change dates in X5X subfield $y"},
        {13, "OK to change 'violoncello' in X50 subfield $a"},
        {21, "OK to change 'violoncello' in X55 subfield $a"},
        {27, "Make 'Department' changes"},
    };
    // Fills rows 2 to 6, below the two wide rows, with one entry of each list per row. Both lists
    // must have five entries; a sixth pair would need a higher bound here and a later row than 7
    // for the block that follows.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(check(name("chkGeneric", left[i].first), left[i].second), 2 + i, 0);
        g->addWidget(check(name("chkGeneric", right[i].first), right[i].second), 2 + i, 1);
    }
    // A layout of its own carries the indent, since a grid cell has no left margin to set.
    auto* indented = new QVBoxLayout;
    indented->setContentsMargins(kIndent, 0, 0, 0);
    indented->addWidget(check(name("chkGeneric", 17), "Create 'before' archive file of changed records"));
    indented->addWidget(check(name("chkGeneric", 18), "Create review file of not-changed records"));
    g->addLayout(indented, 7, 0, 1, 2);
    v->addWidget(f13);

    v->addWidget(check("chkIgnoreChangeToSfdOrder", "Ignore changes that involve only subfield order"));

    auto* f10 = frame("Frame10", "Punctuation within a changed field");
    auto* f10v = new QVBoxLayout(f10);
    f10v->addWidget(check(name("chkGeneric", 23), "Allow comma after hyphen before subfield $e"));
    // No width is given, so the box takes what the label leaves of the row.
    f10v->addLayout(row({label("Add no full stop preceding subfield $t following:"), edit("txtAddNoFullStopT")}));
    f10v->addWidget(check(name("chkGeneric", 24), "Include space after hyphen, before full stop or comma"));
    v->addWidget(f10);

    // A grid rather than two rows, so that both boxes start at the same left edge although their
    // labels differ in length.
    auto* folders = new QGridLayout;
    folders->addWidget(label("Folder for reports:"), 0, 0);
    folders->addWidget(edit("txtFolderForReports"), 0, 1);
    folders->addWidget(label("Folder for configuration files:"), 1, 0);
    folders->addWidget(edit("txtFolderForConfiguration"), 1, 1);
    v->addLayout(folders);

    // The limits are numbered 0, 2 and 3 here; number 1 is on the page for Voyager users.
    v->addLayout(limit(0, "Change no more than ", "records (Value of 0 means: do everything in the input)"));
    v->addLayout(limit(2, "Records per 'before and after' file", "(Value of 0 means: no BNA file)"));
    v->addLayout(limit(3, "Segment MARC output files with", "records per file (Value of 0 means: all in one file)"));
    v->addStretch(1);
    return p;
}

QWidget* MainWindow::buildPage3() {
    auto* p = page(3, "Options for authority records");
    auto* v = new QVBoxLayout(p);
    // The open tab is itself a value of the form: bindControls stores it as the choice of
    // "SSTab2". Adding the first tab makes it current, but that happens before the signal is
    // connected and so does not reach the model.
    auto* tabs = named(new QTabWidget, "SSTab2");
    v->addWidget(tabs);

    auto* inclusion = new QWidget;
    auto* iv = new QVBoxLayout(inclusion);
    auto* f1 = frame(name("Frame1", 0), "Inclusion");
    auto* f1v = new QVBoxLayout(f1);
    // Two separate check boxes in spite of the shared name: any combination of them can be on,
    // unlike the radio buttons, whose shared name makes them exclude each other.
    f1v->addWidget(check(name("chkLocalAuthorityOnly", 0), "Include locally-created authority records"));
    f1v->addWidget(check(name("chkLocalAuthorityOnly", 1), "Include LC-type records (010 $a present)"));
    f1v->addWidget(label("Consider only LC-type records with these 010 prefixes:"));
    f1v->addWidget(edit("txtLccnPrefix"));
    f1v->addWidget(label("('Blank' means: include them all.)"));
    iv->addWidget(f1);
    iv->addWidget(label("Database containing digested LCCN/ISNI pairs"));
    iv->addLayout(row({edit("txtIsniDatabase"), button(name("cmdBrowse", 4), "Browse ...")}));
    iv->addWidget(check("chkSkipIsniAssignment", "Skip ISNI assignment"));
    iv->addStretch(1);
    // The tab's position is its number in the model, so Inclusion is 0, Changes 1 and Output 2. A
    // tab put in between would shift the meaning of a stored choice.
    tabs->addTab(inclusion, "Inclusion");

    auto* changes = new QWidget;
    auto* cv = new QVBoxLayout(changes);
    // The stretch at the end leaves the list at the width of its longest entry.
    cv->addLayout(row({label("Conversion mode"), combo("cmbAuthorityConversionMode"), nullptr}));
    auto* pairs = new QGridLayout;
    pairs->addWidget(check(name("chkGeneric", 20), "Force 'blank' in authority Leader/09 to 'a'"), 0, 0);
    pairs->addWidget(check(name("chkGeneric", 35), "X00 $c: all are 'acceptable as found'"), 0, 1);
    pairs->addWidget(check("chkAuthorityReset005", "Reset the 005 field in changed records"), 1, 0);
    pairs->addWidget(check(name("chkGeneric", 28), "Add qualifier to 410s for initials"), 1, 1);
    cv->addLayout(pairs);
    auto* columns = new QHBoxLayout;
    auto* f046 = frame(name("Frame1", 1), "046 field");
    auto* f046v = new QVBoxLayout(f046);
    f046v->addWidget(check(name("chkGeneric", 29), "Insert hyphens "));
    // Wrapped, because the frame gets half of the page's width and the text on one line would
    // force the column wider.
    f046v->addWidget(label("No 046 birth date if 100 $d death date is before", true));
    // By the captions, box 0 holds the limit for leaving out a birth date and box 1 the one for a
    // death date.
    f046v->addWidget(edit(name("txt046", 0), 60));
    f046v->addWidget(label("No 046 death date if 100 $d birth date is before", true));
    f046v->addWidget(edit(name("txt046", 1), 60));
    f046v->addStretch(1);
    columns->addWidget(f046, 1);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(check(name("chkGeneric", 34), "410: Use default qualifier '(Organization)'"));
    rightColumn->addWidget(label("Handling of 4XX created from 1XX"));
    rightColumn->addWidget(combo("cmbHandlingOf1XXFrom4XX"));
    auto* f7 = frame("Frame7", "");
    auto* f7v = new QVBoxLayout(f7);
    f7v->addWidget(check(name("chkGeneric", 16), "Attempt to generate 510 fields for 'Hierarchical superior'"));
    // One group with the choices 0, 1 and 2. Nothing here ties the buttons to the check box above
    // them; whether they can be used comes from the model's Enabled state for each name.
    f7v->addWidget(radio("optAdd510Option", 0, "Add all of them anyway"));
    f7v->addWidget(radio("optAdd510Option", 1, "Add the verified ones"));
    f7v->addWidget(radio("optAdd510Option", 2, "Add none of them"));
    rightColumn->addWidget(f7);
    // Equal stretch on both sides splits the width evenly between the 046 frame and the right
    // column.
    columns->addLayout(rightColumn, 1);
    cv->addLayout(columns);
    cv->addWidget(
        check(name("chkGeneric", 36), "Fields 368+ from spreadsheet: add even if field with same tag is present"));
    cv->addWidget(check("chkAttempt678Conversion", "Attempt to convert 678 fields into 046 and 670 fields"));
    auto* lower = new QHBoxLayout;
    auto* f8 = frame("Frame8", "368 field (other attributes)");
    auto* f8v = new QVBoxLayout(f8);
    // Four independent boxes, numbered 0 to 3 by the kind of name, so several can be on together.
    f8v->addWidget(check(name("chkField368", 0), "Personal (subfield $d)"));
    f8v->addWidget(check(name("chkField368", 1), "Corporate (subfield $a)"));
    f8v->addWidget(check(name("chkField368", 2), "Conference (subfield $a)"));
    f8v->addWidget(check(name("chkField368", 3), "Geographic (subfield $b)"));
    lower->addWidget(f8, 1);
    auto* f9 = frame("Frame9", "382 field (medium of performance)");
    auto* f9v = new QVBoxLayout(f9);
    f9v->addWidget(radio("optField382", 0, "Use only subfield $a"));
    f9v->addWidget(radio("optField382", 1, "Use all possible subfields"));
    f9v->addStretch(1);
    lower->addWidget(f9, 1);
    cv->addLayout(lower);
    cv->addWidget(
        check("chkField377ContainsSubfieldL", "377 field (language): include both $a (code) and $l (name)"));
    cv->addStretch(1);
    tabs->addTab(changes, "Changes");

    auto* output = new QWidget;
    auto* ov = new QVBoxLayout(output);
    auto* f4 = frame("Frame4", "Primary MARC authority output file");
    auto* f4v = new QVBoxLayout(f4);
    f4v->addWidget(radio("optAuthorityOutput", 0, "Output file contains only changed records"));
    f4v->addWidget(radio("optAuthorityOutput", 1, "Output file contains all records from input file"));
    f4v->addWidget(label("Output only LC-type  records with these prefixes:"));
    f4v->addWidget(edit("txtPrimaryOutputLccnPrefixes"));
    f4v->addWidget(check(name("chkRecordSegmentation", 0), "Record segmentation applies to primary file"));
    ov->addWidget(f4);
    auto* f11 = frame("Frame11", "");
    auto* f11v = new QVBoxLayout(f11);
    f11v->addWidget(check("chkSecondaryAuthorityFile", "Create secondary MARC authority output file"));
    // The 2 belongs to the array name and not to the index: "optAuthorityOutput2_0" is split at
    // its last underscore into "optAuthorityOutput2" and 0. That keeps this group apart from
    // optAuthorityOutput in the frame above, and both can hold a choice at the same time.
    f11v->addWidget(radio("optAuthorityOutput2", 0, "Output file contains only changed records"));
    f11v->addWidget(radio("optAuthorityOutput2", 1, "Output file contains all records from input file"));
    f11v->addWidget(label("Output only LC-type  records with these prefixes:"));
    f11v->addWidget(edit("txtSecondaryOutputLccnPrefixes"));
    // Index 1 is the secondary file and index 0 the primary one above, so segmentation is switched
    // separately for each.
    f11v->addWidget(check(name("chkRecordSegmentation", 1), "Record segmentation applies to secondary file"));
    ov->addWidget(f11);
    ov->addStretch(1);
    tabs->addTab(output, "Output");
    return p;
}

QWidget* MainWindow::buildPage4() {
    auto* p = page(4, "Options for bibliographic records");
    auto* v = new QVBoxLayout(p);
    // Bound under its own name, so this page and the authority page each remember their open tab.
    auto* tabs = named(new QTabWidget, "SSTab1");
    v->addWidget(tabs);

    auto* part1 = new QWidget;
    auto* p1 = new QHBoxLayout(part1);
    auto* l1 = new QVBoxLayout;
    l1->addWidget(check(name("chkGeneric", 19), "Force 'blank' in bibliographic Leader/09 to 'a'"));
    l1->addWidget(check("chkOclcNumberFormat", "Regularize OCLC numbers in 035 fields"));
    // Sets in the two boxes that refine the OCLC number option above them.
    auto* oclc = new QVBoxLayout;
    oclc->setContentsMargins(kIndent, 0, 0, 0);
    oclc->addWidget(check("chkOclcPrefix", "Include aphabetic prefix"));
    oclc->addWidget(check("chkOclcZeroes", "Include leading zeroes"));
    l1->addLayout(oclc);
    l1->addWidget(check(name("chkGeneric", 30), "Insert hyphens into bibliographic 046 fields"));
    l1->addWidget(check("chkRdaDelete245h", "Delete 245 $h"));
    l1->addLayout(filters040(1));
    l1->addWidget(check("chkDeleteHElsewhere", "Delete $h in other access fields"));
    // The filter numbers do not follow the screen: 9 comes second here and 0 stands on the next
    // tab. What counts is that the number stays with its check box.
    l1->addLayout(filters040(9));
    l1->addWidget(check("chkRda245", "Expand abbreviations in 245"));
    l1->addLayout(filters040(2));
    l1->addStretch(1);
    auto* r1 = new QVBoxLayout;
    r1->addWidget(check("chkRda255", "Expand abbreviations in 255"));
    r1->addLayout(filters040(3));
    r1->addWidget(check("chkRda260", "Expand abbreviations in 260"));
    r1->addLayout(filters040(4));
    r1->addStretch(1);
    // Both columns get the same share of the width, whatever the length of their captions.
    p1->addLayout(l1, 1);
    p1->addLayout(r1, 1);
    tabs->addTab(part1, "Changes, pt. 1");

    auto* part2 = new QWidget;
    auto* p2 = new QHBoxLayout(part2);
    auto* l2 = new QVBoxLayout;
    l2->addWidget(check("chkRda300", "Expand abbreviations in 300"));
    l2->addLayout(filters040(5));
    auto* pagination = new QVBoxLayout;
    pagination->setContentsMargins(kIndent, 0, 0, 0);
    pagination->addWidget(check("chkRdaReplaceBracketedNumbers", "Replace bracketed numbers"));
    pagination->addWidget(check("chkRdaCombineUnnumberedSequences", "Combine adjacent unnumbered sequences"));
    l2->addLayout(pagination);
    auto* f12 = frame("Frame12", "");
    auto* f12v = new QVBoxLayout(f12);
    f12v->addWidget(check("chkRda300Electronic", "300 $a for electronic resources"));
    f12v->addWidget(radio("optElectronicResource", 0, "1 electronic resource (...)"));
    f12v->addWidget(radio("optElectronicResource", 1, "electronic resource (...)"));
    // No indent, so the filters line up with the radio buttons of the same frame; the default of
    // 20 pixels is for filters that stand under a check box.
    f12v->addLayout(filters040(6, 0));
    l2->addWidget(f12);
    l2->addWidget(check(name("chkGeneric", 31), "Change 400-440 to 490, add 800-830"));
    auto* series = new QVBoxLayout;
    series->setContentsMargins(kIndent, 0, 0, 0);
    series->addWidget(check(name("chkGeneric", 32), "Retain $x in the 8XX field"));
    l2->addLayout(series);
    l2->addStretch(1);
    auto* r2 = new QVBoxLayout;
    r2->addWidget(check("chkRda3xxFields", "Generate 336, 337, 338 fields"));
    r2->addLayout(filters040(0));
    r2->addWidget(check("chkRda3xxBothAAndB", "Supply both $a and $b"));
    r2->addWidget(label("Force 336 to:"));
    // The three Force lists stand in a half-width column, so they are made to fit it rather than
    // to show their longest entry in full.
    r2->addWidget(combo("cmbForce336", true));
    r2->addWidget(label("Force 337 to:"));
    r2->addWidget(combo("cmbForce337", true));
    r2->addWidget(label("Force 338 to:"));
    r2->addWidget(combo("cmbForce338", true));
    r2->addWidget(check("chkRda5xx", "Expand abbreviations in 5XX"));
    r2->addLayout(filters040(7));
    r2->addWidget(check("chkRda502", "Re-cast 502 field"));
    r2->addLayout(filters040(8));
    r2->addWidget(check(name("chkGeneric", 22), "Treat all 600-651 fields same as LCSH"));
    r2->addStretch(1);
    p2->addLayout(l2, 1);
    p2->addLayout(r2, 1);
    tabs->addTab(part2, "Changes, pt. 2");

    auto* reports = new QWidget;
    auto* rv = new QVBoxLayout(reports);
    auto* f6 = frame("Frame6", "Reports of non-RDA elements in bibliographic records");
    auto* f6v = new QVBoxLayout(f6);
    // The first number is the chkGeneric index, and the order of the list is the order on screen.
    // In a check box caption a single ampersand marks the shortcut letter, so "&&" is written to
    // show one ampersand.
    const std::pair<int, const char*> reportChecks[] = {
        {0, "Musical ensembles, in subfield $m"},
        {1, "'Polyglot' or '&&', in subfield $l"},
        {2, "Treaties"},
        {3, "Librettos and texts"},
        {4, "Conferences"},
        {5, "X00 subfield $c not recognized"},
        {14, "'Selections' in Bible headings (if not authorized)"},
        {25, "'and' in X1X subfield $c"},
    };
    for (const auto& [index, caption] : reportChecks) f6v->addWidget(check(name("chkGeneric", index), caption));
    rv->addWidget(f6);
    auto* f5 = frame("Frame5", "Fields not wanted in bibliographic 'before and after' report");
    auto* f5g = new QGridLayout(f5);
    // Filled column by column: boxes 0 and 1 stand in the left column, 2 and 3 in the right.
    f5g->addWidget(check(name("chkBibOmit", 0), "Omit 040-090"), 0, 0);
    f5g->addWidget(check(name("chkBibOmit", 1), "Omit 260-299"), 1, 0);
    f5g->addWidget(check(name("chkBibOmit", 2), "Omit 3XX"), 0, 1);
    f5g->addWidget(check(name("chkBibOmit", 3), "Omit 5XX"), 1, 1);
    rv->addWidget(f5);
    auto* f2 = frame("Frame2", "Bibliographic MARC output file");
    auto* f2v = new QVBoxLayout(f2);
    // The choice is 0 for changed records and 1 for all records, the same numbering as in the two
    // authority output groups.
    f2v->addWidget(radio("optBibliographicOutput", 0, "Output file contains only changed records"));
    f2v->addWidget(radio("optBibliographicOutput", 1, "Output file contains all records from input file"));
    rv->addWidget(f2);
    rv->addStretch(1);
    tabs->addTab(reports, "Output and reports");
    return p;
}

QWidget* MainWindow::buildPage5() {
    auto* p = page(5, "Options for Voyager users only");
    auto* v = new QVBoxLayout(p);
    auto* f3 = frame("Frame3", "For Voyager users only");
    auto* f3v = new QVBoxLayout(f3);
    f3v->addWidget(check("chkProduction", "&Write changed records directly back to Voyager"));
    // Uses limit number 1, which the general options page leaves out; reusing 0, 2 or 3 would give
    // two widgets the same name.
    f3v->addLayout(limit(1, "Inspect no more than ", "records"));
    f3v->addWidget(label("This limit only applies if the program is reading a range of Voyager record IDs.", true));
    // The caption is one string in two pieces, and the blank at the end of the first keeps "not"
    // and "update" apart.
    f3v->addWidget(check(name("chkGeneric", 33),
                         "If removal of 035 field with Voyager bibliographic record ID is the only change, do not "
                         "update"));
    v->addWidget(f3);
    v->addStretch(1);
    return p;
}

}  // namespace quillmark
