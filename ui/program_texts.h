// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every text the program shows or prints, apart from numbers, what the user types, the maker's
// credits and the window title (both generated from the build settings) and Qt's own texts
// (fonts/toolkit-texts.txt). A new text goes in this table and the code names it from here:
// fonts/make_subset.py cuts the bundled face down to the characters of the string literals in
// this file, a test checks that the face draws every entry, and another fails on a non-ASCII
// literal anywhere else in the program's sources.

namespace quorvel::text {

#define QUORVEL_PROGRAM_TEXTS(TEXT)                                                               \
    /* The main window's captions, buttons and menu item. */                                      \
    TEXT(kTopWidth, "墙顶宽")                                                                     \
    TEXT(kOffsetWidth, "襟边宽")                                                                  \
    TEXT(kFoundationThickness, "基础厚")                                                          \
    TEXT(kWallHeight, "翼墙高")                                                                   \
    TEXT(kTailEndHeight, "尾端高")                                                                \
    TEXT(kSpreadAngle, "张  角")                                                                  \
    TEXT(kEndLength, "端部长度")                                                                  \
    TEXT(kRootLength, "根部长度")                                                                 \
    TEXT(kC, "C")                                                                                 \
    TEXT(kE1, "e1")                                                                               \
    TEXT(kE2, "e2")                                                                               \
    TEXT(kE3, "e3")                                                                               \
    TEXT(kCPlusHOverNo, "C+h/no")                                                                 \
    TEXT(kCalculate, "计算")                                                                      \
    TEXT(kEnd, "结束")                                                                            \
    TEXT(kAbout, "关于")                                                                          \
    /* What a read-out shows until a calculation writes it. */                                    \
    TEXT(kPlaceholder, "******")                                                                  \
    /* The mark at the end of a cut tool tip. */                                                  \
    TEXT(kToolTipCut, "…")                                                                        \
    /* A field's context menu, below Qt's own items. */                                           \
    TEXT(kCopyInputsAndResults, "复制输入和结果")                                                 \
    /* The About window's button (its title is kAbout). */                                        \
    TEXT(kAboutOk, "确  定")                                                                      \
    /* Told a screen reader when a calculation gave its results. */                               \
    TEXT(kResultsCame, "计算完成：%1 %2") /* the first result's caption, its text */              \
    /* Message boxes: the button, and the messages. */                                            \
    TEXT(kMessageOk, "确定")                                                                      \
    TEXT(kTypeMismatch, "类型不匹配")                                                             \
    TEXT(kOverflow, "溢出")                                                                       \
    TEXT(kDivisionByZero, "除数为零")                                                             \
    TEXT(kErrorLine, "%1：%2") /* kind, detail */                                                 \
    TEXT(kQuotedCaption, "“%1”")                                                                  \
    TEXT(kInputEmpty, "%1为空，请输入一个数，例如 15 或 0.4。")                                   \
    TEXT(kInputNotANumber, "%1不是一个数，请输入例如 15、0.4 或 1E2 的数。")                      \
    TEXT(kInputInvisible, "%1中有看不见的字符 %2，请删去后再算。") /* caption, U+XXXX */          \
    TEXT(kInputTooLarge, "%1的数值太大，超出了可计算的范围。")                                    \
    TEXT(kResultDivisionByZero, "计算%1时除数为零，请检查输入。")                                 \
    TEXT(kResultOutOfRange, "%1的计算结果超出了数值范围，请检查输入。")                           \
    TEXT(kCalculationFailed, "计算无法完成，请检查输入。")                                        \
    TEXT(kCalculationFailedInside, "计算无法完成：程序内部出错，请再试一次。")                    \
    TEXT(kTextTooLong,                                                                            \
         "文本太长：一个框最多容纳 %1 个字符，这次的文本有 %2 个字符。" \
         "框中的文本没有改动。")                                                                  \
    TEXT(kPasteTooLong,                                                                           \
         "粘贴的文本太长：有 %1 个字符，这个框只能再容纳 %2 个"             \
         "（一个框最多容纳 %3 个字符）。框中的文本没有改动。")                                    \
    TEXT(kClipboardNoAnswer,                                                                      \
         "剪贴板没有回应：复制这段文本的程序没有及时交出它。"            \
         "框中的文本没有改动；请在那个程序中重新复制，再粘贴。")                                  \
    TEXT(kNothingToPaste, "剪贴板里没有可以粘贴的文本。框中的文本没有改动。")                  \
    TEXT(kSeveralValues,                                                                          \
         "粘贴的文本有多行或多个单元格：一个框只能填入一个值。框中的文本没有改动。")              \
    /* Printed on the terminal when no display can be opened. */                                  \
    TEXT(kNoDisplay,                                                                              \
         "quorvel: 需要图形显示环境 (a graphical display is required; none could "        \
         "be opened)")                                                                            \
    /* Printed on the terminal when the display goes away while the program runs. */              \
    TEXT(kDisplayLost,                                                                            \
         "quorvel: 与图形显示的连接已断开，程序只能结束 "                       \
         "(the connection to the display was lost)")                                              \
    /* Printed on the terminal when the Qt platform plugin cannot be loaded: the one named by */  \
    /* QT_QPA_PLATFORM, or the default one of the installation. */                                \
    TEXT(kPlatformPluginAsked,                                                                    \
         "quorvel: 无法加载 QT_QPA_PLATFORM 指定的图形界面插件“%1”，"           \
         "本程序有的是 %2；请改正或删去这个设置 "                                \
         "(the Qt platform plugin \"%1\" named by QT_QPA_PLATFORM could not be loaded; "          \
         "this build has %2)") /* the setting, the plugins */                                     \
    TEXT(kNoPlatformPlugin,                                                                       \
         "quorvel: 无法加载图形界面插件，请重新安装本程序 "                    \
         "(the Qt platform plugin could not be loaded)")

#define QUORVEL_DEFINE_TEXT(name, literal) inline constexpr char name[] = literal;
QUORVEL_PROGRAM_TEXTS(QUORVEL_DEFINE_TEXT)
#undef QUORVEL_DEFINE_TEXT

/// Every text of the table, for the checks that the program's face draws them.
#define QUORVEL_LIST_TEXT(name, literal) name,
inline constexpr const char* kAll[] = {QUORVEL_PROGRAM_TEXTS(QUORVEL_LIST_TEXT)};
#undef QUORVEL_LIST_TEXT

#undef QUORVEL_PROGRAM_TEXTS

}  // namespace quorvel::text
