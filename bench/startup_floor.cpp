// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for bench/startup.sh: the main window's widget set at the same pixel
// geometry, font and translator, built from Qt alone with no program logic, so that whatever
// quorvel takes beyond this is the program's own cost.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include "quorvel_build_info.h"

namespace {

// Turns a fixed table of controls into one window and runs the event loop. The translator and font
// are set on the application before any widget exists, so the widgets are created with them. Each
// table row becomes a child of one central surface, and the row at kFocusedEdit is remembered on
// the way, to be given the focus before the window is shown.
enum Kind { kLabel, kEdit, kButton };

struct Control {
    Kind kind;
    const char* text;
    // Relative to the surface's top left corner, below the menu bar.
    int x, y, width, height;  // pixels
};

// The main window's controls as drawn at 96 dpi, copied by hand rather than linked.
constexpr Control kControls[] = {
    {kLabel, "墙顶宽", 24, 16, 41, 17},    {kEdit, "0.4", 72, 16, 25, 18},
    {kLabel, "襟边宽", 120, 16, 41, 17},   {kEdit, "0.2", 160, 16, 25, 18},
    {kLabel, "基础厚", 200, 16, 41, 17},   {kEdit, "0.6", 248, 16, 25, 18},
    {kLabel, "翼墙高", 24, 56, 49, 17},    {kEdit, "6.5", 72, 56, 25, 18},
    {kLabel, "尾端高", 120, 56, 41, 17},   {kEdit, "2.5", 160, 56, 25, 18},
    {kLabel, "张  角", 200, 56, 41, 17},   {kEdit, "15", 248, 56, 25, 18},
    {kLabel, "端部长度", 24, 96, 49, 17},  {kEdit, "******", 88, 96, 37, 18},
    {kLabel, "C", 184, 96, 9, 17},         {kEdit, "******", 216, 96, 37, 18},
    {kLabel, "e1", 184, 128, 17, 17},      {kEdit, "******", 216, 128, 37, 18},
    {kLabel, "根部长度", 24, 136, 49, 17}, {kEdit, "******", 88, 136, 37, 18},
    {kLabel, "C+h/no", 24, 168, 41, 17},   {kEdit, "******", 88, 168, 37, 18},
    {kLabel, "e2", 184, 168, 17, 17},      {kEdit, "******", 216, 168, 37, 18},
    {kButton, "计算", 40, 200, 41, 17},    {kButton, "结束", 104, 200, 41, 17},
    {kLabel, "e3", 184, 200, 17, 17},      {kEdit, "******", 216, 200, 37, 18},
};

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 236;
// Screen position of the client area, not of the window that also holds the menu bar.
constexpr int kClientLeft = 118;
constexpr int kClientTop = 98;
// Counts rows of kControls from 0, labels included: the sixth label is row 10 and its edit row 11.
// Keep it in step with the table, since main uses the widget found there without a null check.
constexpr int kFocusedEdit = 11;  // Text1 ("15"), which the program focuses first

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QTranslator qt_translator;
    // A failed load only leaves Qt's own texts untranslated.
    if (qt_translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_translator);
    QFont font(QStringLiteral("Noto Sans CJK SC"), 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);

    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8(quorvel::build_info::kWindowTitle));
    auto* surface = new QWidget(&window);
    surface->setMinimumSize(kClientWidth, kClientHeight);
    window.setCentralWidget(surface);
    QWidget* focused = nullptr;
    int index = 0;
    for (const Control& control : kControls) {
        const QString text = QString::fromUtf8(control.text);
        // Each Kind needs a case below, or this stays null when its geometry is set.
        QWidget* widget = nullptr;
        switch (control.kind) {
            case kLabel:
                widget = new QLabel(text, surface);
                break;
            case kEdit:
                widget = new QLineEdit(text, surface);
                break;
            case kButton:
                widget = new QPushButton(text, surface);
                break;
        }
        widget->setGeometry(control.x, control.y, control.width, control.height);
        if (index++ == kFocusedEdit) focused = widget;
    }

    // Keeps the bar inside the window on every platform, so that its height belongs in the
    // geometry below.
    window.menuBar()->setNativeMenuBar(false);
    window.menuBar()->addAction(QStringLiteral("关于"));
    const int menu_height = window.menuBar()->sizeHint().height();
    // Grows the window upwards by the bar's height, which leaves the client area in place: with a
    // bar of 22 pixels the window starts at 76 and is 258 high, and the surface still starts at
    // 98.
    window.setGeometry(kClientLeft, kClientTop - menu_height, kClientWidth,
                       kClientHeight + menu_height);
    focused->setFocus();

    window.show();
    return QApplication::exec();
}
