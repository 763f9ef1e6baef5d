// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, as JSON, what a screen reader must say of the windows, for the test that listens to
// Orca: each focusable control of the main window in tab order, with its name and the text a
// field holds at start-up; the results of a run of the start-up inputs, and how that run is told;
// the message for a spread angle that is no number; the menu item; the About window's title, lines
// and button. It builds the windows on the offscreen platform and shows nothing on a display.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <cstdio>

#include "about_window.h"
#include "calculation.h"
#include "control_table.h"
#include "copied_table.h"
#include "error_report.h"
#include "program_texts.h"
#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "results_announcement.h"
#include "start_up_results.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::Quorvel window;

    QJsonObject results;
    for (const auto& [name, text] : quorvel::test_support::kStartUpResults)
        results.insert(Utf8(name), Utf8(text));

    // The focus chain from the first field, once round.
    QJsonArray controls;
    auto* first = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    QWidget* control = first;
    do {
        QJsonObject entry{{QStringLiteral("name"), control->objectName()}};
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            entry.insert(QStringLiteral("caption"), field->accessibleName());
            entry.insert(QStringLiteral("text"), field->text());
            if (results.contains(field->objectName()))
                entry.insert(QStringLiteral("result"), results.value(field->objectName()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            entry.insert(QStringLiteral("caption"), button->text());
        }
        controls.append(entry);
        control = control->nextInFocusChain();
        while (control->focusPolicy() == Qt::NoFocus || control->window() != &window)
            control = control->nextInFocusChain();
    } while (control != first);

    // A run of the start-up inputs, told by its first result.
    const char* first_result = quorvel::ControlName(quorvel::kResultsInSheetOrder[0]);
    const QString results_came = quorvel::ResultsAnnouncementText(
        quorvel::CaptionWithoutPadding(
            window.findChild<QLineEdit*>(QString::fromUtf8(first_result))->accessibleName()),
        results.value(QString::fromUtf8(first_result)).toString());

    const QString not_a_number = QStringLiteral("abc");
    const quorvel::CalculationError mismatch(quorvel::ErrorKind::TypeMismatch,
                                             quorvel::InputField::Text1);
    const QJsonObject texts{
        {QStringLiteral("title"), Utf8(quorvel::build_info::kWindowTitle)},
        {QStringLiteral("product"), Utf8(quorvel::build_info::kProductName)},
        {QStringLiteral("controls"), controls},
        {QStringLiteral("results_came"), results_came},
        {QStringLiteral("not_a_number"), not_a_number},
        {QStringLiteral("error"),
         quorvel::DescribeError(mismatch, first->accessibleName(), not_a_number)},
        {QStringLiteral("message_ok"), Utf8(quorvel::text::kMessageOk)},
        {QStringLiteral("menu_item"), Utf8(quorvel::text::kAbout)},
        {QStringLiteral("about_title"), Utf8(quorvel::text::kAbout)},
        {QStringLiteral("about_lines"),
         QJsonArray{Utf8(quorvel::build_info::kAuthorship), Utf8(quorvel::build_info::kDepartment),
                    Utf8(quorvel::build_info::kContactLine)}},
        {QStringLiteral("about_ok"), Utf8(quorvel::text::kAboutOk)},
    };
    std::fputs(QJsonDocument(texts).toJson().constData(), stdout);
    return 0;
}
