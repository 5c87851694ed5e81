// SPDX-License-Identifier: GPL-3.0-or-later
// Every control that can hold the focus shows it plainly: the progress bar
// (reached by Up from RadioButton1) draws a frame, and the focused entry of each
// list stands out from the entry of a list without the focus.
#include "support/contrast.h"
#include "support/form1_fixture.h"

#include <QTest>

class TestForm1FocusVisible : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void progressBarFramesItsFocus();
    void focusedListEntryStandsOut_data();
    void focusedListEntryStandsOut();

private:
    std::unique_ptr<Form1Fixture> f_;
};

void TestForm1FocusVisible::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("books"));
    f_->tree->MakeFile(QStringLiteral("alpha.txt"));
    f_->tree->MakeFile(QStringLiteral("beta.txt"));
    QVERIFY(f_->Start());
}

void TestForm1FocusVisible::cleanup() {
    f_.reset();
}

void TestForm1FocusVisible::progressBarFramesItsFocus() {
    TForm1* form = f_->form;
    const QImage plain = form->ProgressBar1->grab().toImage();
    PressKey(Qt::Key_Tab, Qt::ShiftModifier); // wraps round to the radio button that is on
    QCOMPARE(QApplication::focusWidget(), form->RadioButton1);
    PressKey(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), form->ProgressBar1);
    const QImage focused = form->ProgressBar1->grab().toImage();
    // All round the bar, inside its edge, the frame contrasts with what was there.
    const int w = plain.width();
    const int h = plain.height();
    for (const QPoint at :
         {QPoint(w / 2, 1), QPoint(w / 2, h - 2), QPoint(1, h / 2), QPoint(w - 2, h / 2)}) {
        const double contrast = Contrast(focused.pixelColor(at), plain.pixelColor(at));
        QVERIFY2(contrast >= 3.0,
                 qPrintable(QStringLiteral("%1:1 at %2,%3").arg(contrast).arg(at.x()).arg(at.y())));
    }
    // Gone again once the focus moves on.
    PressKey(Qt::Key_Tab);
    QVERIFY(!form->ProgressBar1->hasFocus());
    QCOMPARE(form->ProgressBar1->grab().toImage(), plain);
}

void TestForm1FocusVisible::focusedListEntryStandsOut_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("backtabs");
    QTest::newRow("files, nothing selected yet") << QStringLiteral("files") << 2;
    QTest::newRow("directories, the open one selected") << QStringLiteral("directories") << 3;
}

void TestForm1FocusVisible::focusedListEntryStandsOut() {
    QFETCH(QString, list);
    QFETCH(int, backtabs);
    TForm1* form = f_->form;
    QListWidget* view = list == QStringLiteral("files")
                            ? static_cast<QListWidget*>(form->FileListBox1)
                            : static_cast<QListWidget*>(form->DirectoryListBox1);
    const QImage without = view->viewport()->grab().toImage();
    for (int i = 0; i < backtabs; ++i) {
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    }
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY(view->currentIndex().isValid());
    const QRect entry = view->visualRect(view->currentIndex());
    const QImage with = view->viewport()->grab().toImage();
    // The entry's outline, on every side, contrasts with the unfocused drawing.
    for (const QPoint at :
         {QPoint(entry.left(), entry.center().y()), QPoint(entry.right(), entry.center().y()),
          QPoint(entry.center().x(), entry.top()), QPoint(entry.center().x(), entry.bottom())}) {
        const double contrast = Contrast(with.pixelColor(at), without.pixelColor(at));
        QVERIFY2(contrast >= 3.0,
                 qPrintable(QStringLiteral("%1:1 at %2,%3").arg(contrast).arg(at.x()).arg(at.y())));
    }
}

QTEST_MAIN(TestForm1FocusVisible)
#include "form1_focus_visible_test.moc"
