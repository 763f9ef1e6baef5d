// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>

#include "calculation.h"

class QLineEdit;

namespace quorvel {

class Form1;

/// The main window: six inputs, seven read-outs, 计算, 结束 and the 关于 menu item.
class Quorvel : public QMainWindow {
    Q_OBJECT

  public:
    explicit Quorvel(QWidget* parent = nullptr);
    ~Quorvel() override;

    /// The text a read-out shows until a calculation writes it.
    static inline const QString kPlaceholder = QStringLiteral("******");

    /// The six inputs and seven read-outs as a two-column, tab-separated table, in reading order.
    QString InputsAndResultsTable() const;

  private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void 关于_Click();

    void ShowFieldMenu(QLineEdit* field, const QPoint& position);
    void ReportFailure(const CalculationError& error,
                       const std::array<bool, kOutputFieldCount>& written);

    QLineEdit* Field(const char* name) const;
    QLineEdit* Input(InputField field) const;
    QLineEdit* Output(OutputField field) const;

    std::array<QLineEdit*, kInputFieldCount> inputs_{};
    std::array<QLineEdit*, kOutputFieldCount> outputs_{};
    QPointer<Form1> about_;
};

}  // namespace quorvel
