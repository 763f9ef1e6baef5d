// SPDX-License-Identifier: GPL-3.0-or-later

#include "results_announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QString>
#include <QWidget>

#include "program_texts.h"

namespace quorvel {

namespace {

#ifndef Q_OS_WIN
// A notification, never drawn, that a screen reader on AT-SPI speaks as it shows: Orca reads a
// notification's name whichever control has the focus.
class Announcer final : public QObject {
  public:
    Announcer(const QString& name, QWidget* window) : QObject(window) { setObjectName(name); }
    QString text;
};

class AnnouncerAccessible final : public QAccessibleObject {
  public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? static_cast<Announcer*>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

Announcer& AnnouncerOf(QWidget& window) {
    const QString name = QStringLiteral("resultsAnnouncement");
    auto* announcer =
        static_cast<Announcer*>(window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (announcer == nullptr) {
        announcer = new Announcer(name, &window);
        // Qt's cache keeps the interface, and deletes it with the announcer.
        QAccessible::registerAccessibleInterface(new AnnouncerAccessible(announcer));
    }
    return *announcer;
}
#endif

}  // namespace

QString ResultsAnnouncementText(const QString& caption, const QString& result) {
    return QString::fromUtf8(text::kResultsCame).arg(caption, result);
}

void AnnounceResults(QWidget& window, const QString& caption, const QString& result) {
    if (!QAccessible::isActive()) return;
    const QString said = ResultsAnnouncementText(caption, result);
#ifdef Q_OS_WIN
    // Qt's UI Automation bridge raises a text value change as a notification, which Narrator
    // and NVDA speak whatever has the focus.
    QAccessibleValueChangeEvent event(&window, said);
    QAccessible::updateAccessibility(&event);
#else
    Announcer& announcer = AnnouncerOf(window);
    announcer.text = said;
    QAccessibleEvent event(&announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}

}  // namespace quorvel
