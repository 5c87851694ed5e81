// SPDX-License-Identifier: GPL-3.0-or-later
// Names carried between bytes and Qt's text: UTF-8 as characters, every other
// byte kept, so that a name in a legacy encoding comes back byte for byte.
#include "controls/path_text.h"
#include "errors/in_out_error.h"
#include "support/temporary_tree.h"

#include <QFile>
#include <QTest>
#include <random>

// Checks that a name keeps its bytes from DecodeName to EncodeName, that ShownText makes it
// presentable, and that IsDirectoryPath finds what it names. A byte outside valid UTF-8 is
// expected as the lone code unit 0xDC00 plus its value, so one unit stands for one byte. Qt Test
// runs a slot that has a _data partner once per row of that table, and the declaration here lets
// std::string serve as a column type.
Q_DECLARE_METATYPE(std::string)

class TestPathText : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void everyByteStringComesBack();
    void editedTextKeepsTheBytesOfWhatItKeeps();
    void shownTextMarksEachUndecodableByte_data();
    void shownTextMarksEachUndecodableByte();
    void tellsADirectoryFromAFile_data();
    void tellsADirectoryFromAFile();
};

void TestPathText::decodes_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("text");
    const auto escaped = [](std::initializer_list<char16_t> units) {
        QString text;
        for (const char16_t unit : units) {
            text += QChar(unit);
        }
        return text;
    };
    QTest::newRow("ascii") << std::string("notes.txt") << QStringLiteral("notes.txt");
    QTest::newRow("utf-8 cyrillic")
        << std::string("\xd0\x9a\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0") << QStringLiteral("Книга");
    // Its UTF-16 form is the pair D83D DCD6, whose second half looks like the escape of byte D6.
    // EncodeName has to take the pair as one character first.
    QTest::newRow("utf-8 outside the BMP")
        << std::string("\xf0\x9f\x93\x96") << QString::fromUcs4(U"\U0001F4D6", 1);
    // E9 opens a three-byte sequence, but a full stop follows, so E9 alone is escaped (DC00 + E9 =
    // DCE9) and decoding resumes at the full stop.
    QTest::newRow("latin-1 e acute")
        << std::string("caf\xe9.txt")
        << QStringLiteral("caf") + escaped({0xDCE9}) + QStringLiteral(".txt");
    QTest::newRow("cp1251 word") << std::string("\xca\xed\xe8\xe3\xe0")
                                 << escaped({0xDCCA, 0xDCED, 0xDCE8, 0xDCE3, 0xDCE0});
    QTest::newRow("truncated sequence at the end")
        << std::string("a\xd0") << QStringLiteral("a") + escaped({0xDCD0});
    // Decoded leniently, C0 AF would give a slash, which puts a separator into the name and comes
    // back as the single byte 2F.
    QTest::newRow("overlong slash") << std::string("\xc0\xaf") << escaped({0xDCC0, 0xDCAF});
    // These three bytes spell U+DCE9, the very unit that stands for a raw E9. Accepted as a
    // character, they would come back as one byte instead of three.
    QTest::newRow("encoded surrogate is no UTF-8")
        << std::string("\xed\xb3\xa9") << escaped({0xDCED, 0xDCB3, 0xDCA9});
    // F4 90 80 80 works out to 0x110000, one past the last code point.
    QTest::newRow("past U+10FFFF")
        << std::string("\xf4\x90\x80\x80") << escaped({0xDCF4, 0xDC90, 0xDC80, 0xDC80});
}

void TestPathText::decodes() {
    QFETCH(std::string, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeName(bytes), text);
    QCOMPARE(EncodeName(text), bytes);
}

void TestPathText::everyByteStringComesBack() {
    // The fixed seed repeats the same strings on the next run, so a failure can be reproduced.
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> byte(0, 255);
    // Length 0 is drawn too, which covers the empty name.
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(static_cast<std::size_t>(length(random)), '\0');
        // Odd rounds set the top bit (41 becomes C1), leaving no ASCII in the string; even rounds
        // draw from all 256 values, NUL included.
        for (char& b : bytes) {
            // Mostly high bytes, where UTF-8 and the legacy encodings meet.
            b = static_cast<char>(round % 2 == 0 ? byte(random) : 0x80 | byte(random));
        }
        QCOMPARE(EncodeName(DecodeName(bytes)), bytes);
    }
}

