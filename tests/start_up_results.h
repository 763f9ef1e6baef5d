// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program shows after 计算 with its start-up inputs, for the core and the window
// tests alike: worked out apart from the program, with the same formulas in Python's double
// arithmetic, and formatted with "%.15g".

namespace quorvel::test_support {

/// The read-outs in the order a run writes them.
inline constexpr const char* kReadOuts[] = {"Text10", "Text11", "Text12", "Text13",
                                            "Text14", "Text7",  "Text9"};

/// Each read-out with its text after a run of the start-up inputs, in writing order.
inline constexpr const char* kStartUpResults[][2] = {
    {kReadOuts[0], "0.414110472167826"}, {kReadOuts[1], "0.207055236083913"},
    {kReadOuts[2], "0.201048663234694"}, {kReadOuts[3], "0.153465397590361"},
    {kReadOuts[4], "1.03440092130467"},  {kReadOuts[5], "1.38891498212973"},
    {kReadOuts[6], "2.43496953924223"},
};

/// What 复制输入和结果 copies as text after that run (UTF-8): each caption and value, the inputs
/// in the order of the calculation, then the two lengths and the auxiliary values.
inline constexpr char kStartUpTable[] =
    "张角\t15\n墙顶宽\t0.4\n襟边宽\t0.2\n基础厚\t0.6\n翼墙高\t6.5\n尾端高\t2.5\n"
    "端部长度\t1.38891498212973\n根部长度\t2.43496953924223\nC\t0.414110472167826\n"
    "e1\t0.207055236083913\ne2\t0.201048663234694\ne3\t0.153465397590361\n"
    "C+h/no\t1.03440092130467\n";

}  // namespace quorvel::test_support
