// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop palette the texts drawn on the form (labels, radio
// captions) stay dark on its sky blue, while the edits, lists, button and
// progress bar take the desktop's colours.
#include "support/contrast.h"
#include "support/form1_fixture.h"

#include <QStyleOptionButton>
#include <QTest>

// Starts the window under a dark application palette and checks both the colours its controls are
// given and the pixels they draw. Texts drawn on the form are measured against the form's own
// colour, the remaining controls against DarkPalette(). The palette belongs to the whole
// application, so init() sets it before the window is built and cleanup() takes it back after the
// window is gone. One test starts again under the default palette and switches while the window is
// open.
class TestForm1Palette : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formTextsReadOnTheFormColour_data();
    void formTextsReadOnTheFormColour();
    void controlsFollowTheDesktop_data();
    void controlsFollowTheDesktop();
    void paletteChangedWhileRunning();

private:
    QWidget* Control(const QString& name) const;
    QRect TextArea(QWidget* control) const;

    std::unique_ptr<Form1Fixture> f_;
    // The canvas colour that the layout test expects as well; the two have to be changed together.
    const QColor formColour_{166, 202, 240};
};

void TestForm1Palette::init() {
    QApplication::setPalette(DarkPalette());
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeFile(QStringLiteral("sample.txt"));
    QVERIFY(f_->Start());
}

// Without the second step the dark palette would outlast the row that set it.
void TestForm1Palette::cleanup() {
    f_.reset();
    QApplication::setPalette(QPalette());
}

QWidget* TestForm1Palette::Control(const QString& name) const {
    // A list draws its entries and its base in its viewport.
    QWidget* control = f_->ControlNamed(name);
    // QListWidget is a scroll area: grabbing the list itself would bring in its frame and scroll
    // bars, and the entries are painted with the viewport's palette.
    auto* list = qobject_cast<QListWidget*>(control);
    return list != nullptr ? list->viewport() : control;
}

// Where the text is drawn: all of a label, a radio button's caption beside its indicator.
QRect TestForm1Palette::TextArea(QWidget* control) const {
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    return control->rect();
}

void TestForm1Palette::formTextsReadOnTheFormColour_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label1", "Label2", "RadioButton1", "RadioButton2", "RadioButton3"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestForm1Palette::formTextsReadOnTheFormColour() {
    QFETCH(QString, name);
    QWidget* control = Control(name);
    QCOMPARE(control->palette().color(QPalette::Window), formColour_);
    // The palette's promise only. A style may draw with another colour, which is why the drawn
    // pixels are measured below as well.
    QVERIFY(Contrast(control->palette().color(QPalette::WindowText), formColour_) >= 4.5);
    // What is actually drawn: the glyphs' cores against the form's colour.
    const QImage drawn = control->grab().toImage();
    // Limited to the caption's area: the indicator of a radio button has dark pixels of its own,
    // which could pass the check for a caption that cannot be read.
    const double contrast = StrongestContrast(drawn, TextArea(control), formColour_);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(contrast)));
}

void TestForm1Palette::controlsFollowTheDesktop_data() {
    QTest::addColumn<QString>("name");
    // Held as a plain int, so the test casts it back to a ColorRole before use.
    QTest::addColumn<int>("role");
    QTest::newRow("Edit1 base") << QStringLiteral("Edit1") << int(QPalette::Base);
    QTest::newRow("Edit1 text") << QStringLiteral("Edit1") << int(QPalette::Text);
    QTest::newRow("FileListBox1 base") << QStringLiteral("FileListBox1") << int(QPalette::Base);
    QTest::newRow("DirectoryListBox1 text")
        << QStringLiteral("DirectoryListBox1") << int(QPalette::Text);
    QTest::newRow("Button1 button") << QStringLiteral("Button1") << int(QPalette::Button);
    QTest::newRow("Button1 text") << QStringLiteral("Button1") << int(QPalette::ButtonText);
    QTest::newRow("ProgressBar1 highlight")
        << QStringLiteral("ProgressBar1") << int(QPalette::Highlight);
}

void TestForm1Palette::controlsFollowTheDesktop() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QWidget* control = Control(name);
    const auto paletteRole = static_cast<QPalette::ColorRole>(role);
    QCOMPARE(control->palette().color(paletteRole), DarkPalette().color(paletteRole));
    if (paletteRole == QPalette::Base) {
        // Drawn so: the middle of an empty edit or list is the desktop's base.
        const QImage drawn = control->grab().toImage();
        // Centred across but only four pixels above the bottom: row 17 of a 21-pixel edit, and in
        // the file list far below its single 13-pixel entry, so no text falls on the sampled
        // point.
        const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() - 4);
        // Equal colours have a contrast of 1:1; the small margin tolerates a slight difference in
        // shade.
        QVERIFY2(Contrast(middle, DarkPalette().color(QPalette::Base)) < 1.1,
                 qPrintable(middle.name()));
    }
}

void TestForm1Palette::paletteChangedWhileRunning() {
    // The window made by init() was built under the dark palette, so it is dropped and another one
    // started under the default palette before the switch.
    f_.reset();
    QApplication::setPalette(QPalette());
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->Start());
    QApplication::setPalette(DarkPalette());
    // Waits until the change has reached an edit; the texts below are then grabbed once, without
    // retrying.
    QTRY_COMPARE(f_->form->Edit1->palette().color(QPalette::Base),
                 DarkPalette().color(QPalette::Base));
    for (QWidget* text :
         std::initializer_list<QWidget*>{f_->form->Label1, f_->form->RadioButton2}) {
        const QImage drawn = text->grab().toImage();
        QVERIFY(StrongestContrast(drawn, TextArea(text), formColour_) >= 4.5);
    }
}

QTEST_MAIN(TestForm1Palette)
#include "form1_palette_test.moc"
