// SPDX-License-Identifier: GPL-3.0-or-later

#include "quorvel_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <vector>

#include "about_window.h"
#include "control_table.h"
#include "copied_table.h"
#include "default_button.h"
#include "desktop_placement.h"
#include "error_report.h"
#include "field/number_field.h"
#include "menu_bar_keys.h"
#include "program_texts.h"
#include "quorvel_build_info.h"
#include "readable_tool_tips.h"
#include "results_announcement.h"
#include "twips.h"

namespace quorvel {
namespace {

// The window as the calculation sees it; remembers which read-outs a run has written.
class WindowFields final : public CalculationFields {
  public:
    WindowFields(std::array<NumberField*, kInputFieldCount> inputs,
                 std::array<NumberField*, kOutputFieldCount> outputs)
        : inputs_(inputs), outputs_(outputs) {}

    std::string InputText(InputField field) const override {
        return inputs_[static_cast<std::size_t>(field)]->text().toStdString();
    }

    void SetOutputText(OutputField field, const std::string& text) override {
        const auto index = static_cast<std::size_t>(field);
        NumberField* output = outputs_[index];
        texts_[index] = QString::fromStdString(text);
        output->setText(texts_[index]);
        output->setCursorPosition(0);  // the first digits, should the field take the focus
        written_[index] = true;
    }

    const std::array<bool, kOutputFieldCount>& written() const { return written_; }
    const std::array<QString, kOutputFieldCount>& texts() const { return texts_; }

  private:
    std::array<NumberField*, kInputFieldCount> inputs_;
    std::array<NumberField*, kOutputFieldCount> outputs_;
    std::array<bool, kOutputFieldCount> written_{};
    std::array<QString, kOutputFieldCount> texts_;
};

void ShowWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(build_info::kProductName), text,
                    QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(text::kMessageOk));
    box.exec();
}

// Why an edit did not happen; a refused paste must never look like a lost one.
QString RefusalText(NumberField::Refusal why, qsizetype length, qsizetype room) {
    const auto count = [](qsizetype n) {
        return QString::fromStdString(NumberToText(static_cast<double>(n)));
    };
    switch (why) {
        case NumberField::Refusal::TooLong:
            return QString::fromUtf8(text::kTextTooLong)
                .arg(count(NumberField::kCapacity), count(length));
        case NumberField::Refusal::PasteTooLong:
            return QString::fromUtf8(text::kPasteTooLong)
                .arg(count(length), count(room), count(NumberField::kCapacity));
        case NumberField::Refusal::SeveralValues:
            return QString::fromUtf8(text::kSeveralValues);
        case NumberField::Refusal::NoAnswer:
            return QString::fromUtf8(text::kClipboardNoAnswer);
        case NumberField::Refusal::NothingToPaste:
            return QString::fromUtf8(text::kNothingToPaste);
    }
    return {};
}

// Moves `window`, not yet shown, to the centre of `over`, and wholly onto the screen `over` is
// on. Its frame is taken to be as wide as that of `over`, which the same desktop draws.
void PlaceOver(QWidget& window, const QWidget& over) {
    const QSize frame = over.frameGeometry().size() - over.geometry().size();
    QRect place(QPoint(), window.size() + frame);
    place.moveCenter(over.frameGeometry().center());
    if (const QScreen* screen = over.screen()) {
        const QRect desk = screen->availableGeometry();
        place.moveRight(std::min(place.right(), desk.right()));
        place.moveBottom(std::min(place.bottom(), desk.bottom()));
        place.moveLeft(std::max(place.left(), desk.left()));
        place.moveTop(std::max(place.top(), desk.top()));
    }
    window.move(place.topLeft());  // a window's position is that of its frame
}

}  // namespace

Quorvel::Quorvel(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Quorvel"));
    setWindowTitle(QString::fromUtf8(build_info::kWindowTitle));

    const QRect client = TwipsToPixels(1764, 1476, 4476, 3540);
    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("client"));
    surface->setMinimumSize(client.size());
    setCentralWidget(surface);
    BuildControls(surface, MainWindowControls());
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        inputs_[i] = Field(ControlName(static_cast<InputField>(i)));
    for (std::size_t i = 0; i < kOutputFieldCount; ++i)
        outputs_[i] = Field(ControlName(static_cast<OutputField>(i)));

    menuBar()->setNativeMenuBar(false);
    QAction* about = menuBar()->addAction(QString::fromUtf8(text::kAbout));
    about->setObjectName(QString::fromUtf8(text::kAbout));
    connect(about, &QAction::triggered, this, &Quorvel::关于_Click);
    new MenuBarKeys(this, menuBar(), about);
    new ReadableToolTips(this);

    // Shift+F10 is the Menu key of keyboards without one: the focused field's menu, and nothing
    // else. Held as Qt's own shortcut, the key is Qt's on Windows too; left to Windows, it
    // becomes a context-menu message there, and its key-up puts the window in menu mode under
    // the menu (Down then opens the system menu, Return moves the window).
    auto* menu_key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    menu_key->setContext(Qt::ApplicationShortcut);  // the About window's too
    connect(menu_key, &QShortcut::activated, this, [] {
        auto* field = qobject_cast<NumberField*>(QApplication::focusWidget());
        if (field != nullptr && QApplication::activePopupWidget() == nullptr)
            field->requestContextMenuFromKeyboard();
    });

    auto* calculate = findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* end = findChild<QPushButton*>(QStringLiteral("Command2"));
    connect(calculate, &QPushButton::clicked, this, &Quorvel::Command1_Click);
    connect(end, &QPushButton::clicked, this, &Quorvel::Command2_Click);
    // Return and Enter in a field press 计算 through the returnPressed connections below; this
    // is no dialog, so a button takes them only when it has the focus. The default frame says
    // which one that is.
    new DefaultButton(this, calculate);

    for (NumberField* field : surface->findChildren<NumberField*>()) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QLineEdit::customContextMenuRequested, this,
                [this, field](const QPoint& position) { ShowFieldMenu(field, position); });
        connect(field, &QLineEdit::returnPressed, calculate, &QPushButton::click);
        connect(field, &NumberField::refused, this,
                [this](NumberField::Refusal why, qsizetype length, qsizetype room) {
                    ShowWarning(this, RefusalText(why, length, room));
                });
    }

    // The menu bar stands above the client area. The desktop places the window as it places
    // any new one, so a second copy of the program does not hide the first.
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    if (const std::optional<QPoint> place = DesktopPlacement()) move(*place);

    Form_Load();
    Input(InputField::Text1)->setFocus();
}

