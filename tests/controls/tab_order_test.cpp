// SPDX-License-Identifier: GPL-3.0-or-later
// Tab and Shift+Tab pass the tab stops (only the radio button that is on);
// arrows on the button and the radio buttons go to the tab-order neighbours,
// and Down or Right on the progress bar back to the mode that is on.
#include "support/recording_application.h"
#include "support/sample_form.h"

#include <QTest>

// Drives a shown SampleForm with key presses and checks by control name where the focus lands. Qt
// Test runs init() and cleanup() around each data row, so no radio state, focus or entry count
// carries over from one row to the next. A test first sets the radio button or the focus it
// depends on, then presses keys, then reads the application's focus widget. Where the mode matters
// too, it also compares the radio buttons' states and the form's entered counts.
class TestTabOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabPassesTabStops_data();
    void tabPassesTabStops();
    void arrowsMoveToNeighbours_data();
    void arrowsMoveToNeighbours();
    void barLeadsBackToTheModeThatIsOn_data();
    void barLeadsBackToTheModeThatIsOn();
    void editsAndListsKeepTheirArrows_data();
    void editsAndListsKeepTheirArrows();

private:
    QStringList Walk(Qt::KeyboardModifiers modifiers, int steps);

    // Declared before the form, so that implicit destruction, which runs in reverse, also takes
    // the form down first, as cleanup() does.
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
};

void TestTabOrder::init() {
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    // A failed check in init() makes Qt Test skip the test function, so no row runs on a form that
    // did not become active.
    QVERIFY(form_->ShowActive());
}

void TestTabOrder::cleanup() {
    form_.reset();
    application_.reset();
}

// Records the focused control after each press, so the control the walk starts from appears only
// if the focus comes round to it again.
QStringList TestTabOrder::Walk(Qt::KeyboardModifiers modifiers, int steps) {
    QStringList visited;
    for (int i = 0; i < steps; ++i) {
        PressKey(Qt::Key_Tab, modifiers);
        visited << form_->NameOf(QApplication::focusWidget());
    }
    return visited;
}

void TestTabOrder::tabPassesTabStops_data() {
    QTest::addColumn<QString>("radioOn");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("visited");
    // The form opens with the focus on edit1: the first Tab reaches edit2 and the sixth closes the
    // circle at edit1. The bar and the two radio buttons that are off are absent from the list
    // because Tab skips them.
    QTest::newRow("first on") << QStringLiteral("radio1") << false
                              << QStringLiteral("edit2 button directories files radio1 edit1");
    QTest::newRow("second on") << QStringLiteral("radio2") << false
                               << QStringLiteral("edit2 button directories files radio2 edit1");
    QTest::newRow("third on") << QStringLiteral("radio3") << false
                              << QStringLiteral("edit2 button directories files radio3 edit1");
    // The same circle the other way: from edit1 the first Shift+Tab wraps to the radio button that
    // is on, and the sixth is back at edit1.
    QTest::newRow("backwards, second on")
        << QStringLiteral("radio2") << true
        << QStringLiteral("radio2 files directories button edit2 edit1");
}

void TestTabOrder::tabPassesTabStops() {
    QFETCH(QString, radioOn);
    QFETCH(bool, backwards);
    QFETCH(QString, visited);
    static_cast<TRadioButton*>(form_->ControlNamed(radioOn))->SetChecked(true);
    // Six steps are one full round: two edits, the button, two lists and a single radio button. A
    // further tab stop would push edit1 off the end of the list and fail the comparison.
    QCOMPARE(Walk(backwards ? Qt::ShiftModifier : Qt::NoModifier, 6).join(QLatin1Char(' ')),
             visited);
}

void TestTabOrder::arrowsMoveToNeighbours_data() {
    QTest::addColumn<QString>("from");
    // Keys travel as int, a type the data table knows without registration, and are cast back to
    // Qt::Key before the press.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("radioOn");
    // The rows for the button turn no radio button on themselves, so the radio1 they expect is the
    // form's initial mode, which the arrow must leave alone.
    QTest::newRow("Up on the button") << QStringLiteral("button") << int(Qt::Key_Up)
                                      << QStringLiteral("edit2") << QStringLiteral("radio1");
    QTest::newRow("Left on the button") << QStringLiteral("button") << int(Qt::Key_Left)
                                        << QStringLiteral("edit2") << QStringLiteral("radio1");
    QTest::newRow("Down on the button")
        << QStringLiteral("button") << int(Qt::Key_Down) << QStringLiteral("directories")
        << QStringLiteral("radio1");
    QTest::newRow("Right on the button")
        << QStringLiteral("button") << int(Qt::Key_Right) << QStringLiteral("directories")
        << QStringLiteral("radio1");
    // The bar is the neighbour before radio1 although Tab never stops there. It is no radio
    // button, so radio1 stays on.
    QTest::newRow("Up on the first radio reaches the bar")
        << QStringLiteral("radio1") << int(Qt::Key_Up) << QStringLiteral("bar")
        << QStringLiteral("radio1");
    QTest::newRow("Left on the first radio reaches the bar")
        << QStringLiteral("radio1") << int(Qt::Key_Left) << QStringLiteral("bar")
        << QStringLiteral("radio1");
    QTest::newRow("Down on the first radio turns the second on")
        << QStringLiteral("radio1") << int(Qt::Key_Down) << QStringLiteral("radio2")
        << QStringLiteral("radio2");
    QTest::newRow("Up on the third radio turns the second on")
        << QStringLiteral("radio3") << int(Qt::Key_Up) << QStringLiteral("radio2")
        << QStringLiteral("radio2");
    // Past the last control the order wraps to the first. Since edit1 is no radio button, radio3
    // remains the mode that is on.
    QTest::newRow("Down on the last radio wraps to the first edit")
        << QStringLiteral("radio3") << int(Qt::Key_Down) << QStringLiteral("edit1")
        << QStringLiteral("radio3");
}

