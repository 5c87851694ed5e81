// SPDX-License-Identifier: GPL-3.0-or-later
// A form on a screen too small for it (run at scale 2 on the offscreen screen
// of 800x800: 400x400 of the form's own pixels): it opens as large as the
// screen allows and no larger, its scroll bars appear, and every control the
// focus reaches scrolls into view (of a list, its current entry).
#include "support/recording_application.h"
#include "support/sample_form.h"

#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

class TestSmallScreen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensAsLargeAsTheScreenAllows();
    void focusedControlScrollsIntoView_data();
    void focusedControlScrollsIntoView();

private:
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
};

void TestSmallScreen::init() {
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    QVERIFY(form_->ShowActive());
}

void TestSmallScreen::cleanup() {
    form_.reset();
    application_.reset();
}

void TestSmallScreen::opensAsLargeAsTheScreenAllows() {
    const QRect available = form_->screen()->availableGeometry();
    // The laid-out 440x438 (frame included) cannot fit.
    QVERIFY2(available.height() < 438, "the screen is not small enough for this test");
    QVERIFY(available.contains(form_->geometry()));
    // As high as the area allows, less the laid-out frame and caption bar.
    QCOMPARE(form_->height(), available.height() - 2 * 4 - 26);
    QVERIFY(form_->verticalScrollBar()->isVisible());
    QVERIFY(form_->verticalScrollBar()->maximum() > 0);
}

void TestSmallScreen::focusedControlScrollsIntoView_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"edit1", "edit2", "button", "directories", "files", "bar", "radio1", "radio3"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestSmallScreen::focusedControlScrollsIntoView() {
    QFETCH(QString, control);
    QWidget* target = form_->ControlNamed(control);
    // Seen from the far corner: scrolled away to the other end first.
    form_->verticalScrollBar()->setValue(target->y() > 200 ? 0
                                                           : form_->verticalScrollBar()->maximum());
    target->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    // What must be seen: the whole control, or of a list its current entry.
    QRect focused(QPoint(0, 0), target->size());
    if (auto* list = qobject_cast<QListWidget*>(target); list && list->currentItem()) {
        focused = list->visualItemRect(list->currentItem()).translated(list->viewport()->pos());
    }
    const QRect seen = form_->viewport()->rect();
    const QRect shown(target->mapTo(form_->viewport(), focused.topLeft()), focused.size());
    QVERIFY2(seen.contains(shown.topLeft()) && shown.bottom() <= seen.bottom(),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the view %6x%7")
                            .arg(control)
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(seen.width())
                            .arg(seen.height())));
}

QTEST_MAIN(TestSmallScreen)
#include "small_screen_test.moc"