Quorvel::~Quorvel() {
    delete about_;
}

NumberField* Quorvel::Field(const char* name) const {
    return centralWidget()->findChild<NumberField*>(QString::fromUtf8(name));
}

NumberField* Quorvel::Input(InputField field) const {
    return inputs_[static_cast<std::size_t>(field)];
}

NumberField* Quorvel::Output(OutputField field) const {
    return outputs_[static_cast<std::size_t>(field)];
}

void Quorvel::Form_Load() {
    Input(InputField::Text2)->setText(QString::fromStdString(NumberToText(0.4)));
    Input(InputField::Text3)->setText(QString::fromStdString(NumberToText(0.2)));
    Input(InputField::Text4)->setText(QString::fromStdString(NumberToText(0.6)));
    Input(InputField::Text5)->setText(QStringLiteral("6.5"));
    Input(InputField::Text6)->setText(QStringLiteral("2.5"));
    // setText leaves the cursor, and so the view, at the end: show each from its first digit.
    for (NumberField* input : inputs_) input->setCursorPosition(0);
}

void Quorvel::Command1_Click() {
    WindowFields fields(inputs_, outputs_);
    Calculation run;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) run.inputs[i] = inputs_[i]->text();
    last_run_.reset();
    // Nothing may leave a handler: Qt's event loop does not survive an exception.
    try {
        RunCalculation(fields);
        run.results = fields.texts();
        last_run_ = std::move(run);
        const NumberField* first = Output(kResultsInSheetOrder[0]);
        AnnounceResults(*this, CaptionWithoutPadding(first->accessibleName()), first->text());
    } catch (const CalculationError& error) {
        ClearUnwritten(fields.written());
        ReportFailure(error);
    } catch (const std::exception&) {
        // Out of memory, say: nothing a user could act on, and what() is neither Chinese nor
        // meant for users.
        ClearUnwritten(fields.written());
        ShowWarning(this, QString::fromUtf8(text::kCalculationFailedInside));
    }
}

void Quorvel::ClearUnwritten(const std::array<bool, kOutputFieldCount>& written) {
    // What the failed run wrote stays; no result of an earlier run may stand beside the new
    // inputs as if it belonged to them.
    for (std::size_t i = 0; i < kOutputFieldCount; ++i) {
        if (written[i]) continue;
        Output(static_cast<OutputField>(i))->setText(QString::fromUtf8(text::kPlaceholder));
    }
}

void Quorvel::ReportFailure(const CalculationError& error) {
    NumberField* culprit = error.input() ? Input(*error.input()) : nullptr;
    const QLineEdit* named = culprit != nullptr ? culprit
                             : error.result()   ? Output(*error.result())
                                                : nullptr;
    ShowWarning(this, DescribeError(error, named != nullptr ? named->accessibleName() : QString(),
                                    culprit != nullptr ? culprit->text() : QString()));

    if (culprit != nullptr) {
        activateWindow();
        culprit->setFocus(Qt::OtherFocusReason);
        culprit->selectAllFromStart();
    }
}

void Quorvel::Command2_Click() {
    // Ends at once: windows are hidden, not closed, so no close handler runs.
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    QCoreApplication::exit(0);
}

void Quorvel::关于_Click() {
    if (about_ == nullptr) {
        about_ = new Form1;
        PlaceOver(*about_, *this);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

std::vector<CopiedRow> Quorvel::InputsAndResults() const {
    if (!last_run_) return {};
    // The inputs as the calculation takes them, then the results in the order of a sheet.
    std::vector<CopiedRow> rows;
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        rows.push_back({CaptionWithoutPadding(inputs_[i]->accessibleName()), last_run_->inputs[i]});
    for (OutputField field : kResultsInSheetOrder) {
        const auto index = static_cast<std::size_t>(field);
        rows.push_back(
            {CaptionWithoutPadding(outputs_[index]->accessibleName()), last_run_->results[index]});
    }
    return rows;
}

QString Quorvel::InputsAndResultsTable() const {
    return TableAsText(InputsAndResults());
}

void Quorvel::ShowFieldMenu(NumberField* field, const QPoint& position) {
    std::unique_ptr<QMenu> menu(field->createContextMenu());
    menu->setObjectName(QStringLiteral("fieldMenu"));
    menu->addSeparator();
    QAction* copy = menu->addAction(QString::fromUtf8(text::kCopyInputsAndResults));
    copy->setObjectName(QStringLiteral("copyInputsAndResults"));
    copy->setEnabled(last_run_.has_value());  // nothing to copy before a run succeeds
    connect(copy, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setMimeData(TableMimeData(InputsAndResults()).release());
    });
    menu->exec(field->mapToGlobal(position));
}

}  // namespace quorvel
