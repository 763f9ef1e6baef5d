// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "calculation.h"
#include "control_table.h"
#include "copied_table.h"

class QLineEdit;

namespace quorvel {

class Form1;
class NumberField;

/// The main window: six inputs, seven read-outs, 计算, 结束 and the 关于 menu item.
class Quorvel : public QMainWindow {
    Q_OBJECT

  public:
    explicit Quorvel(QWidget* parent = nullptr);
    ~Quorvel() override;

    /// The last successful calculation as a two-column table: each input as it was when 计算
    /// was pressed, then each result that run wrote, with their captions. Empty when the last
    /// run failed or none has run.
    std::vector<CopiedRow> InputsAndResults() const;
    /// The same as the tab-separated text that 复制输入和结果 copies beside its HTML table.
    QString InputsAndResultsTable() const;

  private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void 关于_Click();

    void ShowFieldMenu(NumberField* field, const QPoint& position);
    void ClearUnwritten(const std::array<bool, kOutputFieldCount>& written);
    void ReportFailure(const CalculationError& error);

    NumberField* Field(const char* name) const;
    NumberField* Input(InputField field) const;
    NumberField* Output(OutputField field) const;

    // The inputs a successful run read and the results it wrote.
    struct Calculation {
        std::array<QString, kInputFieldCount> inputs;
        std::array<QString, kOutputFieldCount> results;
    };

    std::array<NumberField*, kInputFieldCount> inputs_{};
    std::array<NumberField*, kOutputFieldCount> outputs_{};
    QPointer<Form1> about_;
    std::optional<Calculation> last_run_;
};

}  // namespace quorvel
