// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

namespace quorvel {

/// Tells a screen reader, wherever the focus is, that a calculation gave its results: the text
/// names the first result and holds it as its field does.
void AnnounceResults(QWidget& window, const QString& caption, const QString& result);

/// What AnnounceResults says of the result `result` of the field captioned `caption`.
QString ResultsAnnouncementText(const QString& caption, const QString& result);

}  // namespace quorvel
