#include "widgets/Cp1252Text.h"

#include <QTest>

using namespace vellaro;

class Cp1252TextTest : public QObject {
    Q_OBJECT

private slots:
    // Every byte is one character, and comes back as itself.
    void everyByteRoundTrips() {
        std::string bytes;
        for (int byte = 0; byte < 256; ++byte)
            bytes += char(byte);
        const QString text = Cp1252ToQString(bytes);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0xE9), QChar(0xE9));
        QCOMPARE(QStringToCp1252(text), bytes);
    }

    // A character the code page lacks, also one beyond the 16-bit range,
    // becomes one "?", or nothing.
    void charactersTheCodePageLacks() {
        const QString text = QString::fromUtf8("a\u0100\u20ac\U0001F600b");
        QCOMPARE(QStringToCp1252(text), std::string("a?\x80?b"));
        QCOMPARE(QStringToCp1252(text, Unmapped::Drop), std::string("a\x80"
                                                                    "b"));
    }
};

QTEST_MAIN(Cp1252TextTest)
#include "Cp1252TextTest.moc"
