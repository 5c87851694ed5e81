// SPDX-License-Identifier: GPL-3.0-or-later
// The window while a conversion runs: input that arrives meanwhile is dropped
// (none acts, none later), and a request to close waits for the output.
#include "controls/background_run.h"
#include "support/form1_fixture.h"

#include <QTest>
#include <QWindow>
#include <utility>

namespace {
// Notes what the output held when the window was hidden by its close.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(std::function<QByteArray()> output)
        : output_(std::move(output)) {}
    int hides = 0;
    QByteArray outputAtHide;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            ++hides;
            outputAtHide = output_();
        }
        return false;
    }

private:
    std::function<QByteArray()> output_;
};
} // namespace

class TestWindowDuringRun : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void inputDuringTheRunIsDropped();
    void closeRequestDuringTheRunClosesOnceTheOutputIsComplete();

private:
    // Calls `act` on the window's thread while the conversion runs, once.
    void DuringRun(std::function<void()> act);
    QPoint InWindow(QWidget* control, QPoint where = QPoint(5, 5)) const {
        return control->mapTo(f_->form, where);
    }

    std::unique_ptr<Form1Fixture> f_;
    std::unique_ptr<QObject> filter_;
    bool actedDuringRun_ = false;
};

void TestWindowDuringRun::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("texts"));
    f_->tree->MakeFile(QStringLiteral("texts/story.txt"), SampleText());
    QVERIFY(f_->Start());
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("texts"))));
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    actedDuringRun_ = false;
}

void TestWindowDuringRun::cleanup() {
    filter_.reset();
    f_.reset();
}

void TestWindowDuringRun::DuringRun(std::function<void()> act) {
    // The conversion's thread hands the bar's maximum to the window's thread
    // and waits for it: the first call that reaches the application during the
    // run comes once both files are open, before a byte is written.
    class FirstCallOfTheRun : public QObject {
    public:
        FirstCallOfTheRun(std::function<void()> act, bool& acted)
            : act_(std::move(act))
            , acted_(acted) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (act_ && watched == qApp && event->type() == QEvent::MetaCall &&
                BackgroundRunActive()) {
                acted_ = true;
                std::exchange(act_, {})();
            }
            return false;
        }

    private:
        std::function<void()> act_;
        bool& acted_;
    };
    filter_ = std::make_unique<FirstCallOfTheRun>(std::move(act), actedDuringRun_);
    qApp->installEventFilter(filter_.get());
}

void TestWindowDuringRun::inputDuringTheRunIsDropped() {
    TForm1& form = *f_->form;
    QWindow* window = form.windowHandle();
    const QString directory = form.DirectoryListBox1->Directory();
    DuringRun([&] {
        // Into the output field and typing there, another mode, Tab to the
        // directory list, a double-click on the root, and back at Convert.
        QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(form.Edit2));
        QTest::keyClick(window, 'z');
        QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(form.RadioButton3));
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::mouseDClick(window, Qt::LeftButton, {},
                           InWindow(form.DirectoryListBox1->viewport(),
                                    Form1Fixture::CenterOf(form.DirectoryListBox1, 0)));
        QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(form.Button1));
    });
    f_->Click(form.Button1);
    QVERIFY(actedDuringRun_);
    QTest::qWait(100);

    // One conversion, as started, and nothing else.
    QVERIFY(f_->BoxTexts().isEmpty());
    QCOMPARE(f_->Read(QStringLiteral("texts/1.txt")),
             f_->Converted(QStringLiteral("texts/story.txt"), ConversionMode::RemoveEmptyLines));
    QCOMPARE(QDir(f_->tree->Path(QStringLiteral("texts"))).entryList(QDir::Files),
             (QStringList{QStringLiteral("1.txt"), QStringLiteral("story.txt")}));
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QCOMPARE(form.Edit2->Text(), QString());
    QCOMPARE(form.Edit1->Text(), QStringLiteral("story.txt"));
    QVERIFY(form.RadioButton1->Checked());
    QCOMPARE(form.DirectoryListBox1->Directory(), directory);
    QCOMPARE(form.ProgressBar1->Position(), 1);
}

void TestWindowDuringRun::closeRequestDuringTheRunClosesOnceTheOutputIsComplete() {
    TForm1& form = *f_->form;
    HideWatcher watcher([this] { return f_->Read(QStringLiteral("texts/1.txt")); });
    form.installEventFilter(&watcher);
    bool visibleAfterRequest = false;
    DuringRun([&] {
        form.windowHandle()->close();
        visibleAfterRequest = form.isVisible();
    });
    f_->Click(form.Button1);
    QVERIFY(actedDuringRun_);
    QVERIFY(visibleAfterRequest);
    QTRY_VERIFY(!form.isVisible());
    form.removeEventFilter(&watcher);
    QCOMPARE(watcher.hides, 1);
    const QByteArray expected =
        f_->Converted(QStringLiteral("texts/story.txt"), ConversionMode::RemoveEmptyLines);
    QCOMPARE(watcher.outputAtHide, expected);
    // The handler ran to its end first.
    QCOMPARE(form.Edit2->Text(), QString());
    QCOMPARE(form.ProgressBar1->Position(), 1);
}

QTEST_MAIN(TestWindowDuringRun)
#include "window_during_run_test.moc"
