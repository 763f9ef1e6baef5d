// SPDX-License-Identifier: GPL-3.0-or-later

#include "about_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <array>
#include <variant>

#include "control_table.h"
#include "default_button.h"
#include "program_texts.h"
#include "quorvel_build_info.h"
#include "twips.h"

namespace quorvel {
namespace {

constexpr std::array<ControlRow, 4> kAboutControls{{
    {"Label1", control::Label{}, build_info::kAuthorship, 1080, 360, 1452, 252, 0},
    {"Label2", control::Label{}, build_info::kDepartment, 960, 720, 1812, 252, 1},
    {"Label3", control::Label{}, build_info::kContactLine, 480, 1080, 2892, 252, 2},
    {"Command1", control::Button{}, text::kAboutOk, 1320, 1440, 972, 372, 3},
}};

// A window that only informs and is closed with 确定 is a dialog to screen readers too; as a
// plain QWidget it would pass for a filler.
QAccessibleInterface* AboutWindowAccessible(const QString&, QObject* object) {
    auto* form = qobject_cast<Form1*>(object);
    return form != nullptr ? new QAccessibleWidget(form, QAccessible::Dialog) : nullptr;
}

// Screen readers tell a dialog's own texts when it opens. Orca, by its rule for dialogs, reads
// only labels of three words or more, and a line of Chinese is one word: so on its desktops the
// lines are the window's description, in their order, and each line labels the window, which
// keeps Orca from reading it a second time. Windows' screen readers read the lines themselves,
// and would read a description as well.
#ifdef Q_OS_WIN
constexpr bool kLinesAsDescription = false;
#else
constexpr bool kLinesAsDescription = true;
#endif

// A line of the About window that labels the window.
class AboutLineAccessible final : public QAccessibleWidget {
  public:
    explicit AboutLineAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(which);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            related.append(
                {QAccessible::queryAccessibleInterface(widget()->window()), QAccessible::Labelled});
        return related;
    }
};

QAccessibleInterface* AboutLineAccessibleFor(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr || qobject_cast<Form1*>(label->window()) == nullptr) return nullptr;
    return new AboutLineAccessible(label);
}

}  // namespace

std::span<const ControlRow> AboutWindowControls() {
    return kAboutControls;
}

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(text::kAbout));
    setAttribute(Qt::WA_DeleteOnClose);
    QAccessible::installFactory(AboutWindowAccessible);  // once: Qt keeps no factory twice
    if (kLinesAsDescription) QAccessible::installFactory(AboutLineAccessibleFor);
    BuildControls(this, AboutWindowControls());
    if (kLinesAsDescription) {
        QStringList lines;
        for (const ControlRow& row : AboutWindowControls())
            if (std::holds_alternative<control::Label>(row.kind))
                lines << findChild<QLabel*>(QString::fromUtf8(row.name))->text();
        setAccessibleDescription(lines.join(QLatin1Char('\n')));
    }
    // The client area's size; the main window places it (over itself) when it opens it.
    const QSize client = TwipsToPixels(2100, 2388, 3744, 1848).size();
    resize(client);
    setMinimumSize(client);

    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1"));
    // As the main window's: auto-default, without which the styles draw no default frame.
    new DefaultButton(this, ok);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &Form1::Command1_Click);
}

void Form1::Command1_Click() {
    close();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window, as 确定 does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorvel
