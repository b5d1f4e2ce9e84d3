#pragma once

#include <QListWidget>
#include <QStringList>

namespace vellaro::test {

// The texts of a list's entries, top to bottom.
inline QStringList ListTexts(const QListWidget& list) {
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result << list.item(row)->text();
    return result;
}

} // namespace vellaro::test
