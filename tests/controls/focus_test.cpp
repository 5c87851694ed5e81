// SPDX-License-Identifier: GPL-3.0-or-later
// OnEnter fires when the form's focused control changes to another of its
// controls, and only then.
#include "support/recording_application.h"
#include "support/sample_form.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Sends synthetic mouse and key events to a sample form, then compares which widget Qt reports as
// focused with how often the form counted an entry for a control. Qt Test runs init() before each
// data row and cleanup() after it, so edit1 holds the focus at the start and no count carries over
// from one row to the next. Tests that need something to happen during the focus change put their
// own OnEnter handler on the button. Functions ending in _data supply the rows that the function
// of the same name reads with QFETCH.
class TestFocus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterFiresOnRealChange_data();
    void enterFiresOnRealChange();
    void buttonTakesFocusAtMousePress();
    void reactivatedWindowFiresNothing();
    void releaseDuringEnterLeavesButtonUp();
    void closingErrorBoxFiresNothing();
    void clickOnPassiveAreasMovesNoFocus_data();
    void clickOnPassiveAreasMovesNoFocus();
    void enterKnowsWhereTheFocusCameFrom_data();
    void enterKnowsWhereTheFocusCameFrom();

private:
    // Declared before form_, so implicit destruction follows the same order as cleanup(): the form
    // goes first, then the application object.
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
};

void TestFocus::init() {
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    // The window must be active before the next check, because Qt reports no focus widget for an
    // inactive one. If either check fails, Qt Test skips the test body.
    QVERIFY(form_->ShowActive());
    QCOMPARE(QApplication::focusWidget(), form_->edit1);
}

void TestFocus::cleanup() {
    form_.reset();
    application_.reset();
}

void TestFocus::enterFiresOnRealChange_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("target");
    QTest::newRow("click into an edit") << QStringLiteral("click") << QStringLiteral("edit2");
    QTest::newRow("click on the button") << QStringLiteral("click") << QStringLiteral("button");
    QTest::newRow("click into a list") << QStringLiteral("click") << QStringLiteral("files");
    QTest::newRow("Tab") << QStringLiteral("tab") << QStringLiteral("edit2");
    QTest::newRow("Shift+Tab wraps to the radio button that is on")
        << QStringLiteral("backtab") << QStringLiteral("radio1");
}

void TestFocus::enterFiresOnRealChange() {
    QFETCH(QString, how);
    QFETCH(QString, target);
    QWidget* control = form_->ControlNamed(target);
    if (how == QStringLiteral("click")) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    } else if (how == QStringLiteral("tab")) {
        PressKey(Qt::Key_Tab);
    } else {
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    }
    QCOMPARE(QApplication::focusWidget(), control);
    QCOMPARE(form_->entered[control], 1);
    // edit1 had the focus from the start and has just lost it; neither the initial focus nor the
    // loss counts as an entry.
    QCOMPARE(form_->entered[form_->edit1], 0);
    // A second click on the control that has the focus is no change.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(form_->entered[control], 1);
}

void TestFocus::buttonTakesFocusAtMousePress() {
    // -1 can't be mistaken for a real count. The count is sampled between press and release but
    // compared after the release, because a failing QCOMPARE returns at once and would leave the
    // mouse button pressed.
    int enteredBeforeRelease = -1;
    QTest::mousePress(form_->button, Qt::LeftButton);
    enteredBeforeRelease = form_->entered[form_->button];
    QTest::mouseRelease(form_->button, Qt::LeftButton);
    QCOMPARE(enteredBeforeRelease, 1);
    QCOMPARE(form_->entered[form_->button], 1);
    QCOMPARE(QApplication::focusWidget(), form_->button);
}

void TestFocus::releaseDuringEnterLeavesButtonUp() {
    // As when OnEnter shows an error box: the mouse is let go before the press
    // reaches the button.
    form_->button->OnEnter = [this] {
        // Runs nested inside the mousePress below: the press moves the focus, OnEnter sends the
        // release, and then the press carries on. When mousePress returns, no further release will
        // come, so a button still down would stay down.
        QTest::mouseRelease(form_->button, Qt::LeftButton);
    };
    QTest::mousePress(form_->button, Qt::LeftButton);
    QVERIFY(!form_->button->isDown());
    QCOMPARE(QApplication::focusWidget(), form_->button);
    // An ordinary press still holds it down.
    form_->button->OnEnter = {};
    // The button already has the focus, so this press involves no focus change.
    QTest::mousePress(form_->button, Qt::LeftButton);
    QVERIFY(form_->button->isDown());
    QTest::mouseRelease(form_->button, Qt::LeftButton);
    QVERIFY(!form_->button->isDown());
}