void TestPathText::editedTextKeepsTheBytesOfWhatItKeeps() {
    const std::string name("\xca\xed\xe8\xe3\xe0.txt"); // "Книга.txt" in CP1251
    QString text = DecodeName(name);
    QCOMPARE(EncodeName(QStringLiteral("_") + text), "_" + name);
    // Removing one QChar drops exactly one byte, here CA, since each escaped byte takes a single
    // unit.
    text.remove(0, 1);
    QCOMPARE(EncodeName(text), name.substr(1));
}

void TestPathText::shownTextMarksEachUndecodableByte_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("shown");
    const QString mark(QChar::ReplacementCharacter);
    QTest::newRow("ascii") << std::string("notes.txt") << QStringLiteral("notes.txt");
    QTest::newRow("utf-8 kept") << std::string("\xd0\x9a\xf0\x9f\x93\x96")
                                << QStringLiteral("К") + QString::fromUcs4(U"\U0001F4D6", 1);
    QTest::newRow("latin-1 byte") << std::string("caf\xe9.txt")
                                  << QStringLiteral("caf") + mark + QStringLiteral(".txt");
    // Five bytes give five marks: neighbours are not merged into one.
    QTest::newRow("cp1251 word") << std::string("\xca\xed\xe8\xe3\xe0") << mark.repeated(5);
}

void TestPathText::shownTextMarksEachUndecodableByte() {
    QFETCH(std::string, bytes);
    QFETCH(QString, shown);
    QCOMPARE(ShownText(DecodeName(bytes)), shown);
    // Valid text for Qt's text functions: its UTF-8 comes back unchanged.
    QCOMPARE(QString::fromUtf8(shown.toUtf8()), shown);
}

void TestPathText::tellsADirectoryFromAFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("isDirectory"); // 1 or 0, or the code of the failure raised
    QTest::newRow("directory") << QStringLiteral("dir") << 1;
    QTest::newRow("link to a directory") << QStringLiteral("to-dir") << 1;
    QTest::newRow("file") << QStringLiteral("a.txt") << 0;
    QTest::newRow("link to a file") << QStringLiteral("to-file") << 0;
    QTest::newRow("nothing there") << QStringLiteral("missing.txt") << io_code::FileNotFound;
    // The link itself exists, but the answer concerns its target, which is never created.
    QTest::newRow("a link to nothing") << QStringLiteral("dangling") << io_code::FileNotFound;
    // Here the parent is missing, which is told apart from a missing last component by its own
    // code.
    QTest::newRow("under a missing directory")
        << QStringLiteral("gone/a.txt") << io_code::PathNotFound;
    QTest::newRow("a directory named in another encoding") << DecodeName("caf\xe9") << 1;
}

void TestPathText::tellsADirectoryFromAFile() {
    QFETCH(QString, name);
    QFETCH(int, isDirectory);
    const TemporaryTree tree;
    QVERIFY(tree.IsValid());
    tree.MakeDirectory(QStringLiteral("dir"));
    tree.MakeFile(QStringLiteral("a.txt"));
    QVERIFY(QFile::link(tree.Path(QStringLiteral("dir")), tree.Path(QStringLiteral("to-dir"))));
    QVERIFY(QFile::link(tree.Path(QStringLiteral("a.txt")), tree.Path(QStringLiteral("to-file"))));
    QVERIFY(QFile::link(tree.Path(QStringLiteral("missing.txt")),
                        tree.Path(QStringLiteral("dangling"))));
    // Made from raw bytes, so the row's decoded name finds it only if it is encoded back to the
    // same E9.
    QVERIFY(tree.MakeDirectoryBytes("caf\xe9"));
    const QString path = ChildPath(tree.Root(), name);
    // 0 and 1 are answers, so a failure code can share the column only while it is above 1.
    if (isDirectory > 1) {
        try {
            IsDirectoryPath(path);
            QFAIL("no failure");
        } catch (const EInOutError& error) {
            QCOMPARE(error.ErrorCode(), isDirectory);
        }
        return;
    }
    QCOMPARE(IsDirectoryPath(path), isDirectory == 1);
}

QTEST_APPLESS_MAIN(TestPathText)
#include "path_text_test.moc"
