// SPDX-License-Identifier: GPL-3.0-or-later
// The events that tell a screen reader what happened, as Qt hands them to the platform's bridge:
// a focus move, told by the focus alone; results that came, told wherever the focus is; a failed
// calculation, told by its message box alone. (The end-to-end test with Orca hears what they
// say.) It needs a platform whose bridge can be active: X with an accessibility bus
// (with_accessibility_bridge.sh), or Windows, where it asks for a window's UI Automation element
// as a screen reader does.

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "field/number_field.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

// What the program tells screen readers, as Qt hands it to the platform's bridge.
struct ToldEvent {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
    QString value;  // of a value change
};

std::vector<ToldEvent>& Told() {
    static std::vector<ToldEvent> told;
    return told;
}

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* accessible = event->accessibleInterface();
    ToldEvent told{event->type(), event->object(),
                   accessible != nullptr ? accessible->role() : QAccessible::NoRole,
                   accessible != nullptr ? accessible->text(QAccessible::Name) : QString(),
                   QString()};
    if (event->type() == QAccessible::ValueChanged)
        told.value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    Told().push_back(told);
}

// How the bridge of this platform is told that results came: AT-SPI speaks a notification as it
// shows, UI Automation a text value change as a notification.
std::vector<QString> ResultsTold(const QWidget& window) {
    std::vector<QString> told;
    for (const ToldEvent& event : Told()) {
#ifdef Q_OS_WIN
        if (event.type == QAccessible::ValueChanged && event.object == &window)
            told.push_back(event.value);
#else
        if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification &&
            event.object != nullptr && event.object->parent() == &window)
            told.push_back(event.name);
#endif
    }
    return told;
}

bool IsFieldTextEvent(const ToldEvent& event) {
    return qobject_cast<NumberField*>(event.object) != nullptr &&
           (event.type == QAccessible::TextSelectionChanged ||
            event.type == QAccessible::TextCaretMoved);
}

}  // namespace

class AccessibilityEventsTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init() {
        WindowSuite::init();
        Told().clear();
    }

    void aFocusMoveTellsTheFocusAloneOfAField_data();
    void aFocusMoveTellsTheFocusAloneOfAField();
    void resultsThatCameAreToldWhereverTheFocusIs_data();
    void resultsThatCameAreToldWhereverTheFocusIs();
    void aFailedCalculationIsNotToldAsResults();
};

void AccessibilityEventsTest::initTestCase() {
    // Before the first field: the program passes events on to the handler it finds.
    QAccessible::installUpdateHandler(Record);
#ifdef Q_OS_WIN
    // Qt's UI Automation bridge is active from the first request of a screen reader.
    QWidget probe;
    probe.show();
    SendMessageW(reinterpret_cast<HWND>(probe.winId()), WM_GETOBJECT, 0, OBJID_CLIENT);
#endif
    // AT-SPI's bridge is active once the accessibility bus answers.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no active accessibility bridge", 10000);
}

void AccessibilityEventsTest::aFocusMoveTellsTheFocusAloneOfAField_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("to");  // empty: the menu bar
    QTest::newRow("Tab from a selected field")
        << QByteArray("Text2") << int(Qt::Key_Tab) << QByteArray("Text3");
    QTest::newRow("Shift+Tab") << QByteArray("Text3") << int(Qt::Key_Backtab)
                               << QByteArray("Text2");
    QTest::newRow("Tab into a read-out")
        << QByteArray("Text6") << int(Qt::Key_Tab) << QByteArray("Text7");
    QTest::newRow("Tab from a read-out")
        << QByteArray("Text10") << int(Qt::Key_Tab) << QByteArray("Text11");
    QTest::newRow("F10 to the menu bar") << QByteArray("Text3") << int(Qt::Key_F10) << QByteArray();
}

void AccessibilityEventsTest::aFocusMoveTellsTheFocusAloneOfAField() {
    // The focus event tells the field's text and selection; what Qt's line edit does to the
    // selection and caret of the field left and the field reached would be told besides, as
    // "text unselected", the text, "selected".
    QFETCH(QByteArray, from);
    QFETCH(int, key);
    QFETCH(QByteArray, to);
    QLineEdit* start = LineEdit(*window_, from.constData());
    start->setFocus(Qt::TabFocusReason);
    QVERIFY(start->hasSelectedText());
    Told().clear();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    if (!to.isEmpty()) {
        QLineEdit* end = LineEdit(*window_, to.constData());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(end));
        const auto focus = std::count_if(Told().cbegin(), Told().cend(), [end](const auto& e) {
            return e.type == QAccessible::Focus && e.object == end;
        });
        QCOMPARE(focus, 1);
    } else {
        QTRY_VERIFY(!start->hasFocus());
    }
    for (const ToldEvent& event : Told())
        QVERIFY2(!IsFieldTextEvent(event), qPrintable(QStringLiteral("%1 told event %2")
                                                          .arg(event.object->objectName())
                                                          .arg(static_cast<int>(event.type))));
    // Not told is not undone: the field reached has its whole text selected.
    if (!to.isEmpty()) QVERIFY(LineEdit(*window_, to.constData())->hasSelectedText());
}

void AccessibilityEventsTest::resultsThatCameAreToldWhereverTheFocusIs_data() {
    QTest::addColumn<bool>("fromField");
    QTest::newRow("计算 pressed") << false;
    QTest::newRow("Return in a field") << true;
}

void AccessibilityEventsTest::resultsThatCameAreToldWhereverTheFocusIs() {
    QFETCH(bool, fromField);
    if (fromField) {
        QLineEdit* field = LineEdit(*window_, "Text4");
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    } else {
        ClickCalculate(*window_);
    }
    // Told once, by the first result as its field holds it.
    const std::vector<QString> told = ResultsTold(*window_);
    QCOMPARE(told.size(), std::size_t{1});
    QCOMPARE(told[0], QString::fromUtf8("计算完成：端部长度 1.38891498212973"));
}

void AccessibilityEventsTest::aFailedCalculationIsNotToldAsResults() {
    // Its message box tells it; nothing says results came.
    LineEdit(*window_, "Text1")->setText(QStringLiteral("abc"));
    MessageBoxSeen seen;
    const auto answer = AnswerNextMessageBox(seen);
    ClickCalculate(*window_);
    QVERIFY(seen.shown);
    QVERIFY(ResultsTold(*window_).empty());
}

QTEST_MAIN(AccessibilityEventsTest)
#include "accessibility_events_test.moc"