void TestFocus::reactivatedWindowFiresNothing() {
    QTest::mouseClick(form_->button, Qt::LeftButton);
    QCOMPARE(form_->entered[form_->button], 1);

    QWidget other;
    auto* field = new QLineEdit(&other);
    // The window isn't shown yet; Qt remembers the request and gives the field the focus once the
    // window becomes active.
    field->setFocus();
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(QApplication::focusWidget(), field);

    form_->activateWindow();
    // Activation is asynchronous, so the focus may be compared only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->button);
    // Qt sends the button a focus-in event when its window becomes active again. The count staying
    // at 1 shows that such an event isn't taken for a change between controls.
    QCOMPARE(form_->entered[form_->button], 1);
}

void TestFocus::closingErrorBoxFiresNothing() {
    // The real box this time: it takes the focus while it is open.
    application_.reset();
    // Made after the recording object is gone, so the two never exist together. As a local it is
    // destroyed before cleanup() runs, where resetting the empty application_ does nothing.
    TApplication application;
    int entered = 0;
    form_->button->OnEnter = [&entered] {
        ++entered;
        throw std::runtime_error("Disk full");
    };
    bool sawBox = false;
    // Must be armed before the click: the box runs its own event loop inside mouseClick, and this
    // timer fires in that loop. Without accept() the click would not return.
    QTimer::singleShot(0, this, [&sawBox] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            sawBox = true;
            box->accept();
        }
    });
    QTest::mouseClick(form_->button, Qt::LeftButton);
    QVERIFY(sawBox);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The focus comes back through events after the box closes, so this polls instead of comparing
    // once.
    QTRY_COMPARE(QApplication::focusWidget(), form_->button);
    // Had the returning focus fired OnEnter, the count would be 2 and the handler would have
    // thrown again.
    QCOMPARE(entered, 1);
}

void TestFocus::clickOnPassiveAreasMovesNoFocus_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("label") << QStringLiteral("label");
    QTest::newRow("progress bar") << QStringLiteral("bar");
    QTest::newRow("background") << QStringLiteral("background");
}

void TestFocus::clickOnPassiveAreasMovesNoFocus() {
    QFETCH(QString, what);
    QTest::mouseClick(form_->button, Qt::LeftButton);
    QWidget* target =
        what == QStringLiteral("background") ? form_->Canvas() : form_->ControlNamed(what);
    const QPoint where = what == QStringLiteral("background") ? QPoint(300, 330) : QPoint(3, 3);
    QTest::mouseClick(target, Qt::LeftButton, {}, where);
    QCOMPARE(QApplication::focusWidget(), form_->button);
    QTest::mouseClick(form_->button, Qt::LeftButton);
    // The first click on the button counted 1. Had the click in between taken the focus away, the
    // last click would have brought it back and made this 2.
    QCOMPARE(form_->entered[form_->button], 1);
}

void TestFocus::enterKnowsWhereTheFocusCameFrom_data() {
    QTest::addColumn<QStringList>("path"); // the controls the focus passes, by click
    QTest::addColumn<QString>("from");     // where it came from when the button got it
    // With an empty path the focus still sits where init() left it, on edit1.
    QTest::newRow("from the first edit") << QStringList{} << QStringLiteral("edit1");
    QTest::newRow("from the second edit")
        << QStringList{QStringLiteral("edit2")} << QStringLiteral("edit2");
    QTest::newRow("the last control counts")
        << QStringList{QStringLiteral("edit2"), QStringLiteral("files")} << QStringLiteral("files");
    QTest::newRow("a click on a label moves nothing")
        << QStringList{QStringLiteral("edit2"), QStringLiteral("label")} << QStringLiteral("edit2");
}

void TestFocus::enterKnowsWhereTheFocusCameFrom() {
    QFETCH(QStringList, path);
    QFETCH(QString, from);
    QWidget* previousOnEnter = nullptr;
    form_->button->OnEnter = [this, &previousOnEnter] {
        // Read inside the handler, since the test is about what the form reports while OnEnter
        // runs. For the path edit2, label, the focus goes from edit1 to edit2, stays there on the
        // label click, and so edit2 is the previous control when the button is entered.
        previousOnEnter = form_->PreviousActiveControl();
    };
    for (const QString& name : path) {
        QTest::mouseClick(form_->ControlNamed(name), Qt::LeftButton, {}, QPoint(3, 3));
    }
    QTest::mouseClick(form_->button, Qt::LeftButton);
    QCOMPARE(form_->NameOf(previousOnEnter), from);
    QCOMPARE(form_->ActiveControl(), form_->button);
}

QTEST_MAIN(TestFocus)
#include "focus_test.moc"