void TestTabOrder::arrowsMoveToNeighbours() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(QString, radioOn);
    QWidget* start = form_->ControlNamed(from);
    // A row that starts on a radio button needs it on beforehand: from radio3 with Up, radio3 is
    // on first, and the press must then hand the mode to radio2.
    if (auto* radio = qobject_cast<TRadioButton*>(start)) {
        radio->SetChecked(true);
    }
    start->setFocus(Qt::OtherFocusReason);
    // Confirms the starting point, since an arrow sent to some other control could reach the
    // expected one by accident.
    QCOMPARE(QApplication::focusWidget(), start);
    PressKey(static_cast<Qt::Key>(key));
    QCOMPARE(form_->NameOf(QApplication::focusWidget()), to);
    QVERIFY(static_cast<TRadioButton*>(form_->ControlNamed(radioOn))->Checked());
    // The arrival must count as exactly one entry, so a move that enters the target twice fails
    // even though the focus ends up right. The bar is left out of this count.
    if (QWidget* target = form_->ControlNamed(to); target != form_->bar) {
        QCOMPARE(form_->entered[target], 1);
    }
}

void TestTabOrder::barLeadsBackToTheModeThatIsOn_data() {
    QTest::addColumn<QString>("radioOn");
    QTest::addColumn<int>("key");
    QTest::newRow("Down, first on") << QStringLiteral("radio1") << int(Qt::Key_Down);
    QTest::newRow("Right, first on") << QStringLiteral("radio1") << int(Qt::Key_Right);
    // The rows with the second or third on tell this rule from a plain step to the neighbour: the
    // bar's next neighbour is radio1, so such a step would end there instead of on radio3.
    QTest::newRow("Down, third on") << QStringLiteral("radio3") << int(Qt::Key_Down);
    QTest::newRow("Right, second on") << QStringLiteral("radio2") << int(Qt::Key_Right);
}

void TestTabOrder::barLeadsBackToTheModeThatIsOn() {
    QFETCH(QString, radioOn);
    QFETCH(int, key);
    auto* on = static_cast<TRadioButton*>(form_->ControlNamed(radioOn));
    on->SetChecked(true);
    // Focus is set directly because Tab does not stop at the bar.
    form_->bar->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), form_->bar);
    PressKey(static_cast<Qt::Key>(key));
    QCOMPARE(form_->NameOf(QApplication::focusWidget()), radioOn);
    // Exactly one entry, made by the key press: turning the button on beforehand must not have
    // counted as one.
    QCOMPARE(form_->entered[on], 1);
    // No other mode was turned on on the way.
    for (TRadioButton* radio : {form_->radio1, form_->radio2, form_->radio3}) {
        QCOMPARE(radio->Checked(), radio == on);
    }
}

void TestTabOrder::editsAndListsKeepTheirArrows_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("Up in an edit") << QStringLiteral("edit2") << int(Qt::Key_Up);
    QTest::newRow("Down in an edit") << QStringLiteral("edit2") << int(Qt::Key_Down);
    QTest::newRow("Left in an edit") << QStringLiteral("edit1") << int(Qt::Key_Left);
    QTest::newRow("Up in a list") << QStringLiteral("directories") << int(Qt::Key_Up);
    QTest::newRow("Down in a list") << QStringLiteral("files") << int(Qt::Key_Down);
}

void TestTabOrder::editsAndListsKeepTheirArrows() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QWidget* start = form_->ControlNamed(control);
    start->setFocus(Qt::OtherFocusReason);
    // A single press might be used up by a caret or highlight that still has room to move.
    // Repeating it checks that the control holds on to the focus over several presses.
    for (int i = 0; i < 3; ++i) {
        PressKey(static_cast<Qt::Key>(key));
    }
    QCOMPARE(QApplication::focusWidget(), start);
}

QTEST_MAIN(TestTabOrder)
#include "tab_order_test.moc"
