// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "calculation.h"

namespace quorvel {

/// One short sentence for the error box: the error kind in Chinese and, where known, the
/// caption of the input or result it concerns. `input_text` is the offending input's text.
QString DescribeError(const CalculationError& error, const QString& caption,
                      const QString& input_text);

}  // namespace quorvel
