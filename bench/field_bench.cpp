// SPDX-License-Identifier: GPL-3.0-or-later
// What a field costs against a plain QLineEdit of the same size and text: a keystroke (a digit
// typed and taken back, each drawn), a cursor move (drawn), and a repaint, at 30 characters and
// at the most a field holds. Each pair runs side by side, repetitions interleaved at random,
// so that the machine's other work falls on both alike. Run: field_bench (offscreen unless
// QT_QPA_PLATFORM says otherwise).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "application_font.h"
#include "field/number_field.h"

namespace {

enum class Kind { Field, LineEdit };
// Digits, or Hebrew with digits: text written right to left, whose order its layout decides.
enum class Script { Digits, RightToLeft };

// A window holding one edit of `kind`, 550 twips wide as a read-out, with `length` characters
// of `script` and the focus, the cursor at the end.
struct Fixture {
    QWidget window;
    QLineEdit* edit = nullptr;

    Fixture(Kind kind, int length, Script script = Script::Digits) {
        const QString hebrew = QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93 12 ");
        QString text;
        for (int i = 0; i < length; ++i)
            text += script == Script::Digits ? QChar(u'0' + i % 10) : hebrew[i % hebrew.size()];
        if (kind == Kind::Field) {
            edit = new quorvel::NumberField(text, quorvel::NumberField::Role::ReadOut, &window);
        } else {
            edit = new QLineEdit(&window);
            edit->setMaxLength(quorvel::NumberField::kCapacity + 1);
            edit->setText(text);
        }
        edit->setGeometry(10, 10, 37, 18);
        window.resize(60, 40);
        window.show();
        window.activateWindow();
        edit->setFocus();
        QCoreApplication::processEvents();
        edit->end(false);
        edit->repaint();
    }

    void key(int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &release);
        edit->repaint();
    }
};

void Keystroke(benchmark::State& state, Kind kind, Script script = Script::Digits) {
    Fixture fixture(kind, static_cast<int>(state.range(0)), script);
    for (auto _ : state) {
        fixture.key(Qt::Key_7, QStringLiteral("7"));
        fixture.key(Qt::Key_Backspace);
    }
    state.SetItemsProcessed(2 * state.iterations());  // per keystroke
}

void CursorMove(benchmark::State& state, Kind kind, Script script = Script::Digits) {
    Fixture fixture(kind, static_cast<int>(state.range(0)), script);
    for (auto _ : state) {
        fixture.key(Qt::Key_Left);
        fixture.key(Qt::Key_Right);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void Repaint(benchmark::State& state, Kind kind) {
    Fixture fixture(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) fixture.edit->repaint();
    state.SetItemsProcessed(state.iterations());
}

void Lengths(benchmark::internal::Benchmark* bench) {
    bench->Arg(30)->Arg(quorvel::NumberField::kCapacity)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(Keystroke, field, Kind::Field)->Apply(Lengths);
BENCHMARK_CAPTURE(Keystroke, line_edit, Kind::LineEdit)->Apply(Lengths);
BENCHMARK_CAPTURE(CursorMove, field, Kind::Field)->Apply(Lengths);
BENCHMARK_CAPTURE(CursorMove, line_edit, Kind::LineEdit)->Apply(Lengths);
BENCHMARK_CAPTURE(Repaint, field, Kind::Field)->Apply(Lengths);
BENCHMARK_CAPTURE(Repaint, line_edit, Kind::LineEdit)->Apply(Lengths);
BENCHMARK_CAPTURE(Keystroke, field_right_to_left, Kind::Field, Script::RightToLeft)->Apply(Lengths);
BENCHMARK_CAPTURE(Keystroke, line_edit_right_to_left, Kind::LineEdit, Script::RightToLeft)
    ->Apply(Lengths);
BENCHMARK_CAPTURE(CursorMove, field_right_to_left, Kind::Field, Script::RightToLeft)
    ->Apply(Lengths);
BENCHMARK_CAPTURE(CursorMove, line_edit_right_to_left, Kind::LineEdit, Script::RightToLeft)
    ->Apply(Lengths);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvel::UseApplicationFont();
    // Alternating runs unless told otherwise: each benchmark's repetitions interleaved.
    std::vector<std::string> arguments(argv, argv + argc);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=6";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    pointers.insert(pointers.begin() + 1,
                    {interleave.data(), repetitions.data(), aggregates.data()});
    int count = static_cast<int>(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
