#include "widgets/browser/FusionEntry.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include "support/TempDir.h"
#include "widgets/browser/BrowserItemDelegate.h"
#include "widgets/browser/DirectoryList.h"
#include "widgets/browser/FileList.h"

using namespace vellaro;
using vellaro::test::TempDir;
using vellaro::test::WriteFileBytes;

namespace {

// The browser's delegate, keeping every entry option it makes to draw with.
class Recording : public BrowserItemDelegate {
public:
    Recording(int rowHeight, QObject* parent) : BrowserItemDelegate(rowHeight, parent) {}
    mutable std::vector<QStyleOptionViewItem> entries;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        BrowserItemDelegate::initStyleOption(option, index);
        entries.push_back(*option);
    }
};

// An entry drawn on a grey ground, by the style or directly; room is left
// around it, as a scrolled list's entries start left of its edge.
QImage drawn(const QStyleOptionViewItem& entry, const QWidget* widget, bool direct,
             bool* drewDirectly) {
    QImage image(600, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF808080);
    QPainter painter(&image);
    painter.translate(300 - entry.rect.x(), 50 - entry.rect.y());
    if (direct)
        *drewDirectly = DrawFusionEntry(painter, entry, widget);
    else
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &entry, &painter, widget);
    return image;
}

} // namespace

class FusionEntryTest : public QObject {
    Q_OBJECT

    std::string startDirectory_ = std::filesystem::current_path().string();

private slots:
    void cleanup() { QCOMPARE(::chdir(startDirectory_.c_str()), 0); }

    // Every entry the browser's lists draw, in the states a user meets,
    // comes out of the direct drawing exactly as out of the style, which
    // still draws what the direct drawing leaves to it.
    void drawsWhatTheStyleDraws_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("state");
        for (const char* list : {"directories", "files"})
            for (const char* state : {"active", "inactive", "focused", "disabled", "translucent",
                                      "scrolled", "right to left", "another style"})
                QTest::addRow("%s, %s", list, state) << list << state;
    }
    void drawsWhatTheStyleDraws() {
        QFETCH(QString, list);
        QFETCH(QString, state);
        TempDir dir;
        const std::string deep = dir.path() + "/a-directory-name-too-long-to-show-whole/pictures";
        std::filesystem::create_directories(deep + "/sub");
        for (const char* name : {"a.txt", "a-file-name-too-long-to-show-whole.ans", "zz"})
            WriteFileBytes(deep + "/" + name, "x");

        // Made first, so that it outlives the list that draws with it.
        const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
        QWidget window;
        window.resize(300, 250);
        QListWidget* shown = nullptr;
        if (list == QLatin1String("directories")) {
            auto* directories = new DirectoryList(&window);
            directories->showDirectory(deep);
            shown = directories;
        } else {
            auto* files = new FileList(&window);
            files->setDirectory(deep);
            files->setCurrentRow(1);
            shown = files;
        }
        shown->setGeometry(8, 8, 113, 117);
        // Some other control holds the focus, unless the list is to have it.
        auto* other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto* recording = new Recording(shown->sizeHintForRow(0), shown);
        shown->setItemDelegate(recording);
        if (state == QLatin1String("disabled"))
            shown->setEnabled(false);
        if (state == QLatin1String("translucent")) {
            QPalette colors = shown->palette();
            colors.setColor(QPalette::Highlight, QColor(0, 0, 255, 100));
            shown->setPalette(colors);
        }
        if (state == QLatin1String("right to left"))
            shown->setLayoutDirection(Qt::RightToLeft);
        if (state == QLatin1String("another style"))
            shown->setStyle(windows.get());
        window.show();
        if (state != QLatin1String("inactive")) {
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        other->setFocus();
        if (state == QLatin1String("focused"))
            shown->setFocus(Qt::TabFocusReason);
        if (state == QLatin1String("scrolled"))
            shown->horizontalScrollBar()->setValue(shown->horizontalScrollBar()->maximum());
        recording->entries.clear();
        shown->viewport()->grab();

        // What the style must draw itself: the focus frame, the other
        // direction, anything in another style.
        const bool styleOnly =
            state == QLatin1String("right to left") || state == QLatin1String("another style");
        int direct = 0, focus = 0;
        QVERIFY(!recording->entries.empty());
        for (const QStyleOptionViewItem& entry : recording->entries) {
            const bool hasFocus = entry.state & QStyle::State_HasFocus;
            focus += hasFocus;
            bool drewDirectly = false;
            const QImage byStyle = drawn(entry, shown, false, nullptr);
            const QImage directly = drawn(entry, shown, true, &drewDirectly);
            QCOMPARE(drewDirectly, !hasFocus && !styleOnly);
            if (!drewDirectly)
                continue;
            ++direct;
            QCOMPARE(directly, byStyle);
        }
        QVERIFY(styleOnly || direct > 0);
        QCOMPARE(focus > 0, state == QLatin1String("focused"));
    }
};

QTEST_MAIN(FusionEntryTest)
#include "FusionEntryTest.moc"
